#include "ui/Pictures.h"

namespace vantrel2::ui {
namespace {
const char* const kTileFiles[kTileKindCount] = {
    nullptr,           "blue-gem",   "silver-gem",  "green-gem", "magenta-gem", "red-gem",
    "plate",           "red-target", "blue-target", "wall",      "bomb",        "minus-one"};
const char* const kArrowFiles[4] = {"arrow-up", "arrow-left", "arrow-down", "arrow-right"};
}  // namespace

const Pictures& Pictures::Get() {
    static const Pictures pictures;
    return pictures;
}

Pictures::Pictures() {
    for (int k = 1; k < kTileKindCount; ++k) {
        QImage image(QStringLiteral(":/tiles/%1.png").arg(kTileFiles[k]));
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        tiles_[k] = QPixmap::fromImage(image);
        cells_[k] = QPixmap::fromImage(image.scaled(kCellInside, kCellInside, Qt::IgnoreAspectRatio,
                                                    Qt::SmoothTransformation));
    }
    for (int d = 0; d < 4; ++d) {
        arrows_[d] = QPixmap(QStringLiteral(":/arrows/%1.png").arg(kArrowFiles[d]));
    }
    for (int size : {32, 48, 64, 128, 256})
        icon_.addFile(QStringLiteral(":/icon/vantrel2-%1.png").arg(size), QSize(size, size));
    ending_ = QPixmap(QStringLiteral(":/ending.png"));
}

}  // namespace vantrel2::ui
