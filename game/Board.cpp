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
        char d = i < static_cast<int>(tileMap.size()) ? tileMap[i] : '0';
        cells[i] = d >= '1' && d <= '9' ? static_cast<TileKind>(d - '0') : TileKind::Empty;
    }
    for (int i = 0; i < kCellCount; ++i) {
        char e = i < static_cast<int>(overlayMap.size()) ? overlayMap[i] : '0';
        if (e == '1' || e == '2') cells[i] = static_cast<TileKind>(e - '0' + 9);
    }
    return cells;
}

}  // namespace vantrel2
