// The generator: the same seed makes the same stage, and every stage it makes keeps its promises,
// each checked again here by the solver: cleared by a shortest solution inside the asked range,
// a board of its own in a run, a first move that ruins it from 8 moves on, every kind on the
// board needed, and the look of a designed stage.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "game/Generator.h"
#include "game/Solver.h"
#include "tools/stage/StageSource.h"

namespace vantrel2 {
namespace {

// Plays the moves through the engine: every one changes the board and only the last clears it.
void ExpectClears(Position pos, const std::vector<SolverMove>& moves) {
    // An empty solution would skip the loop and pass unchecked, so it is refused first. The
    // position is taken by value, so the caller's board stays as it was.
    ASSERT_FALSE(moves.empty());
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const MoveOutcome outcome = PlayOneMove(pos, moves[i].cell, moves[i].direction);
        ASSERT_TRUE(outcome.changed) << "move " << i + 1;
        // Compared both ways: for three moves the outcomes must read false, false, true, so a
        // stage that clears too early fails as surely as one that never clears.
        ASSERT_EQ(outcome.cleared, i + 1 == moves.size()) << "move " << i + 1;
    }
}

// Needed, as the generator promises it: gems are moved by the solution and sockets are there to
// be filled; without its plates or bombs, or with its coins walled up, the stage cannot be
// cleared in as few moves; without its walls the same moves fail or a shorter way opens.
void ExpectNeeded(const GeneratedStage& stage, StageKind k) {
    // The measure for the searches below: a stage robbed of this kind must not clear in this many
    // moves or fewer.
    const int length = static_cast<int>(stage.solution.size());
    Position without = stage.start;
    int pieces = 0;
    for (TileKind& t : without.cells)
        if (IsOfKind(t, k)) {
            // A coin's cell is closed while any other kind leaves its cell open, so with coins the
            // search has to find a way that stays out of their cells.
            t = k == StageKind::Coins ? TileKind::Wall : TileKind::Empty;
            ++pieces;
        }
    // With no pieces changed the copy would equal the start, and the checks below would compare
    // the stage with itself.
    ASSERT_GT(pieces, 0) << StageKindName(k) << " are not on the board";
    // For sockets, being on the board is all that is checked here.
    if (k == StageKind::Sockets) return;
    switch (k) {
        case StageKind::Plates:
        case StageKind::Bombs:
        case StageKind::Coins: {
            // This search is bounded, so it can end in three ways. Unsolvable passes. Solved
            // passes only if it takes longer: for a 12-move stage 13 moves pass and 12 fail. A
            // search stopped by its bound is judged by its depth below.
            const SolveResult r = Solve(without, {200'000});
            const bool asShort =
                r.status == SolveStatus::Solved && static_cast<int>(r.moves.size()) <= length;
            EXPECT_FALSE(asShort) << StageKindName(k) << ": cleared without them in "
                                  << r.moves.size() << " moves";
            // Stopping at the bound shows nothing by itself. The search must have got at least as
            // deep as the stage's own solution before its silence counts as "no way as short".
            if (r.status == SolveStatus::BoundReached) {
                EXPECT_GE(r.depthReached, length) << StageKindName(k);
            }
            break;
        }
        case StageKind::Walls: {
            // If the old moves no longer clear the open board, the walls are needed and nothing is
            // left to search.
            if (!SolutionClears(without, stage.solution)) break;
            const SolveResult r = Solve(without, {200'000});
            // The old moves still work, so a strictly shorter way has to exist: for a 12-move
            // stage, 11 or fewer. Unlike the case above, a search that stops at its bound fails
            // here, because the shorter way must really be found.
            EXPECT_TRUE(r.status == SolveStatus::Solved &&
                        static_cast<int>(r.moves.size()) < length)
                << "the same moves clear the stage without its walls, and no shorter way opens";
            break;
        }
        // Sockets returned earlier, so what lands here is taken for a gem colour. One move of that
        // colour anywhere in the solution is enough.
        default: {  // a gem colour
            bool moved = false;
            for (const SolverMove& m : stage.solution) moved = moved || IsOfKind(m.piece, k);
            EXPECT_TRUE(moved) << StageKindName(k) << " never moves";
        }
    }
}

// Gives the cell that a cell lands on under one of four symmetries: mirrored left to right,
// mirrored top to bottom, a half turn, and a clockwise quarter turn. On a board of 11 by 11, cell
// 14 (row 1, column 3) goes to 18, 102, 106 and 42. The same last index serves rows and columns,
// so this relies on a square board.
int Image(int cell, int symmetry) {
    const int r = RowOf(cell), c = ColumnOf(cell), last = kColumns - 1;
    switch (symmetry) {
        case 0:
            return r * kColumns + (last - c);
        case 1:
            return (last - r) * kColumns + c;
        case 2:
            return (last - r) * kColumns + (last - c);
        default:
            return c * kColumns + (last - r);
    }
}

// Walls in a symmetric shape with all open cells joined, and no two pieces side by side.
void ExpectDesignedLook(const Position& pos) {
    // One symmetry that holds for the whole board is enough. Only walls are compared with their
    // images, so the pieces may lie unevenly.
    bool symmetric = false;
    for (int s = 0; s < 4 && !symmetric; ++s) {
        bool all = true;
        for (int cell = 0; cell < kCellCount; ++cell)
            all = all &&
                  (pos.at(cell) == TileKind::Wall) == (pos.at(Image(cell, s)) == TileKind::Wall);
        symmetric = all;
    }
    EXPECT_TRUE(symmetric) << "the walls have no symmetry";
    // A flood fill from the first open cell, to be compared with a plain count of open cells. On a
    // board with no open cell both counts are 0 and agree.
    std::vector<int> seen(kCellCount, 0), stack;
    int open = 0, reached = 0;
    for (int cell = 0; cell < kCellCount; ++cell) open += pos.at(cell) != TileKind::Wall;
    // The empty stack in the condition ends this loop as soon as one cell is pushed. Starting from
    // more than one would hide areas cut off from each other.
    for (int cell = 0; cell < kCellCount && stack.empty() && reached == 0; ++cell)
        if (pos.at(cell) != TileKind::Wall) {
            stack.push_back(cell);
            seen[cell] = 1;
        }
    // Whatever is neither empty nor wall counts as a piece.
    auto piece = [&](int cell) {
        const TileKind t = pos.at(cell);
        return t != TileKind::Empty && t != TileKind::Wall;
    };
    while (!stack.empty()) {
        const int cell = stack.back();
        stack.pop_back();
        ++reached;
        const int r = RowOf(cell), c = ColumnOf(cell);
        // Neighbours off the board become -1. Without the column tests, cell + 1 at the end of a
        // row would be the first cell of the next row and count as a neighbour.
        const int next[4] = {r > 0 ? cell - kColumns : -1, c > 0 ? cell - 1 : -1,
                             r < kRows - 1 ? cell + kColumns : -1,
                             c < kColumns - 1 ? cell + 1 : -1};
        for (int n : next) {
            if (n < 0) continue;
            // Tested before the skip below, since a neighbour already seen can still be a piece
            // lying too close. A touching pair is therefore reported once from each side.
            if (piece(cell) && piece(n))
                ADD_FAILURE() << "pieces side by side: " << cell << ", " << n;
            if (pos.at(n) == TileKind::Wall || seen[n]) continue;
            // Marked when pushed, not when popped; otherwise a cell with two open neighbours could
            // be pushed twice and reached would exceed open.
            seen[n] = 1;
            stack.push_back(n);
        }
    }
    EXPECT_EQ(reached, open) << "open cells that cannot be reached";
}

// Checks a stage against the options it was made from, starting with a fresh solve rather than the
// generator's word. An ASSERT inside a helper called from here ends only that helper, so the later
// checks still run.
void ExpectKeepsItsPromises(const GeneratorOptions& options, const GeneratedStage& stage) {
    const SolveResult solved = Solve(stage.start);
    ASSERT_EQ(solved.status, SolveStatus::Solved);
    const int length = static_cast<int>(solved.moves.size());
    EXPECT_GE(length, options.minMoves);
    EXPECT_LE(length, options.maxMoves);
    // The stage's own solution must be as short as the one just found, and the replay after it
    // shows that those moves really work.
    EXPECT_EQ(static_cast<int>(stage.solution.size()), length);
    ExpectClears(stage.start, stage.solution);
    // What a file holds is the stage that was proved.
    EXPECT_EQ(PositionOf(stage.values).cells, stage.start.cells);
    EXPECT_EQ(PositionOf(stage.values).limits, stage.start.limits);

    // With no kinds asked for, the generator picks the mix, and only the agreement between stage
    // and board can be checked. The texts list kinds in a fixed order, so the order in which they
    // were asked for does not matter.
    if (!options.kinds.empty()) {
        EXPECT_EQ(KindListText(stage.kinds), KindListText(options.kinds));
    }
    EXPECT_EQ(KindListText(KindsOnBoard(stage.start.cells)), KindListText(stage.kinds));
    for (StageKind k : stage.kinds.list()) ExpectNeeded(stage, k);

    // Shorter stages are not held to this promise.
    if (length >= kTrapFromMoves) {
        bool trap = false;
        // Only the first move marked as ruinous is replayed and solved again; one proven trap
        // keeps the promise, and the loop ends there.
        for (const FirstMove& first : stage.firstMoves.moves) {
            if (first.verdict != FirstMoveVerdict::Ruins) continue;
            Position after = stage.start;
            const MoveOutcome outcome = PlayOneMove(after, first.move.cell, first.move.direction);
            ASSERT_TRUE(outcome.changed);
            ASSERT_FALSE(outcome.cleared);
            // It must be Unsolvable, not merely unsolved: a search that stopped early would not
            // prove that the move ruins the stage.
            EXPECT_EQ(Solve(after).status, SolveStatus::Unsolvable)
                << "cell " << first.move.cell << " " << DirectionName(first.move.direction);
            trap = true;
            break;
        }
        EXPECT_TRUE(trap) << "no first move ruins a stage of " << length << " moves";
    }
    ExpectDesignedLook(stage.start);
}

// One row of the table below. The name becomes part of the test's name, so it must be unique and
// made of letters, digits or underscores.
struct Ask {
    const char* name;
    int minMoves, maxMoves;
    const char* kinds;  // empty: a mix of the stage's own
    std::uint64_t seed;
};

// GoogleTest finds this by argument lookup and uses it to show the parameter; without it, the
// struct would be printed as raw bytes.
void PrintTo(const Ask& ask, std::ostream* os) { *os << ask.name; }

GeneratorOptions OptionsOf(const Ask& ask) {
    GeneratorOptions options;
    options.minMoves = ask.minMoves;
    options.maxMoves = ask.maxMoves;
    options.seed = ask.seed;
    // The parsed list is used without a check, so a row's kinds must be names that ParseKindList
    // accepts. An empty text leaves the option at its default.
    if (*ask.kinds) options.kinds = *ParseKindList(ask.kinds);
    return options;
}

class GeneratedStageTest : public testing::TestWithParam<Ask> {};

TEST_P(GeneratedStageTest, KeepsItsPromises) {
    const GeneratorOptions options = OptionsOf(GetParam());
    const GenerateResult result = GenerateStage(options);
    ASSERT_EQ(result.status, GenerateStatus::Generated) << result.message;
    ExpectKeepsItsPromises(options, result.stage);
}

// NoWalls and OneMove stay below the length from which a trap is required; the other rows reach it
// even at their minimum.
INSTANTIATE_TEST_SUITE_P(
    Seeds, GeneratedStageTest,
    testing::Values(Ask{"Mix12to15Seed1", 12, 15, "", 1}, Ask{"Mix12to15Seed3", 12, 15, "", 3},
                    Ask{"Mix12to15Seed6", 12, 15, "", 6},
                    Ask{"SocketsAndBombs", 12, 15, "blue,sockets,walls,bombs", 4},
                    Ask{"CoinsWalledUp", 9, 11, "green,walls,coins", 3},
                    Ask{"Plates", 8, 10, "silver,plates,walls", 1},
                    Ask{"NoWalls", 4, 6, "blue,red,sockets", 7}, Ask{"OneMove", 1, 1, "", 8}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Generator, TheSameSeedMakesTheSameStage) {
    GeneratorOptions options;
    options.minMoves = 5;
    options.maxMoves = 7;
    options.seed = 11;
    const GenerateResult a = GenerateStage(options);
    const GenerateResult b = GenerateStage(options);
    ASSERT_EQ(a.status, GenerateStatus::Generated) << a.message;
    ASSERT_EQ(b.status, GenerateStatus::Generated) << b.message;
    EXPECT_EQ(a.stage.values.TileMap, b.stage.values.TileMap);
    EXPECT_EQ(a.stage.values.OverlayMap, b.stage.values.OverlayMap);
    EXPECT_EQ(a.stage.values.limits, b.stage.values.limits);
    // Equal solver runs show that both calls went the same way to the stage, not just that they
    // ended at the same one.
    EXPECT_EQ(a.stage.solverRuns, b.stage.solverRuns);
    // A run starts from the seed itself, so its first stage is the one the seed makes alone.
    auto run = GenerateStages(options, 2);
    ASSERT_TRUE(run) << run.error();
    EXPECT_EQ(run->front().values.TileMap, a.stage.values.TileMap);
    // A generator that ignored its seed would pass everything above, so a neighbouring seed must
    // give another board.
    options.seed = 12;
    const GenerateResult other = GenerateStage(options);
    ASSERT_EQ(other.status, GenerateStatus::Generated) << other.message;
    EXPECT_NE(other.stage.values.TileMap, a.stage.values.TileMap);
}

TEST(Generator, ASeedMakesTheSameStageOnEveryMachine) {
    // The stage that seed 5 makes for 12 to 15 moves. Players share seeds, so this must not
    // change with the compiler or its library; it changes only with the generator or the
    // solver's search, and then on purpose.
    GeneratorOptions options;
    options.seed = 5;
    const GenerateResult result = GenerateStage(options);
    ASSERT_EQ(result.status, GenerateStatus::Generated) << result.message;
    EXPECT_EQ(stage::BoardText(result.stage.start.cells),
              "###########\n"
              "#..#.#.#.b#\n"
              "#..#.#.#..#\n"
              "#..#-#.#..#\n"
              "#..#...#..#\n"
              "#.B#...#..#\n"
              "#.........#\n"
              "#........B#\n"
              "#....#....#\n"
              "#..#.#.#b.#\n"
              "###########\n");
    EXPECT_EQ(result.stage.start.limits,
              (std::array<std::string, kLimitCount>{"4", "0", "0", "0", "0"}));
    EXPECT_EQ(result.stage.solution.size(), 15u);
    // The count of positions can shift when the search changes even if the board and the
    // solution's length stay the same, so it is pinned as well.
    EXPECT_EQ(result.stage.positions, 1102947u);
}

// Compares walls alone: two boards with the same walls and different pieces count as the same,
// which is stricter than comparing all cells.
bool SameWalls(const Cells& a, const Cells& b) {
    for (int cell = 0; cell < kCellCount; ++cell)
        if ((a[cell] == TileKind::Wall) != (b[cell] == TileKind::Wall)) return false;
    return true;
}

TEST(Generator, NoTwoStagesOfARunShareABoard) {
    GeneratorOptions options;
    options.minMoves = 4;
    options.maxMoves = 6;
    options.seed = 5;
    std::vector<int> told;
    auto run = GenerateStages(options, 6, nullptr,
                              [&](int n, const GeneratedStage&) { told.push_back(n); });
    ASSERT_TRUE(run) << run.error();
    ASSERT_EQ(run->size(), 6u);
    // The callback is told of each stage once, in order, counting from 1.
    EXPECT_EQ(told, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    for (std::size_t a = 0; a < run->size(); ++a) {
        ExpectKeepsItsPromises(options, (*run)[a]);
        for (std::size_t b = a + 1; b < run->size(); ++b)
            EXPECT_FALSE(SameWalls((*run)[a].start.cells, (*run)[b].start.cells))
                << "stages " << a + 1 << " and " << b + 1;
    }
}

TEST(Generator, ARunTakesItsMixesInTurn) {
    // Without kinds asked for, each of the generator's mixes comes up about as often as the
    // others, however quickly it is met: thirty stages over sixteen mixes.
    GeneratorOptions options;
    options.minMoves = 4;
    options.maxMoves = 6;
    options.seed = 7;
    auto run = GenerateStages(options, 30);
    ASSERT_TRUE(run) << run.error();
    std::map<std::string, int> times;
    for (const GeneratedStage& stage : *run) ++times[KindListText(stage.kinds)];
    std::string seen;
    for (const auto& [mix, n] : times) seen += mix + " " + std::to_string(n) + "\n";
    // Thirty stages spread evenly over sixteen mixes would give each mix one or two. The limits
    // leave some slack: at least fourteen mixes seen, and none more than three times.
    EXPECT_GE(times.size(), 14u) << seen;
    for (const auto& [mix, n] : times) EXPECT_LE(n, 3) << seen;
}

TEST(Generator, MakesNoBoardItIsToldToAvoid) {
    GeneratorOptions options;
    options.minMoves = 4;
    options.maxMoves = 6;
    options.seed = 9;
    const GenerateResult first = GenerateStage(options);
    ASSERT_EQ(first.status, GenerateStatus::Generated) << first.message;
    // The seed is unchanged and would make the first board again, so a different result shows that
    // the list of boards to avoid was heeded.
    const GenerateResult again = GenerateStage(options, nullptr, {first.stage.start.cells});
    ASSERT_EQ(again.status, GenerateStatus::Generated) << again.message;
    EXPECT_FALSE(SameWalls(again.stage.start.cells, first.stage.start.cells));
}

TEST(Generator, ASeriesRisesThroughItsRange) {
    GeneratorOptions options;
    options.minMoves = 2;
    options.maxMoves = 9;
    options.seed = 3;
    auto series = GenerateSeries(options, 8);
    ASSERT_TRUE(series) << series.error();
    ASSERT_EQ(series->size(), 8u);
    // Eight stages fit the eight lengths from 2 to 9 one by one. The ends may miss by one move: at
    // most 3 for the first, at least 8 for the last.
    EXPECT_LE(series->front().solution.size(), 3u);
    EXPECT_GE(series->back().solution.size(), 8u);
    for (std::size_t i = 0; i < series->size(); ++i) {
        ExpectKeepsItsPromises(options, (*series)[i]);
        if (i > 0) {
            // Equal lengths may follow each other; only a fall is an error.
            EXPECT_GE((*series)[i].solution.size(), (*series)[i - 1].solution.size());
        }
    }
}

TEST(Generator, ARaisedCancelFlagEndsTheSearch) {
    GeneratorOptions options;
    options.minMoves = 30;  // far beyond what the walk reaches soon
    options.maxMoves = 40;
    // Two cases: the flag is up before the search starts, and then it goes up from another thread
    // while the search runs. The flag is atomic because both threads use it.
    std::atomic<bool> cancel{true};
    EXPECT_EQ(GenerateStage(options, &cancel).status, GenerateStatus::Cancelled);
    cancel = false;
    std::thread raiser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        cancel = true;
    });
    const GenerateResult result = GenerateStage(options, &cancel);
    // Joined before the result is judged: destroying a thread that is still joinable ends the
    // whole program.
    raiser.join();
    EXPECT_EQ(result.status, GenerateStatus::Cancelled) << result.message;
}

TEST(Generator, GivesUpAfterItsTries) {
    GeneratorOptions options;
    options.minMoves = 30;
    options.maxMoves = 40;
    // A small bound, so that the tries run out by themselves and the call ends without a cancel
    // flag.
    options.maxPositions = 50'000;
    const GenerateResult result = GenerateStage(options);
    EXPECT_EQ(result.status, GenerateStatus::GaveUp);
    EXPECT_NE(result.message.find("すべての確かめに通るステージはありませんでした"),
              std::string::npos)
        << result.message;
}

// The last field is a fragment that the refusal's message must contain, so each row is refused for
// its own reason and not for another.
struct BadOptions {
    const char* name;
    int minMoves, maxMoves;
    const char* kinds;
    const char* said;
};

class GeneratorBadOptions : public testing::TestWithParam<BadOptions> {};

TEST_P(GeneratorBadOptions, AreRefusedWithAReason) {
    const BadOptions& bad = GetParam();
    GeneratorOptions options;
    options.minMoves = bad.minMoves;
    options.maxMoves = bad.maxMoves;
    if (*bad.kinds) options.kinds = *ParseKindList(bad.kinds);
    const GenerateResult result = GenerateStage(options);
    EXPECT_EQ(result.status, GenerateStatus::BadOptions);
    EXPECT_NE(result.message.find(bad.said), std::string::npos) << result.message;
    // No solver run at all: the options are refused before any search begins.
    EXPECT_EQ(result.stage.solverRuns, 0u);
}

// The kinds in these rows parse well; it is the generator that refuses the combination or the
// range. TooLong is built from the constant, so it stays one past the limit if that moves.
INSTANTIATE_TEST_SUITE_P(
    Cases, GeneratorBadOptions,
    testing::Values(BadOptions{"NoMoves", 0, 3, "", "1 手から"},
                    BadOptions{"MinAboveMax", 9, 5, "", "下限が上限を超えています"},
                    BadOptions{"TooLong", 30, kMostGeneratedMoves + 1, "", "手までのステージです"},
                    BadOptions{"SocketsWithoutTheirGems", 4, 6, "green,sockets",
                               "青い宝石か赤い宝石"},
                    BadOptions{"NoGem", 4, 6, "walls,bombs", "宝石の色"},
                    BadOptions{"WallsInOneMove", 1, 1, "blue,walls", "1 手のステージにかべは"}),
    [](const auto& info) { return std::string(info.param.name); });

struct KindList {
    const char* text;
    const char* parsed;  // the list as it reads back; empty when refused
    const char* said;    // what the refusal says
};

class GeneratorKindList : public testing::TestWithParam<KindList> {};

TEST_P(GeneratorKindList, ReadsAsItShould) {
    const KindList& k = GetParam();
    const auto kinds = ParseKindList(k.text);
    // An empty parsed text selects the refusal branch, so a row uses either parsed or said, not
    // both.
    if (*k.parsed) {
        ASSERT_TRUE(kinds) << kinds.error();
        EXPECT_EQ(KindListText(*kinds), k.parsed);
    } else {
        ASSERT_FALSE(kinds);
        EXPECT_NE(kinds.error().find(k.said), std::string::npos) << kinds.error();
    }
}

// The first two rows show that the order is normalised and that singular names are accepted.
// "walls,wall" is refused as a repeat because both name one kind.
INSTANTIATE_TEST_SUITE_P(
    Cases, GeneratorKindList,
    testing::Values(KindList{"walls,red,sockets,blue", "blue,red,sockets,walls", ""},
                    KindList{"wall,bomb,coin,plate,socket,silver",
                             "silver,plates,sockets,walls,bombs,coins", ""},
                    KindList{"blue,lava", "", "unknown kind \"lava\""},
                    KindList{"blue,walls,wall", "", "named twice"},
                    KindList{"blue,,red", "", "empty name"}, KindList{"", "", "empty"}));

}  // namespace
}  // namespace vantrel2
