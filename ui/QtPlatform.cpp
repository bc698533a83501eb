#include "ui/QtPlatform.h"

#include <QApplication>
#include <QCursor>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QImageReader>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <memory>

#include "files/SafeFile.h"
#include "game/Help.h"
#include "game/Pictures.h"
#include "game/Texts.h"
#include "ui/EndingWindow.h"
#include "ui/FileDialog.h"
#include "ui/HelpViewer.h"
#include "ui/MainWindow.h"
#include "ui/OptionsDialog.h"
#include "ui/Placement.h"
#include "ui/Twips.h"

namespace vantrel2::ui {

namespace {
QString TooLarge(const QSize& size) {
    return QString::fromUtf8(text::kPictureTooLarge.get())
        .arg(size.width())
        .arg(size.height())
        .arg(kMaxPictureSide)
        .arg(QImageReader::allocationLimit());
}

QString TooSlow(int budgetMs) {
    return QString::fromUtf8(text::kPictureTooSlow.get()).arg(budgetMs / 1000.0);
}

// Whether the pixels of a picture this size, in this format, pass Qt's allocation limit.
bool OverAllocationLimit(const QSize& size, QImage::Format format) {
    const int limit = QImageReader::allocationLimit();
    if (limit <= 0) return false;
    const qint64 depth =
        format == QImage::Format_Invalid ? 32 : QImage::toPixelFormat(format).bitsPerPixel();
    const qint64 bytesPerLine = (qint64(size.width()) * depth + 31) / 32 * 4;
    return bytesPerLine * size.height() > (qint64(limit) << 20);
}

// The formats the game takes, by Qt's name for them.
bool TakenFormat(const QByteArray& format) {
    for (const char* f : kPictureFormats)
        if (format.toUpper() == f) return true;
    return false;
}

QString Unreadable(const QImageReader& reader) {
    return QString::fromUtf8(text::kPictureUnreadable.get()).arg(reader.errorString());
}

// The picture file as the decoder reads it, which gives out once told to stop: a decoder that
// runs past its time gives up at its next read.
class StoppableFile : public QIODevice {
  public:
    StoppableFile(const QString& path, const std::atomic<bool>& stop) : file_(path), stop_(stop) {}
    bool open(OpenMode mode) override {
        return file_.open(mode) && QIODevice::open(mode | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return false; }
    qint64 size() const override { return file_.size(); }
    bool seek(qint64 pos) override { return QIODevice::seek(pos) && file_.seek(pos); }

  protected:
    qint64 readData(char* data, qint64 most) override {
        return stop_ ? -1 : file_.read(data, most);
    }
    qint64 writeData(const char*, qint64) override { return -1; }

  private:
    QFile file_;
    const std::atomic<bool>& stop_;
};

// The bytes of a file one at a time, read in large chunks.
class Bytes : public PictureBytes {
  public:
    Bytes(QFile& file, const std::atomic<bool>& stop) : file_(file), stop_(stop) {}
    int Get() override {
        if (at_ == buffer_.size()) {
            if (stop_) return -1;
            buffer_ = file_.read(64 * 1024);
            at_ = 0;
            if (buffer_.isEmpty()) return -1;
        }
        return static_cast<unsigned char>(buffer_[at_++]);
    }
    void Skip(long long n) override {
        const qint64 inBuffer = std::min<qint64>(n, buffer_.size() - at_);
        at_ += inBuffer;
        if (n > inBuffer) file_.seek(file_.pos() + (n - inBuffer));
    }

  private:
    QFile& file_;
    const std::atomic<bool>& stop_;
    QByteArray buffer_;
    qsizetype at_ = 0;
};

int ProgressiveScans(const QString& path, const std::atomic<bool>& stop) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return 0;
    Bytes in(file, stop);
    return ProgressiveJpegScans(in);
}

// What the decoding thread and the window share.
struct Decoding {
    std::atomic<bool> stop{false};
    QImage image;
    QString reason;
};

// Decodes the picture, deciding its format by what the file holds, not by its name.
void Decode(const QString& path, Decoding& d) {
    StoppableFile file(path, d.stop);
    if (!file.open(QIODevice::ReadOnly)) {
        d.reason = QString::fromUtf8(text::kCannotOpen.get());
        return;
    }
    QImageReader reader(&file);
    const QByteArray format = reader.format();
    if (format.isEmpty()) {
        d.reason = Unreadable(reader);
        return;
    }
    if (!TakenFormat(format)) {
        d.reason = QString::fromUtf8(text::kPictureFormatRefused.get())
                       .arg(QString::fromLatin1(format).toUpper(),
                            QString::fromStdString(PictureFormatList()));
        return;
    }
    if (format == "jpeg" && ProgressiveScans(path, d.stop) > kMostJpegScans) {
        d.reason = QString::fromUtf8(text::kPictureTooManyScans.get()).arg(kMostJpegScans);
        return;
    }
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > kMaxPictureSide || size.height() > kMaxPictureSide ||
                           OverAllocationLimit(size, reader.imageFormat()))) {
        d.reason = TooLarge(size);
        return;
    }
    QImage image = reader.read();
    if (image.isNull()) {
        // Some decoders widen the pixels beyond the format they declare.
        if (size.isValid() && OverAllocationLimit(size, QImage::Format_ARGB32))
            d.reason = TooLarge(size);
        else
            d.reason = Unreadable(reader);
        return;
    }
    // The board draws it in this format; converted here, the window need not.
    d.image = image.convertToFormat(QImage::Format_RGB32);
}

}  // namespace

