/*
 * Translates between a stage's two digit maps and the single array of cells that the rules act on.
 * Loading merges the maps into one kind a cell; saving puts each kind's digit back on the map it
 * belongs to.
 */
#include "game/Board.h"

namespace vantrel2 {

int Position::CountCounted() const {
    int n = 0;
    for (TileKind k : cells) n += IsCounted(k) ? 1 : 0;
    return n;
}

Cells CellsFromMaps(const std::string& tileMap, const std::string& overlayMap) {
    Cells cells{};
    // A digit the palette has no entry for leaves the cell empty; loads refuse such maps anyway.
    for (int i = 0; i < kCellCount; ++i) {
        const char d = i < static_cast<int>(tileMap.size()) ? tileMap[i] : '0';
        cells[i] = KindOfDigit(MapLayer::Tile, d).value_or(TileKind::Empty);
    }
    // Runs second so that an overlay kind replaces the tile drawn there; a digit with no overlay
    // kind leaves the tile.
    for (int i = 0; i < kCellCount; ++i) {
        const char e = i < static_cast<int>(overlayMap.size()) ? overlayMap[i] : '0';
        if (auto k = KindOfDigit(MapLayer::Overlay, e)) cells[i] = *k;
    }
    return cells;
}

Position PositionOf(const StageValues& values) {
    Position pos;
    pos.cells = CellsFromMaps(values.TileMap, values.OverlayMap);
    pos.limits = values.limits;
    return pos;
}

StageValues ValuesOf(const Position& pos) {
    // Both maps start as all '0', because the loop writes just one of them for each cell.
    StageValues values{std::string(kCellCount, '0'), std::string(kCellCount, '0'), pos.limits};
    for (int i = 0; i < kCellCount; ++i) {
        const TileKindInfo& info = Info(pos.at(i));
        (info.layer == MapLayer::Tile ? values.TileMap : values.OverlayMap)[i] = info.digit;
    }
    return values;
}

}  // namespace vantrel2
