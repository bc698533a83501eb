// Clearing the last stage: the congratulation, the ending window taking over from the main
// window, and the ending window's curtain and credit line.
#include <gtest/gtest.h>

#include <filesystem>

#include "files/SettingsFile.h"
#include "game/GameFixture.h"

namespace vantrel2::testing {
namespace {

std::vector<RecordText> ThirtyPairs() {
    std::vector<RecordText> records;
    for (int k = 1; k <= 30; ++k) records.push_back(PairRecord("stage " + std::to_string(k)));
    return records;
}

class EndingTest : public GameFixture {
  protected:
    // Catches the settings file as the main window's close leaves it, then removes it, so a
    // second write would show.
    void WatchSettingsWrites() {
        platform_.afterMainClosed = [this] {
            ++closes_;
            settingsAtClose_ = ReadFile("Vantrel2.ini");
            std::filesystem::remove(home_ / "Vantrel2.ini");
        };
    }
    void ExpectSettingsWrittenOnceWith(int stage) {
        EXPECT_EQ(closes_, 1);
        EXPECT_EQ(settingsAtClose_,
                  std::to_string(DisguiseStage(static_cast<std::int16_t>(stage))) + "\r\n\r\n");
        EXPECT_FALSE(std::filesystem::exists(home_ / "Vantrel2.ini"));
    }
    // The calls to the desktop from the ending's box on.
    std::vector<std::string> EndingCalls() const {
        std::vector<std::string> calls;
        bool on = false;
        for (const auto& entry : platform_.log) {
            if (entry.find("おめでとー") != std::string::npos) on = true;
            if (on) calls.push_back(entry);
        }
        return calls;
    }

    int closes_ = 0;
    std::string settingsAtClose_;
};

const char* kEndingBox =
    "MessageBox オメデトォ: おめでとー。難しかった？？ゲームプレイアリガトウゴザイマス。";

TEST_F(EndingTest, ClearingStage30EndsTheGame) {
    WriteSettingsFile(30);
    Start(ThirtyPairs());
    ASSERT_EQ(game_.form1.StageLabel, "30");
    WatchSettingsWrites();
    platform_.whileMessageOpen = [this](const ScriptedPlatform::Message&) {
        EXPECT_EQ(game_.form1.Label3, "CONGRATULATIONS!");
        EXPECT_EQ(game_.form1.Shape1DrawMode, 2);
        EXPECT_EQ(game_.form1.Label3Top, 2200);
        EXPECT_FALSE(game_.form3.has_value());
    };
    Play(12, Right);
    ASSERT_EQ(platform_.messages.size(), 1u);
    EXPECT_EQ(platform_.messages[0].text,
              "おめでとー。難しかった？？ゲームプレイアリガトウゴザイマス。");
    EXPECT_EQ(platform_.messages[0].title, "オメデトォ");
    EXPECT_EQ(EndingCalls(),
              (std::vector<std::string>{kEndingBox, "OpenEndingWindow", "CloseMainWindow"}));
    EXPECT_FALSE(game_.form1.open);
    ASSERT_TRUE(game_.form3.has_value());
    EXPECT_EQ(game_.form3->FadeLevel, 0);
    EXPECT_EQ(game_.form3->CurtainTop, 0);
    EXPECT_TRUE(game_.form3->timerEnabled);
    EXPECT_EQ(game_.form1.HighestStage, 30);
    ExpectSettingsWrittenOnceWith(30);
    // The closed window takes no more ticks, presses or commands.
    game_.Timer1_Timer();
    game_.StartB_Click();
    game_.MenuGame_Click(1);
    EXPECT_EQ(platform_.mainClosed, 1);
    EXPECT_EQ(platform_.programEnded, 0);
}

TEST_F(EndingTest, TheEndingAlsoClosesAnOpenOptionsDialog) {
    WriteSettingsFile(30);
    Start(ThirtyPairs());
    WatchSettingsWrites();
    Press(12, Right);
    game_.MenuOption_Click(0);  // the move runs on while the dialog is open
    ASSERT_FALSE(game_.form1.enabled);
    RunMove();
    EXPECT_EQ(EndingCalls(), (std::vector<std::string>{kEndingBox, "OpenEndingWindow",
                                                       "CloseMainWindow", "CloseOptionsDialog"}));
    EXPECT_FALSE(game_.form2.has_value());
    EXPECT_FALSE(game_.form1.open);
    EXPECT_FALSE(game_.form1.enabled);  // a closed main window is not enabled again
    ExpectSettingsWrittenOnceWith(30);
}

// Everyone who finished the series starts again at stage 30: a user stage cleared then follows
// its chain, and the series comes back at 30 after the last one, without the ending.
TEST_F(EndingTest, AUserStageClearedAtStage30FollowsItsChain) {
    WriteSettingsFile(30);
    Start(ThirtyPairs());
    WriteFile("last.mt2", UserStageText(PairMaps(), "CONNECT:next.mt2"));
    WriteFile("next.mt2", UserStageText(PairMaps(), "the end"));
    platform_.dialogAnswers.push_back(HomeFile("last.mt2"));
    game_.MenuGame_Click(3);
    ASSERT_EQ(game_.form1.Label2, "User Stage");
    Play(12, Right);
    EXPECT_EQ(game_.userStageFile(), HomeFile("next.mt2"));
    Play(12, Right);
    ASSERT_EQ(platform_.messages.size(), 2u);
    EXPECT_EQ(platform_.messages[0].text, "ステージくりあ！！");
    EXPECT_EQ(platform_.messages[1].text, "the end");
    EXPECT_EQ(platform_.endingOpened, 0);
    EXPECT_TRUE(game_.form1.open);
    EXPECT_EQ(game_.form1.Label2, "STAGE");
    EXPECT_EQ(game_.form1.StageLabel, "30");
}

TEST_F(EndingTest, CurtainRisesThenTheCreditFadesToGrey245) {
    game_.form3.emplace();
    const Form3State& w = *game_.form3;
    for (int tick = 1; tick <= 24; ++tick) {
        game_.Form3_Timer1_Timer();
        EXPECT_EQ(w.CurtainTop, -120 * tick);
        EXPECT_FALSE(w.creditGrey.has_value()) << tick;
    }
    EXPECT_EQ(w.CurtainTop, -2880);
    game_.Form3_Timer1_Timer();
    EXPECT_EQ(w.CurtainTop, -3000);
    EXPECT_EQ(w.creditGrey, 5);
    for (int tick = 26; tick <= 72; ++tick) {
        game_.Form3_Timer1_Timer();
        EXPECT_EQ(w.creditGrey, 5 * (tick - 24));
        EXPECT_TRUE(w.timerEnabled) << tick;
    }
    game_.Form3_Timer1_Timer();
    EXPECT_EQ(w.CurtainTop, -8760);
    EXPECT_EQ(w.creditGrey, 245);
    EXPECT_EQ(w.FadeLevel, 245);
    EXPECT_FALSE(w.timerEnabled);
    for (int i = 0; i < 5; ++i) game_.Form3_Timer1_Timer();
    EXPECT_EQ(w.CurtainTop, -8760);
    EXPECT_EQ(w.creditGrey, 245);
}

}  // namespace
}  // namespace vantrel2::testing
