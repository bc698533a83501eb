#include "ui/FileDialog.h"

#include <QDateTime>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <algorithm>

#include "game/Texts.h"
#include "ui/Placement.h"
#include "ui/QtPlatform.h"
#include "ui/Translation.h"

namespace vantrel2::ui {

namespace {

// These numbers follow the column order of QFileSystemModel and must stay in step with it.
enum Column { kName = 0, kSize = 1, kKind = 2, kDate = 3 };

// Qt writes the size, the kind and the date in the system's language, which need not be the
// game's; these columns are written here, in the game's language.
class GameColumns : public QIdentityProxyModel {
  public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !files || index.column() == kName)
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        const QFileInfo info = files->fileInfo(source);
        switch (index.column()) {
            case kSize:
                return info.isDir() ? QString() : GameLocale().formattedDataSize(info.size());
            case kKind:
                if (info.isDir()) return QString::fromUtf8(text::kFolderKind.get());
                if (info.suffix().isEmpty()) return QString::fromUtf8(text::kFileKind.get());
                return info.suffix().toUpper() + QLatin1Char(' ') +
                       QString::fromUtf8(text::kFileKind.get());
            case kDate:
                return GameLocale().toString(info.lastModified(),
                                             QStringLiteral("yyyy/MM/dd HH:mm"));
            default:
                return QIdentityProxyModel::data(index, role);
        }
    }
};

}  // namespace

FileOpenDialog::FileOpenDialog(QWidget* parent, const FileDialogRequest& request)
    : QFileDialog(parent) {
    setLocale(GameLocale());
    setAcceptMode(QFileDialog::AcceptOpen);
    setFileMode(QFileDialog::AnyFile);  // a name may be typed that does not exist
    setViewMode(QFileDialog::Detail);
    setProxyModel(new GameColumns(this));
    setNameFilters(QtNameFilters(request.filter));
    setDirectory(request.initDir.empty() ? QDir::currentPath()
                                         : QString::fromStdString(request.initDir));
    selectFile(QString::fromStdString(request.fileName));
    SizeColumns();
}

// Finds the view by the object name Qt's widget dialog gives it; the result is null when that
// widget does not exist, so callers must check.
QTreeView* FileOpenDialog::detailView() const {
    return findChild<QTreeView*>(QStringLiteral("treeView"));
}

void FileOpenDialog::SizeColumns() {
    QTreeView* view = detailView();
    if (!view) return;
    const QFontMetrics metrics = view->fontMetrics();
    // Room for the widest text each column shows, and for the header's sort mark.
    const int padding = 3 * metrics.averageCharWidth() + 16;
    const auto widest = [&](std::initializer_list<QString> samples) {
        int width = 0;
        for (const QString& s : samples) width = std::max(width, metrics.horizontalAdvance(s));
        return width + padding;
    };
    // The headers are Qt's own texts, in the language of the translation loaded.
    const auto heading = [view](int column) {
        return view->model() ? view->model()->headerData(column, Qt::Horizontal).toString()
                             : QString();
    };
    const int size = widest({GameLocale().formattedDataSize(999999), heading(kSize),
                             GameLocale().formattedDataSize(1023)});
    const int kind = widest({QString::fromUtf8(text::kFolderKind.get()),
                             QStringLiteral("WWWW ") + QString::fromUtf8(text::kFileKind.get())});
    const int date = widest({QStringLiteral("2000/00/00 00:00"), heading(kDate)});
    const int name = 2 * date;
    QHeaderView* header = view->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(kName, QHeaderView::Stretch);
    header->resizeSection(kSize, size);
    header->resizeSection(kKind, kind);
    header->resizeSection(kDate, date);

    // The dialog grows to show every column in full beside the side bar, as far as the screen
    // allows (it is placed whole on the screen as it opens).
    const QWidget* sideBar = findChild<QWidget*>(QStringLiteral("sidebar"));
    const int side = sideBar ? std::max(sideBar->sizeHint().width(), 120) : 120;
    const QSize wanted(side + name + size + kind + date + 60, std::max(440, sizeHint().height()));
    const QRect area =
        AvailableAreaAt(parentWidget() ? parentWidget()->frameGeometry().center() : QPoint());
    resize(wanted.boundedTo(area.size() - QSize(40, 60)));
}

std::optional<std::string> FileOpenDialog::Run() {
    if (parentWidget()) {
        const QRect over = parentWidget()->frameGeometry();
        // PlaceWindow takes a top-left corner, so half the dialog's size is subtracted from the
        // parent's centre: centre x 500 and width 600 give x 200.
        PlaceWindow(this, over.center() - QPoint(width() / 2, height() / 2));
    }
    if (exec() != QDialog::Accepted || selectedFiles().isEmpty()) return std::nullopt;
    const QString chosen = selectedFiles().front();
    // AnyFile lets a typed name through, so a folder is turned away here; a file that does not
    // exist is still returned, and the caller must handle it.
    if (chosen.isEmpty() || QFileInfo(chosen).isDir()) return std::nullopt;
    return QFileInfo(chosen).absoluteFilePath().toStdString();
}

}  // namespace vantrel2::ui
