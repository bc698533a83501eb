#include "game/Solver.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <limits>
#include <memory>
#include <new>

#include "game/PackedPosition.h"
#include "game/SlideEngine.h"

namespace vantrel2 {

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

// No slide can be longer than a row: a budget beyond this only waits while blocked.
constexpr int kLongestSlide = kColumns - 1;

// Limits that play the same are made equal, so the same position is not searched twice under
// two names. A colour without gems never reads its limit again. A gem never slides more than a
// row, and each coin lowers a limit by at most one, so a limit of a row plus the coins left
// plays exactly like any larger one, now and after every later crossing.
void Canonicalize(PackedPosition& pos) {
    const int most = kLongestSlide + pos.of(TileKind::MinusOne);
    for (int c = 0; c < kLimitCount; ++c) {
        std::int16_t& limit = pos.limits[static_cast<std::size_t>(c)];
        if (pos.gems(c) == 0)
            limit = 0;
        else
            limit = static_cast<std::int16_t>(std::min<int>(limit, most));
    }
}

bool Dead(const PackedPosition& pos) {
    // A colour whose gems may no longer move: gems leave only when one of their own colour
    // slides, and targets never move.
    for (int c = 0; c < kLimitCount; ++c)
        if (pos.gems(c) > 0 && pos.limits[static_cast<std::size_t>(c)] == 0) return true;
    // Silver, green and magenta gems leave two at a time.
    for (TileKind k : {TileKind::SilverGem, TileKind::GreenGem, TileKind::MagentaGem})
        if (pos.of(k) % 2 != 0) return true;
    // A blue or red gem leaves with a gem of its colour or with its target; a target leaves
    // only with a gem. So gems and targets together leave two at a time, and every target
    // needs a gem of its own.
    const std::pair<TileKind, TileKind> socketed[] = {{TileKind::BlueGem, TileKind::BlueTarget},
                                                      {TileKind::RedGem, TileKind::RedTarget}};
    for (auto [gem, target] : socketed) {
        if ((pos.of(gem) + pos.of(target)) % 2 != 0) return true;
        if (pos.of(target) > pos.of(gem)) return true;
    }
    return false;
}

// A canonical position in 72 bytes: the packed cells, then one byte for each limit (a canonical
// limit is at most a row plus 121 coins).
constexpr int kKeyWords = kPackedWords + 1;
struct Key {
    std::array<std::uint64_t, kKeyWords> w;
    bool operator==(const Key&) const = default;
};

Key KeyOf(const PackedPosition& pos) {
    Key key;
    std::copy(pos.words.begin(), pos.words.end(), key.w.begin());
    std::uint64_t limits = 0;
    for (int c = 0; c < kLimitCount; ++c)
        limits |= static_cast<std::uint64_t>(pos.limits[static_cast<std::size_t>(c)] & 0xFF)
                  << (8 * c);
    key.w[kPackedWords] = limits;
    return key;
}

PackedPosition PositionOf(const Key& key) {
    PackedPosition pos;
    std::copy(key.w.begin(), key.w.begin() + kPackedWords, pos.words.begin());
    for (int c = 0; c < kLimitCount; ++c)
        pos.limits[static_cast<std::size_t>(c)] =
            static_cast<std::int16_t>((key.w[kPackedWords] >> (8 * c)) & 0xFF);
    pos.Recount();
    return pos;
}

std::uint32_t Hash(const Key& key) {
    std::uint64_t h = 0x9E3779B97F4A7C15ull;
    for (std::uint64_t word : key.w) {
        h ^= word;
        h *= 0xFF51AFD7ED558CCDull;
        h ^= h >> 32;
    }
    h ^= h >> 29;
    h *= 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 32;
    return static_cast<std::uint32_t>(h);
}

bool IsCancelled(const SolveOptions& options) {
    return options.cancel != nullptr && options.cancel->load(std::memory_order_relaxed);
}

// A growing array in blocks that never move: growing it copies nothing, so it takes no longer
// at five million positions than at fifty.
template <class T>
class BlockArray {
  public:
    std::size_t size() const { return size_; }
    T& operator[](std::size_t i) { return blocks_[i >> kShift][i & kMask]; }
    const T& operator[](std::size_t i) const { return blocks_[i >> kShift][i & kMask]; }
    void push_back(const T& value) {
        if ((size_ >> kShift) == blocks_.size())
            blocks_.push_back(std::make_unique_for_overwrite<T[]>(kBlock));
        (*this)[size_++] = value;
    }

