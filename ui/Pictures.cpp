#include "ui/Pictures.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>
#include <iterator>
#include <map>

#include "game/TileKinds.h"

namespace vantrel2::ui {
namespace {
const int kIconSizes[] = {32, 48, 64, 128, 256};

// The window icon as a set of square pictures, one file per size, each decoded on first use.
// An icon filled with addFile() decodes every file at once, the 256-pixel one included, which
// is most of what the pictures cost at start-up; often only one size is ever drawn.
class IconFiles : public QIconEngine {
  public:
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
        const int side = Best(size);
        QPixmap& p = loaded_[side];
        if (p.isNull()) p = QPixmap(QStringLiteral(":/icon/vantrel2-%1.png").arg(side));
        QPixmap out = p;
        if (out.width() > size.width() || out.height() > size.height())
            out = out.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        if (mode == QIcon::Normal || mode == QIcon::Active || !QApplication::style()) return out;
        // A disabled or selected icon is derived from the normal picture, as the style does it.
        QStyleOption option;
        return QApplication::style()->generatedIconPixmap(mode, out, &option);
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        const QPixmap p = pixmap(rect.size(), mode, state);
        painter->drawPixmap(rect.x() + (rect.width() - p.width()) / 2,
                            rect.y() + (rect.height() - p.height()) / 2, p);
    }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        const int side = Best(size);
        return QSize(side, side).scaled(size.boundedTo(QSize(side, side)), Qt::KeepAspectRatio);
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        for (int side : kIconSizes) sizes << QSize(side, side);
        return sizes;
    }
    QIconEngine* clone() const override { return new IconFiles(*this); }
    QString key() const override { return QStringLiteral("vantrel2-icon-files"); }

  private:
    // The smallest picture at least as large as asked for, else the largest.
    static int Best(const QSize& size) {
        const int wanted = std::max(size.width(), size.height());
        for (int side : kIconSizes)
            if (side >= wanted) return side;
        return kIconSizes[std::size(kIconSizes) - 1];
    }
    std::map<int, QPixmap> loaded_;
};

}  // namespace

const Pictures& Pictures::Get() {
    static const Pictures pictures;
    return pictures;
}

Pictures::Pictures() : icon_(new IconFiles) {
    for (const TileKindInfo& info : kTileKinds) {
        if (!info.picture) continue;  // an empty cell shows no picture
        const auto k = static_cast<std::size_t>(info.kind);
        QImage image(QStringLiteral(":/tiles/%1.png").arg(QLatin1String(info.picture)));
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        tiles_[k] = QPixmap::fromImage(image);
        cells_[k] = QPixmap::fromImage(image.scaled(kCellInside, kCellInside, Qt::IgnoreAspectRatio,
                                                    Qt::SmoothTransformation));
    }
    for (std::size_t d = 0; d < kArrowPictures.size(); ++d) {
        arrows_[d] = QPixmap(QStringLiteral(":/arrows/%1.png").arg(kArrowPictures[d]));
    }
}

const QPixmap& Pictures::Ending() const {
    if (ending_.isNull()) ending_ = QPixmap(QStringLiteral(":/ending.png"));
    return ending_;
}

}  // namespace vantrel2::ui
