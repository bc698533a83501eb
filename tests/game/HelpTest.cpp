// The help file's search: the same folders and the same answers on the desktop and on the page.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/Help.h"

using namespace vantrel2;
namespace fs = std::filesystem;

namespace {

// Gives each test three folders without files, to be filled with help files of chosen sizes.
class HelpSearch : public ::testing::Test {
  protected:
    void SetUp() override {
        // The test's name is part of the path, so two tests of this suite running at once do not
        // clear each other's files.
        root_ =
            fs::temp_directory_path() /
            ("vantrel2-help-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what a run that ended before TearDown left here, since a stale help file would be
        // found by the search; a missing folder is no error.
        fs::remove_all(root_);
        for (const char* f : {"current", "home", "installed"}) fs::create_directories(root_ / f);
    }
    void TearDown() override { fs::remove_all(root_); }
    std::string Folder(const char* name) const { return (root_ / name).string(); }
    // Opening the stream empties an existing file, so a second Write to a folder replaces the
    // first. The temporary stream closes at the end of the statement, before any search reads the
    // file.
    void Write(const char* folder, std::size_t size, char fill = 'x') const {
        std::ofstream(root_ / folder / "vantrel2.hlp", std::ios::binary) << std::string(size, fill);
    }
    // Home is passed twice, as HomeDir and among the front end's folders, so the repeat has to be
    // dropped.
    std::vector<std::string> Folders() const {
        Form1State form1;
        form1.CurrentDir = Folder("current");
        form1.HomeDir = Folder("home");
        return HelpFolders(form1, {Folder("installed"), Folder("home")});
    }
    fs::path root_;
};

TEST_F(HelpSearch, TheCurrentFolderThenTheHomeFolderThenTheFrontEndsOwnEachOnce) {
    EXPECT_EQ(Folders(),
              (std::vector<std::string>{Folder("current"), Folder("home"), Folder("installed")}));
    Form1State atHome;
    atHome.CurrentDir = atHome.HomeDir = Folder("home");
    EXPECT_EQ(HelpFolders(atHome, {}), std::vector<std::string>{Folder("home")});
}

TEST_F(HelpSearch, TheFirstFileFoundIsShownAndOneTooLargeIsPassedOver) {
    Write("home", 10, 'h');
    Write("installed", 10, 'i');
    HelpPage page = FindHelp("vantrel2.hlp", Folders());
    EXPECT_EQ(page.path, Folder("home") + "/vantrel2.hlp");
    EXPECT_EQ(page.html, std::string(10, 'h'));
    // The limit itself is already too large: one byte less is shown from the first folder, while
    // exactly kMostHelpBytes sends the search on to home.
    Write("current", kMostHelpBytes - 1, 'c');
    EXPECT_EQ(FindHelp("vantrel2.hlp", Folders()).path, Folder("current") + "/vantrel2.hlp");
    Write("current", kMostHelpBytes);
    page = FindHelp("vantrel2.hlp", Folders());
    EXPECT_EQ(page.path, Folder("home") + "/vantrel2.hlp");
}

TEST_F(HelpSearch, NoneFoundSaysWhereItLookedAndWhichWasTooLarge) {
    Write("home", kMostHelpBytes);
    const HelpPage page = FindHelp("vantrel2.hlp", Folders());
    EXPECT_TRUE(page.path.empty());
    EXPECT_NE(page.html.find("ヘルプが見つかりません"), std::string::npos);
    EXPECT_NE(page.html.find("<li>" + Folder("current") + "</li>"), std::string::npos);
    EXPECT_NE(page.html.find("<li>" + Folder("home") + "（4 MB 以上で大きすぎるため開きません）"),
              std::string::npos);
    EXPECT_NE(page.html.find("<li>" + Folder("installed") + "</li>"), std::string::npos);
    // The file name is put into HTML, so its markup characters must come out escaped, even with no
    // folder to search.
    EXPECT_NE(FindHelp("<a&b>.hlp", {}).html.find("「&lt;a&amp;b&gt;.hlp」"), std::string::npos);
}

}  // namespace
