// What the editor asks of the player through dialogs, behind one small interface: the window
// uses Qt's dialogs, the tests answer them from a script.
#pragma once

#include <QString>

#include "game/CommonTexts.h"
#include "game/EditorTexts.h"

class QWidget;

namespace vantrel2::editor {

class EditorDialogs {
  public:
    virtual ~EditorDialogs() = default;

    enum class SaveAnswer { Save, Discard, Cancel };
    // Unsaved changes to the named file are about to be lost.
    virtual SaveAnswer AskToSave(QWidget* parent, const QString& name) = 0;
    // A stage file or a user stage file to open; empty when cancelled.
    virtual QString FileToOpen(QWidget* parent, const QString& folder) = 0;
    // The name to save as, user stages (.mt2) or a stage file (.stg); empty when cancelled.
    virtual QString FileToSave(QWidget* parent, const QString& suggested, bool userStage) = 0;
    // The user stage file a clear goes on to; it need not exist yet. Empty when cancelled.
    virtual QString NextStageFile(QWidget* parent, const QString& folder) = 0;
    // Tells the player something went wrong, and why.
    virtual void Tell(QWidget* parent, const QString& text) = 0;
};

// The dialogs as the desktop shows them, in the chosen language.
class QtDialogs : public EditorDialogs {
  public:
    SaveAnswer AskToSave(QWidget* parent, const QString& name) override;
    QString FileToOpen(QWidget* parent, const QString& folder) override;
    QString FileToSave(QWidget* parent, const QString& suggested, bool userStage) override;
    QString NextStageFile(QWidget* parent, const QString& folder) override;
    void Tell(QWidget* parent, const QString& text) override;
};

// A text of the catalogue in the chosen language, read when it is shown.
inline QString T(const Text& text) { return QString::fromUtf8(text.get()); }
inline QString T(const char* text) { return QString::fromUtf8(text); }

// The editor's name, as its windows and dialogs carry it.
inline QString EditorName() { return T(editor_text::kEditorName); }

}  // namespace vantrel2::editor
