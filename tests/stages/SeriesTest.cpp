// The built-in series and the sample user stages: every stage reads cleanly, can be cleared,
// and the series gets harder as it goes.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <iterator>
#include <string>

#include "files/StageFile.h"
#include "game/Solver.h"
#include "game/StageCheck.h"
#include "support/StageFiles.h"
#include "support/TempFolder.h"
#include "tools/stage/StageSource.h"

namespace vantrel2 {
namespace {

const std::string kSource = VANTREL2_SOURCE_DIR;
const std::string kStageFile = kSource + "/stages/Vantrel2.stg";

// Shortest solutions of stages 1 to 30. A change here means the stages, the engine or the
// solver changed how a stage plays; docs/stages.md lists the same figures.
constexpr std::array<int, 30> kShortest = {2,  3,  3,  3,  3,  3,  4,  4,  5,  5,
                                           6,  6,  7,  9,  9,  12, 12, 12, 12, 12,
                                           13, 13, 13, 13, 13, 14, 15, 19, 22, 22};

void ExpectSolutionClears(const Position& start, const SolveResult& result) {
    Position pos = start;
    for (std::size_t i = 0; i < result.moves.size(); ++i) {
        const MoveOutcome outcome =
            PlayOneMove(pos, result.moves[i].cell, result.moves[i].direction);
        ASSERT_EQ(outcome.cleared, i + 1 == result.moves.size()) << "move " << i + 1;
    }
}

std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(Series, StageFileHasNoProblems) {
    for (const Problem& p : CheckStageFile(kStageFile)) ADD_FAILURE() << FormatProblem(p);
}

TEST(Series, StageFileIsBuiltFromItsSource) {
    // The .stg is data written from tools/stage/stages.txt; an edit to one without the other
    // would ship stages nobody has solved.
    auto stages = stage::ReadSource(kSource + "/tools/stage/stages.txt");
    ASSERT_TRUE(stages) << stages.error();
    ASSERT_EQ(stages->size(), 30u);
    // A folder of its own: suites of other checkouts may run this at the same time.
    const testing::TempFolder folder("vantrel2-series");
    const std::string built = folder.file("Vantrel2.stg");
    ASSERT_TRUE(WriteStageFile(built, stage::RecordsOf(*stages)));
    EXPECT_EQ(Bytes(built), Bytes(kStageFile)) << "rebuild stages/Vantrel2.stg";
}

TEST(Series, ShiftJisLabelsAndCrLf) {
    const std::string bytes = Bytes(kStageFile);
    ASSERT_FALSE(bytes.empty());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') {
            ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << "bare LF at " << i;
        }
    }
    auto all = ReadAllStageRecords(kStageFile);
    ASSERT_TRUE(all);
    ASSERT_EQ(all->records.size(), 30u);
    EXPECT_EQ(all->records[0].label, "ステージ1 はじめの一歩");
}

TEST(Series, EveryStageHasABoardOfItsOwn) {
    // A stage that only repeats an earlier board with other limits gives the player nothing new.
    auto all = ReadAllStageRecords(kStageFile);
    ASSERT_TRUE(all) << all.error();
    const auto& records = all->records;
    for (std::size_t a = 0; a < records.size(); ++a)
        for (std::size_t b = a + 1; b < records.size(); ++b) {
            EXPECT_NE(records[a].values.TileMap, records[b].values.TileMap)
                << "stages " << a + 1 << " and " << b + 1 << " share a tile map";
            EXPECT_NE(PositionOf(records[a].values).cells, PositionOf(records[b].values).cells)
                << "stages " << a + 1 << " and " << b + 1 << " share a board";
        }
}

TEST(Series, DifficultyRises) {
    for (int n = 1; n <= 3; ++n) EXPECT_LE(kShortest[n - 1], 3) << "stage " << n;
    for (int n = 26; n <= 30; ++n) EXPECT_GE(kShortest[n - 1], 12) << "stage " << n;
    for (int n = 2; n <= 30; ++n) EXPECT_GE(kShortest[n - 1], kShortest[n - 2]) << "stage " << n;
}

