#include "editor/Painting.h"

#include <cstdlib>
#include <vector>

#include "game/StageCheck.h"

namespace vantrel2::editor {
namespace {

std::string Joined(const std::vector<std::string>& chars) {
    std::string out;
    for (const std::string& c : chars) out += c;
    return out;
}

void SetCharacter(std::string& map, int cell, char digit) {
    std::vector<std::string> chars = MapCharacters(map);
    // Missing characters are drawn empty, so a short map is filled up with empty cells.
    if (chars.size() < static_cast<std::size_t>(kCellCount)) chars.resize(kCellCount, "0");
    chars[cell] = std::string(1, digit);
    map = Joined(chars);
}

// One byte a character, so the game's own drawing reads the map as the check counts it.
std::string OneByteEach(const std::string& map) {
    std::string out;
    for (const std::string& c : MapCharacters(map)) out += c.size() == 1 ? c[0] : '?';
    return out;
}

}  // namespace

std::optional<TileKind> KindOfKey(char key) {
    if (key >= 'a' && key <= 'z') key = static_cast<char>(key - 'a' + 'A');
    for (const PaletteEntry& entry : kPalette)
        if (entry.key == key) return entry.kind;
    return std::nullopt;
}

char KeyOf(TileKind kind) { return kPalette[static_cast<std::size_t>(kind)].key; }

void PaintCell(std::string& tileMap, std::string& overlayMap, int cell, TileKind kind) {
    if (cell < 0 || cell >= kCellCount) return;
    const TileKindInfo& info = Info(kind);
    if (info.layer == MapLayer::Tile) {
        SetCharacter(tileMap, cell, info.digit);
        SetCharacter(overlayMap, cell, '0');
    } else {
        SetCharacter(overlayMap, cell, info.digit);
        // A tile map too short is filled up too, so both maps are whole.
        std::vector<std::string> tiles = MapCharacters(tileMap);
        if (tiles.size() < static_cast<std::size_t>(kCellCount)) {
            tiles.resize(kCellCount, "0");
            tileMap = Joined(tiles);
        }
    }
}

Cells CellsOfMaps(const std::string& tileMap, const std::string& overlayMap) {
    return CellsFromMaps(OneByteEach(tileMap), OneByteEach(overlayMap));
}

std::vector<int> CellsBetween(int from, int to) {
    std::vector<int> out;
    int r = RowOf(from), c = ColumnOf(from);
    const int r1 = RowOf(to), c1 = ColumnOf(to);
    const int dr = std::abs(r1 - r), dc = std::abs(c1 - c);
    const int sr = r < r1 ? 1 : -1, sc = c < c1 ? 1 : -1;
    // Bresenham's line over the grid of cells.
    int err = dc - dr;
    for (;;) {
        out.push_back(r * kColumns + c);
        if (r == r1 && c == c1) break;
        const int e2 = 2 * err;
        if (e2 > -dr) {
            err -= dr;
            c += sc;
        }
        if (e2 < dc) {
            err += dc;
            r += sr;
        }
    }
    return out;
}

}  // namespace vantrel2::editor
