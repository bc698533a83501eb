// The frozen reference solver; see LegacySolver.h.
#include "bench/LegacySolver.h"

#include <algorithm>
#include <array>
#include <chrono>

#include "files/Number.h"
#include "game/SlideEngine.h"

namespace vantrel2::legacy {

MoveOutcome PlayOneMove(Position& pos, int cell, int direction) {
    MoveOutcome outcome;
    if (cell < 0 || cell >= kCellCount || direction < Up || direction > Right) return outcome;
    if (!IsMovable(pos.at(cell))) return outcome;
    MoveState move;
    ArrowMoving(move, cell);
    // Only an arrow that was placed can be pressed; the others point off the board.
    if (move.arrowLeft[direction] == kParked) return outcome;
    const Position before = pos;
    StartMove(pos, move, direction);
    PlayMove(pos, move, [&] {
        // The clear check runs at the pair removal, before the move stops.
        outcome.pairRemoved = true;
        if (pos.CountCounted() == 0) outcome.cleared = true;
        return true;
    });
    outcome.changed = pos.cells != before.cells || pos.limits != before.limits;
    return outcome;
}

namespace {

constexpr int kColours = 5;
// No slide can be longer than a row: a budget beyond this only waits while blocked.
constexpr int kLongestSlide = kColumns - 1;

using Limits = std::array<int, kColours>;

// The limit as a move reads it: the budget of a gem of that colour.
int LimitValue(const std::string& text) {
    auto value = ParseInt16(text);
    return value && *value >= 0 ? *value : 0;
}

struct Census {
    std::array<int, kTileKindCount> of{};
    int gems(int colour) const { return of[static_cast<std::size_t>(colour + 1)]; }
};

Census Count(const Cells& cells) {
    Census c;
    for (TileKind k : cells) ++c.of[static_cast<std::size_t>(k)];
    return c;
}

// Limits that play the same are made equal, so the same position is not searched twice under
// two names. A colour without gems never reads its limit again. A gem never slides more than a
// row, and each coin lowers a limit by at most one, so a limit of a row plus the coins left
// plays exactly like any larger one, now and after every later crossing.
void Canonicalize(const Census& census, Limits& limits) {
    const int coins = census.of[static_cast<std::size_t>(TileKind::MinusOne)];
    for (int c = 0; c < kColours; ++c) {
        if (census.gems(c) == 0)
            limits[c] = 0;
        else
            limits[c] = std::min(limits[c], kLongestSlide + coins);
    }
}

bool Dead(const Census& census, const Limits& limits) {
    auto n = [&](TileKind k) { return census.of[static_cast<std::size_t>(k)]; };
    // A colour whose gems may no longer move: gems leave only when one of their own colour
    // slides, and targets never move.
    for (int c = 0; c < kColours; ++c)
        if (census.gems(c) > 0 && limits[c] == 0) return true;
    // Silver, green and magenta gems leave two at a time.
    for (TileKind k : {TileKind::SilverGem, TileKind::GreenGem, TileKind::MagentaGem})
        if (n(k) % 2 != 0) return true;
    // A blue or red gem leaves with a gem of its colour or with its target; a target leaves
    // only with a gem. So gems and targets together leave two at a time, and every target
    // needs a gem of its own.
    const std::pair<TileKind, TileKind> socketed[] = {{TileKind::BlueGem, TileKind::BlueTarget},
                                                      {TileKind::RedGem, TileKind::RedTarget}};
    for (auto [gem, target] : socketed) {
        if ((n(gem) + n(target)) % 2 != 0) return true;
        if (n(target) > n(gem)) return true;
    }
    return false;
}

// A position in 72 bytes: 121 cells of four bits, then one byte for each limit (a canonical
// limit is at most a row plus 121 coins).
constexpr int kKeyWords = 9;
struct Key {
    std::array<std::uint64_t, kKeyWords> w{};
    bool operator==(const Key&) const = default;
};

Key Pack(const Cells& cells, const Limits& limits) {
    Key key;
    for (int i = 0; i < kCellCount; ++i)
        key.w[i / 16] |= static_cast<std::uint64_t>(cells[i]) << (4 * (i % 16));
    for (int c = 0; c < kColours; ++c)
        key.w[8] |= static_cast<std::uint64_t>(limits[c] & 0xFF) << (8 * c);
    return key;
}

void Unpack(const Key& key, Position& pos) {
    for (int i = 0; i < kCellCount; ++i)
        pos.cells[i] = static_cast<TileKind>((key.w[i / 16] >> (4 * (i % 16))) & 0xF);
    for (int c = 0; c < kColours; ++c) pos.limits[c] = std::to_string((key.w[8] >> (8 * c)) & 0xFF);
}

std::uint64_t Hash(const Key& key) {
    std::uint64_t h = 0x9E3779B97F4A7C15ull;
    for (std::uint64_t word : key.w) {
        h ^= word;
        h *= 0xFF51AFD7ED558CCDull;
        h ^= h >> 32;
    }
    h ^= h >> 29;
    h *= 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 32;
    return h;
}

// Every position found, in the order found (which is also the breadth-first queue), with the
// move that first reached it, and an open-addressing index over them.
class PositionTable {
  public:
    PositionTable() : slots_(1u << 16, 0), mask_((1u << 16) - 1) {}

