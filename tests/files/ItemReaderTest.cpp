// The item reader: commas and line ends separate items, quotes protect them, Shift JIS becomes
// UTF-8, and anything it cannot read ends the read with a reason.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "files/ItemReader.h"
#include "files/ItemWriter.h"
#include "support/TempFolder.h"

namespace vantrel2::testing {
namespace {

// Two tables of raw bytes drive ItemReader::FromBytes: one holds inputs that read through to the
// end, the other inputs that stop at an error. The single tests after them cover the size bound,
// the agreement with ItemLine, Skip, and Open on real files in a temporary folder. A reader moves
// on with each Next or Skip, so the checks in a test depend on the order of their calls.
struct ItemsCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> items;  // then the next request fails: the file has ended
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ItemsCase. Without it a failing case would be shown as a dump of the struct's bytes.
void PrintTo(const ItemsCase& c, std::ostream* os) { *os << c.name; }

class ItemsFromBytes : public ::testing::TestWithParam<ItemsCase> {};

TEST_P(ItemsFromBytes, GivesTheItemsThenFailsAtTheEnd) {
    const ItemsCase& c = GetParam();
    ItemReader reader = ItemReader::FromBytes(c.bytes);
    for (const std::string& expected : c.items) {
        auto item = reader.Next();
        ASSERT_TRUE(item) << item.error();
        EXPECT_EQ(item.value(), expected);
    }
    // AtEnd has to hold before a request has failed. In OnlySpacesLeft three spaces are still
    // unread here, and they must count as the end, not as an empty item.
    EXPECT_TRUE(reader.AtEnd());
    auto past = reader.Next();
    EXPECT_FALSE(past);
    EXPECT_FALSE(past.error().empty());
    // The failed request above must not be counted: "a,,b" gives 3 both before and after it.
    EXPECT_EQ(reader.itemsRead(), static_cast<int>(c.items.size()));
}

// A comma promises another item and a line end does not: "a,\r\n" gives "a" and "", while "a\r\n"
// gives "a" alone. Only CR followed by LF is taken as one line end, so "a\n\rb" has an empty line
// between its items. The case names become part of the test names, so they must be unique and hold
// no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Rules, ItemsFromBytes,
    ::testing::Values(ItemsCase{"OneItemALine", "a\r\nbc\r\n", {"a", "bc"}},
                      ItemsCase{"CommasSeparate", "a,b,c\r\n", {"a", "b", "c"}},
                      ItemsCase{"NothingBetweenCommas", "a,,b\r\n", {"a", "", "b"}},
                      ItemsCase{"CommaBeforeLineEnd", "a,\r\n", {"a", ""}},
                      ItemsCase{"EmptyLinesAreItems", "\r\n\r\nx\r\n", {"", "", "x"}},
                      ItemsCase{"LeadingSpacesSkipped", "   a,  b\r\n", {"a", "b"}},
                      ItemsCase{"LastLineWithoutLineEnd", "a\r\nb", {"a", "b"}},
                      ItemsCase{"LoneCrEndsALine", "a\rb\r", {"a", "b"}},
                      ItemsCase{"LoneLfEndsALine", "a\nb\n", {"a", "b"}},
                      ItemsCase{"LfCrIsTwoLineEnds", "a\n\rb\r\n", {"a", "", "b"}},
                      ItemsCase{"QuotesHoldCommasAndSpaces", "\"a, b  c\",d\r\n", {"a, b  c", "d"}},
                      ItemsCase{"SpacesBeforeAQuote", "  \"q\"\r\n", {"q"}},
                      ItemsCase{"EmptyQuotes", "\"\"\r\nx\r\n", {"", "x"}},
                      ItemsCase{"QuoteSpansALineEnd", "\"a\r\nb\"\r\n", {"a\r\nb"}},
                      ItemsCase{
                          "TextAfterClosingQuoteDropped", "\"q\" junk,next\r\n", {"q", "next"}},
                      ItemsCase{"TextAfterClosingQuoteAtLineEnd", "\"q\"x\r\ny\r\n", {"q", "y"}},
                      ItemsCase{"QuoteInsideAnItemIsText", "ab\"c,d\r\n", {"ab\"c", "d"}},
                      ItemsCase{"OnlySpacesLeft", "a\r\n   ", {"a"}},
                      ItemsCase{"EmptyFile", "", {}},
                      // "ステージ" and "背景" in code page 932.
                      ItemsCase{"ShiftJisToUtf8",
                                "\x83\x58\x83\x65\x81\x5B\x83\x57,\x94\x77\x8C\x69\r\n",
                                {"ステージ", "背景"}},
                      // 0x5C is a trail byte here (ソ), not a backslash that means anything.
                      ItemsCase{"TrailByteLikeABackslash", "\x83\x5C\r\n", {"ソ"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Every string in reasonHas must occur somewhere in the error; the wording around them is free to
// change.
struct FailCase {
    const char* name;
    std::string bytes;
    int goodItems;  // read before the failure
    std::vector<std::string> reasonHas;
};

void PrintTo(const FailCase& c, std::ostream* os) { *os << c.name; }

class ItemFailures : public ::testing::TestWithParam<FailCase> {};

TEST_P(ItemFailures, EndTheReadWithAReason) {
    const FailCase& c = GetParam();
    ItemReader reader = ItemReader::FromBytes(c.bytes);
    // ASSERT stops the test at an early failure, so the error examined below belongs to the item
    // the case is about.
    for (int i = 0; i < c.goodItems; ++i) ASSERT_TRUE(reader.Next()) << "item " << i + 1;
    auto item = reader.Next();
    ASSERT_FALSE(item);
    for (const std::string& part : c.reasonHas)
        EXPECT_NE(item.error().find(part), std::string::npos) << item.error();
}

// Byte positions count from 1 at the start of the file, not of the item: "ok\r\n" takes 4 bytes
// and "ab" 2 more, so 0xFF is byte 7. For a bad or missing trail byte the position is that of the
// lead byte, as in CutCharacter, where 0x83 is byte 3.
INSTANTIATE_TEST_SUITE_P(
    Rules, ItemFailures,
    ::testing::Values(
        FailCase{"UnclosedQuote", "a\r\n\"never closed,\r\n", 1, {"\""}},
        FailCase{"InvalidLeadByte", "ok\r\nab\xFF\r\n", 1, {"Shift JIS", "ファイルの 7 バイト目"}},
        FailCase{"InvalidTrailByte", "\x81\x20x\r\n", 0, {"Shift JIS", "1 バイト目"}},
        FailCase{"CutCharacter", "ab\x83\r\n", 0, {"Shift JIS", "3 バイト目"}},
        FailCase{"ItemOver64KiB", std::string(64 * 1024 + 1, '7') + "\r\n", 0, {"64 KiB"}},
        FailCase{"QuotedItemOver64KiB",
                 std::string("\"").append(64 * 1024 + 1, '7').append("\"\r\n"),
                 0,
                 {"64 KiB"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ItemReaderTest, AnItemOfExactly64KiBIsRead) {
    ItemReader reader = ItemReader::FromBytes(std::string(64 * 1024, '1') + ",x\r\n");
    auto item = reader.Next();
    ASSERT_TRUE(item) << item.error();
    EXPECT_EQ(item->size(), 64u * 1024u);
    // The item after the comma shows that a full-sized item leaves the reader in the right place.
    EXPECT_EQ(reader.Next().value(), "x");
}

// The writer refuses, before anything is written, exactly the items the reader would refuse:
// the bound counts the Shift JIS bytes inside the quotes, whatever the text's UTF-8 length.
TEST(ItemReaderTest, TheWriterWritesEveryItemTheReaderReadsAndNoOther) {
    struct Case {
        std::string text;
        std::string bytes;  // its Shift JIS bytes
        bool quoted;        // the writer puts it in quotes
    };
    const std::size_t most = kMaxItemBytes;
    std::vector<Case> cases;
    // Three shapes of item, each at the bound and one byte over it.
    for (const std::size_t n : {most, most + 1}) {
        cases.push_back({std::string(n, '7'), std::string(n, '7'), false});
        // The reader skips leading spaces, so this text survives only in quotes. The quotes
        // themselves are not counted: n bytes stand between them.
        cases.push_back({" " + std::string(n - 1, '7'), " " + std::string(n - 1, '7'), true});
        std::string kana, kanaBytes;
        // Each kana is 2 bytes in Shift JIS but 3 in UTF-8, so at the bound the text is half as
        // long again as the bytes that count.
        for (std::size_t i = 0; i < n / 2; ++i) {
            kana += "あ";
            kanaBytes += "\x82\xA0";
        }
        // An odd n leaves one byte over after the pairs; a single-byte letter fills it, making
        // exactly n.
        if (n % 2) {
            kana += "a";
            kanaBytes += "a";
        }
        cases.push_back({kana, kanaBytes, false});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.bytes.size()) + " bytes" + (c.quoted ? ", quoted" : ""));
        // The same line is the reader's input and the writer's expected output. ItemLine gives no
        // line end, so it is added only for the reader.
        const std::string line = c.quoted ? "\"" + c.bytes + "\"" : c.bytes;
        auto read = ItemReader::FromBytes(line + "\r\n").Next();
        auto written = ItemLine(c.text);
        EXPECT_EQ(read.ok(), c.bytes.size() <= most);
        // Must be an ASSERT: the branch below takes read.value() on the strength of the two
        // agreeing.
        ASSERT_EQ(written.ok(), read.ok()) << (written ? "" : written.error());
        if (written) {
            EXPECT_EQ(written.value(), line);
            EXPECT_EQ(read.value(), c.text);
        } else {
            EXPECT_NE(written.error().find("長すぎます"), std::string::npos) << written.error();
        }
    }
}

TEST(ItemReaderTest, SkipPassesOverAnItemThatIsNotShiftJis) {
    // A label is skipped unread, so bytes that would not decode do not matter there.
    ItemReader reader = ItemReader::FromBytes("\xFF\xFF,next\r\n");
    // Skipping still has to find the comma, or the next item would not start at "next".
    EXPECT_TRUE(reader.Skip());
    EXPECT_EQ(reader.Next().value(), "next");
}

TEST(ItemReaderTest, ReadsAFileAcrossItsReadChunks) {
    // Items that straddle the reader's buffer refills still come out whole.
    TempFolder dir;
    // The second item is 30005 bytes with its quotes and has a comma near its end, so the reader
    // must still know it is inside quotes after a refill.
    std::string bytes, first(20000, '5'),
        second = std::string("\"").append(30000, 'x').append(", y\"");
    bytes = first + "\r\n" + second + "\r\n\x83\x58\r\n";
    auto opened = ItemReader::Open(dir.Write("big.txt", bytes));
    ASSERT_TRUE(opened) << opened.error();
    EXPECT_EQ(opened.value().Next().value(), first);
    // Drops the opening and closing quote, leaving 30003 characters.
    EXPECT_EQ(opened.value().Next().value(), second.substr(1, second.size() - 2));
    EXPECT_EQ(opened.value().Next().value(), "ス");
    EXPECT_FALSE(opened.value().Next());
}

TEST(ItemReaderTest, OpenRefusesWhatIsNotARegularFile) {
    TempFolder dir;
    std::filesystem::create_directory(dir.path() / "folder.mt2");
    // If the pipe were not made, Open would refuse a missing file and the last checks would pass
    // without testing a pipe.
    ASSERT_EQ(::mkfifo(dir.file("pipe.mt2").c_str(), 0600), 0);

    auto missing = ItemReader::Open(dir.file("missing.mt2"));
    EXPECT_FALSE(missing);
    EXPECT_FALSE(missing.error().empty());
    auto folder = ItemReader::Open(dir.file("folder.mt2"));
    EXPECT_FALSE(folder);
    EXPECT_NE(folder.error().find("フォルダー"), std::string::npos) << folder.error();
    // Opening a pipe nobody writes to would wait for ever; it must be refused at once instead.
    auto pipe = ItemReader::Open(dir.file("pipe.mt2"));
    EXPECT_FALSE(pipe);
    EXPECT_FALSE(pipe.error().empty());
}

}  // namespace
}  // namespace vantrel2::testing
