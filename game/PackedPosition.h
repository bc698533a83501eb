// A position as the solver plays it: the cells four bits each, the five limits as numbers, and a
// running count of each kind, so that the rules engine runs on it without limit texts.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "files/StageFile.h"
#include "game/Board.h"

namespace vantrel2 {

constexpr int kPackedWords = (kCellCount + 15) / 16;  // sixteen cells to a 64-bit word

struct PackedPosition {
    std::array<std::uint64_t, kPackedWords> words{};   // cell i in bits 4 (i mod 16) of word i / 16
    std::array<std::int16_t, kLimitCount> limits{};    // the five gem colours, as numbers
    std::array<std::uint8_t, kTileKindCount> count{};  // how many cells hold each kind

    TileKind at(int cell) const {
        return static_cast<TileKind>((words[Word(cell)] >> Shift(cell)) & 0xF);
    }
    void set(int cell, TileKind k) {
        std::uint64_t& w = words[Word(cell)];
        const unsigned shift = Shift(cell);
        --count[(w >> shift) & 0xF];
        ++count[static_cast<std::size_t>(k)];
        w = (w & ~(std::uint64_t{0xF} << shift)) | (static_cast<std::uint64_t>(k) << shift);
    }
    int of(TileKind k) const { return count[static_cast<std::size_t>(k)]; }
    int gems(int colour) const {
        return count[static_cast<std::size_t>(kGems[static_cast<std::size_t>(colour)])];
    }
    // What the clear check counts: gems and targets.
    int CountCounted() const;
    bool Cleared() const { return CountCounted() == 0; }  // as Position::Cleared
    // Counts the kinds again from the cells, after the words were written directly.
    void Recount();

  private:
    static std::size_t Word(int cell) { return static_cast<std::size_t>(cell) >> 4; }
    static unsigned Shift(int cell) { return (static_cast<unsigned>(cell) & 15u) * 4u; }
};

// The limits are numbers here: a move's budget is the number, and a crossing lowers it by one.
// A budget never runs past the limit it was read from, so a crossing never lowers a limit
// below 0.
inline std::int16_t LimitBudget(const PackedPosition& pos, int colour) {
    return pos.limits[static_cast<std::size_t>(colour)];
}
inline void LowerLimit(PackedPosition& pos, int colour) {
    --pos.limits[static_cast<std::size_t>(colour)];
}

// The game's position packed: each limit as a move reads it from its text.
PackedPosition Pack(const Position& pos);

// Back to the game's position: each limit written as decimal text.
Position Unpack(const PackedPosition& pos);

}  // namespace vantrel2
