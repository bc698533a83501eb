// Painting the board: the palette of every kind with its key, what painting a cell does to the
// two maps, and what maps as they stand (broken ones too) show.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "game/Board.h"

namespace vantrel2::editor {

// A palette entry: a kind and the key that picks it. The tile kinds go by their TileMap digit;
// the overlay kinds by the letter as far after A as their OverlayMap digit (B the bomb, C the -1
// coin).
struct PaletteEntry {
    TileKind kind;
    char key;
};
inline constexpr std::array<PaletteEntry, kTileKindCount> kPalette = [] {
    std::array<PaletteEntry, kTileKindCount> palette{};
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const TileKindInfo& k = kTileKinds[i];
        palette[i] = {
            k.kind, k.layer == MapLayer::Tile ? k.digit : static_cast<char>('A' + (k.digit - '0'))};
    }
    return palette;
}();

// The kind a key picks (letters in either case); nothing for other keys.
std::optional<TileKind> KindOfKey(char key);
char KeyOf(TileKind kind);

// Paints a cell of the maps as the files hold them. A tile kind sets the TileMap's digit and
// clears the overlay there, an overlay kind sets only the OverlayMap's digit (the tile beneath
// stays in the file, unseen), Empty clears both: what is drawn is what the game loads. A map
// shorter than the board is filled up with '0', the empty cells it was drawn with; characters
// are counted as the check counts them, so a broken character is painted over.
void PaintCell(std::string& tileMap, std::string& overlayMap, int cell, TileKind kind);

// What maps as they stand show: each character drawn as the game draws its digit, a character
// with no palette entry (or a missing one) as an empty cell.
Cells CellsOfMaps(const std::string& tileMap, const std::string& overlayMap);

// The cells on the way from one cell to another, both included, in order: a fast drag paints
// every cell it passes over.
std::vector<int> CellsBetween(int from, int to);

}  // namespace vantrel2::editor