    std::size_t size() const { return keys_.size(); }
    const Key& key(std::size_t i) const { return keys_[i]; }
    std::uint32_t parent(std::size_t i) const { return parents_[i]; }
    std::uint16_t move(std::size_t i) const { return moves_[i]; }
    int depth(std::size_t i) const { return depths_[i]; }

    // Adds the position unless it is known; true when it was new.
    bool Insert(const Key& key, std::uint32_t parent, std::uint16_t move, int depth) {
        if ((keys_.size() + 1) * 2 > slots_.size()) Grow();
        std::size_t slot = Hash(key) & mask_;
        while (slots_[slot] != 0) {
            if (keys_[slots_[slot] - 1] == key) return false;
            slot = (slot + 1) & mask_;
        }
        keys_.push_back(key);
        parents_.push_back(parent);
        moves_.push_back(move);
        depths_.push_back(static_cast<std::uint16_t>(depth));
        slots_[slot] = static_cast<std::uint32_t>(keys_.size());
        return true;
    }

  private:
    void Grow() {
        std::vector<std::uint32_t> bigger(slots_.size() * 2, 0);
        mask_ = bigger.size() - 1;
        for (std::size_t i = 0; i < keys_.size(); ++i) {
            std::size_t slot = Hash(keys_[i]) & mask_;
            while (bigger[slot] != 0) slot = (slot + 1) & mask_;
            bigger[slot] = static_cast<std::uint32_t>(i + 1);
        }
        slots_.swap(bigger);
    }

    std::vector<Key> keys_;
    std::vector<std::uint32_t> parents_;
    std::vector<std::uint16_t> moves_;  // cell * 4 + direction
    std::vector<std::uint16_t> depths_;
    std::vector<std::uint32_t> slots_;  // index + 1, 0 for a free slot
    std::size_t mask_;
};

constexpr std::uint32_t kNoParent = 0xFFFFFFFFu;

std::uint16_t MoveCode(int cell, int direction) {
    return static_cast<std::uint16_t>(cell * 4 + direction);
}

}  // namespace

SolveResult Solve(const Position& start, const SolveOptions& options) {
    const auto began = std::chrono::steady_clock::now();
    SolveResult result;
    auto finish = [&](SolveStatus status) {
        result.status = status;
        result.seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        return result;
    };

    Limits startLimits{};
    for (int c = 0; c < kColours; ++c) startLimits[c] = LimitValue(start.limits[c]);
    const Census startCensus = Count(start.cells);
    Canonicalize(startCensus, startLimits);

    PositionTable table;
    table.Insert(Pack(start.cells, startLimits), kNoParent, 0, 0);
    result.positionsExplored = 1;
    if (Dead(startCensus, startLimits)) return finish(SolveStatus::Unsolvable);

    Position pos;
    for (std::size_t head = 0; head < table.size(); ++head) {
        const int depth = table.depth(head);
        result.depthReached = depth;
        Unpack(table.key(head), pos);
        for (int cell = 0; cell < kCellCount; ++cell) {
            if (!IsMovable(pos.at(cell))) continue;
            for (int dir = Up; dir <= Right; ++dir) {
                Position next = pos;
                const MoveOutcome outcome = PlayOneMove(next, cell, dir);
                if (!outcome.changed) continue;
                ++result.movesPlayed;
                if (outcome.cleared) {
                    // Breadth first: every shorter sequence has been tried already.
                    std::vector<std::uint16_t> codes{MoveCode(cell, dir)};
                    for (std::size_t i = head; table.parent(i) != kNoParent; i = table.parent(i))
                        codes.push_back(table.move(i));
                    std::reverse(codes.begin(), codes.end());
                    Position replay = start;
                    for (std::uint16_t code : codes) {
                        SolverMove m{code / 4, code % 4, replay.at(code / 4)};
                        PlayOneMove(replay, m.cell, m.direction);
                        result.moves.push_back(m);
                    }
                    result.depthReached = depth + 1;
                    return finish(SolveStatus::Solved);
                }
                Limits limits{};
                for (int c = 0; c < kColours; ++c) limits[c] = LimitValue(next.limits[c]);
                const Census census = Count(next.cells);
                Canonicalize(census, limits);
                if (Dead(census, limits)) continue;
                if (table.Insert(Pack(next.cells, limits), static_cast<std::uint32_t>(head),
                                 MoveCode(cell, dir), depth + 1)) {
                    // A new position beyond the bound is where the search gives up.
                    if (table.size() > options.maxPositions)
                        return finish(SolveStatus::BoundReached);
                    result.positionsExplored = table.size();
                }
            }
        }
    }
    return finish(SolveStatus::Unsolvable);
}

}  // namespace vantrel2::legacy
