// Faults of the disk and of the files: a settings write that cannot start or stops part-way
// leaves the old file whole, the shut-down normal and the player told once; what stands at the
// settings file's name and is no file is left alone; a stage file that is missing or cut short
// stops the start with one message that names the file and says why, and loses no progress.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "files/SettingsFile.h"
#include "files/StageFile.h"
#include "game/GameFixture.h"
#include "support/Permissions.h"

namespace vantrel2::testing {
namespace {

namespace fs = std::filesystem;

std::vector<RecordText> Records(int n) {
    std::vector<RecordText> records;
    for (int i = 1; i <= n; ++i) records.push_back(PairRecord("stage " + std::to_string(i)));
    return records;
}

class SettingsWriteFault : public GameFixture {
  protected:
    void SetUp() override {
        WriteFile("Vantrel2.stg", StageFileText(Records(30)));
        ASSERT_TRUE(WriteSettings(home_.string(), 6, ""));
        old_ = ReadFile(kSettingsFileName);
        ASSERT_TRUE(game_.Form_Load());
        ASSERT_EQ(game_.form1.HighestStage, 6);
        filesBefore_ = FileNames(home_);
        game_.form1.HighestStage = 20;  // what the failing write would have saved
    }

    // The shut-down ran to its end, told the player once, and left the old file and nothing
    // else.
    void ExpectOldFileWhole(bool savedThere = true) {
        EXPECT_FALSE(game_.form1.open);
        EXPECT_FALSE(game_.form1.move.timerEnabled);
        ExpectToldOnce(savedThere);
        EXPECT_EQ(ReadFile(kSettingsFileName), old_);
        EXPECT_EQ(FileNames(home_), filesBefore_);
        // The next start finds the progress the old file holds.
        ScriptedPlatform next;
        Game again(next, home_.string());
        ASSERT_TRUE(again.Form_Load());
        EXPECT_EQ(again.form1.HighestStage, 6);
    }

    // The message says that what was saved before stays, where a settings file is there.
    void ExpectToldOnce(bool savedThere) {
        ASSERT_EQ(platform_.messages.size(), 1u);
        const std::string& text = platform_.messages[0].text;
        EXPECT_NE(text.find(kSettingsFileName), std::string::npos) << text;
        EXPECT_NE(text.find("保存できません"), std::string::npos) << text;
        EXPECT_EQ(text.find("前に保存した内容はそのまま残っています") != std::string::npos,
                  savedThere)
            << text;
    }

  public:
    void FailAfter(long bytes) {
        writer_.failAfterBytes = bytes;
        Close();
    }
    void Close() { game_.Form_Unload(); }
    void CloseInAReadOnlyHome() {
        fs::permissions(home_, fs::perms::owner_read | fs::perms::owner_exec);
        {
            PermissionsApply permissions;
            Close();
        }
        fs::permissions(home_, fs::perms::owner_all);
    }
    std::string Home() const { return home_.string(); }

