// The board: tile kinds, cell geometry and the position the rules act on.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "files/StageFile.h"
#include "game/TileKinds.h"

namespace vantrel2 {

constexpr int kColumns = 11;
constexpr int kRows = 11;
constexpr int kCellCount = kColumns * kRows;
static_assert(kCellCount == kMapLength, "a map holds one digit a cell");
static_assert(kGemCount == kLimitCount, "a limit for every gem colour");

// Layout unit: 15 twips to a pixel at 96 dots per inch.
constexpr int kTwipsPerPixel = 15;
constexpr int kCellPitch = 480;   // twips from one cell to the next
constexpr int kCellSize = 495;    // each cell overlaps its right and lower neighbour by a pixel
constexpr int kBoardSize = 5295;  // 11 x 480 + 15
constexpr int kParked = 10000;    // controls out of view stand here inside their panel

// Sentinels of the play state.
constexpr std::int16_t kNoSelection = 10000;
constexpr std::int16_t kNoMove = 20;

inline constexpr int RowOf(int cell) { return cell / kColumns; }
inline constexpr int ColumnOf(int cell) { return cell % kColumns; }
inline constexpr int CellLeft(int cell) { return kCellPitch * ColumnOf(cell); }
inline constexpr int CellTop(int cell) { return kCellPitch * RowOf(cell); }

// The cell offset of one step in a direction.
inline constexpr std::int16_t StepOffset(int direction) {
    const DirectionInfo& d = kDirections[direction];
    return static_cast<std::int16_t>(d.rowStep * kColumns + d.columnStep);
}

// True when a move in this direction stops at this cell: a step would leave the board.
inline constexpr bool IsEdgeCell(int cell, int direction) {
    if (cell < 0 || cell >= kCellCount || direction < Up || direction > Right) return false;
    const int row = RowOf(cell) + kDirections[direction].rowStep;
    const int column = ColumnOf(cell) + kDirections[direction].columnStep;
    return row < 0 || row >= kRows || column < 0 || column >= kColumns;
}

using Cells = std::array<TileKind, kCellCount>;

// What the rules read and change: the 121 cells and the limit labels of the five gem colours,
// held as the text they show (Limiter(0) to Limiter(4)).
struct Position {
    Cells cells{};
    std::array<std::string, kLimitCount> limits{"0", "0", "0", "0", "10"};

    TileKind at(int cell) const { return cells[static_cast<std::size_t>(cell)]; }
    void set(int cell, TileKind k) { cells[static_cast<std::size_t>(cell)] = k; }
    int CountCounted() const;
    // The stage is cleared when nothing that counts for the clear is left.
    bool Cleared() const { return CountCounted() == 0; }
};

// Draws a position from a TileMap and an OverlayMap of 121 digits each (checked when loaded).
Cells CellsFromMaps(const std::string& tileMap, const std::string& overlayMap);

// The position a stage puts on the board: its maps drawn, its limits as the labels show them.
Position PositionOf(const StageValues& values);

// The maps and limits that draw this position: each kind's digit on its own map, the other
// map '0' there.
StageValues ValuesOf(const Position& pos);

}  // namespace vantrel2
