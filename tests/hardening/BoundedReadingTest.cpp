// Bounded reading: only regular files are opened, however they are named; an overlong item or a
// byte that is not Shift JIS ends the read with a reason; and the readers never hold or read
// more of a file than the items they need, whatever the file's size.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "files/ItemReader.h"
#include "files/SettingsFile.h"
#include "files/StageFile.h"
#include "game/GameFixture.h"
#include "support/BytesRead.h"
#include "support/StageFiles.h"
#include "support/TempFolder.h"

namespace vantrel2::testing {
namespace {

namespace fs = std::filesystem;

constexpr long long kHugeFile = 200LL * 1024 * 1024;
// An item at its limit, one read chunk and the stdio buffer, with room to spare.
constexpr long long kMostRead = 1024 * 1024;

// A file of one 200 MB line, made sparse so it costs no disk space.
std::string HugeOneLineFile(const TempFolder& dir, const std::string& name) {
    const std::string path = dir.file(name);
    std::ofstream(path, std::ios::binary) << "x";
    fs::resize_file(path, kHugeFile);
    return path;
}

// --- Only regular files -------------------------------------------------------------------

struct NotAFile {
    const char* name;
    std::string (*make)(const TempFolder&);
    const char* reasonHas;
};

void PrintTo(const NotAFile& c, std::ostream* os) { *os << c.name; }

class OnlyRegularFiles : public ::testing::TestWithParam<NotAFile> {};

std::string MakeFolder(const TempFolder& dir) {
    fs::create_directory(dir.path() / "folder.mt2");
    return dir.file("folder.mt2");
}
std::string MakeFifo(const TempFolder& dir) {
    // A pipe that no one writes: opening or reading it would wait for ever.
    if (::mkfifo(dir.file("pipe.mt2").c_str(), 0600) != 0) return "";
    return dir.file("pipe.mt2");
}
std::string NullDevice(const TempFolder&) { return "/dev/null"; }
std::string ZeroDevice(const TempFolder&) { return "/dev/zero"; }
std::string Missing(const TempFolder& dir) { return dir.file("missing.mt2"); }

TEST_P(OnlyRegularFiles, EveryReaderRefusesWithAReason) {
    TempFolder dir;
    const std::string path = GetParam().make(dir);
    ASSERT_FALSE(path.empty());
    auto opened = ItemReader::Open(path);
    ASSERT_FALSE(opened);
    EXPECT_NE(opened.error().find(GetParam().reasonHas), std::string::npos) << opened.error();
    auto user = ReadUserStage(path);
    ASSERT_FALSE(user);
    EXPECT_NE(user.error().find(GetParam().reasonHas), std::string::npos) << user.error();
    auto record = ReadStageRecord(path, 1);
    ASSERT_FALSE(record);
    EXPECT_NE(record.error().find(GetParam().reasonHas), std::string::npos) << record.error();
    EXPECT_FALSE(ReadAllStageRecords(path));
}

INSTANTIATE_TEST_SUITE_P(
    Hardening, OnlyRegularFiles,
    ::testing::Values(NotAFile{"Folder", MakeFolder, "フォルダー"},
                      NotAFile{"Fifo", MakeFifo, "普通のファイルではありません"},
                      NotAFile{"NullDevice", NullDevice, "普通のファイルではありません"},
                      NotAFile{"ZeroDevice", ZeroDevice, "普通のファイルではありません"},
                      NotAFile{"Missing", Missing, "ファイルがありません"}),
    [](const auto& info) { return std::string(info.param.name); });

// The load command's dialog and a chain's "CONNECT:" can both name what is not a file.
class NotAFileInPlay : public GameFixture, public ::testing::WithParamInterface<NotAFile> {};

TEST_P(NotAFileInPlay, TheLoadCommandReportsItAndKeepsTheStage) {
    TempFolder dir;
    const std::string path = GetParam().make(dir);
    ASSERT_FALSE(path.empty());
    Start({PairRecord()});
    const std::string tile = game_.form1.Stagetext;
    platform_.dialogAnswers.push_back(path);
    game_.MenuGame_Click(3);
    ASSERT_EQ(platform_.messages.size(), 1u);
    EXPECT_NE(platform_.messages[0].text.find(path), std::string::npos);
    EXPECT_NE(platform_.messages[0].text.find(GetParam().reasonHas), std::string::npos)
        << platform_.messages[0].text;
    EXPECT_EQ(game_.form1.Label2, text::kModeSeries);
    EXPECT_EQ(game_.form1.Stagetext, tile);
}

TEST_P(NotAFileInPlay, AChainReportsItAndGoesBackToTheSeries) {
    TempFolder dir;
    const std::string path = GetParam().make(dir);
    ASSERT_FALSE(path.empty());
    Start({PairRecord()});
    WriteFile("first.mt2", UserStageText(PairMaps(), "CONNECT:" + path));
    platform_.dialogAnswers.push_back(HomeFile("first.mt2"));
    game_.MenuGame_Click(3);
    ASSERT_EQ(game_.form1.Label2, text::kModeUser);
    Play(12, Right);
    // The clear message, then the one report naming the next file and why it cannot be read.
    ASSERT_EQ(platform_.messages.size(), 2u);
    EXPECT_NE(platform_.messages[1].text.find(path), std::string::npos);
    EXPECT_NE(platform_.messages[1].text.find(GetParam().reasonHas), std::string::npos)
        << platform_.messages[1].text;
    EXPECT_EQ(game_.form1.Label2, text::kModeSeries);
    EXPECT_FALSE(game_.form1.move.timerEnabled);
}

INSTANTIATE_TEST_SUITE_P(
    Hardening, NotAFileInPlay,
    ::testing::Values(NotAFile{"Folder", MakeFolder, "フォルダー"},
                      NotAFile{"Fifo", MakeFifo, "普通のファイルではありません"},
                      NotAFile{"NullDevice", NullDevice, "普通のファイルではありません"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Reasons ------------------------------------------------------------------------------

struct ReasonCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> reasonHas;
};

void PrintTo(const ReasonCase& c, std::ostream* os) { *os << c.name; }

class ReadEndsWithAReason : public ::testing::TestWithParam<ReasonCase> {};

TEST_P(ReadEndsWithAReason, InAUserStageFile) {
    TempFolder dir;
    auto stage = ReadUserStage(dir.Write("stage.mt2", GetParam().bytes));
    ASSERT_FALSE(stage);
    for (const std::string& part : GetParam().reasonHas)
        EXPECT_NE(stage.error().find(part), std::string::npos)
            << stage.error() << " lacks " << part;
}

INSTANTIATE_TEST_SUITE_P(
    Hardening, ReadEndsWithAReason,
    ::testing::Values(
        // An item of 64 KiB and one byte: the read ends there, naming the item and the limit.
        ReasonCase{"ItemOverTheLimit",
                   std::string(kMaxItemBytes + 1, '0') + "\r\n",
                   {"1 番目の項目が長すぎます", "64 KiB"}},
        ReasonCase{"QuotedItemOverTheLimit",
                   kZeroMap + "\r\n\"" + std::string(kMaxItemBytes + 1, 'a') + "\"\r\n",
                   {"2 番目の項目が長すぎます"}},
        // 0x83 followed by a line end is a lead byte without its trail byte, at byte 247.
        ReasonCase{"LeadByteWithoutTrail",
                   kZeroMap + "\r\n" + kZeroMap + "\r\n\x83\r\n",
                   {"3 番目の項目", "Shift JIS", "247 バイト目"}},
        // 0xFF is no Shift JIS byte at all: in a quoted message it stands at byte 250.
        ReasonCase{"ByteOutsideShiftJis",
                   kZeroMap + "\r\n" + kZeroMap + "\r\n\"ab\xff\"\r\n",
                   {"3 番目の項目", "250 バイト目"}},
        ReasonCase{"QuoteNeverClosed", kZeroMap + "\r\n\"" + kZeroMap, {"2 番目の項目", "\""}},
        ReasonCase{"EndsEarly",
                   kZeroMap + "\r\n" + kZeroMap + "\r\nmessage\r\n1\r\n",
                   {"5 番目の項目がありません"}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Bounded memory and reading -----------------------------------------------------------

TEST(BoundedReading, AHugeOneLineFileIsRefusedWithoutReadingItAll) {
    TempFolder dir;
    const std::string path = HugeOneLineFile(dir, "huge.mt2");
    std::optional<Result<UserStage>> stage;
    const long long read = BytesReadBy([&] { stage.emplace(ReadUserStage(path)); });
    ASSERT_FALSE(*stage);
    EXPECT_NE(stage->error().find("長すぎます"), std::string::npos) << stage->error();
    EXPECT_LT(read, kMostRead);
}

TEST(BoundedReading, AHugeOneLineStageFileIsRefusedAtEveryStage) {
    TempFolder dir;
    const std::string path = HugeOneLineFile(dir, "Vantrel2.stg");
    for (std::int64_t N : {1, 2, 30}) {
        std::optional<Result<StageRecord>> record;
        const long long read = BytesReadBy([&] { record.emplace(ReadStageRecord(path, N)); });
        ASSERT_FALSE(*record) << N;
        EXPECT_NE(record->error().find("長すぎます"), std::string::npos) << record->error();
        EXPECT_LT(read, kMostRead) << N;
    }
    std::optional<Result<StageFileContents>> all;
    const long long read = BytesReadBy([&] { all.emplace(ReadAllStageRecords(path)); });
    ASSERT_TRUE(*all);
    EXPECT_TRUE((*all)->records.empty());
    EXPECT_NE((*all)->endReason.find("長すぎます"), std::string::npos);
    EXPECT_LT(read, kMostRead);
}

// What leads or trails an item counts towards its length: 4 MB of it ends the read early.
struct Padding {
    const char* name;
    std::string head;
    char fill;
    std::string tail;
};

void PrintTo(const Padding& c, std::ostream* os) { *os << c.name; }

class PaddingIsBounded : public ::testing::TestWithParam<Padding> {};

TEST_P(PaddingIsBounded, TheReadEndsWithoutReadingItAll) {
    TempFolder dir;
    const Padding& c = GetParam();
    const std::string path =
        dir.Write("padded.mt2", c.head + std::string(4 * 1024 * 1024, c.fill) + c.tail);
    std::optional<Result<UserStage>> stage;
    const long long read = BytesReadBy([&] { stage.emplace(ReadUserStage(path)); });
    ASSERT_FALSE(*stage);
    EXPECT_NE(stage->error().find("長すぎます"), std::string::npos) << stage->error();
    EXPECT_LT(read, kMostRead);
    ItemReader reader =
        ItemReader::FromBytes(c.head + std::string(4 * 1024 * 1024, c.fill) + c.tail);
    auto item = reader.Next();
    ASSERT_FALSE(item);
    EXPECT_NE(item.error().find("1 番目の項目が長すぎます"), std::string::npos) << item.error();
}

INSTANTIATE_TEST_SUITE_P(Hardening, PaddingIsBounded,
                         ::testing::Values(Padding{"SpacesBeforeAnItem", "", ' ', "0\r\n"},
                                           Padding{"SpacesBeforeAQuote", "", ' ', "\"0\"\r\n"},
                                           Padding{"TextAfterAClosingQuote", "\"0\"", 'x', "\r\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

// 24 MB of short items behind what a reader needs.
std::string ManyItemsAfter(const TempFolder& dir, const std::string& name,
                           const std::string& head) {
    const std::string path = dir.file(name);
    std::ofstream out(path, std::ios::binary);
    out << head;
    const std::string block = [] {
        std::string b;
        for (int i = 0; i < 4096; ++i) b += "0,";
        return b;
    }();
    for (int i = 0; i < 3 * 1024; ++i) out << block;
    return path;
}

TEST(BoundedReading, ManyItemsBeyondTheNeededOnesAreNotRead) {
    TempFolder dir;
    std::string series;
    for (int n = 1; n <= 30; ++n)
        series += StageFileText({PairRecord("stage " + std::to_string(n))});
    const std::string stg = ManyItemsAfter(dir, "Vantrel2.stg", series);
    for (std::int64_t N : {1, 2, 30}) {
        std::optional<Result<StageRecord>> record;
        const long long read = BytesReadBy([&] { record.emplace(ReadStageRecord(stg, N)); });
        ASSERT_TRUE(*record) << (*record).error();
        EXPECT_LT(read, kMostRead) << N;
    }
    const std::string mt2 = ManyItemsAfter(
        dir, "stage.mt2", kZeroMap + "\r\n" + kZeroMap + "\r\nhello\r\n1\r\n1\r\n1\r\n1\r\n1\r\n");
    std::optional<Result<UserStage>> stage;
    const long long read = BytesReadBy([&] { stage.emplace(ReadUserStage(mt2)); });
    ASSERT_TRUE(*stage) << (*stage).error();
    EXPECT_EQ((*stage)->StageMessage, "hello");
    EXPECT_LT(read, kMostRead);
}

TEST(BoundedReading, ThePastItemsAreDroppedAsTheReaderGoesOn) {
    // A stage number far into a file of many items: the reader passes over 12 million items
    // holding no more than one chunk beyond the item at hand, and fails when they run out.
    TempFolder dir;
    const std::string stg = ManyItemsAfter(dir, "Vantrel2.stg", "");
    auto record = ReadStageRecord(stg, 10'000'000);
    ASSERT_FALSE(record);
    EXPECT_NE(record.error().find("このステージの記録がありません"), std::string::npos)
        << record.error();
}

class BoundedStart : public GameFixture {};

TEST_F(BoundedStart, AHugeSettingsFileIsReadNoFurtherThanItsTwoItems) {
    TempFolder dir;
    WriteFile("Vantrel2.stg", StageFileText({PairRecord(), PairRecord()}));
    // Line 1 gives stage 2 (disguised), then a second line of 200 MB.
    WriteFile(kSettingsFileName, std::to_string(DisguiseStage(2)) + "\r\n");
    {
        std::ofstream(HomeFile(kSettingsFileName), std::ios::binary | std::ios::app) << "x";
        fs::resize_file(HomeFile(kSettingsFileName), kHugeFile);
    }
    bool loaded = false;
    const long long read = BytesReadBy([&] { loaded = game_.Form_Load(); });
    ASSERT_TRUE(loaded);
    EXPECT_EQ(game_.form1.HighestStage, 2);
    EXPECT_EQ(game_.form1.StageLabel, "2");
    EXPECT_TRUE(game_.form1.BackgroundPath.empty());
    EXPECT_TRUE(platform_.messages.empty());
    EXPECT_LT(read, 2 * kMostRead);
}

TEST_F(BoundedStart, AHugeStageFileStopsTheStartWithOneMessage) {
    {
        std::ofstream(HomeFile("Vantrel2.stg"), std::ios::binary) << "x";
        fs::resize_file(HomeFile("Vantrel2.stg"), kHugeFile);
    }
    bool loaded = true;
    const long long read = BytesReadBy([&] { loaded = game_.Form_Load(); });
    EXPECT_FALSE(loaded);
    ASSERT_EQ(platform_.messages.size(), 1u);
    EXPECT_NE(platform_.messages[0].text.find(HomeFile("Vantrel2.stg")), std::string::npos);
    EXPECT_NE(platform_.messages[0].text.find("長すぎます"), std::string::npos);
    EXPECT_LT(read, kMostRead);
}

// --- Chained names ------------------------------------------------------------------------

TEST_F(BoundedStart, AChainedNameIsResolvedAgainstTheFolderOfTheFileThatNamesIt) {
    Start({PairRecord()});
    // first.mt2 names sub/second.mt2, which names third.mt2: the one beside it in sub/, not the
    // one in the folder the dialog left current.
    Maps blueTarget;
    blueTarget.put(12, TileKind::BlueGem).put(13, TileKind::BlueTarget).put(100, TileKind::Wall);
    Maps decoy;
    decoy.put(12, TileKind::BlueGem).put(13, TileKind::BlueTarget).put(50, TileKind::Wall);
    WriteFile("chain/first.mt2", UserStageText(PairMaps(), "CONNECT:sub/second.mt2"));
    WriteFile("chain/sub/second.mt2", UserStageText(PairMaps(), "CONNECT:third.mt2"));
    WriteFile("chain/sub/third.mt2", UserStageText(blueTarget, "the end"));
    WriteFile("chain/third.mt2", UserStageText(decoy, "wrong folder"));
    platform_.dialogAnswers.push_back(HomeFile("chain/first.mt2"));
    game_.MenuGame_Click(3);
    ASSERT_EQ(game_.form1.Label2, text::kModeUser);
    Play(12, Right);
    ASSERT_EQ(game_.form1.StageMessage, "CONNECT:third.mt2");
    EXPECT_EQ(game_.userStageFile(), HomeFile("chain/sub/second.mt2"));
    // The dialogs' folder is still the one the first file was picked in, where the decoy lies.
    EXPECT_EQ(game_.form1.CurrentDir, HomeFile("chain"));
    Play(12, Right);
    EXPECT_EQ(game_.form1.StageMessage, "the end");
    EXPECT_EQ(game_.form1.Stagetext, blueTarget.tile);
    EXPECT_EQ(game_.userStageFile(), HomeFile("chain/sub/third.mt2"));
    // Each clear message, and no report of a file that could not be read.
    EXPECT_EQ(platform_.messages.size(), 2u);
}

}  // namespace
}  // namespace vantrel2::testing