    std::string old_;
    std::vector<std::string> filesBefore_;
    using GameFixture::game_;
    using GameFixture::home_;
    using GameFixture::HomeFile;
    using GameFixture::WriteFile;
};

// Every fault that a settings write can meet, one row each; each works for root as for a player
// (root writes into read-only folders unless its capability is dropped, which PermissionsApply
// does for the time of the write).
enum class Outcome {
    OldFileWhole,       // nothing written, the old file whole, the player told once
    NoOldFileTold,      // nothing could be written where no settings file stands: told once
    ProgressInTheFile,  // written where the file is, in place, without a word
};

struct WriteFault {
    const char* name;
    // Sets the fault up, runs the close, and takes the fault away again.
    std::function<void(SettingsWriteFault& f)> close;
    Outcome outcome;
};

void PrintTo(const WriteFault& c, std::ostream* os) { *os << c.name; }

class SettingsWriteFaults : public SettingsWriteFault,
                            public ::testing::WithParamInterface<WriteFault> {};

TEST_P(SettingsWriteFaults, LoseNoProgress) {
    GetParam().close(*this);
    EXPECT_FALSE(game_.form1.open);
    switch (GetParam().outcome) {
        case Outcome::OldFileWhole:
            ExpectOldFileWhole();
            break;
        case Outcome::NoOldFileTold:
            ExpectOldFileWhole(false);
            break;
        case Outcome::ProgressInTheFile: {
            EXPECT_TRUE(platform_.messages.empty());
            // The new lines, and spaces where the old file was longer, which the game passes over.
            const std::string lines = std::to_string(DisguiseStage(20)) + "\r\n\r\n";
            const std::string now = ReadFile(kSettingsFileName);
            EXPECT_EQ(now.substr(0, lines.size()), lines);
            EXPECT_EQ(now.size(), std::max(lines.size(), old_.size())) << now;
            EXPECT_EQ(now.find_first_not_of(' ', lines.size()), std::string::npos) << now;
            EXPECT_EQ(FileNames(home_), filesBefore_);
            ScriptedPlatform next;
            Game again(next, home_.string());
            ASSERT_TRUE(again.Form_Load());
            EXPECT_EQ(again.form1.HighestStage, 20);
            EXPECT_TRUE(again.form1.BackgroundPath.empty());
            break;
        }
    }
}

// Stops after this many bytes: before the first, inside line 1, at its line end, inside and at
// the end of line 2 ("-63\r\n\r\n" is seven bytes: stage 20 disguised, and no background).
WriteFault StopsAfter(long bytes) {
    static const char* const names[] = {
        "StopsBeforeTheFirstByte", "StopsInsideLineOne", "",
        "StopsAtLineOnesEnd",      "StopsInsideLineTwo", "StopsAtLineTwosEnd",
        "StopsBeforeTheLastByte"};
    return {names[bytes], [bytes](SettingsWriteFault& f) { f.FailAfter(bytes); },
            Outcome::OldFileWhole};
}

INSTANTIATE_TEST_SUITE_P(
    Hardening, SettingsWriteFaults,
    ::testing::Values(
        StopsAfter(0), StopsAfter(1), StopsAfter(3), StopsAfter(4), StopsAfter(5), StopsAfter(6),
        // The folder cannot take a new file: the process has no file handle left to create one.
        // (The save alone runs short of handles: a sanitizer checking the message box's call
        // needs one of its own, so the close meets the same refusal through the writer.)
        WriteFault{"NoFileHandleForTheTemporaryFile",
                   [](SettingsWriteFault& f) {
                       rlimit limit{};
                       ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
                       const rlimit saved = limit;
                       limit.rlim_cur = 3;
                       ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &limit), 0);
                       Status written = WriteSettings(f.Home(), 20, "");
                       ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &saved), 0);
                       EXPECT_FALSE(written);
                       EXPECT_NE(written.error().find("作れません"), std::string::npos)
                           << written.error();
                       f.FailAfter(0);
                   },
                   Outcome::OldFileWhole},
        // The kernel refuses the second byte (EFBIG), as a full disk refuses a block.
        WriteFault{"AFileSizeLimit",
                   [](SettingsWriteFault& f) {
                       rlimit limit{};
                       ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
                       const rlimit saved = limit;
                       limit.rlim_cur = 1;
                       auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
                       ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
                       f.Close();
                       ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &saved), 0);
                       std::signal(SIGXFSZ, oldHandler);
                   },
                   Outcome::OldFileWhole},
        // The home folder's path runs through a regular file, so nothing can be created there.
        WriteFault{"AFolderThatCannotExist",
                   [](SettingsWriteFault& f) {
                       f.WriteFile("plain", "a file, not a folder");
                       f.filesBefore_ = FileNames(f.home_);
                       f.game_.form1.HomeDir = f.HomeFile("plain/sub");
                       f.Close();
                   },
                   Outcome::NoOldFileTold},
        WriteFault{"AReadOnlyFolderAndFile",
                   [](SettingsWriteFault& f) {
                       fs::permissions(f.home_ / kSettingsFileName, fs::perms::owner_read);
                       f.CloseInAReadOnlyHome();
                   },
                   Outcome::OldFileWhole},
        // The folder takes no new file, but the file can be written: rewritten in place.
        WriteFault{"AReadOnlyFolderWithAWritableFile",
                   [](SettingsWriteFault& f) { f.CloseInAReadOnlyHome(); },
                   Outcome::ProgressInTheFile}),
    [](const ::testing::TestParamInfo<WriteFault>& info) { return std::string(info.param.name); });

TEST_F(SettingsWriteFault, AWriteThatWorksAfterAFailedOneSavesTheProgress) {
    writer_.failAfterBytes = 2;
    EXPECT_FALSE(WriteSettings(home_.string(), 20, "", writer_));
    writer_.failAfterBytes = -1;
    EXPECT_EQ(ReadFile(kSettingsFileName), old_);
    game_.Form_Unload();
    EXPECT_EQ(ReadFile(kSettingsFileName), std::to_string(DisguiseStage(20)) + "\r\n\r\n");
    EXPECT_EQ(FileNames(home_), filesBefore_);
}

// --- What stands at the settings file's name is no regular file ---------------------------

struct NotASettingsFile {
    const char* name;
    std::function<void(const fs::path& ini)> make;
    std::function<bool(const fs::path& ini)> unchanged;
};

void PrintTo(const NotASettingsFile& c, std::ostream* os) { *os << c.name; }

class SettingsThatIsNoFile : public GameFixture,
                             public ::testing::WithParamInterface<NotASettingsFile> {};

// The start goes on at stage 1 without waiting, the close tells the player once, and the thing
// is left as it was.
TEST_P(SettingsThatIsNoFile, StartsNormallyAndIsLeftAlone) {
    WriteFile("Vantrel2.stg", StageFileText(Records(30)));
    const fs::path ini = home_ / kSettingsFileName;
    GetParam().make(ini);
    const auto files = FileNames(home_);
    ASSERT_TRUE(game_.Form_Load());
    EXPECT_EQ(game_.form1.HighestStage, 1);
    EXPECT_TRUE(platform_.messages.empty());
    game_.form1.HighestStage = 9;
    game_.Form_Unload();
    ASSERT_EQ(platform_.messages.size(), 1u);
    const std::string& said = platform_.messages[0].text;
    EXPECT_NE(said.find("保存できません"), std::string::npos) << said;
    EXPECT_EQ(said.find("前に保存した"), std::string::npos) << said;  // nothing was saved there
    EXPECT_EQ(FileNames(home_), files);
    EXPECT_TRUE(GetParam().unchanged(ini));
}

