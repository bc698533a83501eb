#include "game/Solver.h"

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <cstdlib>
#include <limits>
#include <memory>
#include <new>

#include "game/DeadEnds.h"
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
        if (pos.Cleared()) outcome.cleared = true;
        return true;
    });
    outcome.changed = pos.cells != before.cells || pos.limits != before.limits;
    return outcome;
}

bool SolutionClears(Position pos, const std::vector<SolverMove>& moves) {
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const MoveOutcome outcome = PlayOneMove(pos, moves[i].cell, moves[i].direction);
        if (!outcome.changed || outcome.cleared != (i + 1 == moves.size())) return false;
    }
    return !moves.empty();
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
    return FindDeadEnds(pos.count, pos.limits, [](DeadEnd, TileKind) { return true; });
}

// A canonical position in 72 bytes: the packed cells, then one byte for each limit (a canonical
// limit is at most a row plus 121 coins).
constexpr int kKeyWords = kPackedWords + 1;
struct Key {
    std::array<std::uint64_t, kKeyWords> w;
    bool operator==(const Key& other) const {
        std::uint64_t differ = 0;  // all words at once, without a call to memcmp
        for (int i = 0; i < kKeyWords; ++i) differ |= w[i] ^ other.w[i];
        return differ == 0;
    }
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

using Counts = decltype(PackedPosition::count);

PackedPosition PositionOf(const Key& key, const Counts& count) {
    PackedPosition pos;
    std::copy(key.w.begin(), key.w.begin() + kPackedWords, pos.words.begin());
    for (int c = 0; c < kLimitCount; ++c)
        pos.limits[static_cast<std::size_t>(c)] =
            static_cast<std::int16_t>((key.w[kPackedWords] >> (8 * c)) & 0xFF);
    pos.count = count;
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

// A hint to the processor to fetch memory that will be read soon; no effect on any result.
inline void PrefetchLine(const void* p) {
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(p);
#else
    (void)p;
#endif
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
            // Left uninitialised, as every slot is written before it is read (a plain new[], as
            // not every standard library has make_unique_for_overwrite yet).
            blocks_.push_back(std::unique_ptr<T[]>(new T[kBlock]));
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
    // The position again, with its counts of kinds kept beside it rather than counted anew.
    PackedPosition position(std::size_t i) const { return PositionOf(keys_[i], counts_[i]); }
    std::uint32_t parent(std::size_t i) const { return parents_[i]; }
    std::uint16_t move(std::size_t i) const { return moves_[i]; }

    // Adds the position unless it is known; gives its index and whether it was new. Fails only
    // when a cancel arrived while the index was growing.
    struct Inserted {
        std::uint32_t index;
        bool isNew;
        bool cancelled;
    };
    Inserted Insert(const PackedPosition& pos, std::uint32_t parent, std::uint16_t move,
                    const SolveOptions& options) {
        const Key key = KeyOf(pos);
        return Insert(pos, key, Hash(key), parent, move, options);
    }
    Inserted Insert(const PackedPosition& pos, const Key& key, std::uint32_t h,
                    std::uint32_t parent, std::uint16_t move, const SolveOptions& options) {
        if ((keys_.size() + 1) * 2 > capacity_ && !Grow(options)) return {kNone, false, true};
        std::size_t slot = h & mask_;
        for (;; slot = (slot + 1) & mask_) {
            const std::uint64_t entry = slots_[slot];
            if (entry == 0) break;
            if (static_cast<std::uint32_t>(entry >> 32) == h &&
                keys_[static_cast<std::uint32_t>(entry) - 1] == key)
                return {static_cast<std::uint32_t>(entry) - 1, false, false};
        }
        keys_.push_back(key);
        counts_.push_back(pos.count);
        parents_.push_back(parent);
        moves_.push_back(move);
        slots_[slot] = (static_cast<std::uint64_t>(h) << 32) | keys_.size();
        return {static_cast<std::uint32_t>(keys_.size() - 1), true, false};
    }

    // Asks memory for the slot where a position of this hash is looked for first.
    void Prefetch(std::uint32_t h) const { PrefetchLine(&slots_[h & mask_]); }
    // Then, once that slot has come, for the key it names when the hash there matches: the key
    // to compare with.
    void PrefetchKey(std::uint32_t h) const {
        const std::uint64_t entry = slots_[h & mask_];
        if (entry != 0 && static_cast<std::uint32_t>(entry >> 32) == h)
            PrefetchLine(&keys_[static_cast<std::uint32_t>(entry) - 1]);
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
    // as the entries move, since growing a big index takes longer than a cancel may wait; a
    // table whose growing was cancelled is of no more use.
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
    BlockArray<Counts> counts_;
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
        cleared = pos.Cleared();
        return true;
    };
    // Once a step is blocked, every later tick tries the same step on the same cells and only
    // counts the budget down: the move is over as far as the position goes.
    while (move.timerEnabled)
        if (engine::MoveTick(pos, move, onPair) == Step::Blocked) break;
    return cleared;
}

// Whether four bits of packed cells hold a movable kind (codes past the last kind never occur).
constexpr bool MovableCode(int code) {
    return code < kTileKindCount && IsMovable(static_cast<TileKind>(code));
}

// For each byte of packed cells, which of its two cells hold a piece that can move: bit 0 for
// the low four bits, bit 1 for the high four.
constexpr std::array<std::uint8_t, 256> kMovablePairs = [] {
    std::array<std::uint8_t, 256> pairs{};
    for (int b = 0; b < 256; ++b)
        pairs[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(
            (MovableCode(b & 0xF) ? 1 : 0) | (MovableCode(b >> 4) ? 2 : 0));
    return pairs;
}();

// Calls f(cell) for each cell that holds a piece that can move, in cell order, reading the cells
// a byte at a time; the unused cells past the last are empty.
template <class F>
void ForEachPiece(const PackedPosition& pos, F&& f) {
    for (int w = 0; w < kPackedWords; ++w) {
        std::uint64_t word = pos.words[static_cast<std::size_t>(w)];
        unsigned pieces = 0;
        for (int b = 0; word != 0; ++b, word >>= 8)
            pieces |= static_cast<unsigned>(kMovablePairs[word & 0xFF]) << (2 * b);
        for (; pieces != 0; pieces &= pieces - 1) f(w * 16 + std::countr_zero(pieces));
    }
}

// Every move from the position that changes it, by cell and then direction: visit(code, next,
// cleared) sees the position after it and returns false to stop.
template <class Visit>
bool ForEachMove(const PackedPosition& pos, Visit&& visit) {
    bool going = true;
    ForEachPiece(pos, [&](int cell) {
        for (int dir = Up; dir <= Right && going; ++dir) {
            if (engine::MoveChangesNothing(pos, cell, dir)) continue;
            PackedPosition next = pos;
            const bool cleared = PlayPacked(next, cell, dir);
            going = visit(MoveCode(cell, dir), next, cleared);
        }
    });
    return going;
}

// How often the search looks at the cancel flag: a few hundred positions take well under a
// millisecond.
constexpr std::size_t kCancelEvery = 128;

// A move from a position, made ready for the table.
struct Child {
    PackedPosition pos;
    Key key;
    std::uint32_t hash = 0;
    std::uint16_t code = 0;
    bool cleared = false;  // the move clears the stage
    bool dead = false;     // the position after it is provably dead
};

// The moves from a position that change it, up to the first that clears the stage (nothing after
// that one is needed), each made ready for the table. The slots of all of them are asked of
// memory at once, so that fetching them overlaps instead of each waiting for the last.
void Expand(const PositionTable& table, const PackedPosition& pos, std::vector<Child>& children) {
    children.clear();
    ForEachMove(pos, [&](std::uint16_t code, PackedPosition& next, bool cleared) {
        Child& child = children.emplace_back();
        child.code = code;
        child.cleared = cleared;
        if (cleared) return false;
        Canonicalize(next);
        child.dead = Dead(next);
        if (!child.dead) {
            child.pos = next;
            child.key = KeyOf(next);
            child.hash = Hash(child.key);
            table.Prefetch(child.hash);
        }
        return true;
    });
    for (const Child& child : children)
        if (!child.cleared && !child.dead) table.PrefetchKey(child.hash);
}

enum class Ended { Exhausted, Stopped, BoundReached, Cancelled };

// Breadth first from the start over every position that is not provably dead, until a move
// clears the stage (Stopped, with the position and the move that did it). The figures of result
// are kept up to date.
Ended BreadthFirst(PositionTable& table, const SolveOptions& options, SolveResult& result,
                   std::uint32_t& clearingHead, std::uint16_t& clearingMove) {
    int depth = 0;
    std::size_t layerEnd = table.size();
    std::vector<Child> children;
    for (std::size_t head = 0; head < table.size(); ++head) {
        if (head == layerEnd) {
            ++depth;
            layerEnd = table.size();
        }
        if (head % kCancelEvery == 0 && IsCancelled(options)) return Ended::Cancelled;
        result.depthReached = depth;
        Expand(table, table.position(head), children);
        for (const Child& child : children) {
            ++result.movesPlayed;
            if (child.cleared) {
                clearingHead = static_cast<std::uint32_t>(head);
                clearingMove = child.code;
                return Ended::Stopped;
            }
            if (child.dead) continue;
            const auto inserted =
                table.Insert(child.pos, child.key, child.hash, static_cast<std::uint32_t>(head),
                             child.code, options);
            if (inserted.cancelled) return Ended::Cancelled;
            if (inserted.isNew) {
                // A new position beyond the bound is where the search gives up.
                if (table.size() > options.maxPositions) return Ended::BoundReached;
                result.positionsExplored = table.size();
            }
        }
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
    table.Insert(first, kNoParent, 0, options);
    result.positionsExplored = 1;
    if (IsProvablyDead(start)) return finish(SolveStatus::Unsolvable);

    std::uint32_t lastHead = 0;
    std::uint16_t lastMove = 0;
    const Ended ended = BreadthFirst(table, options, result, lastHead, lastMove);
    if (ended != Ended::Stopped) return finish(StatusOf(ended));

    // Breadth first: every shorter sequence had been tried before this one cleared.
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

namespace {

// Searches from several positions at once: up to 64, one bit each.
constexpr std::size_t kTogether = 64;

struct Answer {
    FirstMoveVerdict verdict = FirstMoveVerdict::Unknown;
    int movesAfter = 0;
};

// Breadth first from up to 64 positions together, with the same answers as a search from each
// alone. Each position found carries a bit for every start that has reached it, and the layer in
// which a start first reaches a position is the position's distance from that start. A position
// is played once, the first time a start reaches it; its moves are kept, so a start that reaches
// it later follows them instead of playing them again. A start is answered at the first layer in
// which it meets a move that clears the stage, and is proved unsolvable once it reaches nothing
// new. Ends with BoundReached when more than maxPositions positions are kept; the starts not yet
// answered are then left Unknown.
Ended SearchTogether(const std::vector<PackedPosition>& starts, const SolveOptions& options,
                     std::vector<Answer>& answers, std::size_t& positions) {
    constexpr std::uint32_t kNotPlayed = PositionTable::kNone;
    PositionTable table;
    BlockArray<std::uint64_t> reached;  // the starts that have reached the position
    BlockArray<std::uint64_t> next;     // the starts that reach it first in the next layer
    BlockArray<std::uint32_t> firstEdge;
    BlockArray<std::uint16_t> edgeCount;
    BlockArray<std::uint8_t> clears;  // one of its moves clears the stage
    BlockArray<std::uint32_t> edges;
    answers.assign(starts.size(), Answer{});

    Ended failed = Ended::Exhausted;
    auto add = [&](const Child& child) {
        const auto inserted = table.Insert(child.pos, child.key, child.hash, kNoParent, 0, options);
        if (inserted.cancelled) {
            failed = Ended::Cancelled;
        } else if (inserted.isNew) {
            reached.push_back(0);
            next.push_back(0);
            firstEdge.push_back(kNotPlayed);
            edgeCount.push_back(0);
            clears.push_back(0);
            if (table.size() > options.maxPositions) failed = Ended::BoundReached;
        }
        positions = std::min(table.size(), options.maxPositions);
        return inserted.index;
    };
    // Plays the moves of a position once and keeps where they lead. A position with a clearing
    // move answers every start that reaches it, so nothing is ever followed from it.
    std::vector<Child> children;
    auto play = [&](std::uint32_t v) {
        firstEdge[v] = static_cast<std::uint32_t>(edges.size());
        Expand(table, table.position(v), children);
        for (const Child& child : children) {
            if (child.cleared) {
                clears[v] = 1;
                return;
            }
            if (child.dead) continue;
            const std::uint32_t w = add(child);
            if (failed != Ended::Exhausted) return;
            edges.push_back(w);
            ++edgeCount[v];
        }
    };

    std::vector<std::pair<std::uint32_t, std::uint64_t>> layer;  // position, starts new to it
    std::uint64_t active = 0;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const std::uint64_t bit = std::uint64_t{1} << i;
        Child child;
        child.pos = starts[i];
        child.key = KeyOf(child.pos);
        child.hash = Hash(child.key);
        const std::uint32_t v = add(child);
        if (failed != Ended::Exhausted) return failed;
        active |= bit;
        reached[v] |= bit;
        if (next[v] == 0) layer.emplace_back(v, 0);
        next[v] |= bit;
    }
    for (auto& [v, starting] : layer) {
        starting = next[v];
        next[v] = 0;
    }

    std::size_t handled = 0;
    for (int depth = 0; active != 0 && !layer.empty(); ++depth) {
        std::vector<std::pair<std::uint32_t, std::uint64_t>> following;
        std::uint64_t clearing = 0;  // starts that meet a clearing move in this layer
        std::uint64_t going = 0;     // starts that reach something new in the next layer
        for (const auto& [v, starting] : layer) {
            if (handled++ % kCancelEvery == 0 && IsCancelled(options)) return Ended::Cancelled;
            std::uint64_t mask = starting & active & ~clearing;
            if (mask == 0) continue;
            if (firstEdge[v] == kNotPlayed) {
                play(v);
                if (failed != Ended::Exhausted) return failed;
            }
            if (clears[v]) {
                clearing |= mask;
                continue;
            }
            for (std::uint32_t e = 0; e < edgeCount[v]; ++e)
                PrefetchLine(&reached[edges[firstEdge[v] + e]]);
            for (std::uint32_t e = 0; e < edgeCount[v]; ++e) {
                const std::uint32_t w = edges[firstEdge[v] + e];
                const std::uint64_t fresh = mask & ~reached[w];
                if (fresh == 0) continue;
                reached[w] |= fresh;
                if (next[w] == 0) following.emplace_back(w, 0);
                next[w] |= fresh;
                going |= fresh;
            }
        }
        for (std::size_t i = 0; i < starts.size(); ++i) {
            const std::uint64_t bit = std::uint64_t{1} << i;
            if ((active & bit) == 0) continue;
            if (clearing & bit) {
                answers[i] = {FirstMoveVerdict::Solvable, depth + 1};
                active &= ~bit;
            } else if ((going & bit) == 0) {
                // Everything this start can reach has been reached, and none of it clears.
                answers[i] = {FirstMoveVerdict::Ruins, 0};
                active &= ~bit;
            }
        }
        for (auto& [w, starting] : following) {
            starting = next[w];
            next[w] = 0;
        }
        layer.swap(following);
    }
    return Ended::Exhausted;
}

}  // namespace

FirstMovesResult AnalyseFirstMoves(const Position& start, const SolveOptions& options) {
    const auto began = Clock::now();
    FirstMovesResult result;
    auto finish = [&]() {
        for (const FirstMove& m : result.moves)
            if (m.verdict == FirstMoveVerdict::Ruins) ++result.ruinous;
        result.seconds = SecondsSince(began);
        return result;
    };
    if (IsCancelled(options)) {
        result.cancelled = true;
        return finish();
    }

    // The first moves, played on the start as the solver plays every move.
    const PackedPosition first = CanonicalStart(start);
    std::vector<PackedPosition> after;
    std::vector<std::size_t> open;  // the first moves that need a search
    ForEachMove(first, [&](std::uint16_t code, PackedPosition& next, bool cleared) {
        FirstMove m;
        m.move = SolverMove{code / 4, code % 4, start.at(code / 4)};
        if (cleared) {
            m.verdict = FirstMoveVerdict::Clears;
        } else {
            Canonicalize(next);
            // A dead position is proved unsolvable before any search.
            if (Dead(next))
                m.verdict = FirstMoveVerdict::Ruins;
            else
                open.push_back(result.moves.size());
        }
        result.moves.push_back(m);
        after.push_back(next);
        return true;
    });

    // The searches after different first moves go through many of the same positions, so they
    // run together. Should that keep more positions than the bound allows, the first moves left
    // are solved one by one, each within the bound.
    std::vector<std::size_t> alone;
    for (std::size_t group = 0; group < open.size(); group += kTogether) {
        const std::size_t end = std::min(open.size(), group + kTogether);
        std::vector<PackedPosition> starts;
        for (std::size_t k = group; k < end; ++k) starts.push_back(after[open[k]]);
        std::vector<Answer> answers;
        std::size_t positions = 0;
        const Ended ended = SearchTogether(starts, options, answers, positions);
        result.positionsExplored += positions;
        if (ended == Ended::Cancelled) {
            result.cancelled = true;
            return finish();
        }
        for (std::size_t k = group; k < end; ++k) {
            FirstMove& m = result.moves[open[k]];
            m.verdict = answers[k - group].verdict;
            m.movesAfter = answers[k - group].movesAfter;
            if (m.verdict == FirstMoveVerdict::Unknown) alone.push_back(open[k]);
        }
    }
    for (std::size_t i : alone) {
        FirstMove& m = result.moves[i];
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

const char* KindName(TileKind k) { return Info(k).name; }

}  // namespace vantrel2
