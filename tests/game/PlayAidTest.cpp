// The play aid, checked against the solver: hints followed move by move clear in the moves they
// say, ruinous moves have no clear after them, スタート is advised where only the start can
// still be cleared, and nothing is answered past the memory bound.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "files/StageFile.h"
#include "game/PlayAid.h"
#include "game/Series.h"
#include "game/Solver.h"
#include "game/Texts.h"
#include "support/StageText.h"

namespace vantrel2 {
namespace {

using testing::Draw;
using testing::Rows;

// Small enough that the suite stays quick (also under the sanitizers), large enough for a third
// of the series to be searched whole.
constexpr std::size_t kTestMemory = std::size_t{10} << 20;
// Enough for every series stage to be answered position by position.
constexpr std::size_t kStageMemory = std::size_t{96} << 20;

// Under the sanitizers every search takes many times as long: the heavy checks take a sample.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

Position SeriesStage(int n) {
    auto record = ReadStageRecord(std::string(VANTREL2_STAGES) + "/Vantrel2.stg", n);
    EXPECT_TRUE(record) << "stage " << n;
    return record ? PositionOf(record->values) : Position{};
}

Position Restarted(const Position& start, const Position& pos) {
    Position after = start;
    after.limits = pos.limits;  // スタート: the pieces back, the limits as they stand
    return after;
}

// The solver's fewest moves from the position, or -1 when it proves there is no clear.
int SolverMoves(const Position& pos) {
    const SolveResult result = Solve(pos);
    EXPECT_TRUE(result.status == SolveStatus::Solved || result.status == SolveStatus::Unsolvable);
    return result.status == SolveStatus::Solved ? static_cast<int>(result.moves.size()) : -1;
}

// Follows the hints from pos until a move clears the stage: each hint's count must be one more
// than the next one's, and the clear must come after exactly the moves the first hint said.
void ExpectHintsClear(const StageAnalysis& analysis, const Position& start, Position pos,
                      const std::string& where) {
    const Hint first = analysis.HintFor(pos);
    ASSERT_TRUE(first.kind == Hint::Kind::Move || first.kind == Hint::Kind::RestartFromStart)
        << where;
    int played = 0;
    int expected = first.moves;
    for (;;) {
        const Hint hint = analysis.HintFor(pos);
        ASSERT_EQ(hint.moves, expected) << where << " after " << played << " moves";
        if (hint.kind == Hint::Kind::RestartFromStart) {
            pos = Restarted(start, pos);
            continue;
        }
        ASSERT_EQ(hint.kind, Hint::Kind::Move) << where << " after " << played << " moves";
        const MoveOutcome outcome = PlayOneMove(pos, hint.cell, hint.direction);
        ASSERT_TRUE(outcome.changed) << where;
        ++played;
        --expected;
        if (outcome.cleared) break;
        ASSERT_LT(played, first.moves) << where << ": no clear within the moves the hint said";
    }
    EXPECT_EQ(played, first.moves) << where;
}

// Every stage of the series: searched whole where it fits, otherwise answered position by
// position; either way the start's hint is the solver's par and the hints clear in it.
TEST(PlayAid, EverySeriesStageFromItsStart) {
    int whole = 0;
    for (int n = 1; n <= kSeriesLength; ++n) {
        // A sample under the sanitizers: a stage searched whole and some of the largest.
        if (kSanitized && n != 7 && n != 8 && n != 23 && n != 30) continue;
        const Position start = SeriesStage(n);
        const StageAnalysis analysis(start, start.limits, {kStageMemory, nullptr});
        const std::string where = "stage " + std::to_string(n);
        ASSERT_TRUE(analysis.status() == AnalysisStatus::Complete ||
                    analysis.status() == AnalysisStatus::BoundReached)
            << where;
        if (analysis.status() == AnalysisStatus::Complete) ++whole;
        EXPECT_LE(analysis.peakBytes(), kStageMemory) << where;
        EXPECT_TRUE(analysis.Answered(start)) << where;
        const int par = SolverMoves(start);
        ASSERT_GT(par, 0) << where;
        EXPECT_EQ(analysis.par().kind, Par::Kind::Moves) << where;
        EXPECT_EQ(analysis.par().moves, par) << where;
        EXPECT_EQ(analysis.HintFor(start).moves, par) << where;
        ExpectHintsClear(analysis, start, start, where);
    }
    // The small stages are searched whole, the large ones (13 and 23 have more than 22 million
    // positions) position by position.
    if (!kSanitized) {
        EXPECT_GE(whole, 14);
    }
}

// Positions a player reaches: random moves from the start, and now and then スタート.
std::vector<Position> RandomWalk(const Position& start, int steps, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<Position> out;
    Position pos = start;
    for (int step = 0; step < steps; ++step) {
        if (random() % 8 == 0) {
            pos = Restarted(start, pos);
            out.push_back(pos);
            continue;
        }
        std::vector<std::pair<int, int>> moves;
        for (int cell = 0; cell < kCellCount; ++cell)
            for (int dir = Up; dir <= Right; ++dir) {
                Position next = pos;
                if (PlayOneMove(next, cell, dir).changed) moves.emplace_back(cell, dir);
            }
        if (moves.empty()) break;
        const auto [cell, dir] = moves[random() % moves.size()];
        Position next = pos;
        if (PlayOneMove(next, cell, dir).cleared) continue;  // the game would end the stage
        pos = next;
        out.push_back(pos);
    }
    return out;
}

// Every answer for a position, checked against the solver from there and from its start.
// While moves alone clear a position, its count is the solver's; once they cannot, スタート now
// is one way (the count is at most the start's), and moves that lower a limit first may be
// shorter.
void ExpectProved(const StageAnalysis& analysis, const Position& start, const Position& pos,
                  const std::string& where) {
    const int alone = SolverMoves(pos);
    const int restart = SolverMoves(Restarted(start, pos));
    const Hint hint = analysis.HintFor(pos);
    if (alone > 0) {
        EXPECT_EQ(hint.kind, Hint::Kind::Move) << where;
        EXPECT_EQ(hint.moves, alone) << where;
    } else if (hint.kind == Hint::Kind::RestartFromStart) {
        EXPECT_EQ(hint.moves, restart) << where;
    } else if (restart > 0) {
        EXPECT_EQ(hint.kind, Hint::Kind::Move) << where;
        EXPECT_LE(hint.moves, restart) << where;
    }
    if (hint.kind == Hint::Kind::ReloadStage) {
        EXPECT_EQ(alone, -1) << where;
        EXPECT_EQ(restart, -1) << where;
    } else {
        ExpectHintsClear(analysis, start, pos, where);
    }
    for (const MoveVerdict& v : analysis.MovesFrom(pos)) {
        Position after = pos;
        const MoveOutcome outcome = PlayOneMove(after, v.cell, v.direction);
        ASSERT_TRUE(outcome.changed) << where;
        const std::string move =
            where + ", move " + std::to_string(v.cell) + " " + DirectionName(v.direction);
        ASSERT_NE(v.kind, MoveVerdict::Kind::Unknown) << move;
        if (outcome.cleared) {
            EXPECT_EQ(v.kind, MoveVerdict::Kind::Clearable) << move;
            EXPECT_EQ(v.moves, 1) << move;
            continue;
        }
        const int afterAlone = SolverMoves(after);
        const int afterRestart = SolverMoves(Restarted(start, after));
        if (v.kind == MoveVerdict::Kind::Ruins) {
            EXPECT_EQ(afterAlone, -1) << move;
            EXPECT_EQ(afterRestart, -1) << move;
        } else if (v.moves == 0) {  // not counted: スタート from there clears
            EXPECT_GT(afterRestart, 0) << move;
        } else if (afterAlone > 0) {
            EXPECT_EQ(v.moves, 1 + afterAlone) << move;
        } else if (afterRestart > 0) {
            EXPECT_LE(v.moves, 1 + afterRestart) << move;
        }
    }
}

TEST(PlayAid, RandomReachablePositionsAgreeWithTheSolver) {
    struct Sample {
        int stage;
        int positions;
    };
    // Stages with coins, pairs of gems and targets, and plates, searched whole; then the large
    // stages, answered position by position (a few positions each: the solver checks every
    // move from them).
    std::vector<Sample> samples = {{2, 12},  {4, 12},  {5, 12}, {10, 12}, {12, 12}, {14, 12},
                                   {22, 12}, {25, 12}, {1, 4},  {8, 2},   {11, 2},  {13, 2},
                                   {19, 2},  {23, 4},  {24, 2}, {29, 2},  {30, 2}};
    if (kSanitized) samples = {{10, 6}, {22, 6}, {8, 2}, {23, 2}};
    for (const Sample& sample : samples) {
        const int n = sample.stage;
        const Position start = SeriesStage(n);
        const StageAnalysis analysis(start, start.limits, {kStageMemory, nullptr});
        const std::vector<Position> walk = RandomWalk(start, sample.positions, 7u * n);
        for (std::size_t i = 0; i < walk.size(); ++i)
            ExpectProved(analysis, start, walk[i],
                         "stage " + std::to_string(n) + " position " + std::to_string(i));
    }
}

// Answered position by position, a stage gets the very answers of its whole graph: the same
// stages both ways, asked about the same positions, coins and スタート among them.
TEST(PlayAid, PositionByPositionAnswersAsTheWholeGraph) {
    AidOptions byPosition{kStageMemory, nullptr};
    byPosition.wholePositions = 0;
    for (int n : {2, 3, 6, 7, 10, 12, 14, 17, 22, 25, 28}) {
        if (kSanitized && n != 7 && n != 10) continue;
        const Position start = SeriesStage(n);
        const StageAnalysis whole(start, start.limits, {kStageMemory, nullptr});
        const StageAnalysis local(start, start.limits, byPosition);
        const std::string stage = "stage " + std::to_string(n);
        ASSERT_EQ(whole.status(), AnalysisStatus::Complete) << stage;
        ASSERT_EQ(local.status(), AnalysisStatus::BoundReached) << stage;
        EXPECT_EQ(local.par().moves, whole.par().moves) << stage;
        std::vector<Position> walk = RandomWalk(start, kSanitized ? 8 : 30, 11u * n);
        walk.insert(walk.begin(), start);
        for (std::size_t i = 0; i < walk.size(); ++i) {
            const std::string where = stage + " position " + std::to_string(i);
            const Hint a = whole.HintFor(walk[i]);
            const Hint b = local.HintFor(walk[i]);
            EXPECT_EQ(static_cast<int>(b.kind), static_cast<int>(a.kind)) << where;
            EXPECT_EQ(b.moves, a.moves) << where;
            if (a.kind == Hint::Kind::Move) {
                EXPECT_EQ(b.cell, a.cell) << where;
                EXPECT_EQ(b.direction, a.direction) << where;
            }
            const std::vector<MoveVerdict> va = whole.MovesFrom(walk[i]);
            const std::vector<MoveVerdict> vb = local.MovesFrom(walk[i]);
            ASSERT_EQ(vb.size(), va.size()) << where;
            for (std::size_t m = 0; m < va.size(); ++m) {
                EXPECT_EQ(vb[m].cell, va[m].cell) << where;
                EXPECT_EQ(vb[m].direction, va[m].direction) << where;
                EXPECT_EQ(static_cast<int>(vb[m].kind), static_cast<int>(va[m].kind))
                    << where << " move " << m;
                if (vb[m].moves != 0) EXPECT_EQ(vb[m].moves, va[m].moves) << where << " move " << m;
            }
        }
    }
}

// The red gem at the left end passes a coin on its way right and meets the other red gem: both
// vanish, and the two targets are left without a gem. From the start, each gem drops straight
// into its target.
const Rows kCoinPass = {"...........", "...........", "...........", "...........",
                        "r..........", "R-.R.......", "...r.......", "...........",
                        "...........", "...........", "..........."};
constexpr int kLeftGem = 55;
constexpr int kRightGem = 58;

TEST(PlayAid, CoinPassThatRuinsThePiecesButNotTheStart) {
    struct Case {
        const char* redLimit;
        MoveVerdict::Kind verdict;  // of the pass
        Hint::Kind after;           // the hint once it is played
        int moves;                  // the hint's moves then
    };
    const Case cases[] = {
        // Four steps are left after the coin: the pass reaches the other gem, and スタート with
        // a limit of 4 still drops each gem into its target.
        {"5", MoveVerdict::Kind::Clearable, Hint::Kind::RestartFromStart, 2},
        // The coin takes the only step: the gem stops on the coin's cell with a limit of 0, and
        // after スタート no red gem can move any more.
        {"1", MoveVerdict::Kind::Ruins, Hint::Kind::ReloadStage, 0},
    };
    for (const Case& c : cases) {
        const Position start = Draw(kCoinPass, {"0", "0", "0", "0", c.redLimit});
        const StageAnalysis analysis(start, start.limits, {kTestMemory, nullptr});
        ASSERT_EQ(analysis.status(), AnalysisStatus::Complete) << c.redLimit;
        EXPECT_EQ(analysis.par().moves, 2) << c.redLimit;
        const Hint first = analysis.HintFor(start);
        EXPECT_EQ(first.kind, Hint::Kind::Move) << c.redLimit;
        EXPECT_EQ(first.moves, 2) << c.redLimit;

        bool found = false;
        for (const MoveVerdict& v : analysis.MovesFrom(start)) {
            if (v.cell != kLeftGem || v.direction != Right) continue;
            found = true;
            EXPECT_EQ(v.kind, c.verdict) << c.redLimit;
            if (c.verdict == MoveVerdict::Kind::Clearable) {
                EXPECT_EQ(v.moves, 1 + c.moves) << c.redLimit;
            }
        }
        EXPECT_TRUE(found) << c.redLimit;

        Position pos = start;
        ASSERT_TRUE(PlayOneMove(pos, kLeftGem, Right).changed);
        EXPECT_EQ(SolverMoves(pos), -1) << c.redLimit;  // the pieces are ruined
        const Hint hint = analysis.HintFor(pos);
        EXPECT_EQ(hint.kind, c.after) << c.redLimit;
        EXPECT_EQ(hint.moves, c.moves) << c.redLimit;
        ExpectProved(analysis, start, pos, std::string("limit ") + c.redLimit);
    }

    // Answered position by position, the same pass after another move, once the start with the
    // limit the pass leaves is known (made ready ahead, as while the player thinks): the pass
    // keeps its verdict, ruinous where that start has no clear.
    for (const Case& c : cases) {
        const Position start = Draw(kCoinPass, {"0", "0", "0", "0", c.redLimit});
        AidOptions byPosition{kTestMemory, nullptr};
        byPosition.wholePositions = 0;
        const StageAnalysis analysis(start, start.limits, byPosition);
        ASSERT_EQ(analysis.status(), AnalysisStatus::BoundReached) << c.redLimit;
        Position other = start;
        ASSERT_TRUE(PlayOneMove(other, kRightGem, Right).changed) << c.redLimit;
        AheadItem restarted{start, true};
        restarted.position.limits[4] = std::to_string(std::stoi(c.redLimit) - 1);
        analysis.Prepare(restarted);
        ASSERT_TRUE(analysis.Answered(restarted)) << c.redLimit;
        bool found = false;
        for (const MoveVerdict& v : analysis.MovesFrom(other)) {
            if (v.cell != kLeftGem || v.direction != Right) continue;
            found = true;
            EXPECT_EQ(v.kind, c.verdict) << c.redLimit;
        }
        EXPECT_TRUE(found) << c.redLimit;
    }
}

// A corridor the red gem slides along three cells a move, to the branch at column 3 that drops
// it into its target. Up from column 7 it crosses a coin: with a limit of 2 it then shuttles
// between rows 4 and 6 of that branch for ever, and after スタート it stops only on even columns,
// never at either branch. Nothing counts that as dead on its face: only a search proves the
// move ruinous.
const Rows kCoinTrap = {"###########", "###########", "###########", "###########",
                        "#######-###", "R..........", "###.###.###", "###r#######",
                        "###########", "###########", "###########"};

TEST(PlayAid, AMoveIntoATrapIsRuinousAndPastTheBoundNeverClearable) {
    const Position start = Draw(kCoinTrap, {"0", "0", "0", "0", "3"});
    Position pos = start;  // the gem at column 7
    for (int direction : {Right, Right, Right, Right, Left}) {
        int cell = 0;
        while (pos.at(cell) != TileKind::RedGem) ++cell;
        ASSERT_TRUE(PlayOneMove(pos, cell, direction).changed);
    }
    ASSERT_EQ(pos.at(5 * kColumns + 7), TileKind::RedGem);
    Position trapped = pos;
    ASSERT_TRUE(PlayOneMove(trapped, 5 * kColumns + 7, Up).changed);
    ASSERT_EQ(trapped.limits[4], "2");
    EXPECT_EQ(SolverMoves(trapped), -1);

    struct Case {
        const char* what;
        std::size_t wholePositions;
        std::size_t searchPositions;
        MoveVerdict::Kind verdict;
    };
    const Case cases[] = {
        {"whole graph", AidOptions{}.wholePositions, AidOptions{}.searchPositions,
         MoveVerdict::Kind::Ruins},
        {"position by position", 0, AidOptions{}.searchPositions, MoveVerdict::Kind::Ruins},
        // The move's own search stops at once; the start after it has no clear: not known.
        {"position by position, past the bound", 0, 1, MoveVerdict::Kind::Unknown},
    };
    for (const Case& c : cases) {
        AidOptions options{kTestMemory, nullptr};
        options.wholePositions = c.wholePositions;
        options.searchPositions = c.searchPositions;
        const StageAnalysis analysis(start, start.limits, options);
        EXPECT_EQ(analysis.par().moves, 2) << c.what;
        bool found = false;
        for (const MoveVerdict& v : analysis.MovesFrom(pos)) {
            if (v.cell != 5 * kColumns + 7 || v.direction != Up) continue;
            found = true;
            EXPECT_EQ(v.kind, c.verdict) << c.what;
        }
        EXPECT_TRUE(found) << c.what;
    }
}

TEST(PlayAid, NothingIsAnsweredPastTheBoundOrWhenCancelled) {
    const Position start = Draw(kCoinPass, {"0", "0", "0", "0", "5"});
    std::atomic<bool> cancel{true};
    Position largeLimit = start;
    largeLimit.limits[4] = "5000";  // with a coin on the board, past the limits a key holds
    struct Case {
        Position start;
        AidOptions options;
        AnalysisStatus status;
    };
    const Case cases[] = {
        {start, {1, nullptr}, AnalysisStatus::BoundReached},
        {start, {kTestMemory, &cancel}, AnalysisStatus::Cancelled},
        {largeLimit, {kTestMemory, nullptr}, AnalysisStatus::TooLarge},
    };
    for (const Case& c : cases) {
        const StageAnalysis analysis(c.start, c.start.limits, c.options);
        EXPECT_EQ(analysis.status(), c.status);
        EXPECT_EQ(analysis.HintFor(start).kind, Hint::Kind::Unknown);
        const std::vector<MoveVerdict> verdicts = analysis.MovesFrom(start);
        EXPECT_EQ(verdicts.size(), 7u);  // the left gem up, down and right; the other any way
        for (const MoveVerdict& v : verdicts) EXPECT_EQ(v.kind, MoveVerdict::Kind::Unknown);
    }
    // A position the search never reached is not answered either.
    const StageAnalysis analysis(start, start.limits, {kTestMemory, nullptr});
    Position elsewhere = start;
    elsewhere.set(kLeftGem + 2, TileKind::Wall);
    Position higher = start;
    higher.limits[4] = "4101";  // more than the search began with
    for (const Position& pos : {elsewhere, higher}) {
        EXPECT_EQ(analysis.HintFor(pos).kind, Hint::Kind::Unknown);
        for (const MoveVerdict& v : analysis.MovesFrom(pos))
            EXPECT_EQ(v.kind, MoveVerdict::Kind::Unknown) << v.cell;
    }
}

TEST(PlayAid, RunnerAnswersInTheBackgroundAndCancels) {
    const Position start = Draw(kCoinPass, {"0", "0", "0", "0", "5"});
    AnalysisRunner runner;
    runner.Start(start, start.limits);
    std::shared_ptr<const StageAnalysis> result;
    for (int i = 0; i < 2000 && !result; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        result = runner.Result();
    }
    ASSERT_TRUE(result);
    EXPECT_EQ(result->HintFor(start).moves, 2);
    // A stage too large to finish soon, cancelled at once: nothing is kept.
    runner.Start(SeriesStage(16), SeriesStage(16).limits);
    runner.Cancel();
    EXPECT_FALSE(runner.Result());
}

// A move whose search reaches the bound is Unknown, but whatever is answered beside it is what
// the unbounded search answers; a first move left open by the solver carries a count it is
// proved to need at least.
TEST(PlayAid, PastASmallBoundUnknownButNeverAGuess) {
    for (int n : {13, 30}) {
        if (kSanitized && n != 30) continue;
        const Position start = SeriesStage(n);
        const std::string where = "stage " + std::to_string(n);

        const FirstMovesResult full = AnalyseFirstMoves(start);
        for (bool oneByOne : {false, true}) {
            const FirstMovesResult bounded = AnalyseFirstMoves(start, {20'000, nullptr}, oneByOne);
            ASSERT_EQ(bounded.moves.size(), full.moves.size()) << where;
            int open = 0;
            for (std::size_t i = 0; i < full.moves.size(); ++i) {
                const FirstMove& m = bounded.moves[i];
                if (m.verdict != FirstMoveVerdict::Unknown) continue;
                ++open;
                EXPECT_GT(m.movesAtLeast, 0) << where << " move " << i;
                if (full.moves[i].verdict == FirstMoveVerdict::Solvable) {
                    EXPECT_LE(m.movesAtLeast, full.moves[i].movesAfter) << where << " move " << i;
                }
            }
            EXPECT_GT(open, 0) << where << ": the bound should leave moves open";
        }

        // Bounds below the solver's search from the start (its positions, and the memory that
        // the start's own search may take) leave moves Unknown; once that search fits, the hint
        // is known. Whatever is answered is the unbounded answer (a count left uncounted, 0, on
        // either side excepted).
        const StageAnalysis unbounded(start, start.limits, {kStageMemory, nullptr});
        const std::vector<MoveVerdict> exact = unbounded.MovesFrom(start);
        const std::size_t solverPositions = Solve(start).positionsExplored;
        for (std::size_t bound : {std::size_t{20'000}, solverPositions + 100}) {
            AidOptions small{bound < solverPositions ? std::size_t{4} << 20 : kStageMemory,
                             nullptr};
            small.searchPositions = bound;
            const StageAnalysis bounded(start, start.limits, small);
            const std::string within = where + " within " + std::to_string(bound);
            ASSERT_EQ(bounded.status(), AnalysisStatus::BoundReached) << within;
            const std::vector<MoveVerdict> some = bounded.MovesFrom(start);
            ASSERT_EQ(some.size(), exact.size()) << within;
            int unknown = 0;
            for (std::size_t i = 0; i < exact.size(); ++i) {
                ASSERT_NE(exact[i].kind, MoveVerdict::Kind::Unknown) << where << " move " << i;
                if (some[i].kind == MoveVerdict::Kind::Unknown) {
                    ++unknown;
                    continue;
                }
                EXPECT_EQ(static_cast<int>(some[i].kind), static_cast<int>(exact[i].kind))
                    << within;
                if (some[i].moves != 0 && exact[i].moves != 0)
                    EXPECT_EQ(some[i].moves, exact[i].moves) << within << " move " << i;
            }
            if (bound < solverPositions) EXPECT_GT(unknown, 0) << within;
            const Hint hint = bounded.HintFor(start);
            const Hint full = unbounded.HintFor(start);
            if (solverPositions <= bound) {
                EXPECT_EQ(hint.kind, Hint::Kind::Move) << within;
            }
            if (hint.kind != Hint::Kind::Unknown) {
                EXPECT_EQ(hint.moves, full.moves) << within;
                Position after = start;
                ASSERT_TRUE(PlayOneMove(after, hint.cell, hint.direction).changed) << within;
                EXPECT_EQ(SolverMoves(after), hint.moves - 1) << within;
            }
        }
    }
}

// After a move the runner makes the answers for the new position in the background; a later
// Follow or Cancel stops the search under way, and nothing half made is kept.
TEST(PlayAid, RunnerFollowsThePositionOnScreen) {
    const Position start = SeriesStage(30);
    AnalysisRunner runner;
    runner.Start(start, start.limits, kStageMemory);
    std::shared_ptr<const StageAnalysis> result;
    for (int i = 0; i < 12000 && !result; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        result = runner.Result();
    }
    ASSERT_TRUE(result);
    ASSERT_EQ(result->status(), AnalysisStatus::BoundReached);
    EXPECT_TRUE(result->Answered(start));
    const Hint first = result->HintFor(start);
    ASSERT_EQ(first.kind, Hint::Kind::Move);
    Position next = start;
    ASSERT_TRUE(PlayOneMove(next, first.cell, first.direction).changed);
    EXPECT_FALSE(result->Answered(next));
    runner.Follow(next);
    for (int i = 0; i < 12000 && !result->Answered(next); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(result->Answered(next));
    EXPECT_EQ(result->HintFor(next).moves, first.moves - 1);

    // Another position followed, then stopped at once.
    Position other = start;
    const std::vector<MoveVerdict> moves = result->MovesFrom(start);
    ASSERT_GE(moves.size(), 2u);
    ASSERT_TRUE(PlayOneMove(other, moves.back().cell, moves.back().direction).changed);
    runner.Follow(other);
    runner.Cancel();
    EXPECT_FALSE(runner.Result());
    EXPECT_EQ(result->HintFor(next).moves, first.moves - 1);  // what was made stays
}

// What the runner (and the page's worker) makes ready while the player thinks: the position
// after the hinted move first, then those after moves that keep the limits, then those after a
// move over a coin, the start with the limits as they stand, and last the starts with the limits
// a coin crossing further on, not searched yet; nothing where the whole graph answers every
// position.
TEST(PlayAid, WorkAheadComesHintedFirstAndStartsLast) {
    const Position start = SeriesStage(13);
    const StageAnalysis analysis(start, start.limits, {kStageMemory, nullptr});
    ASSERT_EQ(analysis.status(), AnalysisStatus::BoundReached);
    Position pos = start;
    const std::vector<MoveVerdict> fromStart = analysis.MovesFrom(start);
    ASSERT_FALSE(fromStart.empty());
    ASSERT_TRUE(PlayOneMove(pos, fromStart.front().cell, fromStart.front().direction).changed);
    analysis.Prepare(pos);
    const Hint hint = analysis.HintFor(pos);
    ASSERT_EQ(hint.kind, Hint::Kind::Move);

    const std::vector<AheadItem> ahead = analysis.WorkAhead(pos);
    std::vector<Position> expected;
    for (const MoveVerdict& m : analysis.MovesFrom(pos)) {
        Position next = pos;
        if (!PlayOneMove(next, m.cell, m.direction).cleared) expected.push_back(next);
    }
    ASSERT_GT(ahead.size(), expected.size() + 1);
    Position hinted = pos;
    PlayOneMove(hinted, hint.cell, hint.direction);
    EXPECT_EQ(ahead.front().position.cells, hinted.cells);
    bool coinsBegun = false;
    int overCoins = 0;
    for (std::size_t i = 1; i < expected.size(); ++i) {
        ASSERT_FALSE(ahead[i].startOnly) << "item " << i;
        const bool kept = ahead[i].position.limits == pos.limits;
        EXPECT_FALSE(coinsBegun && kept) << "item " << i;
        coinsBegun = coinsBegun || !kept;
        overCoins += !kept;
    }
    EXPECT_GT(overCoins, 0);  // stage 13 has moves over a coin from here
    const AheadItem& restarted = ahead[expected.size()];
    EXPECT_FALSE(restarted.startOnly);
    EXPECT_EQ(restarted.position.cells, start.cells);
    EXPECT_EQ(restarted.position.limits, pos.limits);
    for (const Position& e : expected)
        EXPECT_NE(std::find_if(ahead.begin(), ahead.end(),
                               [&](const AheadItem& a) {
                                   return a.position.cells == e.cells &&
                                          a.position.limits == e.limits;
                               }),
                  ahead.end());

    // The starts: each with limits lower than those here, not searched yet; made ready one by
    // one, each then answered.
    for (std::size_t i = expected.size() + 1; i < ahead.size(); ++i) {
        const AheadItem& item = ahead[i];
        ASSERT_TRUE(item.startOnly) << "item " << i;
        EXPECT_EQ(item.position.cells, start.cells);
        EXPECT_NE(item.position.limits, pos.limits);
        for (int c = 0; c < kLimitCount; ++c)
            EXPECT_LE(std::stoi(item.position.limits[c]), std::stoi(pos.limits[c]));
        EXPECT_FALSE(analysis.Answered(item)) << "item " << i;
    }
    const AheadItem& first = ahead[expected.size() + 1];
    analysis.Prepare(first);
    EXPECT_TRUE(analysis.Answered(first));
    for (const AheadItem& item : analysis.WorkAhead(pos))
        EXPECT_FALSE(item.startOnly && item.position.limits == first.position.limits);

    const Position small = SeriesStage(2);
    const StageAnalysis whole(small, small.limits, {kStageMemory, nullptr});
    ASSERT_EQ(whole.status(), AnalysisStatus::Complete);
    EXPECT_TRUE(whole.WorkAhead(small).empty());
}

// A menu's caption as a text names it: without its access key, "(&G)" or the "&" of "&Game".
std::string WithoutAccessKey(std::string item) {
    const auto mark = item.find("(&");
    if (mark != std::string::npos) return item.substr(0, mark);
    const auto amp = item.find('&');
    return amp == std::string::npos ? item : item.erase(amp, 1);
}

TEST(PlayAid, ReloadAdviceNamesTheCommandsThatLoadAStageAgain) {
    for (Language language : {Language::Japanese, Language::English}) {
        SetLanguage(language);
        const std::string advice = text::kReloadHint;
        for (const std::string& name :
             {WithoutAccessKey(text::kOptionMenu), text::kOptionItems[1]->str(),
              text::kApplyButton.str(), WithoutAccessKey(text::kGameMenu),
              WithoutAccessKey(text::kReturnCommand), WithoutAccessKey(text::kLoadCommand)})
            EXPECT_NE(advice.find(name), std::string::npos) << name;
    }
    SetLanguage(Language::Japanese);
}

}  // namespace
}  // namespace vantrel2