INSTANTIATE_TEST_SUITE_P(
    Hardening, SettingsThatIsNoFile,
    ::testing::Values(
        NotASettingsFile{"Folder", [](const fs::path& p) { fs::create_directories(p / "inside"); },
                         [](const fs::path& p) { return fs::is_directory(p / "inside"); }},
        NotASettingsFile{"Fifo", [](const fs::path& p) { ::mkfifo(p.c_str(), 0600); },
                         [](const fs::path& p) { return fs::is_fifo(p); }},
        NotASettingsFile{
            "LinkToDevNull", [](const fs::path& p) { fs::create_symlink("/dev/null", p); },
            [](const fs::path& p) {
                return fs::read_symlink(p) == "/dev/null" && fs::is_character_file("/dev/null");
            }},
        NotASettingsFile{"LinkToDevZero",
                         [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
                         [](const fs::path& p) { return fs::read_symlink(p) == "/dev/zero"; }},
        NotASettingsFile{"LinkLoop",
                         [](const fs::path& p) {
                             fs::create_symlink(p.filename(), p.string() + ".loop");
                             fs::create_symlink(p.filename().string() + ".loop", p);
                         },
                         [](const fs::path& p) { return fs::is_symlink(p); }}),
    [](const auto& info) { return std::string(info.param.name); });

// --- The stage file at start-up -----------------------------------------------------------

struct BrokenStageFile {
    const char* name;
    std::function<void(const fs::path& home)> make;
    std::vector<std::string> reasonHas;
};

void PrintTo(const BrokenStageFile& c, std::ostream* os) { *os << c.name; }

class StartWithABrokenStageFile : public GameFixture,
                                  public ::testing::WithParamInterface<BrokenStageFile> {};

struct Maker {
    static void Stage(const fs::path& home, const std::string& bytes) {
        std::ofstream(home / "Vantrel2.stg", std::ios::binary) << bytes;
    }
};

std::string Cut(const std::string& s, std::size_t keep) { return s.substr(0, keep); }

TEST_P(StartWithABrokenStageFile, ShowsOneMessageNamingTheFileAndTheReason) {
    ASSERT_TRUE(WriteSettings(home_.string(), 3, ""));
    const std::string settings = ReadFile(kSettingsFileName);
    GetParam().make(home_);
    EXPECT_FALSE(game_.Form_Load());
    ASSERT_EQ(platform_.messages.size(), 1u);
    const std::string& text = platform_.messages[0].text;
    EXPECT_NE(text.find(HomeFile("Vantrel2.stg")), std::string::npos) << text;
    for (const std::string& part : GetParam().reasonHas)
        EXPECT_NE(text.find(part), std::string::npos) << text << "\nlacks: " << part;
    EXPECT_FALSE(game_.form1.open);
    // The window never opened, so closing it writes nothing: the progress stays as it was.
    game_.Form_Unload();
    EXPECT_EQ(ReadFile(kSettingsFileName), settings);
}

INSTANTIATE_TEST_SUITE_P(
    Hardening, StartWithABrokenStageFile,
    ::testing::Values(
        BrokenStageFile{"Missing", [](const fs::path&) {}, {"ファイルがありません"}},
        BrokenStageFile{"Empty",
                        [](const fs::path& h) { Maker::Stage(h, ""); },
                        {"ステージ 3", "記録がありません"}},
        BrokenStageFile{"TwoRecordsForStageThree",
                        [](const fs::path& h) { Maker::Stage(h, StageFileText(Records(2))); },
                        {"ステージ 3", "記録がありません", "17 番目の項目がありません"}},
        BrokenStageFile{
            "CutInsideTheThirdRecord",
            [](const fs::path& h) {
                // Stages 1 and 2, then the label and half the map of stage 3.
                Maker::Stage(h, StageFileText(Records(2)) + "stage 3\r\n" + std::string(60, '0'));
            },
            {"ステージ 3", "爆弾と -1 のマップを読めません", "19 番目の項目がありません"}},
        BrokenStageFile{"CutAfterTheThirdMaps",
                        [](const fs::path& h) {
                            const std::string three = StageFileText(Records(3));
                            Maker::Stage(h, Cut(three, three.size() - 3));
                        },
                        {"ステージ 3", "赤い宝石の制限を読めません", "24 番目の項目がありません"}},
        BrokenStageFile{"CutInsideADoubleByteCharacter",
                        [](const fs::path& h) {
                            std::string three = StageFileText(Records(3));
                            Maker::Stage(h, Cut(three, three.size() - 3) + "\x83");
                        },
                        {"ステージ 3", "Shift JIS"}},
        BrokenStageFile{"AFolder",
                        [](const fs::path& h) { fs::create_directory(h / "Vantrel2.stg"); },
                        {"フォルダー"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantrel2::testing
