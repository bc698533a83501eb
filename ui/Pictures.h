// The game's pictures, loaded from the embedded resources when first needed and kept.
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
    // The icon in all its sizes; each size is decoded only when something asks for it.
    const QIcon& WindowIcon() const { return icon_; }
    // Only the ending shows this picture, so it is decoded on the first call.
    const QPixmap& Ending() const;

    static constexpr int kCellInside = 31;  // 33-pixel cell less its one-pixel border

  private:
    Pictures();
    std::array<QPixmap, kTileKindCount> tiles_;
    std::array<QPixmap, kTileKindCount> cells_;
    std::array<QPixmap, 4> arrows_;
    QIcon icon_;
    mutable QPixmap ending_;
};

}  // namespace vantrel2::ui
