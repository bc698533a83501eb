// The one writer every file goes through: where a plain overwrite would succeed, so does it
// (through a symbolic link, with the file's permissions, in place when the folder takes no new
// file), it leaves alone what is no regular file, and the temporary files of writes cut short
// are cleared away without touching anyone else's.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "files/ItemReader.h"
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

// A link in a sticky folder that anyone may write to could have been put there by anyone, to
// lead the write elsewhere: it is followed only where the kernel would follow it (the link is
// the writer's or the folder owner's); elsewhere a link of anyone's leads the write.
struct LinkCase {
    const char* name;
    mode_t folderMode;
    bool folderOwnedByAnother, linkOwnedByAnother;
    bool followed;
};

void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }

class LinkInAFolder : public ::testing::TestWithParam<LinkCase> {};

constexpr uid_t kAnotherUser = 65534;  // nobody

TEST_P(LinkInAFolder, IsFollowedOnlyWhereTheKernelWouldFollowIt) {
    const LinkCase& c = GetParam();
    TempFolder dir;
    const std::string target = dir.Write("mine.stg", "mine");
    const fs::path folder = dir.path() / "shared";
    fs::create_directory(folder);
    ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);
    const fs::path link = folder / "out.stg";
    fs::create_symlink(target, link);
    // Giving a link or a folder away takes root, as the suite runs in CI.
    if (c.linkOwnedByAnother) {
        ASSERT_EQ(::lchown(link.c_str(), kAnotherUser, kAnotherUser), 0) << std::strerror(errno);
    }
    if (c.folderOwnedByAnother) {
        ASSERT_EQ(::chown(folder.c_str(), kAnotherUser, kAnotherUser), 0) << std::strerror(errno);
    }
    // Reached straight, and through a link of the writer's own in a folder of its own.
    fs::create_symlink(link, dir.path() / "via.stg");
    for (const fs::path& path : {link, dir.path() / "via.stg"}) {
        Status written = SystemWriter().Replace(path.string(), "theirs");
        EXPECT_EQ(static_cast<bool>(written), c.followed) << path << ": " << written.error();
        EXPECT_EQ(dir.Read("mine.stg"), c.followed ? "theirs" : "mine") << path;
        if (!c.followed) {
            EXPECT_NE(written.error().find("たどりません"), std::string::npos) << written.error();
            EXPECT_NE(written.error().find(link.string()), std::string::npos) << written.error();
        }
        dir.Write("mine.stg", "mine");
    }
    EXPECT_EQ(fs::read_symlink(link), target);
    EXPECT_EQ(FileNames(folder), std::vector<std::string>{"out.stg"});
    EXPECT_EQ(FileNames(dir.path()), (std::vector<std::string>{"mine.stg", "shared", "via.stg"}));
}

INSTANTIATE_TEST_SUITE_P(
    SafeFileTest, LinkInAFolder,
    ::testing::Values(
        LinkCase{"AnothersInASharedStickyFolder", 01777, false, true, false},
        LinkCase{"OwnInASharedStickyFolder", 01777, false, false, true},
        LinkCase{"TheFolderOwnersInASharedStickyFolder", 01777, true, true, true},
        LinkCase{"OwnInAnothersSharedStickyFolder", 01777, true, false, true},
        LinkCase{"AnothersInAFolderAnyoneWritesThatIsNotSticky", 0777, false, true, true},
        LinkCase{"AnothersInAStickyFolderOnlyItsOwnerWrites", 01755, false, true, true}),
    [](const ::testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.name); });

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

// The items a reader finds, up to the end it sees.
std::vector<std::string> ItemsOf(ItemReader reader) {
    std::vector<std::string> items;
    while (!reader.AtEnd()) {
        auto item = reader.Next();
        if (!item) break;
        items.push_back(item.value());
    }
    return items;
}

// A folder that takes no new file, with a file that can be written: each save is one write
// from the file's start, so a kill leaves the old content or the new. What is not safe that way
// is refused, and the old file stays.
struct InPlaceCase {
    const char* name;
    std::string old, written;
    bool rewritten;
    rlim_t sizeLimit = RLIM_INFINITY;
};

void PrintTo(const InPlaceCase& c, std::ostream* os) { *os << c.name; }

class InPlace : public ::testing::TestWithParam<InPlaceCase> {};

