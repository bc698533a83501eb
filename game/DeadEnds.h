// What makes a stage impossible to clear on its face, from the number of each kind on the board
// and the limits alone: the solver drops such positions, and the stage checks warn of them.
#pragma once

#include <array>

#include "files/RecordLayout.h"
#include "game/Board.h"
#include "game/TileKinds.h"

namespace vantrel2 {

using KindCounts = std::array<int, kTileKindCount>;

enum class DeadEnd {
    Stuck,       // gems of a colour whose limit is 0: none of them can ever move
    OddPair,     // an odd number of a colour that only ever leaves two at a time
    LoneSocket,  // more sockets than gems of their colour
};

// Calls report(reason, gem) for every reason the position can never be cleared, from the number
// of cells of each kind (counts[kind]) and the five limits; stops early and returns true as
// soon as report returns true.
template <typename Counts, typename Limits, typename Report>
constexpr bool FindDeadEnds(const Counts& n, const Limits& limits, Report&& report) {
    for (int colour = 0; colour < kGemCount; ++colour) {
        const TileKind gem = kGems[static_cast<std::size_t>(colour)];
        const TileKind socket = Info(gem).socket;
        const int gems = n[static_cast<std::size_t>(gem)];
        // Gems leave only when one of their own colour slides; sockets never move.
        if (gems > 0 && limits[static_cast<std::size_t>(colour)] == 0 &&
            report(DeadEnd::Stuck, gem))
            return true;
        // A gem leaves with a gem of its colour or with its socket, and a socket only with a
        // gem: together they leave two at a time, and every socket needs a gem of its own.
        const int sockets = socket == TileKind::Empty ? 0 : n[static_cast<std::size_t>(socket)];
        if ((gems + sockets) % 2 != 0 && report(DeadEnd::OddPair, gem)) return true;
        if (sockets > gems && report(DeadEnd::LoneSocket, gem)) return true;
    }
    return false;
}

inline KindCounts CountKinds(const Cells& cells) {
    KindCounts n{};
    for (TileKind k : cells) ++n[static_cast<std::size_t>(k)];
    return n;
}

}  // namespace vantrel2