class SeriesStage : public ::testing::TestWithParam<int> {};

TEST_P(SeriesStage, ReadsAndHasItsShortestSolution) {
    const int n = GetParam();
    auto record = ReadStageRecord(kStageFile, n);
    ASSERT_TRUE(record) << record.error();
    EXPECT_TRUE(StageProblems(record->values).empty());
    const Position start = PositionOf(record->values);
    const SolveResult result = Solve(start);
    ASSERT_EQ(result.status, SolveStatus::Solved) << "stage " << n;
    EXPECT_EQ(static_cast<int>(result.moves.size()), kShortest[n - 1]) << "stage " << n;
    ExpectSolutionClears(start, result);
}

INSTANTIATE_TEST_SUITE_P(Stages, SeriesStage, ::testing::Range(1, 31));

// From stage 16 on the series asks for foresight: each stage has a first move that looks
// possible but leaves the stage impossible to clear. The table names one such move per stage;
// the solver has to go through every position still reachable and prove that none clears.
struct Trap {
    int stage;
    int cell;       // the piece pressed
    int direction;  // the arrow pressed
};

constexpr Trap kTraps[] = {
    {16, 12, Down},   // the two silvers are needed as stoppers
    {17, 60, Down},   // the bomb alone can free the blue gem
    {18, 103, Left},  // the blue gem goes into its socket too early
    {19, 41, Down},   // the two silvers are needed as stoppers
    {20, 93, Up},     // the bomb blasts the wrong wall
    {21, 78, Down},   // the two silvers are needed as stoppers
    {22, 60, Right},  // the bomb blasts the wrong wall
    {23, 64, Left},   // the bomb blasts the wrong wall
    {24, 107, Left},  // the blue gem goes into its socket too early
    {25, 58, Left},   // the silver slides past the only way out of its corridor
    {26, 16, Down},   // the two silvers are needed as stoppers
    {27, 38, Down},   // the two plates vanish together
    {28, 64, Left},   // the bomb blasts the windmill's arm that it could not wait for
    {29, 60, Down},   // the bomb blasts the wrong wall
    {30, 51, Down},   // the bomb blasts the wrong wall
};

void PrintTo(const Trap& t, std::ostream* os) {
    *os << "stage " << t.stage << ", cell " << t.cell << " " << DirectionName(t.direction);
}

class SeriesTrap : public ::testing::TestWithParam<Trap> {};

TEST_P(SeriesTrap, AWrongFirstMoveRuinsTheStage) {
    const Trap trap = GetParam();
    auto record = ReadStageRecord(kStageFile, trap.stage);
    ASSERT_TRUE(record) << record.error();
    Position pos = PositionOf(record->values);
    const TileKind piece = pos.at(trap.cell);
    ASSERT_TRUE(IsMovable(piece)) << "stage " << trap.stage << ": no piece in cell " << trap.cell;
    const MoveOutcome outcome = PlayOneMove(pos, trap.cell, trap.direction);
    // A legal move that the arrows offer and that changes the board, not one that is ignored.
    ASSERT_TRUE(outcome.changed) << "stage " << trap.stage;
    ASSERT_FALSE(outcome.cleared) << "stage " << trap.stage;
    const SolveResult rest = Solve(pos);
    EXPECT_EQ(rest.status, SolveStatus::Unsolvable)
        << "stage " << trap.stage << ": " << KindName(piece) << " in cell " << trap.cell << " "
        << DirectionName(trap.direction) << " should leave the stage impossible to clear";
}

INSTANTIATE_TEST_SUITE_P(Stages, SeriesTrap, ::testing::ValuesIn(kTraps),
                         [](const ::testing::TestParamInfo<Trap>& info) {
                             return "Stage" + std::to_string(info.param.stage);
                         });

// The first-move analysis searches after all first moves at once; it has to judge each of them
// as solving the stage again after it does. Stages that solve quickly, each with ruinous moves.
class SeriesFirstMoves : public ::testing::TestWithParam<int> {};

