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
#include "game/SearchTable.h"
#include "game/SlideEngine.h"

namespace vantrel2 {

using namespace search;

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
    int movesAtLeast = 0;  // with Unknown: no shorter solution exists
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
    // A start still open in a layer has no solution shorter than a move more than the layer.
    auto openAtLeast = [&](int depth) {
        for (std::size_t i = 0; i < starts.size(); ++i)
            if ((active >> i) & 1) answers[i].movesAtLeast = depth + 1;
    };
    for (int depth = 0; active != 0 && !layer.empty(); ++depth) {
        openAtLeast(depth);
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

FirstMovesResult AnalyseFirstMoves(const Position& start, const SolveOptions& options,
                                   bool oneByOne) {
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
            m.movesAtLeast = answers[k - group].movesAtLeast;
            if (m.verdict == FirstMoveVerdict::Unknown && oneByOne) alone.push_back(open[k]);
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
                // Every position fewer moves away than the deepest reached was played.
                m.movesAtLeast = std::max(m.movesAtLeast, rest.depthReached + 1);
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
