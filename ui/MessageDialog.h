// The game's message box: a text, a title and an OK button. It is modal, always lies whole on
// the screen with its button in reach, and shows its title in full; long text wraps and scrolls.
#pragma once

#include <QDialog>
#include <QPushButton>
#include <QSize>
#include <QString>
#include <QTextEdit>

#include "game/Layout.h"

namespace vantrel2::ui {

// The text as the box shows it, bounded as the core bounds every box's text (game/MessageText.h).
QString BoundedText(const QString& text);

class MessageDialog : public QDialog {
    Q_OBJECT
  public:
    MessageDialog(const QString& text, const QString& title, QWidget* parent = nullptr);

    // Sizes the box for the room it has on the screen (its frame not counted): wide enough for
    // its title, never larger than the room; text that does not fit scrolls.
    void FitTo(const QSize& room);

    QPushButton* okButton() const { return ok_; }
    QTextEdit* textView() const { return text_; }

    // The narrowest box that shows the whole title beside the title bar's icon and buttons.
    int TitleWidth() const;

    static constexpr int kMaxTextWidth = layout::kBoxTextWidth;
    static constexpr int kMaxTextHeight = layout::kBoxTextHeight;

  private:
    QTextEdit* text_ = nullptr;
    QPushButton* ok_ = nullptr;
};

}  // namespace vantrel2::ui
