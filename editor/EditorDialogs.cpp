/*
 * Asks the editor's questions with modal Qt dialogs. Each method builds its dialog on the stack,
 * waits in exec() until the player answers, gives the keyboard back to the parent window and only
 * then returns the answer. Events are still handled during that wait, so the editor's state can
 * change before a call returns. The file methods only return a name, or an empty string when
 * cancelled; reading and writing are left to the caller.
 */
#include "editor/EditorDialogs.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include "game/Texts.h"
#include "ui/QtPlatform.h"

namespace vantrel2::editor {
namespace {

// Gives the keyboard back to the window a dialog was shown over (a desktop without a window
// manager would leave it nowhere).
void BackTo(QWidget* parent) {
    if (parent) parent->activateWindow();
}

// The game's own filter for user stage files comes first, as in its load dialog.
QStringList UserStageFilters() { return ui::QtNameFilters(text::kStageFilter); }

}  // namespace

EditorDialogs::SaveAnswer QtDialogs::AskToSave(QWidget* parent, const QString& name) {
    QMessageBox box(QMessageBox::Warning, kEditorName,
                    QStringLiteral("「%1」は変更されています。保存しますか？").arg(name),
                    QMessageBox::NoButton, parent);
    QPushButton* save = box.addButton(QStringLiteral("保存する"), QMessageBox::AcceptRole);
    QPushButton* discard =
        box.addButton(QStringLiteral("保存しない"), QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(QStringLiteral("キャンセル"), QMessageBox::RejectRole);
    box.setDefaultButton(save);
    // Escape and the window's close button count as cancel, so dismissing the question never
    // discards the changes.
    box.setEscapeButton(cancel);
    box.exec();
    BackTo(parent);
    if (box.clickedButton() == save) return SaveAnswer::Save;
    if (box.clickedButton() == discard) return SaveAnswer::Discard;
    // Cancel is what remains when neither other button was clicked, so an unexpected end of the
    // dialog loses nothing.
    return SaveAnswer::Cancel;
}

QString QtDialogs::FileToOpen(QWidget* parent, const QString& folder) {
    // The dialog starts on the first filter, so the one showing both kinds of file leads. The list
    // from UserStageFilters is split around the .stg entry and must not be empty, as first() and
    // last() need an entry.
    QStringList filters{QStringLiteral("ステージファイル (*.mt2 *.stg)")};
    filters << UserStageFilters().first() << QStringLiteral("シリーズのステージファイル (*.stg)")
            << UserStageFilters().last();
    QFileDialog dialog(parent, QStringLiteral("開く"), folder);
    // Accepts just one file, and it has to exist.
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(filters);
    // An accepted dialog with no file counts as cancelled, which also keeps first() below from
    // being called on an empty list.
    const bool chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    BackTo(parent);
    if (!chosen) return {};
    return dialog.selectedFiles().first();
}

QString QtDialogs::FileToSave(QWidget* parent, const QString& suggested, bool userStage) {
    QFileDialog dialog(parent, QStringLiteral("名前を付けて保存"));
    // In this mode Qt itself asks before an existing file is chosen for overwriting, so no such
    // question is put here.
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (userStage) {
        dialog.setNameFilters(UserStageFilters());
        // The suffix is added only to a name typed without one: "stage" becomes "stage.mt2". The
        // filter and suffix are chosen together so that the name fits the format being saved.
        dialog.setDefaultSuffix(QStringLiteral("mt2"));
    } else {
        dialog.setNameFilter(QStringLiteral("シリーズのステージファイル (*.stg)"));
        dialog.setDefaultSuffix(QStringLiteral("stg"));
    }
    dialog.selectFile(suggested);
    const bool chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    BackTo(parent);
    if (!chosen) return {};
    return dialog.selectedFiles().first();
}

QString QtDialogs::NextStageFile(QWidget* parent, const QString& folder) {
    // A file that does not exist yet may be named: the next stage is often made afterwards.
    QFileDialog dialog(parent, QStringLiteral("次のステージのファイルを選ぶ"), folder);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The button says "choose" in place of Qt's usual word for opening, because the file is only
    // named here and may not exist.
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("選ぶ"));
    dialog.setNameFilters(UserStageFilters());
    dialog.setDefaultSuffix(QStringLiteral("mt2"));
    const bool chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    BackTo(parent);
    if (!chosen) return {};
    return dialog.selectedFiles().first();
}

// Returns only after the message is dismissed, so the caller's next step waits until the player
// has seen it.
void QtDialogs::Tell(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Warning, kEditorName, text, QMessageBox::Ok, parent);
    box.exec();
    BackTo(parent);
}

}  // namespace vantrel2::editor
