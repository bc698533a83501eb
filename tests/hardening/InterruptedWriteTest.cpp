// Writes that the world interrupts: a real writer process killed at random moments of its
// saves, in a folder that takes its temporary file and in a read-only one where the file is
// rewritten in place, and saves onto a small file system that is full. Each time the settings
// file reads as the old content or the new, never a mix, the next save or start clears what the
// killed writes left (the next start starts normally), and a full disk loses nothing.
#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "files/SafeFile.h"
#include "files/SettingsFile.h"
#include "game/Game.h"
#include "game/ScriptedPlatform.h"
#include "support/StageText.h"
#include "support/TempFolder.h"

extern char** environ;

namespace vantrel2::testing {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteAll(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string SeriesText() {
    std::vector<RecordText> records;
    for (int k = 1; k <= 30; ++k) records.push_back(PairRecord("stage " + std::to_string(k)));
    return StageFileText(records);
}

int TemporariesIn(const fs::path& folder) {
    int n = 0;
    for (const auto& entry : fs::directory_iterator(folder))
        if (IsTemporaryName(entry.path().filename().string(), kSettingsFileName)) ++n;
    return n;
}

// Starts the writer with its standard output on a pipe; its pid, and the pipe's reading end.
pid_t StartWriter(const std::vector<std::string>& args, int& output) {
    int fds[2];
    if (::pipe(fds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    output = fds[0];
    return pid;
}

// How the writer meets the folder: one that takes the temporary file, or a read-only one where
// the settings file itself is rewritten in place.
struct KillTrial {
    const char* name;
    bool readOnlyFolder;
};

void PrintTo(const KillTrial& c, std::ostream* os) { *os << c.name; }

class InterruptedWrites : public ::testing::TestWithParam<KillTrial> {};

// The file reads as `content`: its bytes are that content, followed in place by no more than
// spaces, which the game's reader passes over.
bool ReadsAs(const std::string& now, const std::string& content, bool inPlace) {
    if (now.compare(0, content.size(), content) != 0) return false;
    if (!inPlace) return now.size() == content.size();
    return std::all_of(now.begin() + static_cast<std::ptrdiff_t>(content.size()), now.end(),
                       [](char c) { return c == ' '; });
}

TEST_P(InterruptedWrites, AKillAtAnyMomentOfASaveLeavesAWholeFile) {
    TempFolder dir;
    const fs::path home = dir.path();
    WriteAll(home / text::kStageFile, SeriesText());
    // Two backgrounds of different lengths, so every save makes the file longer or shorter.
    const std::string one = (home / "one.bmp").string();
    const std::string two = (home / "a picture whose longer name makes the file grow.bmp").string();
    for (const std::string& picture : {one, two}) WriteAll(picture, "BM");
    // A player's copies of the file, which no start may take for what a killed save left.
    const std::vector<std::string> copies = {"Vantrel2.ini.backup", "Vantrel2.ini.old001"};
    for (const std::string& copy : copies) WriteAll(home / copy, "a copy of mine");
    ASSERT_TRUE(WriteSettings(home.string(), 5, one));
    const std::string withOne = ReadAll(home / kSettingsFileName);
    ASSERT_TRUE(WriteSettings(home.string(), 5, two));
    const std::string withTwo = ReadAll(home / kSettingsFileName);
    const bool inPlace = GetParam().readOnlyFolder;
    if (inPlace) fs::permissions(home, fs::perms::owner_read | fs::perms::owner_exec);
    struct stat before {};
    ASSERT_EQ(::stat((home / kSettingsFileName).c_str(), &before), 0);

    // Seeded, so a failing kill can be repeated; the delays span several whole saves.
    constexpr unsigned kSeed = 20261220;
    std::mt19937 random(kSeed);
    std::uniform_int_distribution<int> delay(0, 3000);  // microseconds
    int leftBehind = 0;
    for (int kill = 0; kill < 150; ++kill) {
        int output = -1;
        const pid_t pid =
            StartWriter({VANTREL2_SETTINGS_WRITER, home.string(), "5", one, two}, output);
        ASSERT_GT(pid, 0);
        char ready[6];
        ASSERT_EQ(::read(output, ready, sizeof ready), 6) << "the writer could not save at all";
        const int us = delay(random);
        std::this_thread::sleep_for(std::chrono::microseconds(us));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ::close(output);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself, status " << status;
        const std::string now = ReadAll(home / kSettingsFileName);
        ASSERT_TRUE(ReadsAs(now, withOne, inPlace) || ReadsAs(now, withTwo, inPlace))
            << "kill " << kill << " after " << us << " us (seed " << kSeed << "): \"" << now
            << "\"";
        // Each save first clears what the kills before it left: at most the last kill's
        // temporary file is there, however many kills came before.
        leftBehind = TemporariesIn(home);
        ASSERT_LE(leftBehind, 1) << "kill " << kill << " after " << us << " us";
    }
    RecordProperty("temporary files left by the kills", leftBehind);
    // Rewritten in place, the file is still the one that was there (a replaced one may or may
    // not get its number again).
    struct stat after {};
    ASSERT_EQ(::stat((home / kSettingsFileName).c_str(), &after), 0);
    if (inPlace) {
        EXPECT_EQ(after.st_ino, before.st_ino);
    }
    fs::permissions(home, fs::perms::owner_all);

    // The next start clears what the kills left, and plays on from the file.
    ScriptedPlatform platform;
    Game game(platform, home.string());
    platform.game = &game;
    ASSERT_TRUE(game.Form_Load());
    EXPECT_EQ(game.form1.HighestStage, 5);
    EXPECT_TRUE(game.form1.BackgroundPath == one || game.form1.BackgroundPath == two);
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_EQ(TemporariesIn(home), 0) << leftBehind << " left by the kills";
    for (const std::string& copy : copies) EXPECT_EQ(ReadAll(home / copy), "a copy of mine");
}

INSTANTIATE_TEST_SUITE_P(Hardening, InterruptedWrites,
                         ::testing::Values(KillTrial{"ReplacingTheFile", false},
                                           KillTrial{"RewritingItInPlace", true}),
                         [](const ::testing::TestParamInfo<KillTrial>& info) {
                             return std::string(info.param.name);
                         });

// --- A full file system ---------------------------------------------------------------------

// Checks made in a child process, reported back as text.
struct ChildChecks {
    std::string failures;
    void Check(bool ok, const std::string& what) {
        if (!ok) failures += what + "\n";
    }
};

bool WriteIdMap(const char* file, const std::string& line) {
    const int fd = ::open(file, O_WRONLY);
    if (fd < 0) return false;
    const bool ok = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    ::close(fd);
    return ok;
}

// A mount namespace of its own, where a mount is this process's alone: as root directly,
// otherwise inside a user namespace. The reason when neither can be had.
std::string PrivateMounts() {
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (::unshare(CLONE_NEWNS) != 0) {
        const std::string direct = std::strerror(errno);
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return "unshare(CLONE_NEWNS): " + direct +
                   "; unshare(CLONE_NEWUSER | CLONE_NEWNS): " + std::strerror(errno);
        if (!WriteIdMap("/proc/self/setgroups", "deny") ||
            !WriteIdMap("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
            !WriteIdMap("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
            return std::string("cannot map the user namespace's ids: ") + std::strerror(errno);
    }
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return std::string("mount --make-rprivate /: ") + std::strerror(errno);
    return {};
}

// Fills the file system that holds the folder to its last byte.
void Fill(const fs::path& folder) {
    const int fd = ::open((folder / "filler").c_str(), O_WRONLY | O_CREAT, 0600);
    const std::string block(512, 'x');
    while (fd >= 0 && ::write(fd, block.data(), block.size()) > 0) {
    }
    // The last bytes of a partly used block, if any are left.
    while (fd >= 0 && ::write(fd, "x", 1) > 0) {
    }
    if (fd >= 0) ::close(fd);
}

// Where no small file system can be mounted, a file size limit of nothing makes every write
// fail as a full disk does (EFBIG in place of ENOSPC), for this process and what it starts.
void NoRoomLeft() {
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit none{0, 0};
    ::setrlimit(RLIMIT_FSIZE, &none);
}

void OnAFullDisk(const fs::path& disk, ChildChecks& c, bool mounted) {
    WriteAll(disk / text::kStageFile, SeriesText());
    c.Check(static_cast<bool>(WriteSettings(disk.string(), 6, "")), "the first save");
    const std::string old = ReadAll(disk / kSettingsFileName);
    const std::string good = "a good stage file\r\n";
    WriteAll(disk / "out.stg", good);
    if (mounted)
        Fill(disk);
    else
        NoRoomLeft();

    ScriptedPlatform platform;
    {
        Game game(platform, disk.string());
        platform.game = &game;
        c.Check(game.Form_Load(), "the start on a full disk");
        c.Check(game.form1.HighestStage == 6, "the stage read on a full disk");
        game.form1.HighestStage = 20;
        game.form1.BackgroundPath = "/a/picture/whose/path/makes/the/file/longer.bmp";
        game.Form_Unload();
        platform.game = nullptr;
    }
    c.Check(platform.messages.size() == 1,
            "one message at the failed save, not " + std::to_string(platform.messages.size()));
    c.Check(ReadAll(disk / kSettingsFileName) == old, "the old settings file is whole");
    c.Check(TemporariesIn(disk) == 0, "no temporary file is left");

    // The stage tool's build onto the full disk keeps the file it would have replaced.
    const fs::path source = disk.parent_path() / "source.txt";
    WriteAll(
        source, "stage full disk\nlimits 1 0 0 0 0\nBb.........\n" + [] {
            std::string rows;
            for (int i = 0; i < 10; ++i) rows += "...........\n";
            return rows;
        }());
    const std::string tool = VANTREL2_STAGE_TOOL;
    const std::string out = (disk / "out.stg").string();
    char* argv[] = {const_cast<char*>(tool.c_str()), const_cast<char*>("build"),
                    const_cast<char*>(source.c_str()), const_cast<char*>(out.c_str()), nullptr};
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    int status = 0;
    const bool ran = posix_spawn(&pid, argv[0], &quiet, nullptr, argv, environ) == 0 &&
                     ::waitpid(pid, &status, 0) == pid;
    posix_spawn_file_actions_destroy(&quiet);
    c.Check(ran && WIFEXITED(status) && WEXITSTATUS(status) == 1,
            "the build onto a full disk fails with status 1");
    c.Check(ReadAll(disk / "out.stg") == good, "the stage file the build would replace is whole");
}

TEST(InterruptedWrite, AFullDiskLosesNothing) {
    TempFolder dir;
    const fs::path disk = dir.path() / "disk";
    fs::create_directory(disk);
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::close(report[0]);
        ChildChecks c;
        int code = 0;
        const bool mounted =
            PrivateMounts().empty() && ::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") == 0;
        OnAFullDisk(disk, c, mounted);
        code = c.failures.empty() ? 0 : 1;
        (void)!::write(report[1], c.failures.data(), c.failures.size());
        ::_exit(code);
    }
    ::close(report[1]);
    std::string said;
    char buffer[512];
    for (ssize_t n; (n = ::read(report[0], buffer, sizeof buffer)) > 0;) said.append(buffer, n);
    ::close(report[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << said;
}

}  // namespace
}  // namespace vantrel2::testing
