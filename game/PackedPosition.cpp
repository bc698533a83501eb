/*
 * Converts a position to the solver's packed form and back, and derives the kind counts from the
 * packed cells.
 */
#include "game/PackedPosition.h"

#include <string>

#include "game/SlideEngine.h"

namespace vantrel2 {

int PackedPosition::CountCounted() const {
    int n = 0;
    for (int k = 0; k < kTileKindCount; ++k)
        if (IsCounted(static_cast<TileKind>(k))) n += count[static_cast<std::size_t>(k)];
    return n;
}

void PackedPosition::Recount() {
    count = {};
    for (int i = 0; i < kCellCount; ++i) ++count[static_cast<std::size_t>(at(i))];
}

PackedPosition Pack(const Position& pos) {
    PackedPosition packed;
    // ORing suffices because a new PackedPosition starts with zero words; cell 17 lands in word 1,
    // shifted by 4 bits.
    for (int i = 0; i < kCellCount; ++i)
        packed.words[static_cast<std::size_t>(i) >> 4] |= static_cast<std::uint64_t>(pos.at(i))
                                                          << ((i & 15) * 4);
    // The loop bypassed set(), which would have decremented counts still at zero.
    packed.Recount();
    for (int c = 0; c < kLimitCount; ++c)
        packed.limits[static_cast<std::size_t>(c)] = LimitBudget(pos, c);
    return packed;
}

Position Unpack(const PackedPosition& packed) {
    Position pos;
    for (int i = 0; i < kCellCount; ++i) pos.set(i, packed.at(i));
    // Packing keeps no limit text, so only the number comes back.
    for (int c = 0; c < kLimitCount; ++c)
        pos.limits[static_cast<std::size_t>(c)] =
            std::to_string(packed.limits[static_cast<std::size_t>(c)]);
    return pos;
}

}  // namespace vantrel2