  private:
    static constexpr unsigned kShift = 14;
    static constexpr std::size_t kBlock = std::size_t{1} << kShift;
    static constexpr std::size_t kMask = kBlock - 1;
    std::vector<std::unique_ptr<T[]>> blocks_;
    std::size_t size_ = 0;
};

// Every position found, in the order found (which is also the breadth-first queue), with the
// move that first reached it, and an open-addressing index over them.
class PositionTable {
  public:
    static constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

    PositionTable() { Allocate(std::size_t{1} << 12); }

    std::size_t size() const { return keys_.size(); }
    const Key& key(std::size_t i) const { return keys_[i]; }
    std::uint32_t parent(std::size_t i) const { return parents_[i]; }
    std::uint16_t move(std::size_t i) const { return moves_[i]; }

    // The index of the position, kNone when it is not known.
    std::uint32_t Find(const Key& key) const {
        const std::uint32_t h = Hash(key);
        for (std::size_t slot = h & mask_;; slot = (slot + 1) & mask_) {
            const std::uint64_t entry = slots_[slot];
            if (entry == 0) return kNone;
            if (static_cast<std::uint32_t>(entry >> 32) == h &&
                keys_[static_cast<std::uint32_t>(entry) - 1] == key)
                return static_cast<std::uint32_t>(entry) - 1;
        }
    }

    // Adds the position unless it is known; gives its index and whether it was new. Fails only
    // when a cancel arrived while the index was growing.
    struct Inserted {
        std::uint32_t index;
        bool isNew;
        bool cancelled;
    };
    Inserted Insert(const Key& key, std::uint32_t parent, std::uint16_t move,
                    const SolveOptions& options) {
        if ((keys_.size() + 1) * 2 > capacity_ && !Grow(options)) return {kNone, false, true};
        const std::uint32_t h = Hash(key);
        std::size_t slot = h & mask_;
        for (;; slot = (slot + 1) & mask_) {
            const std::uint64_t entry = slots_[slot];
            if (entry == 0) break;
            if (static_cast<std::uint32_t>(entry >> 32) == h &&
                keys_[static_cast<std::uint32_t>(entry) - 1] == key)
                return {static_cast<std::uint32_t>(entry) - 1, false, false};
        }
        keys_.push_back(key);
        parents_.push_back(parent);
        moves_.push_back(move);
        slots_[slot] = (static_cast<std::uint64_t>(h) << 32) | keys_.size();
        return {static_cast<std::uint32_t>(keys_.size() - 1), true, false};
    }

  private:
    struct Free {
        void operator()(std::uint64_t* p) const { std::free(p); }
    };

    // Zeroed memory from calloc: a large block comes straight from the system, already zero,
    // so a big index costs nothing until it is written.
    void Allocate(std::size_t capacity) {
        auto* p = static_cast<std::uint64_t*>(std::calloc(capacity, sizeof(std::uint64_t)));
        if (p == nullptr) throw std::bad_alloc();
        slots_.reset(p);
        capacity_ = capacity;
        mask_ = capacity - 1;
    }

    // Each slot keeps the hash beside the index, so growing reads no key. A cancel is looked at
    // as the entries move: growing a big index takes longer than a cancel may wait.
    bool Grow(const SolveOptions& options) {
        std::unique_ptr<std::uint64_t[], Free> old = std::move(slots_);
        const std::size_t oldCapacity = capacity_;
        Allocate(capacity_ * 2);
        for (std::size_t i = 0; i < oldCapacity; ++i) {
            if ((i & 0x3FF) == 0 && IsCancelled(options)) return false;
            const std::uint64_t entry = old[i];
            if (entry == 0) continue;
            std::size_t slot = (entry >> 32) & mask_;
            while (slots_[slot] != 0) slot = (slot + 1) & mask_;
            slots_[slot] = entry;
        }
        return true;
    }

