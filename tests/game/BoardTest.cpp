// Drawing the board from the maps, and the state right after start-up.
#include <gtest/gtest.h>

#include "game/GameFixture.h"

namespace vantrel2::testing {
namespace {

class BoardTest : public GameFixture {};

TEST_F(BoardTest, StartUpShowsTheFirstStageIdle) {
    RecordText first;
    first.maps.put(0, TileKind::Plate).put(5, TileKind::RedGem).put(5, TileKind::Bomb);
    Start({first});
    const Form1State& f = game_.form1;
    EXPECT_EQ(f.StageLabel, "1");
    EXPECT_TRUE(f.StageLabelVisible);
    EXPECT_EQ(f.Label2, "STAGE");
    EXPECT_EQ(f.MenuGame3, "ステージファイルを読む(&L)");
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

}  // namespace
}  // namespace vantrel2::testing