TEST_P(InPlace, TheFileReadsAsTheOldContentOrTheNew) {
    const InPlaceCase& c = GetParam();
    TempFolder dir;
    const std::string path = dir.Write("Vantrel2.ini", c.old);
    const auto files = FileNames(dir.path());
    fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit limit = saved;
    limit.rlim_cur = c.sizeLimit;
    auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    Status written = Ok();
    {
        PermissionsApply permissions;
        written = SystemWriter().Replace(path, c.written);
    }
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &saved), 0);
    std::signal(SIGXFSZ, oldHandler);
    fs::permissions(dir.path(), fs::perms::owner_all);
    EXPECT_EQ(FileNames(dir.path()), files);
    const std::string now = dir.Read("Vantrel2.ini");
    if (!c.rewritten) {
        EXPECT_FALSE(written);
        EXPECT_NE(written.error().find("作れません"), std::string::npos) << written.error();
        EXPECT_EQ(now, c.old);
        return;
    }
    ASSERT_TRUE(written) << written.error();
    // The old length is kept with spaces behind the new content, which no reader takes in.
    EXPECT_EQ(now.size(), std::max(c.old.size(), c.written.size()));
    EXPECT_EQ(now.substr(0, c.written.size()), c.written);
    EXPECT_EQ(now.find_first_not_of(' ', c.written.size()), std::string::npos) << now;
    auto opened = ItemReader::Open(path);
    ASSERT_TRUE(opened) << opened.error();
    EXPECT_EQ(ItemsOf(std::move(opened.value())), ItemsOf(ItemReader::FromBytes(c.written)));
}

const std::string kPageOfLines = [] {
    std::string lines;
    while (lines.size() < 4096) lines += "0123456789\r\n";
    return lines;
}();

INSTANTIATE_TEST_SUITE_P(
    SafeFileTest, InPlace,
    ::testing::Values(
        InPlaceCase{"Longer", "-149\r\n\r\n", "369\r\n/a/picture/of/mine.bmp\r\n", true},
        InPlaceCase{"Shorter", "369\r\n/a/picture/of/mine.bmp\r\n", "-149\r\n\r\n", true},
        InPlaceCase{"ShorterEndingInALoneLineFeed", "first\nsecond\nthird\n", "first\n", true},
        InPlaceCase{"EmptiedOut", "369\r\n\r\n", "", true},
        InPlaceCase{"AsLongAsAPage", "369\r\n\r\n", kPageOfLines.substr(0, 4096), true},
        // Spaces behind an unended last line would become part of its item.
        InPlaceCase{"ShorterWithAnUnendedLastLine", "369\r\n\r\n", "369", false},
        InPlaceCase{"LongerThanAPage", "369\r\n\r\n", kPageOfLines, false},
        InPlaceCase{"AnOldFileLongerThanAPage", kPageOfLines, "369\r\n\r\n", false},
        // A file size limit below the content would let only its first bytes be written.
        InPlaceCase{"AsLongAsTheOldUnderAFileSizeLimit", "-149\r\n\r\n", "1000\r\n\r\n", false, 4},
        InPlaceCase{"ShorterUnderAFileSizeLimit", "369\r\n/a/picture/of/mine.bmp\r\n",
                    "-149\r\n\r\n", false, 8}),
    [](const ::testing::TestParamInfo<InPlaceCase>& info) { return std::string(info.param.name); });

