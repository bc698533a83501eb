// Test play and the solution on the board, played by the game's presses and engine; the
// solver's verdict as the editor words it; the command line.
#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "editor/Analysis.h"
#include "editor/CommandLine.h"
#include "editor/PlaySession.h"
#include "game/Layout.h"
#include "game/Texts.h"
#include "support/StageText.h"

namespace vantrel2::editor {
namespace {

using testing::Draw;

StageValues ValuesOfRows(const testing::Rows& rows, std::array<std::string, kLimitCount> limits) {
    return ValuesOf(Draw(rows, std::move(limits)));
}

// Board points (twips) at the middle of a cell.
int X(int cell) { return CellLeft(cell) + kCellPitch / 2; }
int Y(int cell) { return CellTop(cell) + kCellPitch / 2; }

// A blue gem in cell 12 and its target in cell 14: one push to the right clears the stage.
const testing::Rows kOneMove = {"...........", ".B.b.......", "...........", "...........",
                                "...........", "...........", "...........", "...........",
                                "...........", "...........", "..........."};

void PlayTicks(TestPlay& play) {
    for (int i = 0; i < 100 && play.moving(); ++i) play.Tick();
}

TEST(TestPlay, PressesAndTicksPlayAsInTheGameUpToTheClear) {
    TestPlay play(ValuesOfRows(kOneMove, {"5", "0", "0", "0", "0"}));
    play.Press(X(12), Y(12), MouseButton::Left);
    EXPECT_EQ(play.View().move.SelectedCell, 12);
    EXPECT_EQ(play.View().move.arrowLeft[Right], CellLeft(13));
    play.Press(X(13), Y(13), MouseButton::Left);  // the right arrow
    EXPECT_TRUE(play.moving());
    EXPECT_EQ(play.movesMade(), 1);
    play.Tick();
    EXPECT_EQ(play.position().at(13), TileKind::BlueGem);  // one cell a tick
    EXPECT_FALSE(play.cleared());
    PlayTicks(play);
    EXPECT_TRUE(play.cleared());
    const PlayView view = play.View();
    EXPECT_EQ(view.drawMode, layout::kDrawInverted);
    EXPECT_EQ(view.captionTop, layout::kCaptionShownTop);
    EXPECT_EQ(view.caption, text::kStageClear);
    // The cleared board takes no press until it is started again.
    play.Press(X(60), Y(60), MouseButton::Left);
    EXPECT_EQ(play.View().move.SelectedCell, kNoSelection);
    play.Start();
    EXPECT_FALSE(play.cleared());
    EXPECT_EQ(play.position().at(12), TileKind::BlueGem);
    EXPECT_EQ(play.View().drawMode, layout::kDrawUnchanged);
}

TEST(TestPlay, StartKeepsALoweredLimitAsTheGameDoesAndReloadDoesNot) {
    // The gem crosses a coin on its way right: its colour's limit drops from 3 to 2.
    const testing::Rows rows = {"...........", ".B-........", "...........", "...........",
                                "...........", "...........", "...........", "...........",
                                "...........", "...........", "...........B"};
    (void)rows;
    const testing::Rows coin = {"...........", ".B-........", "...........", "...........",
                                "...........", "...........", "...........", "...........",
                                "...........", "...........", "..........B"};
    TestPlay play(ValuesOfRows(coin, {"3", "0", "0", "0", "0"}));
    play.Press(X(12), Y(12), MouseButton::Left);
    play.Press(X(13), Y(13), MouseButton::Left);
    PlayTicks(play);
    EXPECT_EQ(play.position().limits[0], "2");
    play.Start();
    EXPECT_EQ(play.position().at(13), TileKind::MinusOne);
    EXPECT_EQ(play.position().limits[0], "2");
    play.Reload();
    EXPECT_EQ(play.position().limits[0], "3");
}

TEST(TestPlay, ARightPressHidesTheArrowsAndNoPressCountsWhileAMoveRuns) {
    TestPlay play(ValuesOfRows(kOneMove, {"5", "0", "0", "0", "0"}));
    play.Press(X(12), Y(12), MouseButton::Left);
    play.Press(X(40), Y(40), MouseButton::Right);
    EXPECT_EQ(play.View().move.arrowLeft[Right], kParked);
    EXPECT_EQ(play.movesMade(), 0);
    play.Press(X(12), Y(12), MouseButton::Left);
    play.Press(X(13), Y(13), MouseButton::Left);
    play.Press(X(12), Y(12), MouseButton::Left);  // ignored: the move runs
    EXPECT_EQ(play.movesMade(), 1);
}

std::vector<SolverMove> Solution(const StageValues& stage) {
    std::atomic<bool> cancel{false};
    auto v = SolveStage(stage, 100000, cancel);
    EXPECT_TRUE(v && v->kind == Verdict::Solved);
    return v ? v->moves : std::vector<SolverMove>{};
}

// Two green gems apart and a blue gem with its target: two moves at the fewest.
const testing::Rows kTwoMoves = {"...........", ".G...G.....", "...........", "...........",
                                 ".B..b......", "...........", "...........", "...........",
                                 "...........", "...........", "..........."};

TEST(SolutionPlayback, EachMoveSelectsItsPieceThenSlidesCellByCell) {
    const StageValues stage = ValuesOfRows(kTwoMoves, {"5", "0", "5", "0", "0"});
    SolutionPlayback show(stage, Solution(stage));
    ASSERT_EQ(show.count(), 2);
    show.Forward();
    EXPECT_TRUE(show.running());
    // The first tick shows the piece selected with its arrows, as the player's first press does.
    EXPECT_EQ(show.View().move.SelectedCell, show.current()->cell);
    int ticks = 0;
    while (show.running()) {
        show.Tick();
        ++ticks;
    }
    EXPECT_GE(ticks, 3);
    EXPECT_EQ(show.step(), 1);
    show.Forward();
    while (show.running()) show.Tick();
    EXPECT_TRUE(show.cleared());
    EXPECT_EQ(show.View().drawMode, layout::kDrawInverted);
    EXPECT_EQ(show.current(), nullptr);
}

TEST(SolutionPlayback, StepBackReplaysFromTheStart) {
    const StageValues stage = ValuesOfRows(kTwoMoves, {"5", "0", "5", "0", "0"});
    const std::vector<SolverMove> moves = Solution(stage);
    SolutionPlayback show(stage, moves);
    show.Forward();
    show.Forward();  // the first move is played to its end at once
    EXPECT_EQ(show.step(), 1);
    show.Back();  // the running second move goes
    EXPECT_EQ(show.step(), 1);
    EXPECT_FALSE(show.running());
    Position after = PositionOf(stage);
    PlayOneMove(after, moves[0].cell, moves[0].direction);
    EXPECT_EQ(show.View().cells, after.cells);
    show.Back();
    EXPECT_EQ(show.step(), 0);
    EXPECT_EQ(show.View().cells, PositionOf(stage).cells);
    show.Back();  // nothing before the start
    EXPECT_EQ(show.step(), 0);
}

TEST(Analysis, VerdictsInTheEditorsWords) {
    std::atomic<bool> cancel{false};
    auto solved = SolveStage(ValuesOfRows(kOneMove, {"5", "0", "0", "0", "0"}), 1000, cancel);
    ASSERT_TRUE(solved);
    EXPECT_EQ(solved->kind, Verdict::Solved);
    EXPECT_EQ(VerdictText(*solved), "最短 1 手でクリアできます");
    EXPECT_EQ(MoveText(solved->moves[0]), "青い宝石 (行 2, 列 2) を右へ");
    // A lone silver gem can never leave.
    const testing::Rows lone = {"...........", ".S.........", "...........", "...........",
                                "...........", "...........", "...........", "...........",
                                "...........", "...........", "..........."};
    auto never = SolveStage(ValuesOfRows(lone, {"0", "5", "0", "0", "0"}), 1000, cancel);
    ASSERT_TRUE(never);
    EXPECT_EQ(never->kind, Verdict::Unsolvable);
    EXPECT_EQ(VerdictShort(*never), "解なし");
    // A bound of a few positions is reached before the answer.
    auto large = SolveStage(ValuesOfRows(kTwoMoves, {"5", "0", "5", "0", "0"}), 3, cancel);
    ASSERT_TRUE(large);
    EXPECT_EQ(large->kind, Verdict::TooLarge);
    EXPECT_NE(VerdictText(*large).find("調べきれません"), std::string::npos);
}

TEST(Analysis, FirstMovesThatRuinTheStageAreCounted) {
    // The blue gem pushed up or down (or left, away from its target) can never come back to
    // it in a row of its own; only the push right clears.
    const testing::Rows rows = {"...........", "...........", "...........", "...........",
                                "...........", ".B..b......", "...........", "...........",
                                "...........", "...........", "..........."};
    std::atomic<bool> cancel{false};
    auto count = CountFirstMoves(ValuesOfRows(rows, {"10", "0", "0", "0", "0"}), 10000, cancel);
    ASSERT_TRUE(count);
    EXPECT_EQ(count->total, 4);
    EXPECT_GE(count->ruinous, 1);
    EXPECT_EQ(count->unknown, 0);
    EXPECT_NE(FirstMovesText(*count).find("4 通り"), std::string::npos);
}

TEST(Analysis, ACancelledRunGivesNoAnswer) {
    std::atomic<bool> cancel{true};
    EXPECT_FALSE(SolveStage(ValuesOfRows(kTwoMoves, {"5", "0", "5", "0", "0"}), 1000, cancel));
    EXPECT_FALSE(CountFirstMoves(ValuesOfRows(kTwoMoves, {"5", "0", "5", "0", "0"}), 1000, cancel));
}

TEST(CommandLine, FileAndStage) {
    struct Row {
        std::vector<std::string> args;
        std::string file;
        int stage;
        bool help;
        bool error;
    } rows[] = {
        {{}, "", 0, false, false},
        {{"a.mt2"}, "a.mt2", 0, false, false},
        {{"Vantrel2.stg", "--stage", "12"}, "Vantrel2.stg", 12, false, false},
        {{"--stage=3", "x.stg"}, "x.stg", 3, false, false},
        {{"--", "-odd.mt2"}, "-odd.mt2", 0, false, false},
        {{"--help"}, "", 0, true, false},
        {{"--stage"}, "", 0, false, true},
        {{"--stage", "0"}, "", 0, false, true},
        {{"--stage", "2.5"}, "", 0, false, true},
        {{"--stage", "two"}, "", 0, false, true},
        {{"a.mt2", "b.mt2"}, "", 0, false, true},
        {{"--frobnicate"}, "", 0, false, true},
    };
    for (const Row& row : rows) {
        const ParsedCommandLine parsed = ParseCommandLine(row.args);
        EXPECT_EQ(parsed.error.has_value(), row.error) << ::testing::PrintToString(row.args);
        if (row.error) continue;
        EXPECT_EQ(parsed.line.file, row.file);
        EXPECT_EQ(parsed.line.stage, row.stage);
        EXPECT_EQ(parsed.line.help, row.help);
    }
}

}  // namespace
}  // namespace vantrel2::editor
