// Edits and their history as tables: what painting does to the maps, which edits make one step,
// and the modified mark through undo, redo and saves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/EditHistory.h"
#include "editor/Painting.h"
#include "editor/StageDocument.h"

namespace vantrel2::editor {
namespace {

// --- Painting --------------------------------------------------------------------------------

struct PaintRow {
    const char* tileBefore;  // the first characters of the maps; the rest is '0'
    const char* overlayBefore;
    TileKind kind;
    const char* tileAfter;
    const char* overlayAfter;
    TileKind shown;  // what the game draws in cell 1 afterwards
};

std::string Map(const char* start) {
    std::string map(start);
    map.resize(kCellCount, '0');
    return map;
}

TEST(Painting, EachKindGoesOnItsOwnMap) {
    const PaintRow rows[] = {
        {"00", "00", TileKind::BlueGem, "01", "00", TileKind::BlueGem},
        {"09", "00", TileKind::Bomb, "09", "01", TileKind::Bomb},  // the wall stays beneath
        {"09", "01", TileKind::MinusOne, "09", "02",
         TileKind::MinusOne},                                          // one overlay for another
        {"09", "01", TileKind::RedGem, "05", "00", TileKind::RedGem},  // the bomb goes
        {"06", "02", TileKind::Empty, "00", "00", TileKind::Empty},    // both layers cleared
        {"0x", "0?", TileKind::Wall, "09", "00", TileKind::Wall},      // a broken digit mended
    };
    for (const PaintRow& row : rows) {
        std::string tile = Map(row.tileBefore), overlay = Map(row.overlayBefore);
        PaintCell(tile, overlay, 1, row.kind);
        EXPECT_EQ(tile, Map(row.tileAfter)) << row.tileBefore << " + " << Info(row.kind).name;
        EXPECT_EQ(overlay, Map(row.overlayAfter)) << row.overlayBefore;
        EXPECT_EQ(CellsFromMaps(tile, overlay)[1], row.shown);
    }
}

TEST(Painting, ShortAndBrokenMapsAreDrawnAndPaintedByCharacter) {
    // A map of three characters, one of them a character of two bytes: drawn empty where it has
    // none or a wrong one, filled up to a whole board when painted.
    std::string tile = "9あ9", overlay;
    const Cells shown = CellsOfMaps(tile, overlay);
    EXPECT_EQ(shown[0], TileKind::Wall);
    EXPECT_EQ(shown[1], TileKind::Empty);
    EXPECT_EQ(shown[2], TileKind::Wall);
    EXPECT_EQ(shown[3], TileKind::Empty);
    PaintCell(tile, overlay, 1, TileKind::Plate);
    EXPECT_EQ(tile, Map("969"));
    EXPECT_EQ(overlay, Map(""));
    std::string a = "", b = "";
    PaintCell(a, b, 120, TileKind::Bomb);
    EXPECT_EQ(a, Map(""));
    EXPECT_EQ(b.size(), 121u);
    EXPECT_EQ(b[120], '1');
}

TEST(Painting, KeysPickTheirKinds) {
    for (const PaletteEntry& entry : kPalette) {
        EXPECT_EQ(KindOfKey(entry.key), entry.kind);
        EXPECT_EQ(KeyOf(entry.kind), entry.key);
        if (Info(entry.kind).layer == MapLayer::Tile) {
            EXPECT_EQ(entry.key, Info(entry.kind).digit);
        }
    }
    EXPECT_EQ(KindOfKey('b'), TileKind::Bomb);
    EXPECT_EQ(KindOfKey('c'), TileKind::MinusOne);
    EXPECT_FALSE(KindOfKey('x'));
}

TEST(Painting, AFastDragPaintsEveryCellItPasses) {
    EXPECT_EQ(CellsBetween(0, 4), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(CellsBetween(4, 0), (std::vector<int>{4, 3, 2, 1, 0}));
    EXPECT_EQ(CellsBetween(0, 44), (std::vector<int>{0, 11, 22, 33, 44}));
    EXPECT_EQ(CellsBetween(0, 24), (std::vector<int>{0, 12, 24}));
    EXPECT_EQ(CellsBetween(60, 60), (std::vector<int>{60}));
    // Each step goes to a neighbour (diagonals included), so no cell is skipped.
    const std::vector<int> path = CellsBetween(0, 120 - 3);
    for (std::size_t i = 1; i < path.size(); ++i) {
        EXPECT_LE(std::abs(RowOf(path[i]) - RowOf(path[i - 1])), 1);
        EXPECT_LE(std::abs(ColumnOf(path[i]) - ColumnOf(path[i - 1])), 1);
    }
    EXPECT_EQ(path.back(), 117);
}

// --- History ---------------------------------------------------------------------------------

// A step of a scripted session, with the message text and the modified mark it leaves.
struct Step {
    enum Op { Type, TypeAlone, TypeLimit, Undo, Redo, Save, EndGroup } op;
    const char* text;     // Type: the message after this keystroke
    const char* message;  // expected afterwards
    bool modified;
    bool canUndo;
    bool canRedo;
};

constexpr int kMessage = 2;
constexpr int kLimit = 3;  // the first limit, an item of its own beside the message

void RunSession(const std::vector<Step>& steps) {
    StageDocument doc = StageDocument::NewUserStage();
    EditHistory h;
    int n = 0;
    for (const Step& s : steps) {
        ++n;
        switch (s.op) {
            case Step::Type:
                h.Do(doc,
                     SetItems(doc, 0, {{kMessage, s.text}}, MergeKey::TypingInto(0, kMessage)));
                break;
            case Step::TypeLimit:
                // Typing into another item: the message stays as it is.
                h.Do(doc, SetItems(doc, 0, {{kLimit, s.text}}, MergeKey::TypingInto(0, kLimit)));
                break;
            case Step::TypeAlone:
                h.Do(doc, SetItems(doc, 0, {{kMessage, s.text}}));
                break;
            case Step::Undo:
                h.Undo(doc);
                break;
            case Step::Redo:
                h.Redo(doc);
                break;
            case Step::Save:
                h.MarkSaved();
                break;
            case Step::EndGroup:
                h.EndGroup();
                break;
        }
        EXPECT_EQ(doc.item(0, kMessage), s.message) << "step " << n;
        EXPECT_EQ(h.IsModified(), s.modified) << "step " << n;
        EXPECT_EQ(h.CanUndo(), s.canUndo) << "step " << n;
        EXPECT_EQ(h.CanRedo(), s.canRedo) << "step " << n;
    }
}

TEST(History, TypingInOneFieldIsOneStep) {
    RunSession({{Step::Type, "a", "a", true, true, false},
                {Step::Type, "ab", "ab", true, true, false},
                {Step::Type, "abc", "abc", true, true, false},
                {Step::Undo, "", "", false, false, true},
                {Step::Redo, "", "abc", true, true, false}});
}

TEST(History, UndoingBackToTheSavedFileClearsTheMark) {
    RunSession({{Step::Type, "a", "a", true, true, false},
                {Step::Save, "", "a", false, true, false},
                {Step::Type, "ab", "ab", true, true, false},  // saved in between: a step of its own
                {Step::Undo, "", "a", false, true, true},
                {Step::Undo, "", "", true, false, true},
                {Step::Redo, "", "a", false, true, true}});
}

TEST(History, ANewEditAfterUndoDropsTheStepsUndoneAndTheSavedStateAmongThem) {
    RunSession(
        {{Step::TypeAlone, "a", "a", true, true, false},
         {Step::TypeAlone, "b", "b", true, true, false},
         {Step::Save, "", "b", false, true, false},
         {Step::Undo, "", "a", true, true, true},
         {Step::TypeAlone, "c", "c", true, true, false},  // the saved "b" can no longer come back
         {Step::Undo, "", "a", true, true, true},
         {Step::Undo, "", "", true, false, true}});
}

TEST(History, EndingAGroupStartsANewStep) {
    RunSession({{Step::Type, "a", "a", true, true, false},
                {Step::EndGroup, "", "a", true, true, false},
                {Step::Type, "ab", "ab", true, true, false},
                {Step::Undo, "", "a", true, true, true},
                {Step::Undo, "", "", false, false, true}});
}

TEST(History, TypingIntoAnotherItemStartsANewStep) {
    RunSession({{Step::Type, "a", "a", true, true, false},
                {Step::TypeLimit, "7", "a", true, true, false},
                {Step::Type, "ab", "ab", true, true, false},
                {Step::Undo, "", "a", true, true, true},
                {Step::Undo, "", "a", true, true, true},
                {Step::Undo, "", "", false, false, true}});
}

TEST(History, AnEditThatChangesNothingIsNoStep) {
    RunSession({{Step::TypeAlone, "", "", false, false, false},
                {Step::TypeAlone, "x", "x", true, true, false},
                {Step::TypeAlone, "x", "x", true, true, false},
                {Step::Undo, "", "", false, false, true}});
}

TEST(History, AWholeDragIsOneStepAndUndoShowsItsRecord) {
    StageDocument doc = StageDocument::NewUserStage();
    EditHistory h;
    std::string tile = doc.item(0, 0), overlay = doc.item(0, 1);
    for (int cell : CellsBetween(0, 10)) {
        PaintCell(tile, overlay, cell, TileKind::Wall);
        h.Do(doc, SetItems(doc, 0, {{0, tile}, {1, overlay}}, MergeKey::StrokeNumber(101)));
    }
    EXPECT_EQ(doc.item(0, 0).substr(0, 11), "99999999999");
    EXPECT_EQ(h.Undo(doc), 0);
    EXPECT_EQ(doc.item(0, 0), std::string(121, '0'));
    EXPECT_FALSE(h.CanUndo());
}

TEST(History, MovesOfRecordsUndoToWhereTheyWere) {
    auto doc =
        StageDocument::Open(std::string(VANTREL2_SOURCE_DIR) + "/tests/fixtures/thirty-stages.stg");
    ASSERT_TRUE(doc);
    StageDocument d = doc.value();
    EditHistory h;
    const std::string first = d.item(0, 1), second = d.item(1, 1), label = d.item(0, 0);
    h.Do(d, MoveRecord(0, 1));
    EXPECT_EQ(d.item(0, 1), second);
    EXPECT_EQ(d.item(1, 1), first);
    h.Do(d, SetItems(d, 1, {{0, "moved"}}, MergeKey::TypingInto(1, 0)));
    h.Do(d, SetItems(d, 1, {{0, "moved more"}}, MergeKey::TypingInto(1, 0)));  // one step, apart
                                                                               // from the move
    EXPECT_EQ(h.Undo(d), 1);
    EXPECT_EQ(d.item(1, 0), label);
    EXPECT_EQ(h.Undo(d), 0);  // the moved record is back at 0
    EXPECT_EQ(d.item(0, 1), first);
    EXPECT_EQ(h.Redo(d), 1);
    EXPECT_EQ(d.item(1, 1), first);
}

}  // namespace
}  // namespace vantrel2::editor