// Nothing can be written: no new file and a read-only one; no file to rewrite at all.
TEST(SafeFileTest, AFolderThatTakesNoNewFileAndNoWritableFileIsRefused) {
    TempFolder dir;
    const std::string path = dir.Write("Vantrel2.ini", "old\r\n");
    const auto files = FileNames(dir.path());
    fs::permissions(path, fs::perms::owner_read);
    fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
    {
        PermissionsApply permissions;
        Status refused = SystemWriter().Replace(path, "lost\r\n");
        EXPECT_FALSE(refused);
        EXPECT_NE(refused.error().find("作れません"), std::string::npos) << refused.error();
        EXPECT_FALSE(SystemWriter().Replace(dir.file("absent.ini"), "new\r\n"));
    }
    fs::permissions(dir.path(), fs::perms::owner_all);
    EXPECT_EQ(dir.Read("Vantrel2.ini"), "old\r\n");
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
    struct Name {
        std::string name;
        bool removed;
    };
    const std::vector<Name> names = {
        {"Vantrel2.ini.vantrel2-tmp-AbC123", true},
        {"Vantrel2.ini.vantrel2-tmp-zzzzzz", true},
        // A player's own copies, and the names that earlier versions gave their temporary
        // files, which a player may have chosen as well.
        {"Vantrel2.ini.backup", false},
        {"Vantrel2.ini.old001", false},
        {"Vantrel2.ini.AbC123", false},
        {"Vantrel2.ini.bak", false},
        {"Vantrel2.ini~", false},
        // Near misses of the marker's pattern.
        {"Vantrel2.ini.vantrel2-tmp-AbC12", false},
        {"Vantrel2.ini.vantrel2-tmp-AbC1234", false},
        {"Vantrel2.ini.vantrel2-tmp-Ab-123", false},
        {"Vantrel2.ini.Vantrel2-TMP-AbC123", false},
        {"Other.ini.vantrel2-tmp-AbC123", false},
        {"Vantrel2.ini.vantrel2-tmp-", false},
    };
    for (const Name& n : names) dir.Write(n.name, "a file");
    // With the marker but not ours to take: a folder, a link, a file in use by a writer,
    // another player's.
    const std::string folder = "Vantrel2.ini.vantrel2-tmp-Folder";
    const std::string link = "Vantrel2.ini.vantrel2-tmp-Link01";
    const std::string inUse = "Vantrel2.ini.vantrel2-tmp-InUse1";
    const std::string theirs = "Vantrel2.ini.vantrel2-tmp-Theirs";
    fs::create_directory(dir.path() / folder);
    fs::create_symlink(settings, dir.path() / link);
    dir.Write(inUse, "being written");
    const int held = ::open(dir.file(inUse).c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    dir.Write(theirs, "another player's");
    // Where the test may give a file away (as root in CI), one of another player's is kept;
    // elsewhere every file here is the test's own.
    const bool givenAway = ::chown(dir.file(theirs).c_str(), 4242, 4242) == 0;

    const int removed = static_cast<int>(
        std::count_if(names.begin(), names.end(), [](const Name& n) { return n.removed; }));
    EXPECT_EQ(RemoveStaleTemporaries(settings), removed + (givenAway ? 0 : 1));
    ::close(held);
    for (const Name& n : names) EXPECT_NE(fs::exists(dir.path() / n.name), n.removed) << n.name;
    for (const std::string& kept : {folder, link, inUse})
        EXPECT_TRUE(fs::exists(fs::symlink_status(dir.path() / kept))) << kept;
    if (givenAway) {
        EXPECT_TRUE(fs::exists(dir.path() / theirs));
    }
    EXPECT_EQ(dir.Read("Vantrel2.ini"), "kept");
}

// The editor and the stage tool have no start-up clean-up of their own: each save clears what
// killed saves of the same file left, under the same rules, so kills cannot fill the disk.
TEST(SafeFileTest, ASaveClearsWhatKilledSavesOfTheSameFileLeft) {
    for (const std::string file : {"series.stg", "mine.mt2", "Vantrel2.ini"}) {
        TempFolder dir;
        dir.Write(file, "old");
        const std::string stale1 = file + ".vantrel2-tmp-AbC123";
        const std::string stale2 = file + ".vantrel2-tmp-zz9ZZ0";
        const std::string held = file + ".vantrel2-tmp-InUse1";
        // A player's files of like names and another file's temporary file.
        const std::vector<std::string> kept = {file + ".AbC123", file + ".vantrel2-tmp-AbC12",
                                               file + ".backup",
                                               "other" + file + ".vantrel2-tmp-AbC123"};
        for (const std::string& name : {stale1, stale2, held}) dir.Write(name, "half a save");
        for (const std::string& name : kept) dir.Write(name, "mine");
        // Another writer at work on the same file holds its temporary file locked.
        const int fd = ::open(dir.file(held).c_str(), O_RDONLY);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::flock(fd, LOCK_EX), 0);

        ASSERT_TRUE(SystemWriter().Replace(dir.file(file), "new")) << file;
        ::close(fd);
        EXPECT_EQ(dir.Read(file), "new");
        EXPECT_FALSE(fs::exists(dir.path() / stale1)) << stale1;
        EXPECT_FALSE(fs::exists(dir.path() / stale2)) << stale2;
        EXPECT_EQ(dir.Read(held), "half a save") << held;
        for (const std::string& name : kept) EXPECT_EQ(dir.Read(name), "mine") << name;
        std::vector<std::string> all = kept;
        all.push_back(file);
        all.push_back(held);
        std::sort(all.begin(), all.end());
        EXPECT_EQ(FileNames(dir.path()), all) << file;
    }
}

