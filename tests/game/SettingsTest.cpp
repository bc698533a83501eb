// The settings file read at start-up and written at close, and the background command.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "files/SettingsFile.h"
#include "game/GameFixture.h"
#include "support/Permissions.h"

namespace vantrel2::testing {
namespace {

// Stage k carries 100 + k as its second limit, so a test can tell from the board which record was
// really loaded, not only which number is shown.
std::vector<RecordText> ThirtyStages() {
    std::vector<RecordText> records;
    for (int k = 1; k <= 30; ++k) {
        RecordText r;
        r.limits[1] = std::to_string(100 + k);
        records.push_back(r);
    }
    return records;
}

std::string Disguised(int stage) {
    // Goes through the game's own conversion, so expected files follow the writer. By the formula
    // used below, stage 7 gives (7 + 17) * 37 - 1000 = -112.
    return std::to_string(DisguiseStage(static_cast<std::int16_t>(stage)));
}
// A line 1 the writer never makes: the disguise of any stage, done without the writer's clamp.
std::string RawDisguise(int stage) { return std::to_string((stage + 17) * 37 - 1000); }

// Tests write the settings file before Start, because the start reads it, and look at what is on
// the disk after Form_Unload or a cleared stage.
class SettingsTest : public GameFixture {
  protected:
    // The two letters BM at the front are all the scripted platform asks of a picture.
    void MakePicture(const std::string& name) { WriteFile(name, "BM picture bytes"); }
    void StartWithSettings(const std::string& bytes) {
        WriteFile("Vantrel2.ini", bytes);
        Start(ThirtyStages());
    }
    // Checks the highest stage, the label and the loaded board together, since each could be right
    // while another is not. Stage 9 must have brought the limit 109.
    void ExpectStage(int k) const {
        EXPECT_EQ(game_.form1.HighestStage, k);
        EXPECT_EQ(game_.form1.StageLabel, std::to_string(k));
        EXPECT_EQ(game_.form1.board.limits[1], std::to_string(100 + k));
    }
    // Looks for the attempt, not its success: the platform logs the call before it opens the file,
    // so a picture it refused counts too.
    bool BackgroundShown() const {
        for (const auto& entry : platform_.log)
            if (entry.rfind("ShowBackground", 0) == 0) return true;
        return false;
    }
};

// Without a settings file the start must not create one; only the close does. The second line is
// written even with no background, as an empty line.
TEST_F(SettingsTest, FirstRunStartsAtStageOneAndCreatesTheFileAtClose) {
    Start(ThirtyStages());
    ExpectStage(1);
    EXPECT_FALSE(BackgroundShown());
    EXPECT_FALSE(std::filesystem::exists(home_ / "Vantrel2.ini"));
    game_.Form_Unload();
    EXPECT_EQ(ReadFile("Vantrel2.ini"), Disguised(1) + "\r\n\r\n");
}

// Line 1 read back: the stage it gives, and whether line 2 was read after it.
struct FirstLine {
    // Also used as the test's name in the suite, so it must be unique and made of letters and
    // digits.
    const char* name;
    std::string line;
    int stage;
    bool secondLineRead;
};

void PrintTo(const FirstLine& c, std::ostream* os) { *os << c.name; }

class SettingsFirstLine : public SettingsTest, public ::testing::WithParamInterface<FirstLine> {};

TEST_P(SettingsFirstLine, GivesTheStageToStartAt) {
    MakePicture("pic.bmp");
    StartWithSettings(GetParam().line + "\r\n" + HomeFile("pic.bmp") + "\r\n");
    ExpectStage(GetParam().stage);
    EXPECT_EQ(BackgroundShown(), GetParam().secondLineRead);
    EXPECT_EQ(game_.form1.BackgroundPath, GetParam().secondLineRead ? HomeFile("pic.bmp") : "");
}

INSTANTIATE_TEST_SUITE_P(
    Lines, SettingsFirstLine,
    ::testing::Values(FirstLine{"Stage7", Disguised(7), 7, true},
                      FirstLine{"SpacesAround", "  " + Disguised(12) + " ", 12, true},
                      FirstLine{"NotANumber", "seven", 1, false},
                      FirstLine{"EmptyLine", "", 1, false},
                      FirstLine{"PastTheSeriesIsClamped", RawDisguise(45), 30, true},
                      FirstLine{"BelowTheSeriesIsClamped", RawDisguise(0), 1, true},
                      FirstLine{"FarBelowIsClamped", "-40000", 1, true},
                      FirstLine{"LargeButSixteenBit", "1e6", 30, true},
                      FirstLine{"PastSixteenBitsFails", "1e7", 1, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsTest, OnlyTheFirstLineGivesTheStageAndNoBackground) {
    StartWithSettings(Disguised(9) + "\r\n");
    ExpectStage(9);
    EXPECT_FALSE(BackgroundShown());
    EXPECT_EQ(game_.form1.BackgroundPath, "");
}

TEST_F(SettingsTest, AMissingPictureIsDroppedAndAnEmptyLineWrittenBack) {
    StartWithSettings(Disguised(4) + "\r\n" + HomeFile("gone.bmp") + "\r\n");
    ExpectStage(4);
    EXPECT_EQ(game_.form1.BackgroundPath, "");
    EXPECT_EQ(platform_.background, "");
    EXPECT_TRUE(platform_.messages.empty());
    game_.Form_Unload();
    EXPECT_EQ(ReadFile("Vantrel2.ini"), Disguised(4) + "\r\n\r\n");
}

// A picture that is there but that the front end refuses (too large for it, say) is the
// player's choice all the same: its path stays for the next start, and the player is told once
// why it does not show. A relative path stays as it stands.
TEST_F(SettingsTest, APictureRefusedAtTheStartKeepsItsPathAndIsToldOnce) {
    for (const std::string& saved : {HomeFile("refused.png"), std::string("refused.png")}) {
        WriteFile("refused.png", "a picture the front end refuses");
        ScriptedPlatform platform;
        Game game(platform, home_.string());
        platform.game = &game;
        WriteFile("Vantrel2.ini", Disguised(6) + "\r\n" + saved + "\r\n");
        WriteFile("Vantrel2.stg", StageFileText(ThirtyStages()));
        ASSERT_TRUE(game.Form_Load());
        EXPECT_EQ(game.form1.HighestStage, 6);
        EXPECT_EQ(game.form1.BackgroundPath, saved);
        EXPECT_EQ(platform.background, "");
        ASSERT_EQ(platform.messages.size(), 1u) << saved;
        const std::string& said = platform.messages[0].text;
        for (const std::string& part :
             {"「" + HomeFile("refused.png") + "」を背景にできません。\nnot a picture\n",
              std::string("Vantrel2.ini に残してあり")})
            EXPECT_NE(said.find(part), std::string::npos) << said;
        game.Form_Unload();
        EXPECT_EQ(platform.messages.size(), 1u);
        EXPECT_EQ(ReadFile("Vantrel2.ini"), Disguised(6) + "\r\n" + saved + "\r\n");
    }
}

TEST_F(SettingsTest, ASavedPictureIsShownAgainAndWrittenBack) {
    MakePicture("pic.bmp");
    StartWithSettings(Disguised(3) + "\r\n" + HomeFile("pic.bmp") + "\r\n");
    EXPECT_EQ(platform_.background, HomeFile("pic.bmp"));
    EXPECT_EQ(game_.form1.BackgroundPath, HomeFile("pic.bmp"));
    game_.Form_Unload();
    EXPECT_EQ(ReadFile("Vantrel2.ini"), Disguised(3) + "\r\n" + HomeFile("pic.bmp") + "\r\n");
}

TEST_F(SettingsTest, APathWithACommaIsReadUpToTheComma) {
    MakePicture("pic");
    StartWithSettings(Disguised(2) + "\r\n   " + HomeFile("pic") + ",more.bmp\r\n");
    EXPECT_EQ(game_.form1.BackgroundPath, HomeFile("pic"));
    EXPECT_EQ(platform_.background, HomeFile("pic"));
}

// The plain line would lose everything from the comma on, so the writer quotes such a path and
// the next start shows the same picture.
TEST_F(SettingsTest, APathWithACommaOrLeadingSpacesSurvivesTheRoundTrip) {
    for (const std::string name : {"a,b.bmp", " lead.bmp"}) {
        MakePicture(name);
        // Set by hand because this test saves and loads directly, without the start that would
        // otherwise set up the form.
        game_.form1.HomeDir = home_.string();
        game_.form1.HighestStage = 3;
        game_.form1.BackgroundPath = name;
        game_.InitialFileSaving();
        EXPECT_EQ(ReadFile("Vantrel2.ini"), Disguised(3) + "\r\n\"" + name + "\"\r\n");
        // A fresh game knows no path yet, so the one it ends up with can only have come from the
        // file.
        Game next(platform_, home_.string());
        next.form1.HomeDir = home_.string();
        next.InitialFileLoading();
        EXPECT_EQ(next.form1.BackgroundPath, name);
        // The form keeps the relative name, while the platform is given the full path in the home
        // folder.
        EXPECT_EQ(platform_.background, HomeFile(name));
    }
}

TEST_F(SettingsTest, TheFileIsShiftJisWithCrLf) {
    MakePicture("背景.bmp");
    CopyFixture("settings-sjis.ini", "Vantrel2.ini");
    // The fixture's bytes are kept to compare with what the game writes.
    const std::string written = ReadFile("Vantrel2.ini");
    Start(ThirtyStages());
    ExpectStage(5);
    // A relative path is the home folder's, and is written back as it was read.
    EXPECT_EQ(game_.form1.BackgroundPath, "背景.bmp");
    EXPECT_EQ(platform_.background, HomeFile("背景.bmp"));
    // With the old file gone, the bytes compared below must come from the writer. They match only
    // if encoding, line ends and path are all as in the fixture.
    std::filesystem::remove(home_ / "Vantrel2.ini");
    game_.Form_Unload();
    EXPECT_EQ(ReadFile("Vantrel2.ini"), written);
}

// --- Progress saved as it is made -----------------------------------------------------------

std::vector<RecordText> ClearableStages() {
    // Thirty stages that are each cleared by the single move Play(12, Right), so a test can raise
    // the highest stage step by step.
    std::vector<RecordText> records;
    for (int k = 1; k <= 30; ++k) records.push_back(PairRecord("stage " + std::to_string(k)));
    return records;
}

// Starting at stage 4, one clear makes the highest stage 5, and the file must say so without a
// close. The background line has to be kept by this save too.
TEST_F(SettingsTest, AClearThatRaisesTheHighestStageSavesItAtOnce) {
    WriteSettingsFile(4, HomeFile("pic.bmp"));
    MakePicture("pic.bmp");
    Start(ClearableStages());
    Play(12, Right);
    ASSERT_EQ(game_.form1.HighestStage, 5);
    // Before any close: a run ended by a signal has its progress on the disk.
    EXPECT_EQ(ReadFile("Vantrel2.ini"), Disguised(5) + "\r\n" + HomeFile("pic.bmp") + "\r\n");
    // A clear below the highest stage reached changes nothing to save.
    std::filesystem::remove(home_ / "Vantrel2.ini");
    // Goes back to stage 2. Clearing it leads to 3, still below 5, so if the file removed above
    // came back, the game saved without need.
    game_.form1.StageLabel = "2";
    ASSERT_TRUE(game_.FileOpen());
    game_.GameStart();
    Play(12, Right);
    EXPECT_EQ(game_.form1.StageLabel, "3");
    EXPECT_FALSE(std::filesystem::exists(home_ / "Vantrel2.ini"));
}

// The save compares with the file as it is at that moment, not as it was read at the start: this
// copy holds stage 3, the file now 20, and the higher one stays.
TEST_F(SettingsTest, TheCopyThatClosesLastKeepsTheOthersHigherStage) {
    WriteSettingsFile(3);
    Start(ClearableStages());
    // Another copy of the game, in the same folder, reached stage 20 meanwhile.
    WriteSettingsFile(20);
    game_.Form_Unload();
    EXPECT_EQ(ReadFile("Vantrel2.ini"), Disguised(20) + "\r\n\r\n");
}

TEST_F(SettingsTest, ASaveThatFailsIsToldOnceARun) {
    Start(ClearableStages());
    // Set after the start, so that only saves made from here on fail, before their first byte.
    writer_.failAfterBytes = 0;
    Play(12, Right);
    // Two clears and then the close are three occasions to save, yet the player may be told only
    // once.
    Play(12, Right);
    game_.Form_Unload();
    int told = 0;
    for (const auto& m : platform_.messages)
        if (m.text.find("保存できません") != std::string::npos) {
            ++told;
            // The message has to name the full path, so the player can see which file could not be
            // written.
            EXPECT_NE(m.text.find(HomeFile("Vantrel2.ini")), std::string::npos) << m.text;
        }
    EXPECT_EQ(told, 1);
    // A failed save must not hold up the game: the stage in memory still goes from 1 to 3.
    EXPECT_EQ(game_.form1.HighestStage, 3);
}

TEST_F(SettingsTest, TheStartClearsTemporaryFilesOfAWriteCutShort) {
    WriteFile("Vantrel2.ini", Disguised(8) + "\r\n\r\n");
    WriteFile("Vantrel2.ini.vantrel2-tmp-x7Yq2Z", Disguised(9) + "\r\n");
    // The player's own copies, one of them named as earlier versions named their temporaries.
    for (const char* copy : {"Vantrel2.ini.notes", "Vantrel2.ini.backup", "Vantrel2.ini.x7Yq2Z"})
        WriteFile(copy, "the player's");
    Start(ThirtyStages());
    ExpectStage(8);
    EXPECT_FALSE(std::filesystem::exists(home_ / "Vantrel2.ini.vantrel2-tmp-x7Yq2Z"));
    for (const char* copy : {"Vantrel2.ini.notes", "Vantrel2.ini.backup", "Vantrel2.ini.x7Yq2Z"})
        EXPECT_EQ(ReadFile(copy), "the player's") << copy;
}

TEST_F(SettingsTest, TheBackgroundCommandShowsAChosenPicture) {
    Start(ThirtyStages());
    MakePicture("pics/new.bmp");
    platform_.dialogAnswers.push_back(HomeFile("pics/new.bmp"));
    game_.MenuOption_Click(2);
    ASSERT_EQ(platform_.dialogs.size(), 1u);
    // The bitmap first, as it always was, then every other picture the game takes, then all.
    EXPECT_EQ(platform_.dialogs[0].filter,
              "ビットマップ (*.bmp)|*.bmp|PNG (*.png)|*.png|JPEG (*.jpg;*.jpeg)|*.jpg;*.jpeg|"
              "GIF (*.gif)|*.gif|すべてのファイル (*.*)|*.*|");
    EXPECT_EQ(platform_.dialogs[0].fileName, "");
    EXPECT_EQ(platform_.dialogs[0].initDir, home_.string());
    EXPECT_EQ(platform_.background, HomeFile("pics/new.bmp"));
    EXPECT_EQ(game_.form1.BackgroundPath, HomeFile("pics/new.bmp"));
    EXPECT_TRUE(platform_.messages.empty());
    game_.Form_Unload();
    EXPECT_EQ(ReadFile("Vantrel2.ini"), Disguised(1) + "\r\n" + HomeFile("pics/new.bmp") + "\r\n");
}

// A folder name that Shift JIS cannot hold, or holds as another character: the path would not
// come back from the settings file, so the picture is refused when it is chosen.
class BackgroundPathThatShiftJisLoses : public SettingsTest,
                                        public ::testing::WithParamInterface<const char*> {};

// The file chosen is a valid picture, so only its path can be the reason for refusing it. The old
// background must stay on view, in the form and in the file.
TEST_P(BackgroundPathThatShiftJisLoses, IsRefusedWhenChosen) {
    MakePicture("old.bmp");
    StartWithSettings(Disguised(2) + "\r\n" + HomeFile("old.bmp") + "\r\n");
    const std::string chosen = std::string(GetParam()) + "/new.bmp";
    MakePicture(chosen);
    platform_.dialogAnswers.push_back(HomeFile(chosen));
    game_.MenuOption_Click(2);
    ASSERT_EQ(platform_.messages.size(), 1u);
    EXPECT_NE(platform_.messages[0].text.find(HomeFile(chosen)), std::string::npos);
    EXPECT_NE(platform_.messages[0].text.find("保存できません"), std::string::npos);
    EXPECT_EQ(platform_.background, HomeFile("old.bmp"));
    EXPECT_EQ(game_.form1.BackgroundPath, HomeFile("old.bmp"));
    game_.Form_Unload();
    EXPECT_EQ(ReadFile("Vantrel2.ini"), Disguised(2) + "\r\n" + HomeFile("old.bmp") + "\r\n");
}

// The accented letter and the emoji have no Shift JIS code. The wave dash, minus sign, double bar,
// cent and yen signs are characters on which conversion tables differ, so their bytes may be read
// back as a similar one.
INSTANTIATE_TEST_SUITE_P(Names, BackgroundPathThatShiftJisLoses,
                         ::testing::Values("café", "\U0001F600", "波〜線", "−1", "‖", "¢", "¥en"));

// The counterpart to the refused names: kanji, half-width katakana and the full-width tilde, which
// is not the wave dash refused above, all come back unchanged.
TEST_F(SettingsTest, AJapaneseFolderNameIsKept) {
    Start(ThirtyStages());
    MakePicture("写真/ｶﾞｿﾞｳ～.bmp");
    platform_.dialogAnswers.push_back(HomeFile("写真/ｶﾞｿﾞｳ～.bmp"));
    game_.MenuOption_Click(2);
    EXPECT_TRUE(platform_.messages.empty());
    EXPECT_EQ(game_.form1.BackgroundPath, HomeFile("写真/ｶﾞｿﾞｳ～.bmp"));
    game_.Form_Unload();
    Game next(platform_, home_.string());
    // A full start of a second game, so the path is checked after a real trip through the file.
    ASSERT_TRUE(next.Form_Load());
    EXPECT_EQ(next.form1.BackgroundPath, HomeFile("写真/ｶﾞｿﾞｳ～.bmp"));
}

TEST_F(SettingsTest, ACancelledOrUnusablePictureChangesNothing) {
    MakePicture("old.bmp");
    StartWithSettings(Disguised(1) + "\r\n" + HomeFile("old.bmp") + "\r\n");
    // No answer is queued, which the scripted dialog returns as a cancel; no message may follow.
    game_.MenuOption_Click(2);  // cancelled
    EXPECT_TRUE(platform_.messages.empty());
    EXPECT_EQ(game_.form1.BackgroundPath, HomeFile("old.bmp"));

    // Has the right ending but does not begin with BM, so the platform refuses it. Unlike a
    // cancel, this is told to the player, with the path.
    WriteFile("notes.bmp", "just text");
    platform_.dialogAnswers.push_back(HomeFile("notes.bmp"));
    game_.MenuOption_Click(2);
    ASSERT_EQ(platform_.messages.size(), 1u);
    EXPECT_NE(platform_.messages[0].text.find(HomeFile("notes.bmp")), std::string::npos);
    EXPECT_EQ(game_.form1.BackgroundPath, HomeFile("old.bmp"));
    EXPECT_EQ(platform_.background, HomeFile("old.bmp"));
}

}  // namespace
}  // namespace vantrel2::testing
