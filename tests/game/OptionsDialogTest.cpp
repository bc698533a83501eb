// The options dialog: the block speed and the stage number, and the main window it locks.
#include <gtest/gtest.h>

#include "game/GameFixture.h"

namespace vantrel2::testing {
namespace {

using K = TileKind;

// Builds n stages that share one layout and differ in their text and in limits[1], which is set to
// 100 plus the stage number. A test reads board.limits[1] to tell which stage is really on the
// board, apart from what StageLabel claims: "103" means stage 3.
std::vector<RecordText> Series(int n) {
    std::vector<RecordText> records;
    for (int k = 1; k <= n; ++k) {
        RecordText r = PairRecord("stage " + std::to_string(k));
        r.limits[1] = std::to_string(100 + k);
        records.push_back(r);
    }
    return records;
}

class OptionsDialogTest : public GameFixture {
  protected:
    // Valid only while the dialog is open. form2 is an optional that applying, cancelling or
    // closing empties, and dereferencing it then is undefined behaviour, so check has_value() or
    // open a page first.
    const Form2State& dialog() const { return *game_.form2; }
};

struct Band {
    int interval;
    const char* label;
};

// GoogleTest finds this overload by argument-dependent lookup and names the interval in a failure,
// instead of dumping the bytes of the struct.
void PrintTo(const Band& b, std::ostream* os) { *os << b.interval; }

class SpeedBands : public OptionsDialogTest, public ::testing::WithParamInterface<Band> {};

TEST_P(SpeedBands, TheSpeedPageShowsTheBandOfTheInterval) {
    Start(Series(1));
    // Set before the dialog opens, because the bar and its label take their starting values from
    // the main form at that moment.
    game_.form1.Timer1Interval = GetParam().interval;
    game_.MenuOption_Click(0);
    ASSERT_TRUE(game_.form2.has_value());
    EXPECT_EQ(dialog().ChangeBar[0].Value, GetParam().interval);
    EXPECT_EQ(dialog().Label2[0], GetParam().label);
    // Moving the bar away and back shows the same band again.
    game_.SetChangeBarValue(0, GetParam().interval == 120 ? 10 : 120);
    // The detour goes to 120, or to 10 when the interval is already 120, so the bar really changes
    // value and the label has to be worked out again from the bar.
    game_.SetChangeBarValue(0, GetParam().interval);
    EXPECT_EQ(dialog().Label2[0], GetParam().label);
}

// Each band appears with its first and last interval, so a boundary that is off by one fails. The
// bands run 10-26, 27-43, 44-60, 61-77, 78-94 and 95-120: a shorter interval earns more stars, and
// the last band is wider than the 17 values of the others.
INSTANTIATE_TEST_SUITE_P(Edges, SpeedBands,
                         ::testing::Values(Band{10, "スピード ★★★★★★"}, Band{26, "スピード ★★★★★★"},
                                           Band{27, "スピード ★★★★★"}, Band{43, "スピード ★★★★★"},
                                           Band{44, "スピード ★★★★"}, Band{60, "スピード ★★★★"},
                                           Band{61, "スピード ★★★"}, Band{77, "スピード ★★★"},
                                           Band{78, "スピード ★★"}, Band{94, "スピード ★★"},
                                           Band{95, "スピード ★"}, Band{120, "スピード ★"}));

TEST_F(OptionsDialogTest, TheSpeedPageOpensAt61AndAppliesWithoutMoving) {
    Start(Series(1));
    game_.MenuOption_Click(0);
    ASSERT_TRUE(game_.form2.has_value());
    EXPECT_EQ(dialog().Caption, "ブロックのスピード変更");
    EXPECT_EQ(dialog().Label2[0], "スピード ★★★");
    // Both pages belong to the same form. The one not asked for is parked out of view while the
    // other sits at 0.
    EXPECT_EQ(dialog().StagePageTop, kParked);
    EXPECT_EQ(dialog().SpeedPageTop, 0);
    EXPECT_EQ(platform_.optionsOpened, 1);
    EXPECT_FALSE(game_.form1.enabled);
    game_.Changes_Click(0);
    EXPECT_EQ(game_.form1.Timer1Interval, 61);
    EXPECT_FALSE(game_.form2.has_value());
    EXPECT_TRUE(game_.form1.enabled);
    EXPECT_EQ(platform_.optionsClosed, 1);
}

TEST_F(OptionsDialogTest, ANewSpeedTakesEffectAtOnceWithinItsRange) {
    Start(Series(1));
    Press(12, Right);  // a move in progress keeps running
    game_.MenuOption_Click(0);
    game_.SetChangeBarValue(0, 53);
    EXPECT_EQ(dialog().Label2[0], "スピード ★★★★");
    game_.Changes_Click(0);
    EXPECT_EQ(game_.form1.Timer1Interval, 53);
    EXPECT_TRUE(game_.form1.move.timerEnabled);
    // Values outside 10 to 120 end up at the nearer limit: 2 is kept as 10 and 500 as 120.
    // Applying closes the dialog, so each pass has to open it again.
    for (auto [asked, kept] : {std::pair{2, 10}, std::pair{500, 120}}) {
        game_.MenuOption_Click(0);
        game_.SetChangeBarValue(0, asked);
        game_.Changes_Click(0);
        EXPECT_EQ(game_.form1.Timer1Interval, kept);
    }
}

TEST_F(OptionsDialogTest, WithOnlyStageOneReachedTheStageBarHasOnePosition) {
    Start(Series(1));
    game_.MenuOption_Click(1);
    ASSERT_TRUE(game_.form2.has_value());
    EXPECT_EQ(dialog().Caption, "ステージヘンコウ");
    EXPECT_EQ(dialog().StagePageTop, 0);
    EXPECT_EQ(dialog().ChangeBar[1].Min, 1);
    EXPECT_EQ(dialog().ChangeBar[1].Max, 1);
    EXPECT_EQ(dialog().ChangeBar[1].Value, 1);
    EXPECT_EQ(dialog().Label2[1], "ステージ　1");
    // With Min and Max both 1, asking for 2 leaves the bar at 1, and applying it stays on stage 1.
    game_.SetChangeBarValue(1, 2);
    EXPECT_EQ(dialog().ChangeBar[1].Value, 1);
    game_.Changes_Click(1);
    EXPECT_EQ(game_.form1.StageLabel, "1");
}

TEST_F(OptionsDialogTest, AStageChosenInTheSeriesIsPlayedAtOnce) {
    // Written before Start so that the game comes up with stage 3 as the highest reached. The
    // series has four stages, so a Max of 3 below shows that the bar is bounded by progress and
    // not by the length of the file.
    WriteSettingsFile(3);
    Start(Series(4));
    game_.Block_MouseDown(12, MouseButton::Left);  // a selection the new stage drops
    game_.MenuOption_Click(1);
    EXPECT_EQ(dialog().ChangeBar[1].Max, 3);
    EXPECT_EQ(dialog().ChangeBar[1].Value, 3);
    EXPECT_EQ(dialog().Label2[1], "ステージ　3");
    game_.SetChangeBarValue(1, 1);
    EXPECT_EQ(dialog().Label2[1], "ステージ　1");
    game_.Changes_Click(1);
    EXPECT_TRUE(game_.form1.enabled);
    EXPECT_EQ(game_.form1.StageLabel, "1");
    // The board shows the stage the number says, and takes presses.
    EXPECT_EQ(game_.form1.board.limits[1], "101");
    EXPECT_TRUE(game_.form1.Picture1Enabled);
    EXPECT_EQ(game_.form1.move.SelectedCell, kNoSelection);
    EXPECT_EQ(game_.form1.move.arrowLeft[Right], kParked);
    EXPECT_TRUE(platform_.messages.empty());
    // Clearing it goes on to the next stage, below the highest reached.
    Play(12, Right);
    EXPECT_EQ(game_.form1.StageLabel, "2");
    EXPECT_EQ(game_.form1.board.limits[1], "102");
    // Clearing stage 1 leads to stage 2, which is below 3, so the record of progress must not
    // drop.
    EXPECT_EQ(game_.form1.HighestStage, 3);
}

TEST_F(OptionsDialogTest, AStageChosenInUserPlayChangesOnlyTheHiddenNumber) {
    WriteSettingsFile(3);
    Start(Series(3));
    WriteFile("u.mt2", UserStageText(PairMaps(), "m", {"5", "7", "5", "5", "5"}));
    // The answer has to be queued before the menu click, since that click opens the file dialog
    // which consumes it.
    platform_.dialogAnswers.push_back(HomeFile("u.mt2"));
    game_.MenuGame_Click(3);
    // Kept to show that applying a stage number leaves the user stage's text alone, just as
    // limits[1] staying "7" shows that the board was not reloaded.
    const std::string tile = game_.form1.Stagetext;
    game_.MenuOption_Click(1);
    game_.SetChangeBarValue(1, 1);
    game_.Changes_Click(1);
    EXPECT_EQ(game_.form1.StageLabel, "1");
    EXPECT_FALSE(game_.form1.StageLabelVisible);
    EXPECT_EQ(game_.form1.Label2, "User Stage");
    EXPECT_EQ(game_.form1.MenuGame3, "ステージを戻す(&L)");
    EXPECT_EQ(game_.form1.Stagetext, tile);
    EXPECT_EQ(game_.form1.board.limits[1], "7");
    EXPECT_FALSE(game_.form1.Picture1Enabled);  // the user stage waits for Start
    // The same menu command loads a file during series play and returns to the series during user
    // play. Here the hidden number 1 takes effect, so the marker becomes "101".
    game_.MenuGame_Click(3);                    // back to the series: the chosen stage
    EXPECT_EQ(game_.form1.board.limits[1], "101");
    EXPECT_TRUE(game_.form1.StageLabelVisible);
    EXPECT_TRUE(game_.form1.Picture1Enabled);
}

TEST_F(OptionsDialogTest, CancellingTheStagePageKeepsNumberAndLock) {
    WriteSettingsFile(3);
    Start(Series(3));
    game_.MenuOption_Click(1);
    game_.SetChangeBarValue(1, 1);
    game_.Command1_Click();
    EXPECT_FALSE(game_.form2.has_value());
    EXPECT_EQ(game_.form1.StageLabel, "3");
    EXPECT_TRUE(game_.form1.Picture1Enabled);
    EXPECT_TRUE(game_.form1.enabled);
    EXPECT_EQ(platform_.optionsClosed, 1);
}

TEST_F(OptionsDialogTest, ClosedByTheWindowManagerTheDialogAppliesNothing) {
    WriteSettingsFile(3);
    Start(Series(3));
    for (int page : {0, 1}) {
        game_.MenuOption_Click(page);
        // Both values differ from the current ones, 10 against 61 and 1 against 3, so a close that
        // applied them would show up in the checks below.
        game_.SetChangeBarValue(page, page == 0 ? 10 : 1);
        game_.Form2_Close();
        EXPECT_FALSE(game_.form2.has_value());
        EXPECT_TRUE(game_.form1.enabled);
        EXPECT_EQ(game_.form1.Timer1Interval, 61);
        EXPECT_EQ(game_.form1.StageLabel, "3");
        EXPECT_EQ(game_.form1.board.limits[1], "103");
        EXPECT_TRUE(game_.form1.Picture1Enabled);
        // The counter runs across both passes: 1 after page 0 and 2 after page 1, one notice to
        // the platform for each dialog closed.
        EXPECT_EQ(platform_.optionsClosed, page + 1);
    }
    game_.Form2_Close();  // a late close of a dialog already gone does nothing
    EXPECT_EQ(platform_.optionsClosed, 2);
    game_.Block_MouseDown(12, MouseButton::Left);
    EXPECT_EQ(game_.form1.move.SelectedCell, 12);
}

TEST_F(OptionsDialogTest, TheMainWindowTakesNoInputWhileTheDialogIsOpen) {
    Start(Series(1));
    game_.MenuOption_Click(1);
    ASSERT_FALSE(game_.form1.enabled);
    game_.Block_MouseDown(12, MouseButton::Left);
    EXPECT_EQ(game_.form1.move.SelectedCell, kNoSelection);
    game_.MenuHelp_Click();
    EXPECT_TRUE(platform_.helpRequests.empty());
    // Asking for the speed page while the stage page is open neither switches the page nor opens a
    // second dialog, hence the unchanged caption and count.
    game_.MenuOption_Click(0);
    EXPECT_EQ(dialog().Caption, "ステージヘンコウ");
    EXPECT_EQ(platform_.optionsOpened, 1);
    game_.MenuGame_Click(3);
    EXPECT_TRUE(platform_.dialogs.empty());
    game_.MenuGame_Click(1);
    EXPECT_TRUE(game_.form1.open);
    game_.Command1_Click();
    EXPECT_TRUE(game_.form1.enabled);
    // The same press that was ignored above now selects the cell, which shows that the lock was
    // what stopped it.
    game_.Block_MouseDown(12, MouseButton::Left);
    EXPECT_EQ(game_.form1.move.SelectedCell, 12);
}

}  // namespace
}  // namespace vantrel2::testing
