// Drawing the board from the maps, and the state right after start-up.
#include <gtest/gtest.h>

#include "game/GameFixture.h"

namespace vantrel2::testing {
namespace {

using K = TileKind;

class BoardTest : public GameFixture {};

// No settings file is written first, so the game starts at stage 1.
TEST_F(BoardTest, StartUpShowsTheFirstStageIdle) {
    RecordText first;
    first.maps.put(0, TileKind::Plate).put(5, TileKind::RedGem).put(5, TileKind::Bomb);
    Start({first});
    const Form1State& f = game_.form1;
    EXPECT_EQ(f.StageLabel, "1");
    EXPECT_TRUE(f.StageLabelVisible);
    EXPECT_EQ(f.Label2, "STAGE");
    EXPECT_EQ(f.MenuGame3, "ステージファイルを読む(&L)");
    // The idle state is spelled out in numbers here, while later tests use kNoSelection, kNoMove
    // and kParked, so a constant given another value shows up in this test.
    EXPECT_EQ(f.move.SelectedCell, 10000);
    EXPECT_EQ(f.move.MoveDirection, 20);
    EXPECT_FALSE(f.move.timerEnabled);
    EXPECT_EQ(f.Timer1Interval, 61);
    EXPECT_EQ(f.Label3Top, 10000);
    EXPECT_EQ(f.Shape1DrawMode, 3);
    EXPECT_EQ(f.board.at(0), TileKind::Plate);
    // The overlay's bomb stands in place of the red gem the tile map put there.
    EXPECT_EQ(f.board.at(5), TileKind::Bomb);
}

TEST_F(BoardTest, EveryDigitGivesItsKind) {
    RecordText r;
    // Ten digits and 111 zeros fill the 121 cells. Cell i holds digit i for the first ten, so the
    // loop index below is both cell and digit.
    r.maps.tile = std::string("0123456789").append(111, '0');
    r.maps.overlay = std::string(121, '0');
    r.maps.overlay[20] = '1';
    r.maps.overlay[21] = '2';
    r.maps.overlay[3] = '2';  // a coin over the green gem
    Start({r});
    const Position& b = game_.form1.board;
    // Entry 3 is the overlay's kind, since its 2 hides tile digit 3.
    const K expected[] = {K::Empty,  K::BlueGem, K::SilverGem, K::MinusOne,   K::MagentaGem,
                          K::RedGem, K::Plate,   K::RedTarget, K::BlueTarget, K::Wall};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(b.at(i), expected[i]) << i;
    EXPECT_EQ(b.at(20), K::Bomb);
    EXPECT_EQ(b.at(21), K::MinusOne);
    EXPECT_EQ(b.at(120), K::Empty);
}

TEST_F(BoardTest, OnlyTheFirst121CharactersOfAMapAreDrawn) {
    RecordText r;
    // Cell 120 is the last one drawn. The nine extra characters make each map 130 long; they must
    // add no pieces, though the held text keeps them.
    r.maps.put(120, K::Wall);
    r.maps.tile += "123456789";
    r.maps.overlay += "222222222";
    ASSERT_EQ(r.maps.tile.size(), 130u);
    Start({r});
    EXPECT_EQ(game_.form1.board.at(120), K::Wall);
    EXPECT_EQ(game_.form1.board.CountCounted(), 0);
    EXPECT_EQ(game_.form1.Stagetext.size(), 130u);
}

TEST_F(BoardTest, GameStartAgainUndoesTheMovesButNotALoweredLimit) {
    RecordText r;
    r.maps.put(60, K::RedGem).put(61, K::MinusOne).put(30, K::Plate).put(41, K::BlueGem);
    r.limits = {"5", "5", "5", "5", "2"};
    Start({r});
    const Cells drawn = game_.form1.board.cells;
    // The gem crosses the coin on 61 and stops on 62, which takes limits[4] from 2 to 1.
    Play(60, Right);
    EXPECT_EQ(game_.form1.board.at(62), K::RedGem);
    EXPECT_EQ(game_.form1.board.limits[4], "1");
    Play(30, Left);
    ASSERT_NE(game_.form1.board.cells, drawn);
    // A selected piece gives the restart a selection and arrows to clear.
    game_.Block_MouseDown(41, MouseButton::Left);

    game_.GameStart();
    EXPECT_EQ(game_.form1.board.cells, drawn);  // the coin is back
    EXPECT_EQ(game_.form1.board.limits[4], "1");
    EXPECT_EQ(game_.form1.move.SelectedCell, kNoSelection);
    for (int a = 0; a < 4; ++a) EXPECT_EQ(game_.form1.move.arrowLeft[a], kParked);
    // With no move in between, a second restart must draw the same board again.
    game_.GameStart();
    EXPECT_EQ(game_.form1.board.cells, drawn);
}

TEST_F(BoardTest, GameStartEndsARunningMoveAndUndoesAClear) {
    Start({PairRecord(), PairRecord()});
    RecordText open;
    open.maps.put(60, K::Plate);
    // GameStart draws from the held text, so swapping it changes the stage without a file. The
    // plate has cells 59 to 55 ahead of it, so one tick leaves it still moving.
    game_.form1.Stagetext = open.maps.tile;
    game_.GameStart();
    Press(60, Left);
    game_.Timer1_Timer();
    ASSERT_TRUE(game_.form1.move.timerEnabled);
    // Set by hand to what a cleared stage shows, so the test needs no real clear.
    game_.form1.Shape1DrawMode = 2;
    game_.form1.Label3Top = 2200;
    game_.form1.Picture1Enabled = false;
    game_.GameStart();
    const Form1State& f = game_.form1;
    EXPECT_FALSE(f.move.timerEnabled);
    EXPECT_EQ(f.move.MoveDirection, kNoMove);
    EXPECT_EQ(f.move.SelectedCell, kNoSelection);
    EXPECT_EQ(f.board.at(60), K::Plate);
    EXPECT_EQ(f.Shape1DrawMode, 3);
    EXPECT_EQ(f.Label3Top, kParked);
    EXPECT_TRUE(f.Picture1Enabled);
}

}  // namespace
}  // namespace vantrel2::testing
