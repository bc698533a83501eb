// Selecting a piece, the arrows placed around it, and which presses start a move.
#include <gtest/gtest.h>

#include "game/GameFixture.h"

namespace vantrel2::testing {
namespace {

using K = TileKind;

class SelectionTest : public GameFixture {
  protected:
    // Starts a series of one stage. The limits are in the order blue, silver, green, magenta, red
    // gem, and by default each colour may go five steps.
    void StartWith(const Maps& maps, std::vector<std::string> limits = {"5", "5", "5", "5", "5"}) {
        RecordText r;
        r.maps = maps;
        r.limits = std::move(limits);
        Start({r});
    }
    // A reference to the live state, so it changes with later presses and ticks; a test that
    // compares before and after takes a copy.
    const MoveState& move() const { return game_.form1.move; }
};

// Where the arrows stand after a left press on a piece (Left, Top in twips; Left 10000 is
// hidden), up, left, down, right.
struct PlacementCase {
    int cell;
    // Indexed by direction. The top of a hidden arrow is written as 0 in the table and is not
    // compared.
    std::array<int, 4> left, top;
};

void PrintTo(const PlacementCase& c, std::ostream* os) { *os << "cell " << c.cell; }

class ArrowPlacement : public SelectionTest, public ::testing::WithParamInterface<PlacementCase> {};

constexpr int P = kParked;

// The piece stands alone and no other was selected before it, so an arrow toward an edge must
// still be parked from the start. Cell 60 is row 5, column 5: its up arrow stands at left 5 * 480
// = 2400 and top 4 * 480 = 1920.
TEST_P(ArrowPlacement, ShowsExactlyTheArrowsThatStayOnTheBoard) {
    const PlacementCase& c = GetParam();
    Maps maps;
    maps.put(c.cell, K::Plate);
    StartWith(maps);
    game_.Block_MouseDown(c.cell, MouseButton::Left);
    EXPECT_EQ(move().SelectedCell, c.cell);
    for (int a = 0; a < 4; ++a) {
        EXPECT_EQ(move().arrowLeft[a], c.left[a]) << "arrow " << a;
        if (c.left[a] != P) {
            EXPECT_EQ(move().arrowTop[a], c.top[a]) << "arrow " << a;
        }
    }
}

// The four corners, one cell in the middle of the top and bottom edges, an inner cell, and 21 and
// 22, which are neighbours by number but lie at opposite ends of rows 1 and 2.
INSTANTIATE_TEST_SUITE_P(
    Cells, ArrowPlacement,
    ::testing::Values(PlacementCase{0, {P, P, 0, 480}, {0, 0, 480, 0}},
                      PlacementCase{5, {P, 1920, 2400, 2880}, {0, 0, 480, 0}},
                      PlacementCase{10, {P, 4320, 4800, P}, {0, 0, 480, 0}},
                      PlacementCase{21, {4800, 4320, 4800, P}, {0, 480, 960, 0}},
                      PlacementCase{22, {0, P, 0, 480}, {480, 0, 1440, 960}},
                      PlacementCase{60, {2400, 1920, 2400, 2880}, {1920, 2400, 2880, 2400}},
                      PlacementCase{110, {0, P, P, 480}, {4320, 0, 0, 4800}},
                      PlacementCase{115, {2400, 1920, P, 2880}, {4320, 4800, 0, 4800}},
                      PlacementCase{120, {4800, 4320, P, P}, {4320, 4800, 0, 0}}));

// Every cell of the board: a press on a piece there shows an arrow over each neighbour that lies
// on the board, and none toward an edge.
TEST_F(SelectionTest, EveryCellShowsArrowsTowardItsNeighboursOnTheBoard) {
    Maps maps;
    // With the board full, each neighbour is occupied, so this also shows that an arrow's place
    // depends on the board's edges and not on what stands in the next cell.
    for (int cell = 0; cell < kCellCount; ++cell) maps.put(cell, K::Plate);
    StartWith(maps);
    for (int cell = 0; cell < kCellCount; ++cell) {
        game_.StartB_Click();  // no arrow left over from the cell before
        game_.Block_MouseDown(cell, MouseButton::Left);
        // Eleven cells to a row: cell 21 is row 1, column 10, so it has no right arrow although
        // cell 22 exists.
        const int row = cell / 11, column = cell % 11;
        const bool shown[4] = {row > 0, column > 0, row < 10, column < 10};
        const int left[4] = {480 * column, 480 * (column - 1), 480 * column, 480 * (column + 1)};
        const int top[4] = {480 * (row - 1), 480 * row, 480 * (row + 1), 480 * row};
        for (int a = 0; a < 4; ++a) {
            SCOPED_TRACE("cell " + std::to_string(cell) + ", arrow " + std::to_string(a));
            EXPECT_EQ(move().arrowLeft[a], shown[a] ? left[a] : kParked);
            if (shown[a]) {
                EXPECT_EQ(move().arrowTop[a], top[a]);
            }
        }
        EXPECT_EQ(move().SelectedCell, cell);
    }
}

// Selecting another piece places arrows only toward its neighbours on the board and leaves the
// others where they were. Cell 8 puts the right arrow over cell 9; cell 10 is at the right edge,
// so nothing moves that arrow away.
TEST_F(SelectionTest, ALeftoverArrowInFrontEndsTheMoveAtItsFirstTick) {
    Maps maps;
    maps.put(8, K::Plate).put(10, K::Plate);
    StartWith(maps);
    game_.Block_MouseDown(8, MouseButton::Left);
    game_.Block_MouseDown(10, MouseButton::Left);
    EXPECT_EQ(move().SelectedCell, 10);
    // Both the right arrow (left over from cell 8) and the left arrow (for cell 10) stand over
    // cell 9; the right arrow lies in front, so it is the one seen and pressed.
    EXPECT_EQ(move().arrowLeft[Right], CellLeft(9));
    EXPECT_EQ(move().arrowLeft[Left], CellLeft(9));
    // Half a cell, 240 of 480 twips, is added each way to hit the middle of cell 9, where both
    // arrows lie.
    BoardHit hit = game_.HitTest(CellLeft(9) + 240, CellTop(9) + 240);
    EXPECT_EQ(hit.kind, BoardHit::Arrow);
    EXPECT_EQ(hit.index, Right);
    game_.Arrow_MouseDown(hit.index, MouseButton::Left);
    // The right arrow now acts on the plate of cell 10, which is already at the right edge, so the
    // first tick stops the move and the plate stays.
    EXPECT_EQ(RunMove(), 1);
    EXPECT_EQ(game_.form1.board.at(10), K::Plate);
    EXPECT_EQ(game_.form1.board.at(9), K::Empty);
    EXPECT_EQ(move().SelectedCell, kNoSelection);
}

// A press on something that cannot move must leave both the selection and the arrows as they were,
// so the piece chosen earlier can still be sent off.
TEST_F(SelectionTest, OnlyMovablePiecesAreSelected) {
    Maps maps;
    maps.put(60, K::GreenGem).put(30, K::Wall).put(31, K::RedTarget).put(32, K::BlueTarget);
    maps.put(33, K::MinusOne).put(40, K::Bomb).put(41, K::Plate).put(42, K::BlueGem);
    StartWith(maps);
    game_.Block_MouseDown(60, MouseButton::Left);
    const MoveState selected = move();
    for (int cell : {30, 31, 32, 33, 34}) {  // wall, targets, coin, empty
        game_.Block_MouseDown(cell, MouseButton::Left);
        EXPECT_EQ(move().SelectedCell, 60) << cell;
        EXPECT_EQ(move().arrowLeft, selected.arrowLeft) << cell;
    }
    // The arrows still move the selected piece.
    game_.Arrow_MouseDown(Down, MouseButton::Left);
    // The green limit is 5 and the column below is free, so the gem goes from 60 to 60 + 5 * 11 =
    // 115.
    RunMove();
    EXPECT_EQ(game_.form1.board.at(60), K::Empty);
    EXPECT_EQ(game_.form1.board.at(115), K::GreenGem);
    for (int cell : {40, 41, 42}) {  // bomb, plate, gem
        game_.Block_MouseDown(cell, MouseButton::Left);
        EXPECT_EQ(move().SelectedCell, cell);
    }
}

// The selection survives here, unlike after the same press on an arrow, but it is of no use until
// a left press brings the arrows back.
TEST_F(SelectionTest, RightOrMiddlePressOnACellOnlyHidesTheArrows) {
    Maps maps;
    maps.put(60, K::Plate);
    StartWith(maps);
    for (MouseButton b : {MouseButton::Right, MouseButton::Middle}) {
        // Selects again on each pass, because the press below hides the arrows.
        game_.Block_MouseDown(60, MouseButton::Left);
        game_.Block_MouseDown(60, b);
        EXPECT_EQ(move().SelectedCell, 60);
        EXPECT_EQ(move().MoveDirection, kNoMove);
        for (int a = 0; a < 4; ++a) EXPECT_EQ(move().arrowLeft[a], kParked);
        // With no arrow on view no move can start.
        game_.Arrow_MouseDown(Up, MouseButton::Left);
        EXPECT_FALSE(move().timerEnabled);
    }
}

// The press on the arrow must clear the selection as well as hide the arrows, and must not start
// the timer.
TEST_F(SelectionTest, RightPressOnAnArrowDropsTheSelection) {
    Maps maps;
    maps.put(60, K::Plate);
    StartWith(maps);
    for (MouseButton b : {MouseButton::Right, MouseButton::Middle}) {
        game_.Block_MouseDown(60, MouseButton::Left);
        game_.Arrow_MouseDown(Up, b);
        EXPECT_EQ(move().SelectedCell, kNoSelection);
        EXPECT_EQ(move().MoveDirection, kNoMove);
        EXPECT_FALSE(move().timerEnabled);
        for (int a = 0; a < 4; ++a) EXPECT_EQ(move().arrowLeft[a], kParked);
    }
}

TEST_F(SelectionTest, TheBudgetComesFromTheColoursLimitOrIsTen) {
    struct Case {
        K kind;
        int budget;
    };
    Maps maps;
    // The five gems stand in the order of their limits, so each budget shows which entry was used.
    // Plate and bomb have no limit of their own and get 10.
    const Case cases[] = {{K::BlueGem, 3}, {K::SilverGem, 0}, {K::GreenGem, 7}, {K::MagentaGem, 1},
                          {K::RedGem, 12}, {K::Plate, 10},    {K::Bomb, 10}};
    for (int i = 0; i < 7; ++i) maps.put(56 + i, cases[i].kind);
    StartWith(maps, {"3", "0", "7", "1", "12"});
    for (int i = 0; i < 7; ++i) {
        game_.Block_MouseDown(56 + i, MouseButton::Left);
        game_.Arrow_MouseDown(Up, MouseButton::Left);
        // A limit of 0 still starts a move: the timer runs with no steps left, and it is the first
        // tick that ends it.
        EXPECT_EQ(move().StepsLeft, cases[i].budget) << i;
        EXPECT_EQ(move().MoveDirection, Up);
        EXPECT_TRUE(move().timerEnabled);
        for (int a = 0; a < 4; ++a) EXPECT_EQ(move().arrowLeft[a], kParked);
        // The move just started has its timer running, and presses on cells are ignored meanwhile;
        // the restart lets the next piece be selected.
        game_.GameStart();
    }
}

TEST_F(SelectionTest, PressesOnCellsAreIgnoredWhileAMoveRuns) {
    Maps maps;
    // The wall at 27 ends the way up from 60 at 38, two steps on. The plate at 62 is there to be
    // pressed during the move.
    maps.put(60, K::Plate).put(62, K::Plate).put(27, K::Wall);
    StartWith(maps);
    Press(60, Up);
    // One tick only, so the presses fall in the middle of the move and not before its first step.
    game_.Timer1_Timer();
    ASSERT_TRUE(move().timerEnabled);
    const MoveState during = move();
    for (MouseButton b : {MouseButton::Left, MouseButton::Right, MouseButton::Middle}) {
        game_.Block_MouseDown(62, b);
        EXPECT_EQ(move().SelectedCell, during.SelectedCell);
        EXPECT_EQ(move().arrowLeft, during.arrowLeft);
        EXPECT_EQ(move().StepsLeft, during.StepsLeft);
    }
    RunMove();
    // The ignored presses cost the move nothing: the first plate still goes from 60 by 49 to 38.
    EXPECT_EQ(game_.form1.board.at(38), K::Plate);
}

}  // namespace
}  // namespace vantrel2::testing