    BlockArray<Key> keys_;
    BlockArray<std::uint32_t> parents_;
    BlockArray<std::uint16_t> moves_;               // cell * 4 + direction
    std::unique_ptr<std::uint64_t[], Free> slots_;  // hash << 32 | (index + 1); 0 is free
    std::size_t capacity_ = 0;
    std::size_t mask_ = 0;
};

constexpr std::uint32_t kNoParent = PositionTable::kNone;

std::uint16_t MoveCode(int cell, int direction) {
    return static_cast<std::uint16_t>(cell * 4 + direction);
}

// Plays one move that changes the position through the engine, as PlayOneMove does for the
// game's position; true when it clears the stage.
bool PlayPacked(PackedPosition& pos, int cell, int direction) {
    MoveState move;
    ArrowMoving(move, cell);
    engine::StartMove(pos, move, direction);
    bool cleared = false;
    auto onPair = [&] {
        // The clear check runs at the pair removal, before the move stops.
        cleared = pos.CountCounted() == 0;
        return true;
    };
    // Once a step is blocked, every later tick tries the same step on the same cells and only
    // counts the budget down: the move is over as far as the position goes.
    while (move.timerEnabled)
        if (engine::MoveTick(pos, move, onPair) == Step::Blocked) break;
    return cleared;
}

// Every move from the position that changes it, by cell and then direction: visit(code, next,
// cleared) sees the position after it and returns false to stop.
template <class Visit>
bool ForEachMove(const PackedPosition& pos, Visit&& visit) {
    for (int cell = 0; cell < kCellCount; ++cell) {
        if (!IsMovable(pos.at(cell))) continue;
        for (int dir = Up; dir <= Right; ++dir) {
            if (engine::MoveChangesNothing(pos, cell, dir)) continue;
            PackedPosition next = pos;
            const bool cleared = PlayPacked(next, cell, dir);
            if (!visit(MoveCode(cell, dir), next, cleared)) return false;
        }
    }
    return true;
}

// How often the search looks at the cancel flag: a few hundred positions take well under a
// millisecond.
constexpr std::size_t kCancelEvery = 128;

enum class Ended { Exhausted, Stopped, BoundReached, Cancelled };

// Breadth first from the start over every position that is not provably dead. For each move that
// changes a position, onMove(head, code, cleared, child) is called, child being the index of the
// position reached (kNone when the move clears or leaves a dead position); it returns false to
// stop the search. The figures of result are kept up to date.
template <class OnMove>
Ended BreadthFirst(PositionTable& table, const SolveOptions& options, SolveResult& result,
                   OnMove&& onMove) {
    int depth = 0;
    std::size_t layerEnd = table.size();
    for (std::size_t head = 0; head < table.size(); ++head) {
        if (head == layerEnd) {
            ++depth;
            layerEnd = table.size();
        }
        if (head % kCancelEvery == 0 && IsCancelled(options)) return Ended::Cancelled;
        result.depthReached = depth;
        Ended ended = Ended::Exhausted;
        const PackedPosition pos = PositionOf(table.key(head));
        ForEachMove(pos, [&](std::uint16_t code, PackedPosition& next, bool cleared) {
            ++result.movesPlayed;
            std::uint32_t child = PositionTable::kNone;
            if (!cleared) {
                Canonicalize(next);
                if (!Dead(next)) {
                    const auto inserted =
                        table.Insert(KeyOf(next), static_cast<std::uint32_t>(head), code, options);
                    if (inserted.cancelled) {
                        ended = Ended::Cancelled;
                        return false;
                    }
                    if (inserted.isNew) {
                        // A new position beyond the bound is where the search gives up.
                        if (table.size() > options.maxPositions) {
                            ended = Ended::BoundReached;
                            return false;
                        }
                        result.positionsExplored = table.size();
                    }
                    child = inserted.index;
                }
            }
            if (!onMove(head, code, cleared, child)) {
                ended = Ended::Stopped;
                return false;
            }
            return true;
        });
        if (ended != Ended::Exhausted) return ended;
    }
    return Ended::Exhausted;
}

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point began) {
    return std::chrono::duration<double>(Clock::now() - began).count();
}

SolveStatus StatusOf(Ended ended) {
    switch (ended) {
        case Ended::Exhausted:
            return SolveStatus::Unsolvable;
        case Ended::Stopped:
            return SolveStatus::Solved;
        case Ended::BoundReached:
            return SolveStatus::BoundReached;
        case Ended::Cancelled:
            return SolveStatus::Cancelled;
    }
    return SolveStatus::Unsolvable;
}

PackedPosition CanonicalStart(const Position& start) {
    PackedPosition pos = Pack(start);
    Canonicalize(pos);
    return pos;
}

}  // namespace

bool IsProvablyDead(const Position& pos) { return Dead(CanonicalStart(pos)); }

