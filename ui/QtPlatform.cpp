#include "ui/QtPlatform.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QMessageBox>

#include "ui/EndingWindow.h"
#include "ui/HelpViewer.h"
#include "ui/MainWindow.h"
#include "ui/OptionsDialog.h"

namespace vantrel2::ui {

namespace {
// Larger than any screen; a picture that declares more is refused before it is decoded.
constexpr int kMaxPictureSide = 16384;
constexpr int kPictureMegabytes = 64;
}  // namespace

QStringList QtNameFilters(const std::string& filter) {
    const QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'));
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString& description = parts[i];
        const QString& pattern = parts[i + 1];
        // Qt reads the patterns from the parentheses; the descriptions already carry them.
        if (description.endsWith(QLatin1Char(')')) && description.contains(pattern))
            filters << description;
        else
            filters << description + QStringLiteral(" (") + pattern + QLatin1Char(')');
    }
    return filters;
}

QImage LoadPicture(const QString& path, QString* reason) {
    QFileInfo info(path);
    if (!info.exists()) {
        *reason = QStringLiteral("ファイルがありません");
        return {};
    }
    if (!info.isFile()) {
        *reason = QStringLiteral("普通のファイルではありません");
        return {};
    }
    QImageReader reader(path);
    reader.setAllocationLimit(kPictureMegabytes);
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > kMaxPictureSide || size.height() > kMaxPictureSide)) {
        *reason = QStringLiteral("絵が大きすぎます (%1 x %2)").arg(size.width()).arg(size.height());
        return {};
    }
    QImage image = reader.read();
    if (image.isNull()) {
        *reason = QStringLiteral("絵として読めません (%1)").arg(reader.errorString());
        return {};
    }
    return image;
}

QtPlatform::QtPlatform() = default;
QtPlatform::~QtPlatform() {
    delete options_;
    delete help_;
    delete ending_;
}

void QtPlatform::Attach(Game* game, MainWindow* window) {
    game_ = game;
    window_ = window;
    // The guide belongs to the game window: it goes when that window goes, so the program ends
    // with it (or with the ending window after the last stage).
    window_->afterClose = [this] {
        if (help_) help_->close();
    };
}

void QtPlatform::MessageBox(const std::string& text, const std::string& title) {
    // What the box stands over must be on screen first.
    if (window_ && game_ && game_->form1.open) window_->Sync();
    if (options_) options_->Sync();
    const QString t = QString::fromStdString(text), caption = QString::fromStdString(title);
    if (answerMessage) {
        answerMessage(t, caption);
        return;
    }
    QWidget* parent = window_ && window_->isVisible() ? static_cast<QWidget*>(window_) : nullptr;
    QMessageBox box(QMessageBox::NoIcon, caption, t, QMessageBox::Ok, parent);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

std::optional<std::string> QtPlatform::OpenFileDialog(const FileDialogRequest& request) {
    if (answerDialog) return answerDialog(request);
    QFileDialog dialog(window_);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);  // a name may be typed that does not exist
    dialog.setNameFilters(QtNameFilters(request.filter));
    dialog.setDirectory(request.initDir.empty() ? QDir::currentPath()
                                                : QString::fromStdString(request.initDir));
    dialog.selectFile(QString::fromStdString(request.fileName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    const QString chosen = dialog.selectedFiles().front();
    if (chosen.isEmpty() || QFileInfo(chosen).isDir()) return std::nullopt;
    return QFileInfo(chosen).absoluteFilePath().toStdString();
}

std::optional<std::string> QtPlatform::ShowBackground(const std::string& path) {
    QString reason;
    QImage picture = LoadPicture(QString::fromStdString(path), &reason);
    if (picture.isNull()) return reason.toStdString();
    if (window_) window_->board()->SetBackground(picture);
    return std::nullopt;
}

void QtPlatform::ShowHelp(const std::string& helpFile) {
    if (!help_) help_ = new HelpViewer(QString::fromStdString(game_ ? game_->form1.HomeDir : ""));
    help_->Open(QString::fromStdString(helpFile));
}

void QtPlatform::OpenOptionsDialog() {
    delete options_;
    options_ = new OptionsDialog(*game_);
    options_->afterChange = [this] {
        if (window_ && game_->form1.open) window_->Sync();
    };
    options_->Sync();
    options_->show();
}

void QtPlatform::CloseOptionsDialog() {
    if (options_) {
        options_->hide();
        options_->deleteLater();
        options_ = nullptr;
    }
}

void QtPlatform::OpenEndingWindow() {
    delete ending_;
    ending_ = new EndingWindow(*game_);
    // The ending window is the last one: closing it, however that happens, ends the program.
    ending_->afterClose = [this] { EndProgram(); };
    ending_->show();
}

void QtPlatform::CloseMainWindow() {
    // A close from the program itself is never refused; the window's close runs Form_Unload.
    if (window_) window_->close();
}

// At once: QCoreApplication::quit() would first ask every window to close and give up if one
// refused, and it is not meant to be refused here.
void QtPlatform::EndProgram() { QCoreApplication::exit(0); }

}  // namespace vantrel2::ui
