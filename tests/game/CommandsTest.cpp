// Start-up, the Start button and the Game and Help menus, the load command's two paths.
#include <gtest/gtest.h>

#include <filesystem>

#include "files/SettingsFile.h"
#include "game/GameFixture.h"

namespace vantrel2::testing {
namespace {

using K = TileKind;

// Record k holds a plate at cell 60, a wall at cell k and a second limit of 100 + k, so stage 2
// has its wall at cell 2 and the limit "102". ExpectSeriesStage reads these marks back, so the two
// must change together. Keep n below 60, or a wall would take the plate's cell.
std::vector<RecordText> Series(int n) {
    std::vector<RecordText> records;
    for (int k = 1; k <= n; ++k) {
        RecordText r;
        r.maps.put(60, K::Plate).put(k, K::Wall);  // the wall's cell tells the stage
        r.limits = {"1", std::to_string(100 + k), "3", "4", "5"};
        records.push_back(r);
    }
    return records;
}

// Everything a load puts in place or switches, to compare before and after.
struct Held {
    // The order of the fields matters: held() fills them by position, and two strings that changed
    // places would still compile.
    std::string tile, overlay, message, mode, caption, stage;
    std::array<std::string, 5> limits;
    bool visible;
    Cells cells;
    // The defaulted comparison takes in each field, so a field added here is compared as soon as
    // held() fills it.
    bool operator==(const Held&) const = default;
};

class CommandsTest : public GameFixture {
  protected:
    Held held() const {
        const Form1State& f = game_.form1;
        return {f.Stagetext,  f.BMText,       f.StageMessage,      f.Label2,     f.MenuGame3,
                f.StageLabel, f.board.limits, f.StageLabelVisible, f.board.cells};
    }
    // The label alone could be right over the wrong board, so the limit and the wall that Series
    // gave stage k are checked as well.
    void ExpectSeriesStage(int k) const {
        EXPECT_EQ(game_.form1.StageLabel, std::to_string(k));
        EXPECT_EQ(game_.form1.Label2, "STAGE");
        EXPECT_TRUE(game_.form1.StageLabelVisible);
        EXPECT_EQ(game_.form1.MenuGame3, "ステージファイルを読む(&L)");
        EXPECT_EQ(game_.form1.board.limits[1], std::to_string(100 + k));
        EXPECT_EQ(game_.form1.board.at(k), K::Wall);
    }
    // The answer is queued before the click because the dialog is answered while the click runs.
    // This works from the series; with a user stage loaded the same menu entry goes back to the
    // series and opens no dialog.
    void LoadThroughDialog(const std::string& path) {
        platform_.dialogAnswers.push_back(path);
        game_.MenuGame_Click(3);
    }
};

TEST_F(CommandsTest, StartPutsEveryPieceBackAndStopsAMove) {
    Start(Series(1));
    // With nothing in its way the plate slides from 60 to 5, five rows of 11 cells up.
    Play(60, Up);
    ASSERT_EQ(game_.form1.board.at(5), K::Plate);
    game_.StartB_Click();
    EXPECT_EQ(game_.form1.board.at(60), K::Plate);
    EXPECT_EQ(game_.form1.board.at(5), K::Empty);
    // The menu's Start does the same, also in the middle of a move.
    Press(60, Right);
    // One tick takes the plate from 60 to 61 and leaves the move running, which is the state the
    // menu's Start has to end.
    game_.Timer1_Timer();
    ASSERT_EQ(game_.form1.board.at(61), K::Plate);
    game_.MenuGame_Click(0);
    EXPECT_FALSE(game_.form1.move.timerEnabled);
    EXPECT_EQ(game_.form1.move.SelectedCell, kNoSelection);
    EXPECT_EQ(game_.form1.move.MoveDirection, kNoMove);
    EXPECT_EQ(game_.form1.board.at(60), K::Plate);
    EXPECT_EQ(game_.form1.board.at(61), K::Empty);
    // A further tick shows that the move is really over: had any of it been left, the plate would
    // leave cell 60 again.
    game_.Timer1_Timer();
    EXPECT_EQ(game_.form1.board.at(60), K::Plate);
}

TEST_F(CommandsTest, QuitWritesTheSettingsOnceAndEndsTheProgram) {
    WriteSettingsFile(2);
    Start(Series(2));
    std::string atClose;
    // The hook keeps the contents and deletes the file while the shut-down is still going on. A
    // second write would bring the file back, which the checks for its absence below would catch.
    platform_.afterMainClosed = [&] {
        atClose = ReadFile("Vantrel2.ini");
        std::filesystem::remove(home_ / "Vantrel2.ini");
    };
    game_.MenuGame_Click(1);
    EXPECT_EQ(atClose, std::to_string(DisguiseStage(2)) + "\r\n\r\n");
    EXPECT_FALSE(std::filesystem::exists(home_ / "Vantrel2.ini"));  // not written again
    EXPECT_EQ(platform_.mainClosed, 1);
    EXPECT_EQ(platform_.programEnded, 1);
    EXPECT_EQ(platform_.log.back(), "EndProgram");
    EXPECT_TRUE(platform_.messages.empty());
    EXPECT_FALSE(game_.form1.open);
    // A close of the window that has gone (the window system's, say) runs no second shut-down.
    game_.Form_Unload();
    EXPECT_FALSE(std::filesystem::exists(home_ / "Vantrel2.ini"));
}

TEST_F(CommandsTest, TheLoadCommandOpensAUserStageFromTheDialog) {
    Start(Series(1));
    Maps maps;
    maps.put(70, K::GreenGem).put(71, K::GreenGem);
    WriteFile("far/away.mt2", UserStageText(maps, "hello", {"1", "2", "3", "4", "5"}));
    game_.form1.CurrentDir = HomeFile("far");  // wherever the last dialog left it
    LoadThroughDialog(HomeFile("far/away.mt2"));

    ASSERT_EQ(platform_.dialogs.size(), 1u);
    EXPECT_EQ(platform_.dialogs[0].filter,
              "ミルトカ２ステージエディタ(*.mt2)|*.mt2|そのた(*.*)|*.*|");
    EXPECT_EQ(platform_.dialogs[0].fileName, "");
    // The dialog opens in the home folder, and the next one where this one left.
    EXPECT_EQ(platform_.dialogs[0].initDir, home_.string());
    EXPECT_EQ(game_.form1.CurrentDir, HomeFile("far"));

    const Form1State& f = game_.form1;
    EXPECT_EQ(f.Label2, "User Stage");
    EXPECT_FALSE(f.StageLabelVisible);
    // The hidden label keeps the number of the series stage, since the return command loads by it.
    EXPECT_EQ(f.StageLabel, "1");
    EXPECT_EQ(f.MenuGame3, "ステージを戻す(&L)");
    EXPECT_EQ(f.StageMessage, "hello");
    EXPECT_EQ(f.Stagetext, maps.tile);
    EXPECT_EQ(f.board.limits, (std::array<std::string, 5>{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(f.board.at(70), K::GreenGem);
    // The series stage had its plate at 60, so an empty cell here shows that the new board
    // replaced the old one and was not laid over it.
    EXPECT_EQ(f.board.at(60), K::Empty);
    EXPECT_TRUE(platform_.messages.empty());
}

TEST_F(CommandsTest, CancellingTheDialogChangesNothing) {
    Start(Series(1));
    // Moving the plate first makes the board differ from a freshly loaded one. Without it, a stage
    // wrongly loaded again would compare equal.
    Play(60, Down);
    const Held before = held();
    game_.MenuGame_Click(3);  // no answer scripted: the player cancels
    EXPECT_EQ(platform_.dialogs.size(), 1u);
    EXPECT_TRUE(held() == before);
    EXPECT_TRUE(platform_.messages.empty());
}

// Files picked in the dialog that cannot be used: one message naming the file, nothing held
// changes, and the board stays as it was.
struct Unusable {
    const char* name;
    std::string file;
    std::string contents;  // empty: leave the name as it is (missing, or made a folder)
};

// GoogleTest finds this overload through the type's namespace and prints the case's name in place
// of a dump of its bytes.
void PrintTo(const Unusable& c, std::ostream* os) { *os << c.name; }

class UnusableStageFile : public CommandsTest, public ::testing::WithParamInterface<Unusable> {};

TEST_P(UnusableStageFile, IsReportedAndChangesNothing) {
    const Unusable& c = GetParam();
    Start(Series(1));
    // Two cases are picked out by file name, so these names must match those in the list below. A
    // case that has another name and no contents gets no file at all, which is how "missing.mt2"
    // stays missing.
    if (c.file == "seven.mt2")
        CopyFixture("seven-items.mt2", c.file);
    else if (c.file == "folder.mt2")
        std::filesystem::create_directory(home_ / c.file);
    else if (!c.contents.empty())
        WriteFile(c.file, c.contents);
    Play(60, Left);
    const Held before = held();
    LoadThroughDialog(HomeFile(c.file));
    EXPECT_TRUE(held() == before);
    ASSERT_EQ(platform_.messages.size(), 1u);
    EXPECT_NE(platform_.messages[0].text.find(HomeFile(c.file)), std::string::npos)
        << platform_.messages[0].text;
    // The path alone is not enough: more than 20 bytes must stand beside it, which leaves room for
    // a reason.
    EXPECT_GT(platform_.messages[0].text.size(), HomeFile(c.file).size() + 20);
    // Still the series: the load command still opens the dialog.
    game_.MenuGame_Click(3);
    // The count tells the mode: had the failed load switched to a user stage, this click would
    // have returned to the series and the count would still be 1.
    EXPECT_EQ(platform_.dialogs.size(), 2u);
}

// The cases with contents have all eight items and break one rule each. ShortMap has 120 cells,
// while OverlayDigit has the full 121 and a wrong last digit, so length and digits are tested
// apart. The names become part of the test names, so they may hold letters and digits but no
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Files, UnusableStageFile,
    ::testing::Values(Unusable{"SevenItems", "seven.mt2", ""},
                      Unusable{"Missing", "missing.mt2", ""}, Unusable{"AFolder", "folder.mt2", ""},
                      Unusable{
                          "ShortMap", "short.mt2",
                          Lines({std::string(120, '0'), kZeroMap, "m", "1", "1", "1", "1", "1"})},
                      Unusable{"OverlayDigit", "overlay.mt2",
                               Lines({kZeroMap, std::string(120, '0').append("5"), "m", "1", "1",
                                      "1", "1", "1"})},
                      Unusable{"LimitPastTop", "limit.mt2",
                               Lines({kZeroMap, kZeroMap, "m", "1", "1", "1", "1", "40000"})},
                      Unusable{"NotShiftJis", "bytes.mt2",
                               Lines({kZeroMap, kZeroMap, "\xFF\xFE", "1", "1", "1", "1", "1"})}),
    [](const auto& info) { return std::string(info.param.name); });

// A front end that names files otherwise (the page, by their own names) has them named so in
// its refusals: of a stage file picked and of a background picture.
TEST_F(CommandsTest, ARefusalNamesTheFileAsTheFrontEndDoes) {
    // The angle brackets occur in no real file name here, so finding them proves that the message
    // went through this hook.
    platform_.shownPath = [](const std::string& path) {
        return "<" + std::filesystem::path(path).filename().string() + ">";
    };
    Start(Series(1));
    WriteFile("broken.bmp", "not a picture");
    LoadThroughDialog(HomeFile("missing.mt2"));
    platform_.dialogAnswers.push_back(HomeFile("broken.bmp"));
    game_.MenuOption_Click(2);
    ASSERT_EQ(platform_.messages.size(), 2u);
    // A search backwards from position 0 can match at the very start or not at all, so this fixes
    // how the message begins and leaves the reason after it open.
    EXPECT_EQ(platform_.messages[0].text.rfind("「<missing.mt2>」を読めません。\n", 0), 0u)
        << platform_.messages[0].text;
    EXPECT_EQ(platform_.messages[1].text, "「<broken.bmp>」を背景にできません。\nnot a picture");
}

TEST_F(CommandsTest, TheReturnCommandGoesBackToTheHeldStage) {
    WriteSettingsFile(2);
    Start(Series(3));
    WriteFile("u.mt2", UserStageText(PairMaps(), "m"));
    LoadThroughDialog(HomeFile("u.mt2"));
    ASSERT_EQ(game_.form1.MenuGame3, "ステージを戻す(&L)");
    // A folder that is neither home nor the dialog's last one, so that the check below sees the
    // return command set it.
    game_.form1.CurrentDir = "/";
    game_.MenuGame_Click(3);
    EXPECT_EQ(platform_.dialogs.size(), 1u);  // no dialog on this path
    ExpectSeriesStage(2);
    EXPECT_EQ(game_.form1.CurrentDir, home_.string());
    EXPECT_EQ(game_.form1.board.at(60), K::Plate);
    EXPECT_TRUE(platform_.messages.empty());
}

TEST_F(CommandsTest, TheReturnCommandFallsBackToStageOne) {
    WriteSettingsFile(2);
    Start(Series(2));
    WriteFile("u.mt2", UserStageText(PairMaps(), "m"));
    LoadThroughDialog(HomeFile("u.mt2"));
    // The series shrinks to one record while the user stage is being played, so held stage 2 no
    // longer exists and the command has to try stage 1.
    WriteFile("Vantrel2.stg", StageFileText(Series(1)));
    game_.MenuGame_Click(3);
    ASSERT_EQ(platform_.messages.size(), 1u);
    EXPECT_NE(platform_.messages[0].text.find("Vantrel2.stg"), std::string::npos);
    ExpectSeriesStage(1);
}

TEST_F(CommandsTest, WhenNoStageOfTheSeriesLoadsThePlayerIsToldOnce) {
    WriteSettingsFile(2);
    Start(Series(2));
    WriteFile("u.mt2", UserStageText(PairMaps(), "m"));
    LoadThroughDialog(HomeFile("u.mt2"));
    WriteFile("Vantrel2.stg", "broken\r\n");
    game_.MenuGame_Click(3);
    ASSERT_EQ(platform_.messages.size(), 1u);
    // Both tries are named: the held stage, then stage 1.
    const std::string& told = platform_.messages[0].text;
    EXPECT_NE(told.find("ステージ 2"), std::string::npos) << told;
    EXPECT_NE(told.find("ステージ 1"), std::string::npos) << told;
    // The window is in the series, and its load command opens user stages again.
    EXPECT_EQ(game_.form1.Label2, "STAGE");
    EXPECT_EQ(game_.form1.MenuGame3, "ステージファイルを読む(&L)");
    EXPECT_TRUE(game_.form1.StageLabelVisible);
    // The number is that of the last try, stage 1, although its record could not be loaded either.
    EXPECT_EQ(game_.form1.StageLabel, "1");
}

TEST_F(CommandsTest, AChainThatBreaksWhereTheSeriesIsGoneIsToldInOneMessage) {
    WriteSettingsFile(2);
    Start(Series(2));
    WriteFile("u.mt2", UserStageText(PairMaps(), "CONNECT:missing.mt2"));
    LoadThroughDialog(HomeFile("u.mt2"));
    WriteFile("Vantrel2.stg", "broken\r\n");
    // This move clears the stage. The chain then looks for missing.mt2, fails, and turns to the
    // series, which is broken by now as well.
    Play(12, Right);
    // The clear's own box, then one that names the missing file and the series.
    ASSERT_EQ(platform_.messages.size(), 2u);
    EXPECT_NE(platform_.messages[1].text.find("missing.mt2"), std::string::npos);
    EXPECT_NE(platform_.messages[1].text.find("Vantrel2.stg"), std::string::npos);
    EXPECT_EQ(game_.form1.Label2, "STAGE");
}

TEST_F(CommandsTest, AFailedBuiltInLoadChangesNothingHeld) {
    std::vector<RecordText> records = Series(3);
    // The game starts at stage 3, so the bad second record does not stop the start.
    records[1].maps.tile[7] = 'x';  // stage 2 cannot be drawn
    WriteSettingsFile(3);
    Start(records);
    WriteFile("u.mt2", UserStageText(PairMaps(), "kept", {"9", "8", "7", "6", "5"}));
    LoadThroughDialog(HomeFile("u.mt2"));
    // The label is set by hand to point the load at the bad record, and before the snapshot, so
    // that "2" is part of what must stay.
    game_.form1.StageLabel = "2";
    const Held before = held();
    // FileOpen is called directly because the menu command would go on to stage 1 after the
    // failure and change what is held.
    Status loaded = game_.FileOpen();
    ASSERT_FALSE(loaded);
    EXPECT_NE(loaded.error().find("マップ"), std::string::npos) << loaded.error();
    EXPECT_TRUE(held() == before);
    EXPECT_EQ(game_.form1.Label2, "User Stage");
}

TEST_F(CommandsTest, HelpAsksForTheHelpFileAndChangesNothing) {
    Start(Series(1));
    const Held before = held();
    game_.MenuHelp_Click();
    EXPECT_EQ(platform_.helpRequests, std::vector<std::string>{"vantrel2.hlp"});
    EXPECT_TRUE(held() == before);
}

struct BadStart {
    const char* name;
    int highestStage;       // 0: no settings file
    std::string stageFile;  // empty: none at all
};

void PrintTo(const BadStart& c, std::ostream* os) { *os << c.name; }

class StartUpFailure : public CommandsTest, public ::testing::WithParamInterface<BadStart> {};

TEST_P(StartUpFailure, SaysWhichFileAndWhyAndGivesUp) {
    const BadStart& c = GetParam();
    if (c.highestStage) WriteSettingsFile(c.highestStage);
    if (!c.stageFile.empty()) WriteFile("Vantrel2.stg", c.stageFile);
    // Form_Load is called directly, since the fixture's Start requires the start to succeed.
    EXPECT_FALSE(game_.Form_Load());
    ASSERT_EQ(platform_.messages.size(), 1u);
    const std::string& text = platform_.messages[0].text;
    EXPECT_NE(text.find(HomeFile("Vantrel2.stg")), std::string::npos) << text;
    EXPECT_FALSE(game_.form1.open);
    // The window never opened, so giving up must not close it either.
    EXPECT_EQ(platform_.mainClosed, 0);
}

// In the second case the file itself is good, but stage 5 lies past its three records. In the
// third, a series record has its text line before the maps, unlike a user stage, and the fault is
// in its last item, the fifth limit "x", so the whole record must be checked.
INSTANTIATE_TEST_SUITE_P(
    Files, StartUpFailure,
    ::testing::Values(BadStart{"NoStageFile", 0, ""},
                      BadStart{"HighestStagePastTheFile", 5, StageFileText(Series(3))},
                      BadStart{"BadFirstRecord", 0,
                               Lines({"l", kZeroMap, kZeroMap, "1", "1", "1", "1", "x"})}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantrel2::testing