SolveResult Solve(const Position& start, const SolveOptions& options) {
    const auto began = Clock::now();
    SolveResult result;
    auto finish = [&](SolveStatus status) {
        result.status = status;
        result.seconds = SecondsSince(began);
        return result;
    };
    if (IsCancelled(options)) return finish(SolveStatus::Cancelled);

    const PackedPosition first = CanonicalStart(start);
    PositionTable table;
    table.Insert(KeyOf(first), kNoParent, 0, options);
    result.positionsExplored = 1;
    if (Dead(first)) return finish(SolveStatus::Unsolvable);

    std::uint32_t lastHead = 0;
    std::uint16_t lastMove = 0;
    const Ended ended =
        BreadthFirst(table, options, result,
                     [&](std::size_t head, std::uint16_t code, bool cleared, std::uint32_t) {
                         if (!cleared) return true;
                         // Breadth first: every shorter sequence has been tried already.
                         lastHead = static_cast<std::uint32_t>(head);
                         lastMove = code;
                         return false;
                     });
    if (ended != Ended::Stopped) return finish(StatusOf(ended));

    std::vector<std::uint16_t> codes{lastMove};
    for (std::uint32_t i = lastHead; table.parent(i) != kNoParent; i = table.parent(i))
        codes.push_back(table.move(i));
    std::reverse(codes.begin(), codes.end());
    Position replay = start;
    for (std::uint16_t code : codes) {
        SolverMove m{code / 4, code % 4, replay.at(code / 4)};
        PlayOneMove(replay, m.cell, m.direction);
        result.moves.push_back(m);
    }
    result.depthReached += 1;
    return finish(SolveStatus::Solved);
}

FirstMovesResult AnalyseFirstMoves(const Position& start, const SolveOptions& options) {
    const auto began = Clock::now();
    FirstMovesResult result;
    auto finish = [&]() {
        for (const FirstMove& m : result.moves)
            if (m.verdict == FirstMoveVerdict::Ruins) ++result.ruinous;
        result.seconds = SecondsSince(began);
        return result;
    };

    // The first moves, played on the start as the solver plays every move.
    const PackedPosition first = CanonicalStart(start);
    std::vector<PackedPosition> after;
    ForEachMove(first, [&](std::uint16_t code, PackedPosition& next, bool cleared) {
        FirstMove m;
        m.move = SolverMove{code / 4, code % 4, start.at(code / 4)};
        if (cleared) m.verdict = FirstMoveVerdict::Clears;
        Canonicalize(next);
        // A dead position is proved unsolvable before any search.
        if (!cleared && Dead(next)) m.verdict = FirstMoveVerdict::Ruins;
        result.moves.push_back(m);
        after.push_back(next);
        return true;
    });

    // Solve again after each first move, within the same bound.
    for (std::size_t i = 0; i < result.moves.size(); ++i) {
        FirstMove& m = result.moves[i];
        if (m.verdict != FirstMoveVerdict::Unknown) continue;
        const SolveResult rest = Solve(Unpack(after[i]), options);
        result.positionsExplored += rest.positionsExplored;
        switch (rest.status) {
            case SolveStatus::Solved:
                m.verdict = FirstMoveVerdict::Solvable;
                m.movesAfter = static_cast<int>(rest.moves.size());
                break;
            case SolveStatus::Unsolvable:
                m.verdict = FirstMoveVerdict::Ruins;
                break;
            case SolveStatus::BoundReached:
                break;
            case SolveStatus::Cancelled:
                result.cancelled = true;
                return finish();
        }
    }
    return finish();
}

const char* KindName(TileKind k) {
    switch (k) {
        case TileKind::Empty:
            return "empty cell";
        case TileKind::BlueGem:
            return "blue gem";
        case TileKind::SilverGem:
            return "silver gem";
        case TileKind::GreenGem:
            return "green gem";
        case TileKind::MagentaGem:
            return "magenta gem";
        case TileKind::RedGem:
            return "red gem";
        case TileKind::Plate:
            return "plate";
        case TileKind::RedTarget:
            return "red target";
        case TileKind::BlueTarget:
            return "blue target";
        case TileKind::Wall:
            return "wall";
        case TileKind::Bomb:
            return "bomb";
        case TileKind::MinusOne:
            return "-1 coin";
    }
    return "?";
}

const char* DirectionName(int direction) {
    switch (direction) {
        case Up:
            return "up";
        case Left:
            return "left";
        case Down:
            return "down";
        case Right:
            return "right";
    }
    return "?";
}

}  // namespace vantrel2
