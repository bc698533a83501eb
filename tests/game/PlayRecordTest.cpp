// The record of play beside the page's window: the moves made since the stage loaded or
// スタート, the par once the analysis has answered, and after a clear "N 手 (最短 M 手)" of the
// stage cleared, on the stage that follows until its first move.
#include <gtest/gtest.h>

#include "game/GameFixture.h"
#include "game/PlayAids.h"

namespace vantrel2::testing {
namespace {

class PlayRecordTest : public GameFixture {
  protected:
    PlayRecordTest() { game_.EnablePlayAids(true); }

    // The answers an analysis of the stage loaded gives for the position on the board, handed
    // in as the page's worker hands them.
    void Answer() {
        const PlayAids& aids = game_.aids();
        const StageAnalysis analysis(aids.stageStart(), aids.stageStart().limits);
        ASSERT_TRUE(
            game_.aids().Answered(aids.stageLoads(), AnswersFor(analysis, game_.form1.board)));
    }
};

TEST_F(PlayRecordTest, CountsTheMovesStartedAndShowsTheClearOnTheStageAfter) {
    // The blue gem at 12 drops into the target at 13 with one move right; a plate at 50 to move
    // about.
    RecordText wide = PairRecord("wide");
    wide.maps.put(50, TileKind::Plate);
    Start({wide, PairRecord("next")});
    EXPECT_EQ(game_.PlayRecord(), "手数 0　最短: 調べています");
    Answer();
    EXPECT_EQ(game_.PlayRecord(), "手数 0　最短 1 手");

    // A press that selects, and an arrow's right press, start no move.
    game_.Block_MouseDown(50, MouseButton::Left);
    EXPECT_EQ(game_.PlayRecord(), "手数 0　最短 1 手");
    Play(50, Down);
    ASSERT_EQ(game_.form1.board.at(116), TileKind::Plate);  // on the bottom row
    Play(116, Up);
    EXPECT_EQ(game_.PlayRecord(), "手数 2　最短 1 手");
    // A press on an arrow while its move runs starts nothing new.
    Press(12, Left);
    ASSERT_TRUE(game_.form1.move.timerEnabled);
    game_.Arrow_MouseDown(Left, MouseButton::Left);
    RunMove();
    EXPECT_EQ(game_.PlayRecord(), "手数 3　最短 1 手");
    // スタート counts from nought again.
    game_.StartB_Click();
    EXPECT_EQ(game_.PlayRecord(), "手数 0　最短 1 手");

    Play(12, Right);  // the clear, and its box, and the next stage
    ASSERT_EQ(game_.form1.StageLabel, "2");
    EXPECT_EQ(game_.PlayRecord(), "1 手 (最短 1 手)");
    game_.Block_MouseDown(12, MouseButton::Left);
    EXPECT_EQ(game_.PlayRecord(), "1 手 (最短 1 手)");  // until a move starts
    Press(12, Right);
    EXPECT_EQ(game_.PlayRecord(), "手数 1　最短: 調べています");
}

TEST_F(PlayRecordTest, ClearWithoutTheParAndTheClearGoneWithTheNextLoad) {
    Start({PairRecord("one"), PairRecord("two"), PairRecord("three")});
    Play(12, Right);  // cleared before the analysis answered
    EXPECT_EQ(game_.PlayRecord(), "1 手");
    // The player loads a stage: the clear before is no longer the last thing done.
    game_.MenuOption_Click(1);
    ASSERT_TRUE(game_.form2);
    game_.SetChangeBarValue(1, 1);
    game_.Changes_Click(1);
    ASSERT_EQ(game_.form1.StageLabel, "1");
    EXPECT_EQ(game_.PlayRecord(), "手数 0　最短: 調べています");
}

}  // namespace
}  // namespace vantrel2::testing
