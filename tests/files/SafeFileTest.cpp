// The one writer every file goes through: where a plain overwrite would succeed, so does it
// (through a symbolic link, with the file's permissions, in place when the folder takes no new
// file), it leaves alone what is no regular file, and the temporary files of writes cut short
// are cleared away without touching anyone else's.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "files/SafeFile.h"
#include "support/Permissions.h"
#include "support/TempFolder.h"

namespace vantrel2::testing {
namespace {

namespace fs = std::filesystem;

mode_t ModeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

TEST(SafeFileTest, ASymbolicLinkStaysAndTheFileItLeadsToIsReplaced) {
    TempFolder dir;
    fs::create_directory(dir.path() / "real");
    dir.Write("real/settings.ini", "old");
    // A link to a link, the first relative to its own folder, the second absolute.
    fs::create_symlink(dir.file("real/settings.ini"), dir.path() / "real/latest.ini");
    fs::create_symlink("real/latest.ini", dir.path() / "Vantrel2.ini");
    ASSERT_TRUE(SystemWriter().Replace(dir.file("Vantrel2.ini"), "new"));
    EXPECT_TRUE(fs::is_symlink(dir.path() / "Vantrel2.ini"));
    EXPECT_EQ(fs::read_symlink(dir.path() / "Vantrel2.ini"), "real/latest.ini");
    EXPECT_TRUE(fs::is_symlink(dir.path() / "real/latest.ini"));
    EXPECT_EQ(dir.Read("real/settings.ini"), "new");
    EXPECT_EQ(FileNames(dir.path() / "real"),
              (std::vector<std::string>{"latest.ini", "settings.ini"}));

    // A link whose file is not there yet: the file is made where the link leads.
    fs::create_symlink("made-later.ini", dir.path() / "dangling.ini");
    ASSERT_TRUE(SystemWriter().Replace(dir.file("dangling.ini"), "first"));
    EXPECT_TRUE(fs::is_symlink(dir.path() / "dangling.ini"));
    EXPECT_EQ(dir.Read("made-later.ini"), "first");
}

TEST(SafeFileTest, TheOldFilesPermissionsStayAndANewFileFollowsTheUmask) {
    TempFolder dir;
    for (mode_t mode : {0600, 0640, 0444}) {
        const std::string path = dir.Write("kept.ini", "old");
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        ASSERT_TRUE(SystemWriter().Replace(path, "new"));
        EXPECT_EQ(ModeOf(path), mode);
        EXPECT_EQ(dir.Read("kept.ini"), "new");
        fs::remove(path);
    }
    const mode_t saved = ::umask(027);
    Status made = SystemWriter().Replace(dir.file("new.ini"), "new");
    ::umask(saved);
    ASSERT_TRUE(made);
    EXPECT_EQ(ModeOf(dir.file("new.ini")), 0640u);
}

TEST(SafeFileTest, AFolderThatTakesNoNewFileHasTheFileRewrittenInPlace) {
    TempFolder dir;
    const std::string longer = dir.Write("long.ini", "a content longer than the new one");
    const std::string shorter = dir.Write("short.ini", "old");
    const auto files = FileNames(dir.path());
    fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
    {
        PermissionsApply permissions;
        ASSERT_TRUE(SystemWriter().Replace(longer, "new"));
        ASSERT_TRUE(SystemWriter().Replace(shorter, "a new content, longer than the old"));
        // Nothing can be written: no new file and a read-only one.
        fs::permissions(shorter, fs::perms::owner_read);
        Status refused = SystemWriter().Replace(shorter, "lost");
        EXPECT_FALSE(refused);
        EXPECT_NE(refused.error().find("作れません"), std::string::npos) << refused.error();
        // A file that is not there cannot be made.
        EXPECT_FALSE(SystemWriter().Replace(dir.file("absent.ini"), "new"));
    }
    fs::permissions(dir.path(), fs::perms::owner_all);
    EXPECT_EQ(dir.Read("long.ini"), "new");
    EXPECT_EQ(dir.Read("short.ini"), "a new content, longer than the old");
    EXPECT_EQ(FileNames(dir.path()), files);
}

// What stands at the file's name is no regular file: it is left as it is, and said so.
TEST(SafeFileTest, AFolderAPipeOrADeviceIsLeftAlone) {
    TempFolder dir;
    fs::create_directory(dir.path() / "folder.ini");
    ASSERT_EQ(::mkfifo(dir.file("pipe.ini").c_str(), 0600), 0);
    fs::create_symlink("/dev/null", dir.path() / "null.ini");
    fs::create_symlink("/dev/zero", dir.path() / "zero.ini");
    fs::create_symlink("loop-b.ini", dir.path() / "loop-a.ini");
    fs::create_symlink("loop-a.ini", dir.path() / "loop-b.ini");
    const auto files = FileNames(dir.path());
    for (const char* name : {"folder.ini", "pipe.ini", "null.ini", "zero.ini", "loop-a.ini"}) {
        Status written = SystemWriter().Replace(dir.file(name), "bytes");
        EXPECT_FALSE(written) << name;
        EXPECT_FALSE(written.error().empty()) << name;
    }
    EXPECT_EQ(FileNames(dir.path()), files);
    EXPECT_TRUE(fs::is_directory(dir.path() / "folder.ini"));
    EXPECT_TRUE(fs::is_fifo(dir.path() / "pipe.ini"));
    EXPECT_EQ(fs::read_symlink(dir.path() / "null.ini"), "/dev/null");
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

TEST(SafeFileTest, ReadsAWholeRegularFileUpToItsBound) {
    TempFolder dir;
    dir.Write("small.txt", "twelve bytes");
    auto small = ReadRegularFile(dir.file("small.txt"), 12);
    ASSERT_TRUE(small) << small.error();
    EXPECT_EQ(small.value(), "twelve bytes");
    auto tooLong = ReadRegularFile(dir.file("small.txt"), 11);
    ASSERT_FALSE(tooLong);
    EXPECT_EQ(tooLong.error(), "ファイルが長すぎます (11 バイト までです)");
    fs::create_directory(dir.path() / "folder");
    for (const std::string& path : {dir.file("folder"), std::string("/dev/zero"), dir.file("gone")})
        EXPECT_FALSE(ReadRegularFile(path, 1 << 20)) << path;
}

TEST(SafeFileTest, SizesAreToldInTheLargestWholeUnit) {
    const std::pair<std::size_t, std::string> cases[] = {
        {16 * 1024 * 1024, "16 MB"},     {4 * 1024 * 1024, "4 MB"}, {64 * 1024, "64 KB"},
        {1024 * 1024 + 1024, "1025 KB"}, {1023, "1023 バイト"},     {0, "0 バイト"},
    };
    for (const auto& [bytes, text] : cases) EXPECT_EQ(SizeText(bytes), text) << bytes;
}

TEST(SafeFileTest, OnlyStaleTemporaryFilesOfOursAreRemoved) {
    TempFolder dir;
    const std::string settings = dir.Write("Vantrel2.ini", "kept");
    const std::vector<std::string> stale = {"Vantrel2.ini.AbC123", "Vantrel2.ini.zzzzzz"};
    for (const std::string& name : stale) dir.Write(name, "cut short");
    // Names of another pattern, a folder, a link, a file in use by a writer, another user's.
    const std::vector<std::string> kept = {"Vantrel2.ini.AbC12",  "Vantrel2.ini.AbC1234",
                                           "Vantrel2.ini.Ab-123", "Other.ini.AbC123",
                                           "Vantrel2.ini.Folder", "Vantrel2.ini.Link01",
                                           "Vantrel2.ini.InUse1", "Vantrel2.ini.Theirs"};
    for (const std::string& name : {kept[0], kept[1], kept[2], kept[3]}) dir.Write(name, "kept");
    fs::create_directory(dir.path() / kept[4]);
    fs::create_symlink(settings, dir.path() / kept[5]);
    dir.Write(kept[6], "being written");
    const int inUse = ::open(dir.file(kept[6]).c_str(), O_RDONLY);
    ASSERT_GE(inUse, 0);
    ASSERT_EQ(::flock(inUse, LOCK_EX), 0);
    dir.Write(kept[7], "another player's");
    // Where the test may give a file away (as root in CI), one of another player's is kept;
    // elsewhere every file here is the test's own.
    const bool givenAway = ::chown(dir.file(kept[7]).c_str(), 4242, 4242) == 0;

    EXPECT_EQ(RemoveStaleTemporaries(settings), 2 + (givenAway ? 0 : 1));
    ::close(inUse);
    for (const std::string& name : stale) EXPECT_FALSE(fs::exists(dir.path() / name)) << name;
    for (std::size_t i = 0; i + 1 < kept.size(); ++i)
        EXPECT_TRUE(fs::exists(fs::symlink_status(dir.path() / kept[i]))) << kept[i];
    if (givenAway) {
        EXPECT_TRUE(fs::exists(dir.path() / kept[7]));
    }
    EXPECT_EQ(dir.Read("Vantrel2.ini"), "kept");
    EXPECT_TRUE(IsTemporaryName("Vantrel2.ini.Q9w8E7", "Vantrel2.ini"));
}

}  // namespace
}  // namespace vantrel2::testing