// Writers of one file at the same moment (the game and a second copy of it, say): each clears
// stale temporary files as it starts, and never takes one another writer has just made, so
// every save succeeds and the file is always one of them whole.
TEST(SafeFileTest, WritersOfOneFileAtOnceNeverTakeEachOthersTemporaryFile) {
    TempFolder dir;
    const std::string file = dir.Write("Vantrel2.ini", "start\r\n");
    constexpr int kWriters = 8, kSaves = 300;
    std::atomic<int> failed{0};
    std::string firstReason;
    std::mutex reasonLock;
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w)
        writers.emplace_back([&, w] {
            const std::string content = "writer " + std::to_string(w) + "\r\n";
            for (int i = 0; i < kSaves; ++i)
                if (Status s = SystemWriter().Replace(file, content); !s) {
                    std::lock_guard<std::mutex> hold(reasonLock);
                    if (failed++ == 0) firstReason = s.error();
                }
        });
    for (std::thread& t : writers) t.join();
    EXPECT_EQ(failed.load(), 0) << firstReason;
    EXPECT_EQ(dir.Read("Vantrel2.ini").rfind("writer ", 0), 0u);
    EXPECT_EQ(FileNames(dir.path()), std::vector<std::string>{"Vantrel2.ini"});
}

// Written first and put in place later: until Commit the file is as it was and its content
// waits, locked, in a temporary file; a pending file dropped uncommitted leaves nothing.
TEST(SafeFileTest, APreparedFileIsPutInPlaceOnlyByCommit) {
    TempFolder dir;
    dir.Write("a.mt2", "old a");
    {
        auto a = SystemWriter().Prepare(dir.file("a.mt2"), "new a");
        auto b = SystemWriter().Prepare(dir.file("b.mt2"), "new b");
        ASSERT_TRUE(a && b);
        EXPECT_EQ(dir.Read("a.mt2"), "old a");
        EXPECT_FALSE(fs::exists(dir.path() / "b.mt2"));
        EXPECT_TRUE(IsTemporaryName(fs::path(a.value().temporary()).filename().string(), "a.mt2"));
        // The clean-up of another writer leaves the pending content alone.
        EXPECT_EQ(RemoveStaleTemporaries(dir.file("a.mt2")), 0);
        ASSERT_TRUE(a.value().Commit());
        EXPECT_EQ(dir.Read("a.mt2"), "new a");
    }
    EXPECT_EQ(FileNames(dir.path()), std::vector<std::string>{"a.mt2"});
}

// A writer that looks at the folder while its temporary file is being written.
class LookingWriter : public FileWriter {
  public:
    explicit LookingWriter(fs::path folder) : folder_(std::move(folder)) {}
    std::vector<std::string> seen;

  protected:
    std::size_t WriteSome(std::FILE* file, const char* data, std::size_t size,
                          std::size_t offset) override {
        if (offset == 0) seen = FileNames(folder_);
        return FileWriter::WriteSome(file, data, size, offset);
    }

  private:
    fs::path folder_;
};

// The temporary file of every write, the game's, the editor's and the stage tool's alike, has
// the marker, so the clean-up knows it and nothing else.
TEST(SafeFileTest, TheWritersTemporaryFileHasTheMarker) {
    TempFolder dir;
    for (const std::string name : {"Vantrel2.ini", "stages.stg", "mine.mt2"}) {
        LookingWriter writer(dir.path());
        ASSERT_TRUE(writer.Replace(dir.file(name), "bytes\r\n"));
        std::vector<std::string> temporaries;
        for (const std::string& seen : writer.seen)
            if (seen.rfind(name, 0) == 0 && seen != name) temporaries.push_back(seen);
        ASSERT_EQ(temporaries.size(), 1u) << name;
        EXPECT_TRUE(IsTemporaryName(temporaries[0], name)) << temporaries[0];
        EXPECT_NE(temporaries[0].find(".vantrel2-tmp-"), std::string::npos) << temporaries[0];
    }
}

}  // namespace
}  // namespace vantrel2::testing
