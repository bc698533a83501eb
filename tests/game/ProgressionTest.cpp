// What follows a cleared stage: the next built-in stage, the next chained user stage, or the
// series again, and what happens when that next stage cannot be had.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>

#include "game/GameFixture.h"

namespace vantrel2::testing {
namespace {

using K = TileKind;
using Message = ScriptedPlatform::Message;

// The silver gem's limit marks which stage is on the board: 100 + the stage number for the
// series, any other number for a user stage.
std::vector<RecordText> Series(int n) {
    std::vector<RecordText> records;
    for (int k = 1; k <= n; ++k) {
        RecordText r = PairRecord("stage " + std::to_string(k));
        r.limits[1] = std::to_string(100 + k);
        records.push_back(r);
    }
    return records;
}

std::string UserStage(const std::string& message, int marker) {
    return UserStageText(PairMaps(), message, {"5", std::to_string(marker), "5", "5", "5"});
}

class ProgressionTest : public GameFixture {
  protected:
    const std::string& marker() const { return game_.form1.board.limits[1]; }

    // Loads a user stage through the Game menu's load command.
    void LoadUserStage(const std::string& name) {
        platform_.dialogAnswers.push_back(HomeFile(name));
        game_.MenuGame_Click(3);
        ASSERT_EQ(game_.form1.Label2, "User Stage") << name;
    }
    void ClearPair() { Play(12, Right); }

