// The play aids as the keys use them: what H selects and notes, what D marks, and that an
// analysis not in, or not finished, selects and marks nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "files/StageFile.h"
#include "game/PlayAids.h"
#include "game/Series.h"
#include "game/Solver.h"
#include "game/Texts.h"
#include "support/StageText.h"

namespace vantrel2 {
namespace {

using testing::Draw;
using testing::Rows;

// The red gem at 55 passes the -1 coin at 56; with a red limit of 1 that ruins the stage, and
// dropping each gem into its target clears it in two.
const Rows kCoinPass = {"...........", "...........", "...........", "...........",
                        "r..........", "R-.R.......", "...r.......", "...........",
                        "...........", "...........", "..........."};
constexpr int kLeftGem = 55;

void WaitFor(PlayAids& aids) {
    while (!aids.Poll()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

TEST(PlayAids, HintSelectsThePieceAndNotesTheMovesWithoutMovingIt) {
    const Position start = Draw(kCoinPass, {"0", "0", "0", "0", "1"});
    PlayAids aids;
    aids.StageLoaded(start);
    WaitFor(aids);
    ASSERT_EQ(aids.analysis()->status(), AnalysisStatus::Complete);
    MoveState move;
    aids.Hint(start, move);
    const Hint hint = aids.analysis()->HintFor(start);
    ASSERT_EQ(hint.kind, Hint::Kind::Move);
    EXPECT_EQ(move.SelectedCell, hint.cell);
    EXPECT_NE(move.arrowLeft[hint.direction], kParked);
    EXPECT_FALSE(move.timerEnabled);
    EXPECT_EQ(aids.note(), "あと 2 手");

    // The blink: on, off, on, off, on, off, then gone; the scene shows it on its on steps.
    std::string seen;
    for (int step = 0; step < kBlinkSteps + 1; ++step) {
        paint::BoardScene scene;
        aids.Dress(scene, start, move);
        seen += scene.blinkArrow == hint.direction ? '+' : '-';
        aids.Tick();
    }
    EXPECT_EQ(seen, "+-+-+--");
    EXPECT_EQ(aids.note(), "あと 2 手");  // the note stays till the next press or key
    aids.Dismiss();
    EXPECT_EQ(aids.note(), "");
}

TEST(PlayAids, WarningMarksOnlyTheProvedRuinousArrowsWhileOn) {
    const Position start = Draw(kCoinPass, {"0", "0", "0", "0", "1"});
    PlayAids aids;
    aids.StageLoaded(start);
    WaitFor(aids);
    MoveState move;
    PressCell(start, move, kLeftGem, MouseButton::Left);
    EXPECT_EQ(aids.RuinousArrows(start, move), (std::array<bool, 4>{}));  // off at the start
    aids.ToggleWarning();
    EXPECT_EQ(aids.RuinousArrows(start, move), (std::array<bool, 4>{false, false, false, true}));
    paint::BoardScene scene =
        paint::PlayScene(start.cells, move, layout::kDrawUnchanged, kParked, "");
    aids.Dress(scene, start, move);
    EXPECT_EQ(scene.ruinousArrows[Right], true);
    // Each arrow crossed gets one cross in the board's list.
    int crosses = 0;
    for (const paint::PaintOp& op : paint::PaintBoard(scene, {}))
        crosses += op.kind == paint::OpKind::Cross;
    EXPECT_EQ(crosses, 1);
    // After the pass, スタート cannot clear either: the note says to load the stage again.
    Position after = start;
    ASSERT_TRUE(PlayOneMove(after, kLeftGem, Right).changed);
    MoveState none;
    aids.Hint(after, none);
    EXPECT_EQ(aids.note(), text::kReloadHint);
    EXPECT_EQ(none.SelectedCell, kNoSelection);
    // A new stage keeps the warning as the player set it; D turns it off.
    aids.StageLoaded(start);
    WaitFor(aids);
    EXPECT_TRUE(aids.warning());
    aids.ToggleWarning();
    EXPECT_EQ(aids.RuinousArrows(start, move), (std::array<bool, 4>{}));
}

TEST(PlayAids, UnknownAnswersSelectAndMarkNothing) {
    const Position start = Draw(kCoinPass, {"0", "0", "0", "0", "1"});
    MoveState move;
    PressCell(start, move, kLeftGem, MouseButton::Left);
    const MoveState selected = move;

    // No analysis in: the note says it is still being worked out.
    PlayAids waiting;
    waiting.ToggleWarning();
    waiting.Hint(start, move);
    EXPECT_EQ(waiting.note(), text::kHintPending);
    EXPECT_EQ(move.arrowLeft, selected.arrowLeft);
    EXPECT_EQ(waiting.RuinousArrows(start, move), (std::array<bool, 4>{}));
    // A search that reaches its memory bound at once: every answer Unknown.
    PlayAids bounded;
    bounded.StageLoaded(start, 1);
    WaitFor(bounded);
    ASSERT_EQ(bounded.analysis()->status(), AnalysisStatus::BoundReached);
    bounded.ToggleWarning();
    move = selected;
    bounded.Hint(start, move);
    EXPECT_EQ(bounded.note(), text::kHintUnknown);
    EXPECT_EQ(move.SelectedCell, selected.SelectedCell);  // nothing selected in its place
    EXPECT_EQ(move.arrowLeft, selected.arrowLeft);
    EXPECT_FALSE(bounded.blinking());
    EXPECT_EQ(bounded.RuinousArrows(start, move), (std::array<bool, 4>{}));
}

// Answers from an analysis run elsewhere (the page's worker): taken only for the stage loaded
// last, and each answers its own position only.
TEST(PlayAids, AnswersFromElsewhereAnswerTheirStageAndPositionOnly) {
    const Position start = Draw(kCoinPass, {"0", "0", "0", "0", "1"});
    const StageAnalysis analysis(start, start.limits);
    PlayAids aids;
    aids.AnalyseElsewhere();
    aids.StageLoaded(start);
    EXPECT_FALSE(aids.waiting());  // nothing runs here
    EXPECT_EQ(aids.stageLoads(), 1);
    EXPECT_EQ(aids.stageStart().cells, start.cells);
    EXPECT_FALSE(aids.analysed());
    aids.ToggleWarning();
    MoveState move;
    aids.Hint(start, move);
    EXPECT_EQ(aids.note(), text::kHintPending);
    EXPECT_EQ(move.SelectedCell, kNoSelection);

    EXPECT_FALSE(aids.Answered(0, AnswersFor(analysis, start)));  // a stage before
    ASSERT_TRUE(aids.Answered(1, AnswersFor(analysis, start)));
    EXPECT_EQ(aids.par().moves, 2);
    aids.Hint(start, move);
    EXPECT_EQ(aids.note(), "あと 2 手");
    EXPECT_EQ(move.SelectedCell, analysis.HintFor(start).cell);
    MoveState pass;
    PressCell(start, pass, kLeftGem, MouseButton::Left);
    EXPECT_EQ(aids.RuinousArrows(start, pass), (std::array<bool, 4>{false, false, false, true}));

    // Another position: those answers say nothing of it.
    Position after = start;
    ASSERT_TRUE(PlayOneMove(after, kLeftGem, Up).changed);
    MoveState there;
    aids.Hint(after, there);
    EXPECT_EQ(aids.note(), text::kHintPending);
    PressCell(after, there, 58, MouseButton::Left);
    const MoveState selected = there;
    EXPECT_EQ(aids.RuinousArrows(after, there), (std::array<bool, 4>{}));
    EXPECT_EQ(there.arrowLeft, selected.arrowLeft);

    // A stage loaded again drops the answers of the one before.
    aids.StageLoaded(start);
    EXPECT_FALSE(aids.analysed());
    EXPECT_EQ(aids.RuinousArrows(start, pass), (std::array<bool, 4>{}));
    EXPECT_FALSE(aids.Answered(1, AnswersFor(analysis, start)));
    EXPECT_TRUE(aids.Answered(2, AnswersFor(analysis, start)));
}

// An analysis elsewhere that was not searched, or never ran, knows nothing of any position.
TEST(PlayAids, AnswersOfAnAnalysisElsewhereThatKnowsNothingAreUnknownEverywhere) {
    // A limit past what the search takes, with a coin on the board: nothing is searched.
    const Position start = Draw(kCoinPass, {"0", "0", "0", "0", "5000"});
    Position after = start;
    ASSERT_TRUE(PlayOneMove(after, kLeftGem, Up).changed);
    const StageAnalysis unsearched(start, start.limits);
    ASSERT_EQ(unsearched.status(), AnalysisStatus::TooLarge);
    PlayAids aids;
    aids.AnalyseElsewhere();
    aids.StageLoaded(start);
    ASSERT_TRUE(aids.Answered(1, AnswersFor(unsearched, start)));
    MoveState move;
    aids.Hint(after, move);
    EXPECT_EQ(aids.note(), text::kHintUnknown);

    aids.StageLoaded(start);
    EXPECT_FALSE(aids.AnalysisFailed(1));  // a stage before
    aids.Hint(start, move);
    EXPECT_EQ(aids.note(), text::kHintPending);
    ASSERT_TRUE(aids.AnalysisFailed(2));
    aids.Hint(start, move);
    EXPECT_EQ(aids.note(), text::kHintUnknown);
    EXPECT_EQ(move.SelectedCell, kNoSelection);
    EXPECT_EQ(PlayRecordText(0, false, aids.par(), aids.analysed(), text::kClearRecord),
              "手数 0　最短: わかりません");
}

// On a stage answered position by position, the warning never waits for a search in the
// drawing: a position not answered yet marks nothing while its answers are made in the
// background, and Poll tells when they are in.
TEST(PlayAids, WarningOfALargeStageComesFromTheBackground) {
    auto record = ReadStageRecord(std::string(VANTREL2_STAGES) + "/Vantrel2.stg", kSeriesLength);
    ASSERT_TRUE(record);
    const Position start = PositionOf(record->values);
    PlayAids aids;
    aids.StageLoaded(start);
    WaitFor(aids);
    ASSERT_EQ(aids.analysis()->status(), AnalysisStatus::BoundReached);
    aids.ToggleWarning();
    const Hint hint = aids.analysis()->HintFor(start);
    ASSERT_EQ(hint.kind, Hint::Kind::Move);
    Position pos = start;
    ASSERT_TRUE(PlayOneMove(pos, hint.cell, hint.direction).changed);
    ASSERT_FALSE(aids.analysis()->Answered(pos));

    MoveState move;
    PressCell(pos, move, hint.cell, MouseButton::Left);
    EXPECT_EQ(aids.RuinousArrows(pos, move), (std::array<bool, 4>{}));
    EXPECT_TRUE(aids.waiting());
    WaitFor(aids);
    EXPECT_FALSE(aids.waiting());
    EXPECT_TRUE(aids.analysis()->Answered(pos));
    std::array<bool, 4> expected{};
    for (const MoveVerdict& v : aids.analysis()->MovesFrom(pos))
        if (v.cell == hint.cell && v.kind == MoveVerdict::Kind::Ruins &&
            move.arrowLeft[v.direction] != kParked)
            expected[v.direction] = true;
    EXPECT_EQ(aids.RuinousArrows(pos, move), expected);
}

TEST(PlayAids, PlayRecordShowsTheParOnlyWhereItIsKnown) {
    const Position start = Draw(kCoinPass, {"0", "0", "0", "0", "1"});
    const StageAnalysis complete(start, start.limits);
    const StageAnalysis bounded(start, start.limits, {1, nullptr});
    // A red gem with no steps at all: nothing can move, and the stage has no clear.
    const Position stuck = Draw(kCoinPass, {"0", "0", "0", "0", "0"});
    const StageAnalysis none(stuck, stuck.limits);
    struct Case {
        int moves;
        bool cleared;
        const StageAnalysis* analysis;
        const char* shown;
    };
    const Case cases[] = {
        {0, false, &complete, "手数 0　最短 2 手"},
        {3, true, &complete, "3 手でクリア (最短 2 手)"},
        {1, false, &bounded, "手数 1　最短: わかりません"},
        {2, true, &bounded, "2 手でクリア"},
        {0, false, nullptr, "手数 0　最短: 調べています"},
        {0, false, &none, "手数 0　最短: クリアできません"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlayRecordText(c.moves, c.cleared, c.analysis), c.shown) << c.shown;
}

}  // namespace
}  // namespace vantrel2
