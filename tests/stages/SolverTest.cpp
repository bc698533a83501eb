// The solver on small positions whose answers are known by hand.
#include <gtest/gtest.h>

#include <string>

#include "game/Solver.h"

namespace vantrel2 {
namespace {

// A position drawn row by row in the stage tool's legend (. B S G M R P r b # * -).
Position Draw(const std::array<const char*, 11>& rows, std::array<std::string, 5> limits) {
    Position pos;
    pos.limits = limits;
    const std::string legend = ".BSGMRPrb#*-";
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c)
            pos.set(r * kColumns + c, static_cast<TileKind>(legend.find(rows[r][c])));
    return pos;
}

const std::array<const char*, 11> kEmpty = {
    "...........", "...........", "...........", "...........", "...........", "...........",
    "...........", "...........", "...........", "...........", "..........."};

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
const std::array<const char*, 11> kCoinRows = {
    "...........", ".G.........", "...........", ".-.........", "...........", "...........",
    "...........", "...........", ".......G...", "...........", "..........."};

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

struct DeadCase {
    const char* name;
    const char* row;  // drawn in row 5 of an empty board
    std::array<std::string, 5> limits;
    bool dead;
};

class ProvablyDead : public testing::TestWithParam<DeadCase> {};

TEST_P(ProvablyDead, Judges) {
    auto rows = kEmpty;
    rows[5] = GetParam().row;
    EXPECT_EQ(IsProvablyDead(Draw(rows, GetParam().limits)), GetParam().dead);
}

const std::array<std::string, 5> kFives{"5", "5", "5", "5", "5"};

INSTANTIATE_TEST_SUITE_P(
    Solver, ProvablyDead,
    testing::Values(DeadCase{"OddSilver", "S.S.S......", kFives, true},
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
    [](const testing::TestParamInfo<DeadCase>& info) { return std::string(info.param.name); });

TEST(PlayOneMove, PushOffTheEdgeChangesNothing) {
    auto rows = kEmpty;
    rows[0] = "...B.......";
    Position pos = Draw(rows, {"5", "0", "0", "0", "0"});
    const MoveOutcome outcome = PlayOneMove(pos, 3, Up);
    EXPECT_FALSE(outcome.changed);
    EXPECT_EQ(pos.at(3), TileKind::BlueGem);
}

TEST(PlayOneMove, ZeroBudgetChangesNothing) {
    auto rows = kEmpty;
    rows[4] = "...R.......";
    Position pos = Draw(rows, {"5", "5", "5", "5", "0"});
    EXPECT_FALSE(PlayOneMove(pos, 47, Right).changed);
}

}  // namespace
}  // namespace vantrel2