    void ExpectSeriesAt(const std::string& stage) const {
        const Form1State& f = game_.form1;
        EXPECT_EQ(f.StageLabel, stage);
        EXPECT_EQ(f.Label2, "STAGE");
        EXPECT_TRUE(f.StageLabelVisible);
        EXPECT_EQ(f.MenuGame3, "ステージファイルを読む(&L)");
        EXPECT_EQ(f.board.limits[1], std::to_string(100 + std::stoi(stage)));
        ExpectFreshBoard();
    }
    void ExpectFreshBoard() const {
        const Form1State& f = game_.form1;
        EXPECT_EQ(f.board.at(12), K::BlueGem);
        EXPECT_EQ(f.board.at(13), K::BlueTarget);
        EXPECT_EQ(f.Shape1DrawMode, 3);
        EXPECT_EQ(f.Label3Top, kParked);
        EXPECT_FALSE(f.move.timerEnabled);
        EXPECT_EQ(f.move.SelectedCell, kNoSelection);
        EXPECT_EQ(f.move.MoveDirection, kNoMove);
    }
};

TEST_F(ProgressionTest, ASeriesClearGoesOnToTheNextStage) {
    Start(Series(3));
    platform_.whileMessageOpen = [this](const Message&) {
        // The cleared board stays on view, inverted under the caption, until the box is closed.
        EXPECT_EQ(game_.form1.Shape1DrawMode, 2);
        EXPECT_EQ(game_.form1.Label3, "Stage Clear!!");
        EXPECT_EQ(game_.form1.Label3Top, 2200);
        EXPECT_EQ(game_.form1.StageLabel, "1");
        EXPECT_EQ(game_.form1.board.CountCounted(), 0);
    };
    ClearPair();
    ASSERT_EQ(platform_.messages.size(), 1u);
    EXPECT_EQ(platform_.messages[0].text, "ステージくりあ！！");
    EXPECT_EQ(platform_.messages[0].title, "オメデトォ");
    ExpectSeriesAt("2");
    EXPECT_EQ(game_.form1.HighestStage, 2);
    platform_.whileMessageOpen = nullptr;
    ClearPair();
    ExpectSeriesAt("3");
    EXPECT_EQ(game_.form1.HighestStage, 3);
}

TEST_F(ProgressionTest, AClearBelowTheHighestStageLeavesItAlone) {
    WriteSettingsFile(4);
    Start(Series(5));
    ASSERT_EQ(game_.form1.StageLabel, "4");
    game_.MenuOption_Click(1);
    game_.SetChangeBarValue(1, 1);
    game_.Changes_Click(1);  // stage 1 is played
    EXPECT_EQ(marker(), "101");
    ClearPair();
    ExpectSeriesAt("2");
    EXPECT_EQ(game_.form1.HighestStage, 4);
}

TEST_F(ProgressionTest, AChainedUserStageFollowsAfterTheClearMessage) {
    Start(Series(2));
    WriteFile("a.mt2", UserStage("CONNECT:b.mt2", 7));
    WriteFile("b.mt2", UserStage("b is done", 8));
    LoadUserStage("a.mt2");
    EXPECT_EQ(marker(), "7");
    ClearPair();
    ASSERT_EQ(platform_.messages.size(), 1u);
    EXPECT_EQ(platform_.messages[0].text, "ステージくりあ！！");
    EXPECT_EQ(platform_.messages[0].title, "オメデトォ");
    EXPECT_EQ(marker(), "8");
    EXPECT_EQ(game_.form1.StageMessage, "b is done");
    EXPECT_EQ(game_.form1.Label2, "User Stage");
    EXPECT_FALSE(game_.form1.StageLabelVisible);
    EXPECT_EQ(game_.form1.MenuGame3, "ステージを戻す(&L)");
    EXPECT_EQ(game_.form1.StageLabel, "1");
    EXPECT_EQ(game_.form1.HighestStage, 1);
    ExpectFreshBoard();
    // b names no next stage: its message is shown and the series resumes at the held number.
    ClearPair();
    ASSERT_EQ(platform_.messages.size(), 2u);
    EXPECT_EQ(platform_.messages[1].text, "b is done");
    EXPECT_EQ(platform_.messages[1].title, "オメデトォ");
    ExpectSeriesAt("1");
    EXPECT_EQ(game_.form1.HighestStage, 1);
}

TEST_F(ProgressionTest, AChainedBareNameIsLookedUpBesideTheStageThatNamesIt) {
    Start(Series(1));
    WriteFile("sub/a.mt2", UserStage("CONNECT:b.mt2", 7));
    WriteFile("sub/b.mt2", UserStage("beside a", 8));
    WriteFile("b.mt2", UserStage("in the home folder", 9));
    LoadUserStage("sub/a.mt2");
    game_.form1.CurrentDir = home_.string();  // as another dialog would leave it
    ClearPair();
    EXPECT_EQ(marker(), "8");
    EXPECT_EQ(game_.form1.StageMessage, "beside a");
}

TEST_F(ProgressionTest, AChainedNameWithFoldersIsLookedUpBelowTheStageThatNamesIt) {
    // As the stage editor names a next stage in a folder below: parted by "/".
    Start(Series(1));
    WriteFile("sub/a.mt2", UserStage("CONNECT:more/deeper/b.mt2", 7));
    WriteFile("sub/more/deeper/b.mt2", UserStage("below a", 8));
    WriteFile("more/deeper/b.mt2", UserStage("below the home folder", 9));
    LoadUserStage("sub/a.mt2");
    game_.form1.CurrentDir = home_.string();
    ClearPair();
    EXPECT_EQ(marker(), "8");
    EXPECT_EQ(game_.form1.StageMessage, "below a");
}

TEST_F(ProgressionTest, ASpaceBehindThePrefixIsPartOfTheName) {
    Start(Series(1));
    WriteFile("a.mt2", UserStage("CONNECT: b.mt2", 7));
    WriteFile(" b.mt2", UserStage("with a space", 8));
    WriteFile("b.mt2", UserStage("without", 9));
    LoadUserStage("a.mt2");
    ClearPair();
    EXPECT_EQ(marker(), "8");
}

// A front end that hands files over one by one (the browser page) is told the exact name and
// path the game opens next, before it opens it, and may supply the file then; a name that itself
// begins with the prefix is a name like any other.
TEST_F(ProgressionTest, TheNextFileOfAChainIsAnnouncedBeforeItIsOpened) {
    Start(Series(1));
    WriteFile("a.mt2", UserStage("CONNECT:CONNECT:b.mt2", 7));
    WriteFile("b.mt2", UserStage("the wrong file", 9));
    LoadUserStage("a.mt2");
    std::vector<std::pair<std::string, std::string>> told;
    platform_.beforeChainedStage = [&](const std::string& name, const std::string& path) {
        told.emplace_back(name, path);
        WriteFile("CONNECT:b.mt2", UserStage("given just in time", 8));
    };
    ClearPair();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].first, "CONNECT:b.mt2");
    EXPECT_EQ(told[0].second, HomeFile("CONNECT:b.mt2"));
    EXPECT_EQ(marker(), "8");
    // No chain, no call: b's own message leads back to the series.
    ClearPair();
    EXPECT_EQ(told.size(), 1u);
    ExpectSeriesAt("1");
}

// A user stage whose message is no chain: the message shown exactly, then the series.
class PlainMessage : public ProgressionTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(PlainMessage, IsShownAndTheSeriesResumes) {
    WriteSettingsFile(2);
    Start(Series(2));
    WriteFile("b.mt2", UserStage("chained by mistake", 9));
    WriteFile("a.mt2", UserStage(GetParam(), 7));
    LoadUserStage("a.mt2");
    ClearPair();
    ASSERT_EQ(platform_.messages.size(), 1u);
    EXPECT_EQ(platform_.messages[0].text, GetParam());
    EXPECT_EQ(platform_.messages[0].title, "オメデトォ");
    ExpectSeriesAt("2");
    EXPECT_EQ(game_.form1.HighestStage, 2);
}

