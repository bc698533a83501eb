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

// Calls report(reason, kind) for every reason the position can never be cleared (kind is the
// gem colour concerned); stops early and returns true as soon as report returns true.
template <typename Report>
constexpr bool FindDeadEnds(const KindCounts& n, const std::array<int, kLimitCount>& limits,
                            Report&& report) {
    for (const TileKindInfo& gem : kTileKinds) {
        if (!IsGem(gem.kind)) continue;
        const int gems = n[static_cast<std::size_t>(gem.kind)];
        // Gems leave only when one of their own colour slides; sockets never move.
        if (gems > 0 && limits[static_cast<std::size_t>(gem.limit)] == 0 &&
            report(DeadEnd::Stuck, gem.kind))
            return true;
        // A gem leaves with a gem of its colour or with its socket, and a socket only with a
        // gem: together they leave two at a time, and every socket needs a gem of its own.
        const int sockets =
            gem.socket == TileKind::Empty ? 0 : n[static_cast<std::size_t>(gem.socket)];
        if ((gems + sockets) % 2 != 0 && report(DeadEnd::OddPair, gem.kind)) return true;
        if (sockets > gems && report(DeadEnd::LoneSocket, gem.kind)) return true;
    }
    return false;
}

inline KindCounts CountKinds(const Cells& cells) {
    KindCounts n{};
    for (TileKind k : cells) ++n[static_cast<std::size_t>(k)];
    return n;
}

}  // namespace vantrel2
