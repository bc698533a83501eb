// The game's pictures, loaded once from the embedded resources.
#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <array>

#include "game/Board.h"

namespace vantrel2::ui {

class Pictures {
public:
    static const Pictures& Get();

    // The palette picture of a kind at its own 32 x 32 size (a null pixmap for Empty).
    const QPixmap& Tile(TileKind k) const { return tiles_[static_cast<int>(k)]; }
    // The same picture stretched to fill a cell's inside, scaled once and kept.
    const QPixmap& CellPicture(TileKind k) const { return cells_[static_cast<int>(k)]; }
    const QPixmap& Arrow(int direction) const { return arrows_[direction]; }
    const QIcon& WindowIcon() const { return icon_; }
    const QPixmap& Ending() const { return ending_; }

    static constexpr int kCellInside = 31;  // 33-pixel cell less its one-pixel border

private:
    Pictures();
    std::array<QPixmap, kTileKindCount> tiles_;
    std::array<QPixmap, kTileKindCount> cells_;
    std::array<QPixmap, 4> arrows_;
    QIcon icon_;
    QPixmap ending_;
};

}  // namespace vantrel2::ui
