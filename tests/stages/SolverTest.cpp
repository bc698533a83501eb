// The solver on small positions whose answers are known by hand.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "game/PackedPosition.h"
#include "game/SearchTable.h"
#include "game/SlideEngine.h"
#include "game/Solver.h"
#include "support/StageText.h"

namespace vantrel2 {
namespace {

using testing::Draw;
using testing::Rows;
constexpr const Rows& kEmpty = testing::kEmptyRows;

// Plays the solution through the engine again: it must clear on its last move and not before.
void ExpectClears(const Position& start, const SolveResult& result) {
    Position pos = start;
    for (std::size_t i = 0; i < result.moves.size(); ++i) {
        const SolverMove& m = result.moves[i];
        EXPECT_EQ(pos.at(m.cell), m.piece) << "move " << i + 1;
        const MoveOutcome outcome = PlayOneMove(pos, m.cell, m.direction);
        EXPECT_TRUE(outcome.changed) << "move " << i + 1 << " changes nothing";
        EXPECT_EQ(outcome.cleared, i + 1 == result.moves.size()) << "move " << i + 1;
    }
}

TEST(Solver, ClearsTwoGemsInOneMove) {
    auto rows = kEmpty;
    rows[5] = "..B.....B..";
    const Position start = Draw(rows, {"10", "0", "0", "0", "0"});
    const SolveResult result = Solve(start);
    ASSERT_EQ(result.status, SolveStatus::Solved);
    ASSERT_EQ(result.moves.size(), 1u);
    EXPECT_EQ(result.moves[0].piece, TileKind::BlueGem);
    ExpectClears(start, result);
}

TEST(Solver, GemSlidesOnlyItsLimit) {
    // Five cells apart with a limit of 2: two moves bring them next to each other, the third
    // removes them. A solver that slid gems to the wall would find one move.
    auto rows = kEmpty;
    rows[5] = "..S.....S..";
    const Position start = Draw(rows, {"0", "2", "0", "0", "0"});
    const SolveResult result = Solve(start);
    ASSERT_EQ(result.status, SolveStatus::Solved);
    EXPECT_EQ(result.moves.size(), 3u);
    ExpectClears(start, result);
}

TEST(Solver, LoneSilverGemIsProvedUnsolvable) {
    auto rows = kEmpty;
    rows[3] = "...S.......";
    const SolveResult result = Solve(Draw(rows, {"0", "5", "0", "0", "0"}));
    EXPECT_EQ(result.status, SolveStatus::Unsolvable);
    EXPECT_TRUE(result.moves.empty());
    EXPECT_EQ(result.positionsExplored, 1u);  // dead from the start: nothing to search
}

TEST(Solver, PairsThatNeverMeetAreProvedUnsolvable) {
    // Each gem is shut in its own cell of walls: the search runs out of positions.
    auto rows = kEmpty;
    rows[1] = ".#.....#...";
    rows[2] = "#G#...#G#..";
    rows[3] = ".#.....#...";
    const SolveResult result = Solve(Draw(rows, {"0", "0", "3", "0", "0"}));
    EXPECT_EQ(result.status, SolveStatus::Unsolvable);
}

TEST(Solver, PlatesMeetingClearAStageWithNothingCounted) {
    auto rows = kEmpty;
    rows[4] = ".P.......P.";
    const Position start = Draw(rows, {"0", "0", "0", "0", "0"});
    const SolveResult result = Solve(start);
    ASSERT_EQ(result.status, SolveStatus::Solved);
    EXPECT_EQ(result.moves.size(), 1u);
    ExpectClears(start, result);
}

TEST(Solver, BombBlastNeverClears) {
    // Only a wall and a bomb: the blast leaves nothing counted, but no pair is ever removed.
    auto rows = kEmpty;
    rows[4] = ".*......#..";
    const SolveResult result = Solve(Draw(rows, {"0", "0", "0", "0", "0"}));
    EXPECT_EQ(result.status, SolveStatus::Unsolvable);
}

// Green, limit 4: the gem at the top must come down to row 8. Without the coin its slides of
// four skip row 8; crossing the coin lowers the limit to 3, which lands it there.
const Rows kCoinRows = {"...........", ".G.........", "...........", ".-.........",
                        "...........", "...........", "...........", "...........",
                        ".......G...", "...........", "..........."};

TEST(Solver, CountsTheLimitDropOfACoin) {
    const Position start = Draw(kCoinRows, {"0", "0", "4", "0", "0"});
    const SolveResult result = Solve(start);
    ASSERT_EQ(result.status, SolveStatus::Solved);
    EXPECT_EQ(result.moves.size(), 4u);
    ExpectClears(start, result);
    // The shortest way crosses the coin, so the limit shown afterwards is lower.
    Position pos = start;
    for (const SolverMove& m : result.moves) PlayOneMove(pos, m.cell, m.direction);
    EXPECT_EQ(pos.limits[2], "3");

    auto noCoin = kCoinRows;
    noCoin[3] = "...........";
    const SolveResult without = Solve(Draw(noCoin, {"0", "0", "4", "0", "0"}));
    ASSERT_EQ(without.status, SolveStatus::Solved);
    EXPECT_GT(without.moves.size(), result.moves.size());
}

TEST(Solver, LimitIsPartOfThePosition) {
    // The same cells with a limit of 3 and of 4 play differently; a solver that keyed
    // positions on cells alone would take the wrong answer for one of them.
    auto rows = kEmpty;
    rows[5] = ".M......M..";
    const SolveResult three = Solve(Draw(rows, {"0", "0", "0", "3", "0"}));
    const SolveResult seven = Solve(Draw(rows, {"0", "0", "0", "7", "0"}));
    ASSERT_EQ(three.status, SolveStatus::Solved);
    ASSERT_EQ(seven.status, SolveStatus::Solved);
    EXPECT_EQ(three.moves.size(), 3u);
    EXPECT_EQ(seven.moves.size(), 1u);
}

TEST(Solver, StopsAtTheBoundAndSaysSo) {
    auto rows = kEmpty;
    rows[1] = ".S.......G.";
    rows[5] = ".....P.....";
    rows[9] = ".G.......S.";
    const SolveResult result = Solve(Draw(rows, {"0", "1", "1", "0", "0"}), {50});
    EXPECT_EQ(result.status, SolveStatus::BoundReached);
    EXPECT_EQ(result.positionsExplored, 50u);
    EXPECT_TRUE(result.moves.empty());
}

// The play aid sizes the solver's searches by the most a table of so many positions holds: that
// must stay true as the table and its index grow, the moment of growing included (old index and
// new one together).
TEST(PositionTable, NeverHoldsMoreThanItsMostBytes) {
    search::PositionTable table;
    const SolveOptions options;
    PackedPosition pos = Pack(Position{});
    for (std::uint64_t i = 1; i <= 300'000; ++i) {
        pos.words[0] = i;
        pos.words[3] = i * 0x9E3779B97F4A7C15u;
        ASSERT_LE(table.bytes() + table.bytesToGrow(1),
                  search::PositionTable::MostBytes(table.size() + 1))
            << "at " << table.size() << " positions";
        ASSERT_TRUE(table.Insert(pos, search::kNoParent, 0, options).isNew);
    }
}

// Four gems and a plate that slide one cell a move on an open board: the shortest clear lies so
// deep that the search keeps hundreds of thousands of positions without finding it.
Position WideOpen() {
    auto rows = kEmpty;
    rows[1] = ".S.......G.";
    rows[5] = ".....P.....";
    rows[9] = ".G.......S.";
    return Draw(rows, {"0", "1", "1", "0", "0"});
}

TEST(Cancel, AFlagSetBeforehandStopsAtOnce) {
    std::atomic<bool> cancel{true};
    SolveOptions options;
    options.maxPositions = 300'000;
    options.cancel = &cancel;
    const SolveResult result = Solve(WideOpen(), options);
    EXPECT_EQ(result.status, SolveStatus::Cancelled);
    EXPECT_TRUE(result.moves.empty());
    const FirstMovesResult analysis = AnalyseFirstMoves(WideOpen(), options);
    EXPECT_TRUE(analysis.cancelled);
    EXPECT_EQ(analysis.ruinous, 0);
    // A cancelled run may not claim what it never proved.
    for (const FirstMove& m : analysis.moves)
        EXPECT_NE(m.verdict, FirstMoveVerdict::Ruins) << "cell " << m.move.cell;
}

TEST(Cancel, AFlagSetWhileSolvingStopsTheSearch) {
    // As the editor does it: the search runs in a worker, and a new edit cancels it.
    for (bool analyse : {false, true}) {
        SCOPED_TRACE(analyse ? "first-move analysis" : "solve");
        std::atomic<bool> cancel{false};
        SolveOptions options;
        options.maxPositions = 300'000;  // far more than the search gets through before the cancel
        options.cancel = &cancel;
        SolveResult solved;
        FirstMovesResult analysed;
        std::thread worker([&] {
            if (analyse)
                analysed = AnalyseFirstMoves(WideOpen(), options);
            else
                solved = Solve(WideOpen(), options);
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        cancel = true;
        worker.join();
        if (analyse) {
            EXPECT_TRUE(analysed.cancelled);
            EXPECT_EQ(analysed.ruinous, 0);
        } else {
            EXPECT_EQ(solved.status, SolveStatus::Cancelled);
        }
    }
}

// A corridor between walls: a blue gem at each end, two walls between them and two bombs
// between the walls. Each bomb must blast the wall on its own side; a bomb that blasts the
// other bomb, or a wall above or below, leaves one wall standing for good.
const std::array<const char*, 11> kCorridor = {
    "###########", "###########", "###########", "###########", "###########", "#B.#*.*#.B#",
    "###########", "###########", "###########", "###########", "###########"};

struct Expected {
    int cell;
    int direction;
    FirstMoveVerdict verdict;
    int movesAfter;
};

TEST(FirstMoves, JudgesEveryFirstMoveOfTheCorridor) {
    using V = FirstMoveVerdict;
    // By cell, then up, left, down, right; moves into a wall that change nothing are not listed.
    const Expected expected[] = {
        {56, Right, V::Solvable, 3}, {59, Up, V::Ruins, 0},    {59, Left, V::Solvable, 2},
        {59, Down, V::Ruins, 0},     {59, Right, V::Ruins, 0}, {61, Up, V::Ruins, 0},
        {61, Left, V::Ruins, 0},     {61, Down, V::Ruins, 0},  {61, Right, V::Solvable, 2},
        {64, Left, V::Solvable, 3},
    };
    const Position start = Draw(kCorridor, {"10", "0", "0", "0", "0"});
    const FirstMovesResult result = AnalyseFirstMoves(start);
    EXPECT_FALSE(result.cancelled);
    EXPECT_EQ(result.ruinous, 6);
    ASSERT_EQ(result.moves.size(), std::size(expected));
    for (std::size_t i = 0; i < result.moves.size(); ++i) {
        const FirstMove& m = result.moves[i];
        SCOPED_TRACE("cell " + std::to_string(m.move.cell) + " " + DirectionName(m.move.direction));
        EXPECT_EQ(m.move.cell, expected[i].cell);
        EXPECT_EQ(m.move.direction, expected[i].direction);
        EXPECT_EQ(m.move.piece, start.at(expected[i].cell));
        EXPECT_EQ(m.verdict, expected[i].verdict);
        EXPECT_EQ(m.movesAfter, expected[i].movesAfter);
    }
}

TEST(FirstMoves, AMoveThatClearsAtOnceIsToldApart) {
    // Pushed right, the green gem meets the other at once. Pushed up, it needs two more moves:
    // the other gem up into row 0 as well, then one onto the other.
    auto rows = kEmpty;
    rows[5] = "...G...G...";
    const FirstMovesResult result = AnalyseFirstMoves(Draw(rows, {"0", "0", "10", "0", "0"}));
    ASSERT_EQ(result.moves.size(), 8u);
    EXPECT_EQ(result.ruinous, 0);
    EXPECT_EQ(result.moves[0].move.cell, 58);
    EXPECT_EQ(result.moves[0].move.direction, Up);
    EXPECT_EQ(result.moves[0].verdict, FirstMoveVerdict::Solvable);
    EXPECT_EQ(result.moves[0].movesAfter, 2);
    EXPECT_EQ(result.moves[3].move.direction, Right);
    EXPECT_EQ(result.moves[3].verdict, FirstMoveVerdict::Clears);
    EXPECT_EQ(result.moves[3].movesAfter, 0);
}

TEST(FirstMoves, ABoundTooSmallLeavesMovesUnknownNotRuined) {
    const Position start = Draw(kCorridor, {"10", "0", "0", "0", "0"});
    SolveOptions options;
    options.maxPositions = 1;
    const FirstMovesResult result = AnalyseFirstMoves(start, options);
    EXPECT_EQ(result.ruinous, 0);
    ASSERT_EQ(result.moves.size(), 10u);
    for (const FirstMove& m : result.moves) EXPECT_EQ(m.verdict, FirstMoveVerdict::Unknown);
}

// The solver plays the engine on packed positions with numeric limits; the game on its own
// position with text limits. On every move of these boards both must end with the same cells
// and limits, after the same number of ticks and pair removals.
struct EngineCase {
    const char* name;
    std::array<const char*, 11> rows;
    std::array<std::string, 5> limits;
};

void PrintTo(const EngineCase& c, std::ostream* os) { *os << c.name; }

class EngineAgrees : public ::testing::TestWithParam<EngineCase> {};

TEST_P(EngineAgrees, OnPackedAndTextPositions) {
    const Position start = Draw(GetParam().rows, GetParam().limits);
    for (int cell = 0; cell < kCellCount; ++cell) {
        if (!IsMovable(start.at(cell))) continue;
        for (int dir = Up; dir <= Right; ++dir) {
            SCOPED_TRACE("cell " + std::to_string(cell) + " " + DirectionName(dir));
            Position text = start;
            PackedPosition packed = Pack(start);
            MoveState textMove, packedMove;
            ArrowMoving(textMove, cell);
            ArrowMoving(packedMove, cell);
            StartMove(text, textMove, dir);
            engine::StartMove(packed, packedMove, dir);
            EXPECT_EQ(packedMove.StepsLeft, textMove.StepsLeft);
            int textPairs = 0, packedPairs = 0;
            const int textTicks = PlayMove(text, textMove, [&] { return ++textPairs > 0; });
            const int packedTicks =
                engine::PlayMove(packed, packedMove, [&] { return ++packedPairs > 0; });
            EXPECT_EQ(packedTicks, textTicks);
            EXPECT_EQ(packedPairs, textPairs);
            EXPECT_EQ(Unpack(packed).cells, text.cells);
            for (int c = 0; c < 5; ++c)
                EXPECT_EQ(LimitBudget(packed, c), LimitBudget(text, c)) << "limit " << c;
            // The counts kept while playing are those of the cells.
            PackedPosition recounted = packed;
            recounted.Recount();
            EXPECT_EQ(packed.count, recounted.count);
            EXPECT_EQ(packed.CountCounted(), text.CountCounted());
            // The solver skips a move it knows changes nothing without playing it.
            Position again = start;
            EXPECT_EQ(engine::MoveChangesNothing(Pack(start), cell, dir),
                      !PlayOneMove(again, cell, dir).changed);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Solver, EngineAgrees,
    ::testing::Values(
        // Coins: one lowers a limit, two lower it by two, the last step of a limit of 1 lands
        // on a coin; bombs and plates take coins and lower nothing.
        EngineCase{"Coins",
                   {"...........", ".B-.-.b....", "...........", "..G-......G", "...........",
                    ".-R-......r", "...........", "*.-.#......", "...........", "P-.-P......",
                    "..........."},
                   {"4", "0", "1", "0", "6"}},
        // Bombs against walls, bombs and everything that blocks them; gems against every kind.
        EngineCase{"Blasts",
                   {"#*#........", "*.*..S.....", ".#...b.....", "..*.B.r....", "*#R.M.S.M..",
                    "....P......", "P.G..#.....", "...........", "..*P*..#*..", "...S.......",
                    "*.........."},
                   {"3", "2", "5", "10", "7"}},
        // Limits of 0, and limits far beyond a row.
        EngineCase{"Limits",
                   {"B..........", ".........R.", "...........", "...........", "..S.....S..",
                    "...........", "...........", "...........", "...........", "....G......",
                    "....-....G."},
                   {"0", "32767", "1000", "0", "0"}}),
    [](const ::testing::TestParamInfo<EngineCase>& info) { return std::string(info.param.name); });

struct DeadCase {
    const char* name;
    const char* row;  // drawn in row 5 of an empty board
    std::array<std::string, 5> limits;
    bool dead;
};

void PrintTo(const DeadCase& c, std::ostream* os) { *os << c.name; }

class ProvablyDead : public ::testing::TestWithParam<DeadCase> {};

TEST_P(ProvablyDead, Judges) {
    auto rows = kEmpty;
    rows[5] = GetParam().row;
    EXPECT_EQ(IsProvablyDead(Draw(rows, GetParam().limits)), GetParam().dead);
}

const std::array<std::string, 5> kFives{"5", "5", "5", "5", "5"};

INSTANTIATE_TEST_SUITE_P(
    Solver, ProvablyDead,
    ::testing::Values(DeadCase{"OddSilver", "S.S.S......", kFives, true},
                      DeadCase{"EvenGreenMagenta", "G.G.M.M....", kFives, false},
                      DeadCase{"BlueGemAndTarget", "B.....b....", kFives, false},
                      DeadCase{"BlueTargetWithoutGem", "......b....", kFives, true},
                      DeadCase{"TwoRedTargetsOneGem", "R...r...r..", kFives, true},
                      DeadCase{"RedGemsAndTargetsOdd", "R.R...r....", kFives, true},
                      DeadCase{"TwoRedGemsTwoTargets", "R.R...r.r..", kFives, false},
                      DeadCase{"GemsWithLimitZero", "M.M........", {"5", "5", "5", "0", "5"}, true},
                      DeadCase{
                          "LimitZeroWithoutGems", "B.B........", {"5", "0", "0", "0", "0"}, false},
                      DeadCase{"PlatesAndBombsOnly", "P.*.#......", kFives, false}),
    [](const ::testing::TestParamInfo<DeadCase>& info) { return std::string(info.param.name); });

// Moves that change nothing when the game plays them, beside some that do. The solver skips a
// move by the engine's own judgement (MoveChangesNothing) before it plays it, so that judgement
// must agree with playing the move: a move skipped that would change the board, or one counted
// that changes nothing, sends the search the wrong way.
struct OneMove {
    const char* name;
    const char* row;  // row 4 of an empty board (cells 44 to 54)
    int cell, direction;
    std::array<std::string, 5> limits;
    bool changes;
};

void PrintTo(const OneMove& c, std::ostream* os) { *os << c.name; }

class PlayOneMove : public ::testing::TestWithParam<OneMove> {};

TEST_P(PlayOneMove, ChangesThePositionExactlyWhenTheEngineSaysSo) {
    const OneMove& c = GetParam();
    auto rows = kEmpty;
    rows[4] = c.row;
    const Position before = Draw(rows, c.limits);
    Position pos = before;
    const MoveOutcome outcome = vantrel2::PlayOneMove(pos, c.cell, c.direction);
    EXPECT_EQ(outcome.changed, c.changes);
    EXPECT_EQ(pos.cells != before.cells || pos.limits != before.limits, c.changes);
    EXPECT_EQ(engine::MoveChangesNothing(before, c.cell, c.direction), !c.changes);
    if (!c.changes) {
        EXPECT_FALSE(outcome.pairRemoved);
        EXPECT_FALSE(outcome.cleared);
    }
}

const std::array<std::string, 5> kNone{"0", "0", "0", "0", "0"};
const std::array<std::string, 5> kAll{"5", "5", "5", "5", "5"};

INSTANTIATE_TEST_SUITE_P(
    Moves, PlayOneMove,
    ::testing::Values(
        OneMove{"OffTheLeftEdge", "B..........", 44, Left, kAll, false},
        OneMove{"OffTheRightEdge", "..........P", 54, Right, kNone, false},
        OneMove{"ZeroBudget", "...R.......", 47, Right, {"5", "5", "5", "5", "0"}, false},
        OneMove{
            "BlockedForItsWholeBudget", "...S#......", 47, Right, {"0", "3", "0", "0", "0"}, false},
        OneMove{"BombAgainstAGem", "...*G......", 47, Right, kNone, false},
        OneMove{"NoPieceThere", "...#.......", 47, Right, kAll, false},
        OneMove{"EmptyCell", "...........", 47, Up, kAll, false},
        OneMove{"OneStep", "...R.......", 47, Right, {"5", "5", "5", "5", "1"}, true},
        OneMove{"OntoACoin", "...M-......", 47, Right, {"0", "0", "0", "1", "0"}, true},
        OneMove{"APairAtOnce", "...GG......", 47, Right, kNone, false},
        OneMove{"APairAtOnceWithABudget", "...GG......", 47, Right, kAll, true},
        OneMove{"ABlast", "...*#......", 47, Right, kNone, true}),
    [](const ::testing::TestParamInfo<OneMove>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantrel2
