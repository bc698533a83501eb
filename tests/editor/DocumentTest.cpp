// The editor's documents: files read and written back byte for byte, every edit read back by
// the game's own readers, and problems found by the same checks as the stage tool's.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "editor/EditHistory.h"
#include "editor/Painting.h"
#include "editor/StageDocument.h"
#include "files/ItemReader.h"
#include "files/RawItems.h"
#include "game/Board.h"
#include "game/Series.h"
#include "game/StageCheck.h"
#include "support/FailingWriter.h"
#include "support/StageFiles.h"
#include "support/StageText.h"
#include "support/TempFolder.h"

namespace vantrel2::editor {
namespace {

using testing::TempFolder;
namespace fs = std::filesystem;

// Takes stage files apart into raw items, puts them together again, and compares the result with
// the old bytes or with what the game's loaders give. Edits go through a StageDocument, with or
// without an EditHistory, then Save, and are judged on the saved copy, so the document's own view
// of an edit is not taken as proof. The item indices used below follow the two layouts of eight
// items: tile map, overlay map, message and five limits for a user stage; label, tile map, overlay
// map and five limits for a record of a series.
const std::string kSource = VANTREL2_SOURCE_DIR;

// A file that cannot be opened gives an empty string, not an error, so callers assert that a save
// worked before they compare its bytes.
std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Stream buffer iterators hand over each byte, where formatted reading would skip spaces and
    // line ends; binary mode keeps CR LF from being translated on Windows.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Keeps the decoded texts in file order and drops the separators, for comparisons where the line
// ends or quotes may have changed but the items may not.
std::vector<std::string> Texts(const RawItemFile& file) {
    std::vector<std::string> out;
    for (const RawItem& item : file.items) out.push_back(item.text);
    return out;
}

// --- Raw items -------------------------------------------------------------------------------

// Files laid out in every way the item reader takes: the bytes come back as they were, and
// an edited item changes nothing around it.
struct Layout {
    // Shown when a test fails, and turned into the test's suffix below, so two layouts need names
    // that still differ once spaces become underscores.
    const char* name;
    // Built from a string literal, which ends at the first NUL, so a layout with a NUL byte would
    // need its length given.
    std::string bytes;
    // GoogleTest finds this friend through the argument's type; without it a failure would print
    // the struct as raw memory.
    friend void PrintTo(const Layout& layout, std::ostream* os) { *os << layout.name; }
};

// Both tests of the suite run on each row. The Shift JIS row has second bytes in the ASCII range,
// such as 5b, and a comma inside quotes, so bytes have to be taken in pairs and the quotes
// respected before items are split.
const Layout kLayouts[] = {
    {"crlf", "a\r\nb\r\nc\r\n"},
    {"lf and lone cr", "a\nb\rc\n"},
    {"commas", "a,b,c\r\n"},
    {"quoted with a comma", "\"a, b\",c\r\n"},
    {"spaces before items", "  a\r\n   b,  c\r\n"},
    {"text after the closing quote", "\"a\"junk,b\r\n"},
    {"no line end at the end", "a\r\nb\r\nc"},
    {"spaces after the last line", "a\r\nb\r\n   "},
    {"empty items", "a\r\n\r\n,\r\nb\r\n"},
    {"shift jis", "\x83\x58\x83\x65\x81\x5b\x83\x57\r\n\"\x82\xa0,\x82\xa2\"\r\n"},
};

// Empty because the parameter is all the tests share; the class gives TEST_P and the instantiation
// below a common name.
class RawItemsRoundTrip : public ::testing::TestWithParam<Layout> {};

// The output is built from the items and the tail alone, so whatever the reader met between items,
// such as spaces, quotes or a lone CR, must have been kept in one of them.
TEST_P(RawItemsRoundTrip, UnchangedItemsGiveTheSameBytes) {
    auto file = RawItemsOfBytes(GetParam().bytes);
    ASSERT_TRUE(file) << file.error();
    std::vector<ItemOut> out;
    // The address points into file->items, so file has to stay alive and its items unmoved until
    // RawItemBytes has run.
    for (const RawItem& item : file->items) out.push_back({item.text, &item});
    auto bytes = RawItemBytes(out, file->tail);
    ASSERT_TRUE(bytes) << bytes.error();
    EXPECT_EQ(bytes.value(), GetParam().bytes);
}

// Takes a fresh output for each position: for "a,b,c" there are three rounds, with the first,
// second and third item replaced in turn and the other two passed through as read.
TEST_P(RawItemsRoundTrip, AnEditedItemChangesOnlyItself) {
    auto file = RawItemsOfBytes(GetParam().bytes);
    ASSERT_TRUE(file) << file.error();
    for (std::size_t edited = 0; edited < file->items.size(); ++edited) {
        std::vector<ItemOut> out;
        std::vector<std::string> want;
        for (std::size_t i = 0; i < file->items.size(); ++i) {
            const RawItem& item = file->items[i];
            // The new text holds a comma and Japanese. Written without quotes it would come back
            // as two items, and in the wrong encoding as other characters, so the comparison below
            // tests both.
            want.push_back(i == edited ? "新しい, text" : item.text);
            // The edited item goes in with its old raw item as well, so the writer has to notice
            // by the text that the old bytes no longer hold.
            out.push_back({want.back(), &item});
        }
        auto bytes = RawItemBytes(out, file->tail);
        ASSERT_TRUE(bytes) << bytes.error();
        auto back = RawItemsOfBytes(bytes.value());
        ASSERT_TRUE(back) << back.error();
        // Compares the number, order and text of all the items, the edited one and the last one
        // included.
        EXPECT_EQ(Texts(back.value()), want) << "item " << edited;
        // Every other item keeps its bytes.
        for (std::size_t i = 0; i < file->items.size(); ++i)
            if (i != edited && i + 1 != file->items.size()) {
                // This looks for the bytes anywhere in the output, since the edit moves what
                // follows it; order is held by the comparison of texts above. The last item is
                // left out here and held by its text alone.
                EXPECT_NE(bytes->find(file->items[i].bytes), std::string::npos) << i;
            }
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, RawItemsRoundTrip, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) {
                             // GoogleTest takes letters, digits and underscores in a test name, so
                             // "lf and lone cr" becomes "lf_and_lone_cr". The cast is needed
                             // because isalnum is undefined for a negative char.
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

TEST(RawItems, ItemsMovedPastOddSeparatorsStillReadBack) {
    // The last item has no line end, a line ends in a lone CR and the next begins with a lone
    // LF (an empty item): put side by side in another order they would run together.
    auto file = RawItemsOfBytes("a\r\nb\r\n\nc");
    ASSERT_TRUE(file) << file.error();
    // The LF right after b's line end makes an empty item of its own, which is why there are four
    // items and not three.
    ASSERT_EQ(Texts(file.value()), (std::vector<std::string>{"a", "b", "", "c"}));
    // The numbers are old positions: {3, 0, 1, 2} asks for c, a, b and the empty item.
    for (const std::vector<int>& order :
         std::vector<std::vector<int>>{{3, 0, 1, 2}, {0, 2, 1, 3}, {3, 2, 1, 0}}) {
        std::vector<ItemOut> out;
        std::vector<std::string> want;
        for (int i : order) {
            // In the first order c, which has no line end, comes before a. Copied as they stand
            // the two would be read back as the single item "ca", so the writer has to put a
            // separator between them.
            out.push_back({file->items[i].text, &file->items[i]});
            want.push_back(file->items[i].text);
        }
        auto bytes = RawItemBytes(out, file->tail);
        ASSERT_TRUE(bytes) << bytes.error();
        auto back = RawItemsOfBytes(bytes.value());
        ASSERT_TRUE(back);
        // Texts are compared, not bytes, because a separator may have to be added or changed to
        // keep moved items apart.
        EXPECT_EQ(Texts(back.value()), want);
    }
}

// Two files with bad contents and two paths that hold no file at all, each of which must end in an
// error with words and not in an empty list of items.
TEST(RawItems, RefusesWhatTheGameCannotRead) {
    TempFolder dir;
    // 81 opens a two-byte Shift JIS character and CR cannot be its second byte.
    const std::string bad = dir.Write("bad.mt2", "\x81\r\n");
    const std::string open = dir.Write("open.mt2", "\"never closed\r\n");
    // A folder named like a stage: on some systems opening it works and the first read fails, so a
    // check of the open alone would take it for an empty file.
    fs::create_directory(dir.path() / "folder.mt2");
    for (const std::string& path : {bad, open, dir.file("folder.mt2"), dir.file("none.mt2")}) {
        auto file = ReadRawItems(path);
        EXPECT_FALSE(file) << path;
        EXPECT_FALSE(file.error().empty());
    }
}

// The euro sign has no Shift JIS form. The message counts items from 1, so the item at index 1 is
// named as the second. Neither item has a raw item behind it, as with text that was not read from
// a file.
TEST(RawItems, AnItemTheWriterCannotHoldIsNamed) {
    auto bytes = RawItemBytes({{"a"}, {"€"}}, "");
    ASSERT_FALSE(bytes);
    EXPECT_NE(bytes.error().find("2 番目"), std::string::npos) << bytes.error();
}

// --- Shipped files ---------------------------------------------------------------------------

std::vector<std::string> ShippedStageFiles() {
    // The series is named outright; the folders are then listed, so a stage added to one of them
    // is tested with no change here. directory_iterator does not go into subfolders, which is why
    // fixtures/stages has its own entry, and it throws when a folder is absent.
    std::vector<std::string> files{kSource + "/stages/Vantrel2.stg"};
    for (const char* folder : {"/examples", "/tests/fixtures", "/tests/fixtures/stages"})
        for (const auto& entry : fs::directory_iterator(kSource + folder))
            if (entry.path().extension() == ".mt2" || entry.path().extension() == ".stg")
                files.push_back(entry.path().string());
    return files;
}

// A document is opened and saved without an edit, so any difference in bytes comes from reading
// and writing alone.
TEST(ShippedFiles, OpenedAndSavedUnchangedGiveTheSameBytes) {
    // The few the editor refuses say why: fewer than eight items, bytes that are not Shift JIS.
    const std::vector<std::string> refused = {"seven-items.mt2", "too-few-items.mt2",
                                              "bad-shift-jis.mt2", "bad-label-short-record.stg"};
    TempFolder dir;
    int opened = 0;
    for (const std::string& path : ShippedStageFiles()) {
        const std::string name = fs::path(path).filename().string();
        auto doc = StageDocument::Open(path);
        // Matched by file name without its folder. A listed file must be refused: if the editor
        // begins to open it, the test fails and the list has to be changed.
        if (std::find(refused.begin(), refused.end(), name) != refused.end()) {
            EXPECT_FALSE(doc) << name;
            if (!doc) {
                EXPECT_FALSE(doc.error().empty());
            }
            continue;
        }
        ASSERT_TRUE(doc) << name << ": " << doc.error();
        ++opened;
        const std::string copy = dir.file(name);
        ASSERT_TRUE(doc.value().Save(copy)) << name;
        // The source is read again here, so this also shows that saving a copy left the source as
        // it can be compared with.
        EXPECT_EQ(Bytes(copy), Bytes(path)) << name;
        // And the copy, now the document's file, once more.
        ASSERT_TRUE(doc.value().Save(copy));
        EXPECT_EQ(Bytes(copy), Bytes(path)) << name;
    }
    // A lower bound on the files that went through the comparison; without it a folder listing
    // that found next to nothing would pass.
    EXPECT_GE(opened, 12);
}

// Sets the checker that reads the path against the document that checks what it holds in memory.
// Both get the same path, so a path in the words cannot make them differ.
TEST(ShippedFiles, ProblemsInMemoryAreTheStageToolsOwn) {
    // The same checks, the same words and places, for the items held as for the file.
    for (const std::string& path : ShippedStageFiles()) {
        auto doc = StageDocument::Open(path);
        // A file that does not open has no held items to check; the refusals have their own test
        // above.
        if (!doc) continue;
        const std::vector<Problem> file = CheckFile(path);
        const std::vector<Problem> held = doc->Problems(path);
        // Has to stop the test on a difference, since the loop below uses held's size to index
        // both lists.
        ASSERT_EQ(held.size(), file.size()) << path;
        for (std::size_t i = 0; i < held.size(); ++i) {
            EXPECT_EQ(FormatProblem(held[i]), FormatProblem(file[i])) << path;
            // The cell is compared by itself, as the formatted words need not show it.
            EXPECT_EQ(held[i].cell, file[i].cell) << path;
        }
    }
}

// Cells count from 0 along the map, so the third character is cell 2, and a map with 120
// characters ends at cell 120, the first one absent.
TEST(ShippedFiles, MapProblemsNameTheirCell) {
    auto doc = StageDocument::Open(kSource + "/tests/fixtures/stages/bad-digit.mt2");
    ASSERT_TRUE(doc) << doc.error();
    const std::vector<Problem> problems = doc->Problems(doc->path());
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0].cell, 2);  // the map's third character, "x"
    // The second problem has to name some cell, whichever it is; a negative value would fail.
    EXPECT_GE(problems[1].cell, 0);
    auto shortMap = StageDocument::Open(kSource + "/tests/fixtures/stages/short-map.mt2");
    ASSERT_TRUE(shortMap);
    // at(0) throws on an empty list, which fails the test, where [0] would read past the end.
    EXPECT_EQ(shortMap->Problems(shortMap->path()).at(0).cell, 120);  // where the map ends
}

// 17 items are 2 × 8 + 1, so the count of records rounds up to 3 and the record at index 2 is the
// short one. The test opens it, compares its last problem with the checker's, fills it by painting
// and loads the saved result.
TEST(ShippedFiles, AStageFileThatEndsInsideARecordOpensToBeMended) {
    // The second label holds a comma outside quotes, so the file holds 17 items: two records
    // and the first item of a third.
    const std::string path = kSource + "/tests/fixtures/labels-with-commas.stg";
    auto opened = StageDocument::Open(path);
    ASSERT_TRUE(opened) << opened.error();
    StageDocument doc = opened.value();
    ASSERT_EQ(doc.recordCount(), 3);
    EXPECT_TRUE(doc.IsShort(2));
    const std::vector<Problem> problems = doc.Problems(path);
    ASSERT_FALSE(problems.empty());
    EXPECT_EQ(FormatProblem(problems.back()), FormatProblem(CheckFile(path).back()));
    // Painting the short record gives it all its items.
    std::string tile = doc.item(2, 1), overlay = doc.item(2, 2);
    // PaintCell changes the two strings in place; the document learns of it through the SetItem
    // calls that follow. In a series record the maps are items 1 and 2, after the label.
    PaintCell(tile, overlay, 0, TileKind::Wall);
    doc.SetItem(2, 1, tile);
    doc.SetItem(2, 2, overlay);
    TempFolder dir;
    ASSERT_TRUE(doc.Save(dir.file("mended.stg")));
    auto all = ReadAllStageRecords(dir.file("mended.stg"));
    ASSERT_TRUE(all);
    ASSERT_EQ(all->records.size(), 3u);
    // '9' is how a wall stands in the tile map, and cell 0 is the map's first character.
    EXPECT_EQ(all->records[2].values.TileMap[0], '9');
    // Three whole records take 24 items and nothing is left over, where the file began with one
    // item beyond its second record.
    EXPECT_EQ(all->itemsAfterLastRecord, 0);
}

// The refusal has to give the number of items found, here 7, and not just say that the file is too
// short.
TEST(Documents, AUserStageOfFewerThanEightItemsIsRefused) {
    auto doc = StageDocument::Open(kSource + "/tests/fixtures/seven-items.mt2");
    ASSERT_FALSE(doc);
    EXPECT_NE(doc.error().find("7 項目"), std::string::npos) << doc.error();
}

// Saves once properly, edits, then lets two saves fail: to a new name and over the document's own
// file. Neither may leave a trace on disk or change where the document belongs.
TEST(Documents, AFailedSaveLeavesTheOldFileAndTheDocument) {
    TempFolder dir;
    const std::string path = dir.file("stage.mt2");
    StageDocument doc = StageDocument::NewUserStage();
    ASSERT_TRUE(doc.Save(path));
    const std::string before = Bytes(path);
    // The edit makes the document differ from the file, so unchanged bytes afterwards show that
    // the failed save did not reach it.
    doc.SetItem(0, 3, "7");
    testing::FailingWriter failing;
    // The failure is set partway, not at the start, so that a file half written in place would
    // show.
    failing.failAfterBytes = 10;
    EXPECT_FALSE(doc.Save(dir.file("other.mt2"), failing));
    EXPECT_FALSE(doc.Save(path, failing));
    EXPECT_EQ(Bytes(path), before);
    // A failed save under a new name must not take that name over, or the next plain save would go
    // to the wrong file.
    EXPECT_EQ(doc.path(), path);
    EXPECT_FALSE(fs::exists(dir.file("other.mt2")));
    ASSERT_TRUE(doc.Save(path));
    // The retry uses the same document, so the edit made before the failures has to be in it
    // still: item 3 of a user stage is limits[0].
    EXPECT_EQ(LoadUserStage(path)->values.limits[0], "7");
}

// --- One reading for the check, the editor and the game ---------------------------------------

// Spaces in front of an item are bounded like an item: the stage tool's check (which asks
// whether the file has ended before each item), the editor and the game's loaders (which do
// not ask) take the same files and refuse the same ones.
struct SpacesCase {
    const char* name;
    // The name the bytes are written under: .mt2 for the user stage, .stg for the series.
    const char* file;
    // A plain function pointer, as is gameLoads, so the lambdas in the table cannot capture
    // anything and get what they need as arguments.
    std::string (*bytes)(const std::string& spaces);
    bool (*gameLoads)(const std::string& path);
    friend void PrintTo(const SpacesCase& c, std::ostream* os) { *os << c.name; }
};

// Errors only: a warning is a stage that loads.
bool Clean(const std::vector<Problem>& problems) {
    for (const Problem& p : problems)
        if (!p.warning) return false;
    // An empty list ends here too, so a file without problems counts the same as one with warnings
    // alone.
    return true;
}

const SpacesCase kSpacesCases[] = {
    {"BeforeAUserStagesTileMap", "spaces.mt2",
     [](const std::string& spaces) {
         return spaces + testing::UserStageText(testing::PairMaps(), "よくできました");
     },
     [](const std::string& path) { return LoadUserStage(path).ok(); }},
    {"BeforeRecord2OfASeries", "spaces.stg",
     [](const std::string& spaces) {
         std::vector<testing::RecordText> records(kSeriesLength, testing::PairRecord());
         // The series is written in two parts, so that the spaces fall after the whole of record 1
         // and before the first item of record 2.
         const std::string first = testing::StageFileText({records[0]});
         return first + spaces + testing::StageFileText({records.begin() + 1, records.end()});
     },
     [](const std::string& path) {
         // Records are asked for by number from 1. Loading the first would prove nothing, as it
         // ends before the spaces begin, so one refusal anywhere makes the answer false.
         for (int N = 1; N <= kSeriesLength; ++N)
             if (!LoadStageRecord(path, N).ok()) return false;
         return true;
     }},
};

class SpacesBeforeAnItem : public ::testing::TestWithParam<SpacesCase> {};

// Runs each file past three readers and holds each answer to the same expected value, so they
// cannot agree on a wrong one.
TEST_P(SpacesBeforeAnItem, CheckEditorAndGameAgree) {
    TempFolder dir;
    // As many spaces as an item may hold, and then the 70,000 of a file seen in the wild.
    for (const std::size_t count : {kMaxItemBytes, kMaxItemBytes + 1, std::size_t{70000}}) {
        SCOPED_TRACE(std::to_string(count) + " spaces");
        const bool within = count <= kMaxItemBytes;
        const std::string path =
            dir.Write(GetParam().file, GetParam().bytes(std::string(count, ' ')));
        const std::vector<Problem> checked = CheckFile(path);
        auto opened = StageDocument::Open(path);
        // Both a refusal to open and an error among the problems make this false; Problems is not
        // asked when there is no document.
        const bool editorClean = opened && Clean(opened->Problems(path));
        EXPECT_EQ(Clean(checked), within) << (checked.empty() ? "" : FormatProblem(checked[0]));
        EXPECT_EQ(editorClean, within) << (opened ? "" : opened.error());
        EXPECT_EQ(GetParam().gameLoads(path), within);
        if (!within) {
            // All three say why in the reader's words.
            ASSERT_FALSE(checked.empty());
            EXPECT_NE(checked[0].what.find("長すぎます"), std::string::npos) << checked[0].what;
            // Too many spaces must stop Open itself; a document that opened and then listed the
            // error would not do.
            ASSERT_FALSE(opened);
            EXPECT_NE(opened.error().find("長すぎます"), std::string::npos) << opened.error();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Files, SpacesBeforeAnItem, ::testing::ValuesIn(kSpacesCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Edits read back by the game -------------------------------------------------------------

// Each row edits a copy of a user stage file and says what the game's loader must then give.
struct UserEdit {
    const char* name;
    std::function<void(StageDocument&, EditHistory&)> edit;
    // Gets the stage loaded from the saved file, not the document, so a change that was held but
    // not written fails here.
    std::function<void(const UserStage&)> expect;
};

// Paints onto copies of record 0's two maps and wraps both in one Edit; the document stays as it
// was until the history does it. Cells are painted in the order given and each sees the one
// before, so {7, Wall}, {7, Bomb} ends with '9' in the tile map and '1' in the overlay.
Edit Painted(const StageDocument& doc, std::initializer_list<std::pair<int, TileKind>> cells) {
    std::string tile = doc.item(0, 0), overlay = doc.item(0, 1);
    for (auto [cell, kind] : cells) PaintCell(tile, overlay, cell, kind);
    return SetItems(doc, 0, {{0, tile}, {1, overlay}});
}

TEST(Edits, EveryKindOfEditIsWhatTheGameLoads) {
    const std::vector<UserEdit> rows = {
        {"tile",
         [](auto& d, auto& h) {
             h.Do(d, Painted(d, {{5, TileKind::RedGem}}));
         },
         [](const UserStage& s) {
             EXPECT_EQ(PositionOf(s.values).at(5), TileKind::RedGem);
             EXPECT_EQ(s.values.TileMap[5], '5');
             EXPECT_EQ(s.values.OverlayMap[5], '0');
         }},
        {"overlay over a tile",
         [](auto& d, auto& h) {
             h.Do(d, Painted(d, {{7, TileKind::Wall}, {7, TileKind::Bomb}}));
         },
         [](const UserStage& s) {
             // PositionOf joins the two maps into what stands on the board, and an overlay hides
             // the tile in the same cell.
             EXPECT_EQ(PositionOf(s.values).at(7), TileKind::Bomb);
             EXPECT_EQ(s.values.TileMap[7], '9');  // the file keeps the tile under the bomb
             EXPECT_EQ(s.values.OverlayMap[7], '1');
         }},
        {"tile over an overlay",
         [](auto& d, auto& h) {
             h.Do(d, Painted(d, {{8, TileKind::MinusOne}, {8, TileKind::BlueTarget}}));
         },
         [](const UserStage& s) {
             // Painting a tile has to clear the overlay as well; were it left, the cell would
             // still show MinusOne and not the target just painted.
             EXPECT_EQ(PositionOf(s.values).at(8), TileKind::BlueTarget);
             EXPECT_EQ(s.values.OverlayMap[8], '0');
         }},
        {"erase",
         [](auto& d, auto& h) {
             // Fills both maps first, so that Empty has something to remove from each.
             h.Do(d, Painted(d, {{9, TileKind::Plate}, {9, TileKind::Bomb}, {9, TileKind::Empty}}));
         },
         [](const UserStage& s) {
             EXPECT_EQ(s.values.TileMap[9], '0');
             EXPECT_EQ(s.values.OverlayMap[9], '0');
         }},
        {"limit",
         [](auto& d, auto& h) {
             // The limits are items 3 to 7, so item 5 is limits[5 - 3], the third.
             h.Do(d, SetItems(d, 0, {{5, "32767"}}));
         },
         [](const UserStage& s) { EXPECT_EQ(s.values.limits[2], "32767"); }},
        {"message",
         [](auto& d, auto& h) {
             // The comma has to be quoted in the file, or the message would split and push the
             // limits one item on.
             h.Do(d, SetItems(d, 0, {{2, "やった, 全部消えた"}}));
         },
         [](const UserStage& s) { EXPECT_EQ(s.StageMessage, "やった, 全部消えた"); }},
        {"chain",
         [](auto& d, auto& h) {
             // A chain has no item of its own: it is a message that begins with CONNECT:, from
             // which ChainedName takes the file name.
             h.Do(d, SetItems(d, 0, {{2, "CONNECT:next.mt2"}}));
         },
         [](const UserStage& s) { EXPECT_EQ(ChainedName(s.StageMessage), "next.mt2"); }},
    };
    TempFolder dir;
    const std::string path =
        dir.Write("stage.mt2",
                  testing::UserStageText(testing::PairMaps(), "はじめ", {"1", "2", "3", "4", "5"}));
    // Gives the chain row a target beside the saved file; the check at the end of each round
    // allows warnings but no errors.
    dir.Write("next.mt2", testing::UserStageText(testing::PairMaps(), "end"));
    for (const UserEdit& row : rows) {
        // Opened anew from the untouched file in each round, so that no row sees the edits of an
        // earlier one.
        auto doc = StageDocument::Open(path);
        ASSERT_TRUE(doc) << doc.error();
        EditHistory history;
        row.edit(doc.value(), history);
        const std::string saved = dir.file(std::string("saved.mt2"));
        ASSERT_TRUE(doc.value().Save(saved)) << row.name;
        auto loaded = LoadUserStage(saved);
        ASSERT_TRUE(loaded) << row.name << ": " << loaded.error();
        SCOPED_TRACE(row.name);
        row.expect(loaded.value());
        // A lone gem may leave a warning that the stage cannot be cleared, never a problem.
        for (const Problem& p : CheckFile(saved)) EXPECT_TRUE(p.warning) << FormatProblem(p);
    }
}

// Makes two moves through the history, works out the same order by hand on a list of numbers, and
// builds the expected file from pieces of the old one.
TEST(Edits, RecordsMovedKeepTheirBytesAndOnlyChangeOrder) {
    const std::string path = kSource + "/tests/fixtures/thirty-stages.stg";
    auto doc = StageDocument::Open(path);
    ASSERT_TRUE(doc) << doc.error();
    ASSERT_EQ(doc->recordCount(), 30);
    EditHistory history;
    // The second move counts positions as the first one left them.
    history.Do(doc.value(), MoveRecord(0, 29));
    history.Do(doc.value(), MoveRecord(10, 3));
    TempFolder dir;
    ASSERT_TRUE(doc.value().Save(dir.file("moved.stg")));
    auto before = ReadAllStageRecords(path), after = ReadAllStageRecords(dir.file("moved.stg"));
    ASSERT_TRUE(before && after);
    std::vector<int> order(30);
    for (int i = 0; i < 30; ++i) order[i] = i;
    order.erase(order.begin());
    order.push_back(0);
    // After the first move the order is 1 to 29 and then 0, so position 10 holds record 11. Taken
    // out and put in at 3, it gives 1, 2, 3, 11, 4 and so on.
    const int moved = order[10];
    order.erase(order.begin() + 10);
    order.insert(order.begin() + 3, moved);
    // The file is the old records' lines in the new order.
    std::string expected;
    const std::string old = Bytes(path);
    std::vector<std::string> recordBytes;
    auto items = RawItemsOfBytes(old);
    ASSERT_TRUE(items);
    for (int r = 0; r < 30; ++r) {
        std::string bytes;
        // Record r owns items r × 8 to r × 8 + 7, so record 1 is items 8 to 15. The raw bytes
        // include the separators, so the pieces joined give whole lines.
        for (int i = 0; i < 8; ++i) bytes += items->items[r * 8 + i].bytes;
        recordBytes.push_back(bytes);
    }
    for (int r : order) expected += recordBytes[r];
    EXPECT_EQ(Bytes(dir.file("moved.stg")), expected);
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(after->records[i].values.TileMap, before->records[order[i]].values.TileMap);
    // Undone, the file is the old one again, byte for byte.
    history.Undo(doc.value());
    // One undo for each move, the latest first; a single one would leave the first record at the
    // end.
    history.Undo(doc.value());
    ASSERT_TRUE(doc.value().Save(dir.file("back.stg")));
    EXPECT_EQ(Bytes(dir.file("back.stg")), old);
}

// Edits the document directly, with no history, and compares the saved series with the source
// record by record.
TEST(Edits, ARecordEditedInAStageFileIsTheOnlyOneRewritten) {
    const std::string path = kSource + "/stages/Vantrel2.stg";
    auto doc = StageDocument::Open(path);
    ASSERT_TRUE(doc);
    // Records are indexed from 0 here and numbered from 1 in LoadStageRecord, so index 4 is the
    // stage loaded below as 5.
    doc.value().SetItem(4, 0, "ステージ5 改");
    doc.value().SetItem(4, 3, "9");
    TempFolder dir;
    ASSERT_TRUE(doc.value().Save(dir.file("series.stg")));
    auto before = ReadAllStageRecords(path), after = ReadAllStageRecords(dir.file("series.stg"));
    ASSERT_TRUE(before && after);
    ASSERT_EQ(after->records.size(), 30u);
    for (int r = 0; r < 30; ++r) {
        if (r == 4) continue;
        EXPECT_EQ(after->records[r].label, before->records[r].label);
        EXPECT_EQ(after->records[r].values.TileMap, before->records[r].values.TileMap);
    }
    EXPECT_EQ(after->records[4].label, "ステージ5 改");
    EXPECT_EQ(LoadStageRecord(dir.file("series.stg"), 5)->values.limits[0], "9");
    // Stricter than the edits of user stages above: not even a warning may remain.
    EXPECT_TRUE(CheckFile(dir.file("series.stg")).empty());
}

// --- Chains ----------------------------------------------------------------------------------

TEST(Chains, ANameTheGameFindsBesideOrBelowAndTheFullPathElsewhere) {
    TempFolder dir;
    fs::create_directories(dir.path() / "more" / "deeper");
    fs::create_directory(dir.path() / "other");
    const std::string here = dir.file("a.mt2");
    struct Row {
        // naming is the file that will carry the chain, empty when it has none yet; target is the
        // file to reach; name is the text expected in the chain.
        std::string naming, target, name;
    } rows[] = {
        {here, dir.file("b.mt2"), "b.mt2"},
        // Below: the way down, which holds when the folders move together.
        {here, dir.file("more/c.mt2"), "more/c.mt2"},
        {here, dir.file("more/deeper/d.mt2"), "more/deeper/d.mt2"},
        {here, dir.file("more/./deeper/../c.mt2"), "more/c.mt2"},
        // Above or beside the folder: the full path.
        {dir.file("more/c.mt2"), dir.file("more/../b.mt2"), dir.file("b.mt2")},
        {dir.file("more/c.mt2"), dir.file("other/e.mt2"), dir.file("other/e.mt2")},
        {"", dir.file("b.mt2"), dir.file("b.mt2")},  // not saved yet: the full path
    };
    for (const Row& row : rows) {
        // Works on the paths as text: of the targets here no file is created, just the folders.
        const std::string name = ChainNameFor(row.naming, row.target);
        EXPECT_EQ(name, row.name);
        // The game finds the target by it.
        if (!row.naming.empty()) {
            // Both sides are normalised, since a row may hold "." or ".." and the joined path need
            // not be spelled like the target. With no naming file there is no folder to start
            // from, so that row skips this.
            EXPECT_EQ(fs::path(ChainTarget(row.naming, name)).lexically_normal(),
                      fs::path(row.target).lexically_normal());
        }
    }
}

}  // namespace
}  // namespace vantrel2::editor
