// Names written on Windows, where "\" parts folders and the case of letters does not matter,
// find their files here; names that exist as written keep meaning what they meant.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "files/Folders.h"
#include "support/TempFolder.h"

namespace vantrel2::testing {
namespace {

struct NameCase {
    const char* name;   // as the file gives it
    const char* found;  // relative to the folder, or "" for none
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

class LocateAName : public ::testing::TestWithParam<NameCase> {};

TEST_P(LocateAName, FindsTheFileMeant) {
    TempFolder dir;
    const auto& home = dir.path();
    std::filesystem::create_directories(home / "stages/Sub");
    for (const char* f : {"stages/c4.mt2", "stages/Sub/c5.mt2", "stages/Twice.mt2",
                          "stages/twice.MT2", "stages/back\\slash.mt2", "up.mt2"})
        dir.Write(f, "stage");
    const std::string folder = (home / "stages").string();
    const std::string found = LocateFile(folder, GetParam().name);
    if (*GetParam().found) {
        EXPECT_EQ(found, (home / GetParam().found).string());
    } else {
        EXPECT_FALSE(std::filesystem::exists(found)) << found;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Names, LocateAName,
    ::testing::Values(NameCase{"c4.mt2", "stages/c4.mt2"}, NameCase{"C4.MT2", "stages/c4.mt2"},
                      NameCase{"Sub\\c5.mt2", "stages/Sub/c5.mt2"},
                      NameCase{"sub\\C5.mt2", "stages/Sub/c5.mt2"},
                      NameCase{"SUB/c5.Mt2", "stages/Sub/c5.mt2"},
                      NameCase{"..\\up.mt2", "stages/../up.mt2"},
                      NameCase{"..\\UP.mt2", "stages/../up.mt2"},
                      // A name that exists as written is that file, backslash and all.
                      NameCase{"back\\slash.mt2", "stages/back\\slash.mt2"},
                      NameCase{"twice.MT2", "stages/twice.MT2"},
                      // Two files differ from it only in case: neither is the one meant.
                      NameCase{"TWICE.mt2", ""}, NameCase{"c44.mt2", ""}));

TEST(LocateFile, AnAbsoluteNameStaysAbsolute) {
    TempFolder dir;
    dir.Write("Abs.mt2", "stage");
    EXPECT_EQ(LocateFile("/elsewhere", dir.file("Abs.mt2")), dir.file("Abs.mt2"));
    EXPECT_EQ(LocateFile("/elsewhere", dir.file("abs.MT2")), dir.file("Abs.mt2"));
}

}  // namespace
}  // namespace vantrel2::testing
