// Keyboard play: the cursor over the cells, and the keys that stand in for presses.
#include <gtest/gtest.h>

#include "game/GameFixture.h"

namespace vantrel2::testing {
namespace {

using K = TileKind;
constexpr Key U = Key::Up, L = Key::Left, D = Key::Down, R = Key::Right, P = Key::Press,
              B = Key::Back;

class KeyboardTest : public GameFixture {
  protected:
    void StartWith(const Maps& maps) {
        RecordText r;
        r.maps = maps;
        Start({r});
    }
    void Keys(std::initializer_list<Key> keys) {
        for (Key k : keys) game_.Form_KeyDown(k);
    }
    const MoveState& move() const { return game_.form1.move; }
    int cursor() const { return game_.form1.CursorCell; }
    bool ArrowsOnView() const {
        for (int a = 0; a < 4; ++a)
            if (move().arrowLeft[a] != kParked) return true;
        return false;
    }
};

struct KeyCase {
    const char* name;
    std::vector<std::pair<int, K>> pieces;
    std::vector<int> clicks;  // left presses of the mouse before the keys
    std::vector<Key> keys;
    int cursor;
    int selected;   // SelectedCell afterwards
    bool arrows;    // arrows on view afterwards
    int direction;  // MoveDirection afterwards: the move started, or kNoMove
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class KeyScripts : public KeyboardTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyScripts, LeaveTheCursorSelectionAndMoveAsTheyShould) {
    const KeyCase& c = GetParam();
    Maps maps;
    for (auto [cell, kind] : c.pieces) maps.put(cell, kind);
    StartWith(maps);
    EXPECT_EQ(cursor(), kNoCursor);  // no cursor until a key is pressed
    for (int cell : c.clicks) game_.Block_MouseDown(cell, MouseButton::Left);
    for (Key k : c.keys) game_.Form_KeyDown(k);
    EXPECT_EQ(cursor(), c.cursor);
    EXPECT_EQ(move().SelectedCell, c.selected);
    EXPECT_EQ(ArrowsOnView(), c.arrows);
    EXPECT_EQ(move().MoveDirection, c.direction);
    EXPECT_EQ(move().timerEnabled, c.direction != kNoMove);
}

constexpr int None = kNoSelection;
constexpr int Still = kNoMove;

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyScripts,
    ::testing::Values(
        KeyCase{"FirstKeyShowsTheCursorInTheCentre", {}, {}, {R}, 60, None, false, Still},
        KeyCase{"ArrowKeysMoveTheCursorAndStopAtTheTopEdge",
                {},
                {},
                {R, U, U, U, U, U, U, U},
                5,
                None,
                false,
                Still},
        KeyCase{
            "ArrowKeysStopAtTheLeftEdge", {}, {}, {L, L, L, L, L, L, L}, 55, None, false, Still},
        KeyCase{"ArrowKeysStopAtTheBottomRightCorner",
                {},
                {},
                {D, D, D, D, D, D, D, R, R, R, R, R, R},
                120,
                None,
                false,
                Still},
        KeyCase{"SpaceOnAPieceSelectsIt", {{61, K::Plate}}, {}, {R, R, P}, 61, 61, true, Still},
        KeyCase{"AnArrowKeyPressesTheArrowOfItsDirection",
                {{61, K::Plate}},
                {},
                {R, R, P, D},
                61,
                61,
                false,
                Down},
        KeyCase{"EscapeHidesTheArrowsAndKeepsTheSelection",
                {{61, K::Plate}},
                {},
                {R, R, P, B},
                61,
                61,
                false,
                Still},
        KeyCase{"AfterEscapeArrowKeysMoveTheCursorAgain",
                {{61, K::Plate}},
                {},
                {R, R, P, B, U},
                50,
                61,
                false,
                Still},
        KeyCase{"EnterOnAWallChangesNothing", {{60, K::Wall}}, {}, {P}, 60, None, false, Still},
        KeyCase{"EnterOnAnotherPieceMovesTheSelection",
                {{60, K::Bomb}, {59, K::GreenGem}},
                {},
                {P, B, L, P},
                59,
                59,
                true,
                Still},
        KeyCase{"TheCursorAppearsOnAPieceTheMouseSelected",
                {{30, K::Plate}},
                {30},
                {B},
                30,
                30,
                false,
                Still},
        KeyCase{"AnArrowKeyPressesTheArrowsTheMouseShowed",
                {{30, K::Plate}},
                {30},
                {U},
                30,
                30,
                false,
                Up},
        KeyCase{"NoArrowOfThatDirectionNoPress", {{5, K::Plate}}, {5}, {U}, 5, 5, true, Still},
        // Cell 8's right arrow is left over in front of cell 10's left arrow over cell 9: the
        // eye sees a right arrow there, and no left arrow.
        KeyCase{"AnArrowHiddenBehindALeftoverIsNotPressed",
                {{8, K::Plate}, {10, K::Plate}},
                {8, 10},
                {L},
                10,
                10,
                true,
                Still},
        KeyCase{"ALeftoverArrowInSightIsPressed",
                {{8, K::Plate}, {10, K::Plate}},
                {8, 10},
                {R},
                10,
                10,
                false,
                Right},
        KeyCase{"TheNewSelectionsOwnArrowIsPressed",
                {{8, K::Plate}, {10, K::Plate}},
                {8, 10},
                {D},
                10,
                10,
                false,
                Down}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyboardTest, AStageIsPlayedToItsClearByKeysAlone) {
    Start({PairRecord("one"), PairRecord("two")});
    // From the centre (60) to the blue gem in cell 12, then push it right into its target.
    Keys({U, U, U, U, U, L, L, L, L});
    EXPECT_EQ(cursor(), 12);
    Keys({P, R});
    ASSERT_TRUE(move().timerEnabled);
    EXPECT_EQ(DrawnCursor(game_.form1), cursor());  // drawn while the gem moves
    // While the clear shows on the inverted board, no cursor is drawn over it.
    std::vector<int> drawnWhileClear;
    platform_.whileMessageOpen = [&](const auto&) {
        EXPECT_EQ(game_.form1.Shape1DrawMode, layout::kDrawInverted);
        drawnWhileClear.push_back(DrawnCursor(game_.form1));
    };
    RunMove();
    ASSERT_EQ(platform_.messages.size(), 1u);
    EXPECT_EQ(platform_.messages[0].text, "ステージくりあ！！");
    EXPECT_EQ(drawnWhileClear, std::vector<int>{kNoCursor});
    EXPECT_EQ(game_.form1.StageLabel, "2");
    // The cursor stays on the cell the gem last stood on, and is drawn on the next stage.
    EXPECT_EQ(cursor(), 12);
    EXPECT_EQ(DrawnCursor(game_.form1), 12);
}

TEST_F(KeyboardTest, TheCursorGoesWithTheMovingPiece) {
    Maps maps;
    maps.put(60, K::Plate).put(64, K::Wall);
    StartWith(maps);
    Keys({P, R});
    game_.Timer1_Timer();
    EXPECT_EQ(cursor(), 61);
    RunMove();
    EXPECT_EQ(game_.form1.board.at(63), K::Plate);
    EXPECT_EQ(cursor(), 63);  // where the plate stopped, against the wall
    Keys({P});
    EXPECT_EQ(move().SelectedCell, 63);
}

TEST_F(KeyboardTest, KeysAreIgnoredDuringAMoveOnALockedBoardAndWhileTheDialogIsOpen) {
    Maps maps;
    maps.put(60, K::Plate).put(62, K::Plate).put(27, K::Wall);
    StartWith(maps);
    Keys({P, U});
    game_.Timer1_Timer();
    ASSERT_TRUE(move().timerEnabled);
    const MoveState during = move();
    const int at = cursor();
    for (Key k : {U, L, D, R, P, B}) {
        game_.Form_KeyDown(k);
        EXPECT_EQ(cursor(), at);
        EXPECT_EQ(move().SelectedCell, during.SelectedCell);
        EXPECT_EQ(move().StepsLeft, during.StepsLeft);
        EXPECT_EQ(move().arrowLeft, during.arrowLeft);
    }
    RunMove();

    game_.form1.Picture1Enabled = false;  // locked, as after a stage chosen in user play
    Keys({R, R, P});
    EXPECT_EQ(cursor(), 38);
    EXPECT_EQ(move().SelectedCell, kNoSelection);
    game_.form1.Picture1Enabled = true;

    game_.MenuOption_Click(0);
    ASSERT_FALSE(game_.form1.enabled);
    Keys({P, D});
    EXPECT_EQ(move().SelectedCell, kNoSelection);
    EXPECT_EQ(cursor(), 38);
    game_.Changes_Click(0);
    Keys({P});
    EXPECT_EQ(move().SelectedCell, 38);
}

TEST_F(KeyboardTest, AMousePressHidesTheCursorUntilTheNextKey) {
    Maps maps;
    maps.put(60, K::Plate).put(30, K::Plate);
    StartWith(maps);
    Keys({P});
    EXPECT_EQ(cursor(), 60);
    game_.Block_MouseDown(30, MouseButton::Left);
    EXPECT_EQ(cursor(), kNoCursor);
    Keys({B});
    EXPECT_EQ(cursor(), 30);  // back, on the piece the mouse selected
    // A mouse press that starts a move hides it as well, and the move leaves it hidden.
    Keys({P});
    game_.Arrow_MouseDown(Up, MouseButton::Left);
    EXPECT_EQ(cursor(), kNoCursor);
    RunMove();
    EXPECT_EQ(cursor(), kNoCursor);
}

}  // namespace
}  // namespace vantrel2::testing