TEST_P(SeriesFirstMoves, AgreeWithSolvingAgainAfterEachFirstMove) {
    auto record = ReadStageRecord(kStageFile, GetParam());
    ASSERT_TRUE(record) << record.error();
    const Position start = PositionOf(record->values);
    const FirstMovesResult analysis = AnalyseFirstMoves(start);
    EXPECT_FALSE(analysis.cancelled);
    std::size_t k = 0;
    int ruinous = 0;
    for (int cell = 0; cell < kCellCount; ++cell) {
        for (int dir = Up; dir <= Right; ++dir) {
            Position next = start;
            const MoveOutcome outcome = PlayOneMove(next, cell, dir);
            if (!outcome.changed) continue;
            SCOPED_TRACE("cell " + std::to_string(cell) + " " + DirectionName(dir));
            ASSERT_LT(k, analysis.moves.size());
            const FirstMove& m = analysis.moves[k++];
            EXPECT_EQ(m.move.cell, cell);
            EXPECT_EQ(m.move.direction, dir);
            if (outcome.cleared) {
                EXPECT_EQ(m.verdict, FirstMoveVerdict::Clears);
                continue;
            }
            const SolveResult rest = Solve(next);
            if (rest.status == SolveStatus::Unsolvable) {
                ++ruinous;
                EXPECT_EQ(m.verdict, FirstMoveVerdict::Ruins);
            } else {
                ASSERT_EQ(rest.status, SolveStatus::Solved);
                EXPECT_EQ(m.verdict, FirstMoveVerdict::Solvable);
                EXPECT_EQ(m.movesAfter, static_cast<int>(rest.moves.size()));
            }
        }
    }
    EXPECT_EQ(k, analysis.moves.size());
    EXPECT_GT(ruinous, 0);
    EXPECT_EQ(analysis.ruinous, ruinous);
}

INSTANTIATE_TEST_SUITE_P(Stages, SeriesFirstMoves, ::testing::Values(17, 18, 22, 25, 28));

TEST(Series, EveryLaterStageHasATrap) {
    std::array<bool, 31> covered{};
    for (const Trap& trap : kTraps) covered[static_cast<std::size_t>(trap.stage)] = true;
    for (int n = 16; n <= 30; ++n)
        EXPECT_TRUE(covered[static_cast<std::size_t>(n)]) << "stage " << n;
}

class SampleStage : public ::testing::TestWithParam<const char*> {};

TEST_P(SampleStage, ChecksAndSolves) {
    const std::string path = kSource + "/examples/" + GetParam();
    for (const Problem& p : CheckUserStageFile(path)) ADD_FAILURE() << FormatProblem(p);
    auto user = ReadUserStage(path);
    ASSERT_TRUE(user) << user.error();
    const Position start = PositionOf(user->values);
    const SolveResult result = Solve(start);
    ASSERT_EQ(result.status, SolveStatus::Solved);
    ExpectSolutionClears(start, result);
}

INSTANTIATE_TEST_SUITE_P(Examples, SampleStage,
                         ::testing::Values("chain1.mt2", "chain2.mt2", "chain3.mt2", "finale.mt2"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             return name.substr(0, name.find('.'));
                         });

TEST(Examples, ChainEndsWithAMessage) {
    const char* const chain[] = {"chain1.mt2", "chain2.mt2", "chain3.mt2"};
    const char* const next[] = {"CONNECT:chain2.mt2", "CONNECT:chain3.mt2", "CONNECT:finale.mt2"};
    for (int i = 0; i < 3; ++i) {
        auto user = ReadUserStage(kSource + "/examples/" + chain[i]);
        ASSERT_TRUE(user);
        EXPECT_EQ(user->StageMessage, next[i]);
    }
    auto last = ReadUserStage(kSource + "/examples/finale.mt2");
    ASSERT_TRUE(last);
    EXPECT_NE(last->StageMessage.rfind("CONNECT:", 0), 0u);
    EXPECT_FALSE(last->StageMessage.empty());
}

}  // namespace
}  // namespace vantrel2