INSTANTIATE_TEST_SUITE_P(Messages, PlainMessage,
                         ::testing::Values("Well done", "", "connect:b.mt2", "Connect:b.mt2",
                                           "CONNECT", "CONNECT b.mt2"));

TEST_F(ProgressionTest, AShiftJisMessageIsShownAsWritten) {
    Start(Series(1));
    CopyFixture("sjis-message.mt2", "praise.mt2");
    LoadUserStage("praise.mt2");
    ClearPair();
    ASSERT_EQ(platform_.messages.size(), 1u);
    EXPECT_EQ(platform_.messages[0].text, "よくできました！");
}

// Chains that lead nowhere: one box naming the file and why, then the series at the held number.
struct BrokenChain {
    const char* name;
    std::string message;  // of the stage that is cleared
    std::string named;    // the file name the report must show
};

void PrintTo(const BrokenChain& c, std::ostream* os) { *os << c.name; }

class ChainFailure : public ProgressionTest, public ::testing::WithParamInterface<BrokenChain> {};

TEST_P(ChainFailure, ReportsOnceAndGoesBackToTheSeries) {
    const BrokenChain& c = GetParam();
    WriteSettingsFile(2);
    Start(Series(3));
    WriteFile("a.mt2", UserStage(c.message, 7));
    CopyFixture("seven-items.mt2", "seven.mt2");
    std::filesystem::create_directory(home_ / "folder.mt2");
    LoadUserStage("a.mt2");
    ClearPair();
    ASSERT_EQ(platform_.messages.size(), 2u);
    EXPECT_EQ(platform_.messages[0].text, "ステージくりあ！！");
    const Message& report = platform_.messages[1];
    EXPECT_NE(report.text.find(c.named), std::string::npos) << report.text;
    EXPECT_GT(report.text.size(), c.named.size() + 20) << "a reason: " << report.text;
    ExpectSeriesAt("2");
    EXPECT_EQ(game_.form1.HighestStage, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Chains, ChainFailure,
    ::testing::Values(BrokenChain{"Missing", "CONNECT:missing.mt2", "missing.mt2"},
                      BrokenChain{"NothingBehindThePrefix", "CONNECT:", "CONNECT:"},
                      BrokenChain{"SevenItems", "CONNECT:seven.mt2", "seven.mt2"},
                      BrokenChain{"AFolder", "CONNECT:folder.mt2", "folder.mt2"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProgressionTest, ABrokenChainFallsBackToStageOneWhenTheHeldStageIsGoneToo) {
    WriteSettingsFile(3);
    Start(Series(3));
    WriteFile("a.mt2", UserStage("CONNECT:missing.mt2", 7));
    LoadUserStage("a.mt2");
    WriteFile("Vantrel2.stg", StageFileText(Series(2)));
    ClearPair();
    EXPECT_EQ(platform_.messages.size(), 2u);
    ExpectSeriesAt("1");
    EXPECT_EQ(game_.form1.HighestStage, 3);
}

TEST_F(ProgressionTest, ClearingTheLastRecordOfTheFileReportsAndReturnsToStageOne) {
    Start(Series(2));
    ClearPair();
    ASSERT_EQ(game_.form1.HighestStage, 2);
    ClearPair();
    ASSERT_EQ(platform_.messages.size(), 3u);
    EXPECT_EQ(platform_.messages[1].text, "ステージくりあ！！");
    EXPECT_NE(platform_.messages[2].text.find("Vantrel2.stg"), std::string::npos)
        << platform_.messages[2].text;
    ExpectSeriesAt("1");
    // Stage 3 was never played, so it does not count as reached.
    EXPECT_EQ(game_.form1.HighestStage, 2);
}

TEST_F(ProgressionTest, OnlyARemovedPairRunsTheClearCheck) {
    // Nothing on this board is counted; a bomb blast never checks, two plates meeting do.
    RecordText r;
    r.maps.put(60, K::Bomb).put(62, K::Bomb).put(12, K::Plate).put(14, K::Plate);
    Start({r, Series(2)[1]});
    Play(60, Right);
    EXPECT_EQ(game_.form1.board.at(62), K::Empty);
    EXPECT_TRUE(platform_.messages.empty());
    EXPECT_EQ(game_.form1.Shape1DrawMode, 3);
    EXPECT_EQ(game_.form1.StageLabel, "1");
    Play(12, Right);
    ASSERT_EQ(platform_.messages.size(), 1u);
    ExpectSeriesAt("2");
}

// What is left on the board when two plates meet decides whether the stage is cleared: the
// gems and both sockets count, nothing else does.
struct LeftOver {
    K kind;
    bool keepsTheStage;
};

void PrintTo(const LeftOver& c, std::ostream* os) { *os << "kind " << static_cast<int>(c.kind); }

class WhatCountsForTheClear : public ProgressionTest,
                              public ::testing::WithParamInterface<LeftOver> {};

TEST_P(WhatCountsForTheClear, IsEveryGemAndBothSockets) {
    RecordText r;
    r.maps.put(12, K::Plate).put(14, K::Plate).put(100, GetParam().kind);
    Start({r, Series(2)[1]});
    Play(12, Right);
    if (GetParam().keepsTheStage) {
        EXPECT_EQ(game_.form1.board.at(14), K::Empty);  // the plates have met
        EXPECT_TRUE(platform_.messages.empty());
        EXPECT_EQ(game_.form1.StageLabel, "1");
        EXPECT_EQ(game_.form1.Shape1DrawMode, 3);
        EXPECT_EQ(game_.form1.board.at(100), GetParam().kind);
    } else {
        ASSERT_EQ(platform_.messages.size(), 1u);
        EXPECT_EQ(platform_.messages[0].text, "ステージくりあ！！");
        ExpectSeriesAt("2");
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, WhatCountsForTheClear,
                         ::testing::Values(LeftOver{K::Empty, false}, LeftOver{K::BlueGem, true},
                                           LeftOver{K::SilverGem, true},
                                           LeftOver{K::GreenGem, true},
                                           LeftOver{K::MagentaGem, true}, LeftOver{K::RedGem, true},
                                           LeftOver{K::Plate, false}, LeftOver{K::RedTarget, true},
                                           LeftOver{K::BlueTarget, true}, LeftOver{K::Wall, false},
                                           LeftOver{K::Bomb, false}, LeftOver{K::MinusOne, false}),
                         [](const auto& info) {
                             std::string name =
                                 Info(info.param.kind).name;  // "blue gem", "-1 coin", ...
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

// A platform that delivered move timer ticks while the clear box is open. The Qt game does not:
// Qt does not deliver a timer's tick again while that tick's own handler waits in the box's
// event loop, so no tick arrives there (tests/ui/MainWindowTest.cpp shows it). The rules must
// hold on such a platform all the same: a tick finds the moving piece's cell empty, so it only
// counts the budget down or stops the move, and changes nothing else.
struct TicksInBox {
    const char* limit;           // the blue gem needs two steps to meet its target in cell 14
    std::vector<int> stepsLeft;  // after each of three ticks; -1: the move has stopped
};

void PrintTo(const TicksInBox& c, std::ostream* os) { *os << "limit " << c.limit; }

class TicksWhileTheBoxIsOpen : public ProgressionTest,
                               public ::testing::WithParamInterface<TicksInBox> {};

TEST_P(TicksWhileTheBoxIsOpen, OnlyCountDownOrStop) {
    std::vector<RecordText> records = Series(3);
    records[0].maps = Maps{};
    records[0].maps.put(12, K::BlueGem).put(14, K::BlueTarget);
    records[0].limits[0] = GetParam().limit;
    Start(records);
    std::vector<int> seen;
    platform_.whileMessageOpen = [&](const Message&) {
        const Cells cleared = game_.form1.board.cells;
        for (int i = 0; i < 3; ++i) {
            game_.Timer1_Timer();
            seen.push_back(game_.form1.move.timerEnabled ? game_.form1.move.StepsLeft : -1);
            EXPECT_EQ(game_.form1.board.cells, cleared);
            EXPECT_EQ(game_.form1.StageLabel, "1");
            EXPECT_EQ(game_.form1.Shape1DrawMode, 2);
        }
    };
    Play(12, Right);
    EXPECT_EQ(seen, GetParam().stepsLeft);
    ASSERT_EQ(platform_.messages.size(), 1u);
    ExpectSeriesAt("2");
    EXPECT_EQ(game_.form1.HighestStage, 2);
    for (int a = 0; a < 4; ++a) EXPECT_EQ(game_.form1.move.arrowLeft[a], kParked);
    // The new stage plays as usual.
    platform_.whileMessageOpen = nullptr;
    ClearPair();
    EXPECT_EQ(platform_.messages.size(), 2u);
    ExpectSeriesAt("3");
}

INSTANTIATE_TEST_SUITE_P(Budgets, TicksWhileTheBoxIsOpen,
                         ::testing::Values(TicksInBox{"6", {3, 2, 1}}, TicksInBox{"4", {1, 0, -1}},
                                           TicksInBox{"3", {0, -1, -1}},
                                           TicksInBox{"2", {-1, -1, -1}}));

}  // namespace
}  // namespace vantrel2::testing
