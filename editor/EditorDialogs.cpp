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
constexpr const char* kSeriesFiles = "シリーズのステージファイル (*.stg)|*.stg|";
constexpr const char* kStageFiles = "ステージファイル (*.mt2 *.stg)|*.mt2 *.stg|";

// The game's file dialog, in Japanese throughout and placed whole on the screen; the chosen
// file's full path, or empty when the player cancelled.
QString Chosen(ui::FileOpenDialog& dialog, QWidget* parent) {
    const auto chosen = dialog.Run();
    BackTo(parent);
    return chosen ? QString::fromStdString(*chosen) : QString();
}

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
    box.setEscapeButton(cancel);
    box.exec();
    BackTo(parent);
    if (box.clickedButton() == save) return SaveAnswer::Save;
    if (box.clickedButton() == discard) return SaveAnswer::Discard;
    return SaveAnswer::Cancel;
}

QString QtDialogs::FileToOpen(QWidget* parent, const QString& folder) {
    ui::FileOpenDialog dialog(parent, {kStageFiles + UserStageFiles() + kSeriesFiles + EveryFile(),
                                       "", folder.toStdString()});
    dialog.setWindowTitle(QStringLiteral("開く"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    return Chosen(dialog, parent);
}

QString QtDialogs::FileToSave(QWidget* parent, const QString& suggested, bool userStage) {
    const QFileInfo file(suggested);
    ui::FileOpenDialog dialog(
        parent, {userStage ? text::kStageFilter : kSeriesFiles, file.fileName().toStdString(),
                 file.absolutePath().toStdString()});
    dialog.setWindowTitle(QStringLiteral("名前を付けて保存"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(userStage ? QStringLiteral("mt2") : QStringLiteral("stg"));
    return Chosen(dialog, parent);
}

QString QtDialogs::NextStageFile(QWidget* parent, const QString& folder) {
    // A file that does not exist yet may be named: the next stage is often made afterwards.
    ui::FileOpenDialog dialog(parent, {text::kStageFilter, "", folder.toStdString()});
    dialog.setWindowTitle(QStringLiteral("次のステージのファイルを選ぶ"));
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("選ぶ"));
    dialog.setDefaultSuffix(QStringLiteral("mt2"));
    return Chosen(dialog, parent);
}

void QtDialogs::Tell(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Warning, kEditorName, text, QMessageBox::Ok, parent);
    box.exec();
    BackTo(parent);
}

}  // namespace vantrel2::editor
