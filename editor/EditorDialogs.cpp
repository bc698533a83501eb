#include "editor/EditorDialogs.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

#include "game/Texts.h"
#include "ui/FileDialog.h"

namespace vantrel2::editor {
namespace {

// Gives the keyboard back to the window a dialog was shown over (a desktop without a window
// manager would leave it nowhere).
void BackTo(QWidget* parent) {
    if (parent) parent->activateWindow();
}

// The game's filter for user stage files ("description|pattern|" pairs), split after its first
// pair: the .mt2 files, then every file.
std::string UserStageFiles() {
    const std::string all = text::kStageFilter;
    return all.substr(0, all.find('|', all.find('|') + 1) + 1);
}
std::string EveryFile() { return std::string(text::kStageFilter).substr(UserStageFiles().size()); }

// The game's file dialog, in the chosen language throughout and placed whole on the screen; the
// chosen file's full path, or empty when the player cancelled.
QString Chosen(ui::FileOpenDialog& dialog, QWidget* parent) {
    const auto chosen = dialog.Run();
    BackTo(parent);
    return chosen ? QString::fromStdString(*chosen) : QString();
}

}  // namespace

EditorDialogs::SaveAnswer QtDialogs::AskToSave(QWidget* parent, const QString& name) {
    QMessageBox box(QMessageBox::Warning, EditorName(), T(editor_text::kAskToSave).arg(name),
                    QMessageBox::NoButton, parent);
    QPushButton* save = box.addButton(T(editor_text::kSaveButton), QMessageBox::AcceptRole);
    QPushButton* discard =
        box.addButton(T(editor_text::kDiscardButton), QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(T(common_text::kCancel), QMessageBox::RejectRole);
    box.setDefaultButton(save);
    box.setEscapeButton(cancel);
    box.exec();
    BackTo(parent);
    if (box.clickedButton() == save) return SaveAnswer::Save;
    if (box.clickedButton() == discard) return SaveAnswer::Discard;
    return SaveAnswer::Cancel;
}

QString QtDialogs::FileToOpen(QWidget* parent, const QString& folder) {
    ui::FileOpenDialog dialog(parent, {editor_text::kStageFiles.get() + UserStageFiles() +
                                           editor_text::kSeriesFiles.get() + EveryFile(),
                                       "", folder.toStdString()});
    dialog.setWindowTitle(T(editor_text::kOpen));
    dialog.setFileMode(QFileDialog::ExistingFile);
    return Chosen(dialog, parent);
}

QString QtDialogs::FileToSave(QWidget* parent, const QString& suggested, bool userStage) {
    const QFileInfo file(suggested);
    ui::FileOpenDialog dialog(
        parent,
        {userStage ? std::string(text::kStageFilter) : std::string(editor_text::kSeriesFiles),
         file.fileName().toStdString(), file.absolutePath().toStdString()});
    dialog.setWindowTitle(T(editor_text::kSaveAsTitle));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(userStage ? QStringLiteral("mt2") : QStringLiteral("stg"));
    return Chosen(dialog, parent);
}

QString QtDialogs::NextStageFile(QWidget* parent, const QString& folder) {
    // A file that does not exist yet may be named: the next stage is often made afterwards.
    ui::FileOpenDialog dialog(parent, {text::kStageFilter, "", folder.toStdString()});
    dialog.setWindowTitle(T(editor_text::kNextStageTitle));
    dialog.setLabelText(QFileDialog::Accept, T(editor_text::kChoose));
    dialog.setDefaultSuffix(QStringLiteral("mt2"));
    return Chosen(dialog, parent);
}

void QtDialogs::Tell(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Warning, EditorName(), text, QMessageBox::Ok, parent);
    box.exec();
    BackTo(parent);
}

}  // namespace vantrel2::editor