QStringList QtNameFilters(const std::string& filter) {
    const QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'));
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i];
        const QString& pattern = parts[i + 1];
        // Qt reads the patterns from the parentheses at the end, parted by spaces, where the
        // list has them parted by ";". A description that shows them already shows them there.
        const QString qtPatterns =
            pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts).join(QLatin1Char(' '));
        const QString shown = QLatin1Char('(') + pattern + QLatin1Char(')');
        if (description.endsWith(shown))
            description.chop(shown.size());
        else
            description += QLatin1Char(' ');
        filters << description + QLatin1Char('(') + qtPatterns + QLatin1Char(')');
    }
    return filters;
}

QImage LoadPicture(const QString& path, QString* reason, int budgetMs) {
    QFileInfo info(path);
    if (!info.exists()) {
        *reason = QString::fromUtf8(kMissingFile.get());
        return {};
    }
    if (!info.isFile()) {
        *reason = QString::fromUtf8(kNotRegularFile.get());
        return {};
    }
    QImageReader::setAllocationLimit(kPictureMemoryMB);
    // The picture is decoded beside the window, which goes on drawing and keeps the player's
    // presses for later, until it is done or its time is up.
    auto decoding = std::make_shared<Decoding>();
    QThread* worker = QThread::create([decoding, path] { Decode(path, *decoding); });
    {
        QEventLoop wait;
        QObject::connect(worker, &QThread::finished, &wait, &QEventLoop::quit);
        QTimer::singleShot(budgetMs, &wait, &QEventLoop::quit);
        worker->start();
        wait.exec(QEventLoop::ExcludeUserInputEvents);
    }
    if (!worker->isFinished()) {
        decoding->stop = true;
        // The decoder stops at its next read; one that does not is left to end by itself.
        if (worker->wait(QDeadlineTimer(1000)))
            delete worker;
        else
            QObject::connect(worker, &QThread::finished, worker, &QObject::deleteLater);
        *reason = TooSlow(budgetMs);
        return {};
    }
    delete worker;
    if (decoding->image.isNull()) *reason = decoding->reason;
    return decoding->image;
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
    MessageDialog box(t, caption, parent);
    PlaceMessageBox(box);
    ++modalDepth_;
    box.exec();
    --modalDepth_;
}

void QtPlatform::PlaceMessageBox(MessageDialog& box) const {
    QRect mainFrame, lowerBoard;
    if (window_ && window_->isVisible()) {
        mainFrame = window_->frameGeometry();
        // While the big caption stands over the board the box leaves it in sight: it goes over
        // the board below the caption.
        if (game_ && game_->form1.Label3Top != kParked) {
            const BoardView* board = window_->board();
            const QRect caption = BoardView::CaptionRect(game_->form1.Label3Top);
            const int bottom = BoardView::kBorder + Px(kBoardSize);
            const QRect below(QPoint(0, caption.bottom() + 1), QPoint(board->width() - 1, bottom));
            if (below.isValid())
                lowerBoard = QRect(board->mapToGlobal(below.topLeft()), below.size());
        }
    }
    const QPoint anchor = mainFrame.isEmpty() ? QCursor::pos() : mainFrame.center();
    const QRect area = AvailableAreaAt(anchor);
    const QMargins margins = FrameMargins(&box);
    box.FitTo(area.size().shrunkBy(margins));
    const QSize frame = box.size().grownBy(margins);
    PlaceWindow(&box, MessageBoxPlace(frame, lowerBoard, mainFrame, area));
}

std::optional<std::string> QtPlatform::OpenFileDialog(const FileDialogRequest& request) {
    if (answerDialog) return answerDialog(request);
    FileOpenDialog dialog(window_, request);
    ++modalDepth_;
    auto chosen = dialog.Run();
    --modalDepth_;
    return chosen;
}

std::optional<std::string> QtPlatform::ShowBackground(const std::string& path) {
    QString reason;
    QImage picture = LoadPicture(QString::fromStdString(path), &reason);
    if (picture.isNull()) return reason.toStdString();
    if (window_) window_->board()->SetBackground(picture);
    return std::nullopt;
}

void QtPlatform::ShowHelp(const std::string& helpFile) {
    if (!help_) help_ = new HelpViewer;
    help_->Open(helpFile,
                HelpFolders(game_ ? game_->form1 : Form1State{}, HelpViewer::InstalledFolders()));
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
