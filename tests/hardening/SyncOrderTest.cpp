// The order in which a save reaches the disk, seen from the calls themselves: this program is
// linked with fsync and rename wrapped (-Wl,--wrap), so every call the writer makes passes
// through the log below on its way to the system. A rename is only safe after the file it
// moves is on the disk: a machine that stops after the rename but before the data would find
// the settings file empty or torn, which no signal or kill in the other tests can show.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "files/SafeFile.h"
#include "files/SettingsFile.h"
#include "support/TempFolder.h"

namespace {

struct Call {
    enum Kind { FileSync, FolderSync, Rename } kind;
    ino_t inode = 0;       // what was synced
    std::string from, to;  // what was renamed
};

std::vector<Call>& Log() {
    static std::vector<Call> log;
    return log;
}

}  // namespace

extern "C" int __real_fsync(int fd);
extern "C" int __real_rename(const char* from, const char* to);

extern "C" int __wrap_fsync(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) == 0)
        Log().push_back(
            {S_ISDIR(st.st_mode) ? Call::FolderSync : Call::FileSync, st.st_ino, {}, {}});
    return __real_fsync(fd);
}

extern "C" int __wrap_rename(const char* from, const char* to) {
    Log().push_back({Call::Rename, 0, from, to});
    return __real_rename(from, to);
}

namespace vantrel2 {
namespace {

namespace fs = std::filesystem;

class SyncOrderTest : public ::testing::TestWithParam<bool> {
  protected:
    testing::TempFolder folder_;
};

// The temporary file is on the disk before it takes the settings file's name, and the folder
// that holds the new name after; with or without an old file to replace.
TEST_P(SyncOrderTest, TheNewFileIsOnTheDiskBeforeItTakesTheName) {
    const std::string file = folder_.file(kSettingsFileName);
    if (GetParam()) {
        ASSERT_TRUE(WriteSettings(folder_.path().string(), 3, ""));
    }
    Log().clear();
    ASSERT_TRUE(WriteSettings(folder_.path().string(), 4, "/pictures/a.bmp"));
    const std::vector<Call> log = Log();

    struct stat written {};
    ASSERT_EQ(::stat(file.c_str(), &written), 0);
    int renamed = -1;
    for (std::size_t i = 0; i < log.size(); ++i)
        if (log[i].kind == Call::Rename && log[i].to == file) renamed = static_cast<int>(i);
    ASSERT_GE(renamed, 0) << "the new file takes the name by a rename";
    EXPECT_TRUE(IsTemporaryName(fs::path(log[renamed].from).filename().string(), kSettingsFileName))
        << log[renamed].from;

    // The file that now bears the name was synced, and before the rename.
    int synced = -1;
    for (int i = 0; i < static_cast<int>(log.size()); ++i)
        if (log[i].kind == Call::FileSync && log[i].inode == written.st_ino) synced = i;
    ASSERT_GE(synced, 0) << "the new file is synced";
    EXPECT_LT(synced, renamed) << "the new file is synced before it is renamed";

    bool folderAfter = false;
    for (int i = renamed + 1; i < static_cast<int>(log.size()); ++i)
        folderAfter = folderAfter || log[i].kind == Call::FolderSync;
    EXPECT_TRUE(folderAfter) << "the folder is synced after the rename";
}

INSTANTIATE_TEST_SUITE_P(Hardening, SyncOrderTest, ::testing::Values(false, true),
                         [](const auto& info) {
                             return info.param ? "ReplacingAnOldFile" : "WritingAFirstFile";
                         });

}  // namespace
}  // namespace vantrel2
