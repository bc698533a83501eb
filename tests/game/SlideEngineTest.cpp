// The slide engine, tick by tick: edge and budget tests, and what a moving piece does to the
// cell in front of it.
#include <gtest/gtest.h>

#include <string>

#include "game/SlideEngine.h"

namespace vantrel2 {
namespace {

using K = TileKind;

// Drives the engine on a bare position, with no game, form or timer: a test puts pieces, begins a
// move, and then either ticks by hand or lets PlayMove run to the end and return the number of
// ticks.
class SlideEngineTest : public ::testing::Test {
  public:
    SlideEngineTest() { pos.limits = {"5", "5", "5", "5", "5"}; }

    // Returns the fixture itself so that pieces can be put down in one chain.
    SlideEngineTest& Put(int cell, K k) {
        pos.set(cell, k);
        return *this;
    }
    // The two presses: the piece, then the arrow of the direction.
    void Begin(int cell, int direction) {
        // Selection comes first, because StartMove works on the selected piece. It also fixes the
        // budget here, so pieces and limits must be set before Begin.
        ArrowMoving(move, cell);
        StartMove(pos, move, direction);
    }
    void Tick() { MoveTick(pos, move, hook); }
    // Leaves StepsLeft out on purpose: a move stopped by an edge or a removal keeps the steps it
    // did not use.
    void ExpectStopped() const {
        EXPECT_FALSE(move.timerEnabled);
        EXPECT_EQ(move.SelectedCell, kNoSelection);
        EXPECT_EQ(move.MoveDirection, kNoMove);
        for (int a = 0; a < 4; ++a) EXPECT_EQ(move.arrowLeft[a], kParked) << "arrow " << a;
    }

    Position pos;
    MoveState move;
    int pairs = 0;  // how often the pair removal's extension point ran
    // Returning true lets the engine go on and stop the move after a removal; false tells it to
    // leave the move state alone.
    PairRemovedHook hook = [this] {
        ++pairs;
        return true;
    };
};

// What a piece pushed right from cell 60 does to cell 61, for each kind cell 61 holds, in the
// order Empty, the five gems, Plate, RedTarget, BlueTarget, Wall, Bomb, MinusOne:
// A advances, C crosses a coin, P removes the pair, X blasts, B is blocked.
struct InteractionRow {
    K moving;
    // One letter for each tile kind, at the index of the kind's number, so the string must be as
    // long as there are kinds. For the blue gem, index 1 is P for another blue gem, index 8 is P
    // for the blue target and index 11 is C for the coin.
    const char* outcomes;
};

void PrintTo(const InteractionRow& r, std::ostream* os) { *os << static_cast<int>(r.moving); }

class Interaction : public SlideEngineTest, public ::testing::WithParamInterface<InteractionRow> {};

TEST_P(Interaction, FollowsTheTableForEveryKindInFront) {
    const InteractionRow& row = GetParam();
    for (int t = 0; t < kTileKindCount; ++t) {
        SCOPED_TRACE("kind in front " + std::to_string(t));
        // All state is built anew for each kind, since a removal, a lowered limit or a running
        // move would carry over into the next.
        pos = Position{};
        pos.limits = {"5", "5", "5", "5", "5"};
        move = MoveState{};
        pairs = 0;
        Put(60, row.moving).Put(61, static_cast<K>(t));
        Begin(60, Right);
        // Read after Begin, because it depends on the piece: 5 for a gem here, 10 for a plate or
        // bomb.
        const std::int16_t budget = move.StepsLeft;
        Tick();
        switch (row.outcomes[t]) {
            case 'A':
            case 'C':
                // Crossing a coin looks the same as advancing into an empty cell: the piece takes
                // the place and the coin is gone. The difference shows only in the limits, checked
                // below.
                EXPECT_EQ(pos.at(61), row.moving);
                EXPECT_EQ(pos.at(60), K::Empty);
                EXPECT_EQ(move.SelectedCell, 61);
                EXPECT_TRUE(move.timerEnabled);
                EXPECT_EQ(move.StepsLeft, budget - 1);
                EXPECT_EQ(pairs, 0);
                break;
            case 'P':
            case 'X':
                EXPECT_EQ(pos.at(60), K::Empty);
                EXPECT_EQ(pos.at(61), K::Empty);
                // A blast empties both cells as a pair does, but must not run the extension point.
                EXPECT_EQ(pairs, row.outcomes[t] == 'P' ? 1 : 0);
                ExpectStopped();
                break;
            case 'B':
                EXPECT_EQ(pos.at(60), row.moving);
                EXPECT_EQ(pos.at(61), static_cast<K>(t));
                EXPECT_EQ(move.SelectedCell, 60);
                EXPECT_TRUE(move.timerEnabled);
                // A blocked tick uses up a step like a real one, and the move goes on with the
                // piece still selected.
                EXPECT_EQ(move.StepsLeft, budget - 1);
                EXPECT_EQ(pairs, 0);
                break;
            default:
                FAIL() << "bad table";
        }
        // Only a gem crossing a coin lowers a limit, and only its own colour's.
        for (int k = 0; k < 5; ++k) {
            // Gems are kinds 1 to 5 and their limits stand at 0 to 4, hence the + 1. A plate is
            // kind 6, so crossing a coin matches no limit.
            const bool lowered = row.outcomes[t] == 'C' && static_cast<int>(row.moving) == k + 1;
            EXPECT_EQ(pos.limits[k], lowered ? "4" : "5") << "limit " << k;
        }
    }
}

// Two gems of one colour go as a pair, and so do two plates. Only the blue and red gems have a
// target, and only the bomb blasts, against a wall or another bomb; for it a coin is no more than
// an empty cell.
INSTANTIATE_TEST_SUITE_P(MovingKinds, Interaction,
                         ::testing::Values(InteractionRow{K::BlueGem, "APBBBBBBPBBC"},
                                           InteractionRow{K::SilverGem, "ABPBBBBBBBBC"},
                                           InteractionRow{K::GreenGem, "ABBPBBBBBBBC"},
                                           InteractionRow{K::MagentaGem, "ABBBPBBBBBBC"},
                                           InteractionRow{K::RedGem, "ABBBBPBPBBBC"},
                                           InteractionRow{K::Plate, "ABBBBBPBBBBC"},
                                           InteractionRow{K::Bomb, "ABBBBBBBBXXA"}));

TEST_F(SlideEngineTest, BlueGemReachesItsTargetOnTheSecondTick) {
    Put(12, K::BlueGem).Put(14, K::BlueTarget);
    Begin(12, Right);
    EXPECT_EQ(move.StepsLeft, 5);
    Tick();
    EXPECT_EQ(pos.at(13), K::BlueGem);
    EXPECT_EQ(pos.at(12), K::Empty);
    EXPECT_EQ(move.SelectedCell, 13);
    EXPECT_EQ(pairs, 0);
    Tick();
    EXPECT_EQ(pos.at(13), K::Empty);
    EXPECT_EQ(pos.at(14), K::Empty);
    EXPECT_EQ(pairs, 1);
    // The tick that removes the pair costs a step too: 5 - 2 = 3.
    EXPECT_EQ(move.StepsLeft, 3);
    ExpectStopped();
}

TEST_F(SlideEngineTest, GreenPairVanishesAtTheFirstTick) {
    Put(12, K::GreenGem).Put(13, K::GreenGem);
    Begin(12, Right);
    // PlayMove returns the ticks it needed. Removal and stop fall in the same tick, so no second
    // one follows.
    EXPECT_EQ(PlayMove(pos, move, hook), 1);
    EXPECT_EQ(pos.at(12), K::Empty);
    EXPECT_EQ(pos.at(13), K::Empty);
    EXPECT_EQ(pairs, 1);
}

// A blocked move does not end early. With a limit of 3, three ticks bring the budget to 0 while
// the timer still runs, and only the fourth finds nothing left and stops.
TEST_F(SlideEngineTest, ABlockedPieceWaitsOutItsBudget) {
    pos.limits[1] = "3";
    Put(12, K::SilverGem).Put(13, K::BlueTarget);
    Begin(12, Right);
    for (int tick = 1; tick <= 3; ++tick) {
        Tick();
        EXPECT_TRUE(move.timerEnabled) << tick;
        EXPECT_EQ(move.StepsLeft, 3 - tick);
        EXPECT_EQ(move.SelectedCell, 12);
        for (int a = 0; a < 4; ++a) EXPECT_EQ(move.arrowLeft[a], kParked);
    }
    Tick();
    ExpectStopped();
    EXPECT_EQ(pos.at(12), K::SilverGem);
    EXPECT_EQ(pos.at(13), K::BlueTarget);
}

TEST_F(SlideEngineTest, APiecePushedOffItsEdgeMakesNoStepAndKeepsItsBudget) {
    struct Case {
        int cell, direction;
    };
    // One cell on each edge: 5 in row 0, 33 in column 0, 115 in row 10 and 43 in column 10. The
    // plates of earlier cases stay on the board but are not in the way.
    for (Case c : {Case{5, Up}, Case{33, Left}, Case{115, Down}, Case{43, Right}}) {
        SCOPED_TRACE(c.cell);
        move = MoveState{};
        Put(c.cell, K::Plate);
        Begin(c.cell, c.direction);
        Tick();
        ExpectStopped();
        // The edge is tested before a step is counted, so the plate's full budget of 10 is still
        // there.
        EXPECT_EQ(move.StepsLeft, 10);
        EXPECT_EQ(pos.at(c.cell), K::Plate);
    }
}

// Every cell and direction: a plate pushed toward the board's edge it stands on stops at the
// first tick without a step; pushed anywhere else it makes its first step into the neighbour.
TEST_F(SlideEngineTest, EveryCellStopsExactlyAtTheEdgeItIsPushedToward) {
    for (int cell = 0; cell < kCellCount; ++cell) {
        for (int direction : {Up, Left, Down, Right}) {
            const int row = cell / 11, column = cell % 11;
            const bool onTheEdge =
                (direction == Up && row == 0) || (direction == Down && row == 10) ||
                (direction == Left && column == 0) || (direction == Right && column == 10);
            SCOPED_TRACE("cell " + std::to_string(cell) + ", direction " +
                         std::to_string(direction));
            // The board is emptied each time, so the neighbour is free and only the edge can stop
            // the plate.
            pos = Position{};
            move = MoveState{};
            Put(cell, K::Plate);
            Begin(cell, direction);
            Tick();
            if (onTheEdge) {
                ExpectStopped();
                EXPECT_EQ(move.StepsLeft, 10);
                EXPECT_EQ(pos.at(cell), K::Plate);
            } else {
                // A row is 11 cells, so up and down change the number by 11, left and right by 1.
                const int next = cell + (direction == Up     ? -11
                                         : direction == Down ? 11
                                         : direction == Left ? -1
                                                             : 1);
                EXPECT_EQ(pos.at(next), K::Plate);
                EXPECT_EQ(pos.at(cell), K::Empty);
                EXPECT_EQ(move.SelectedCell, next);
                EXPECT_TRUE(move.timerEnabled);
            }
        }
    }
}

// Cell 11 follows 10 by number but begins the next row. The gem takes two steps, to 9 and 10, and
// the third tick stops it with 5 - 2 = 3 left.
TEST_F(SlideEngineTest, AMoveStopsAtTheEdgeAndNeverWrapsIntoTheNextRow) {
    Put(8, K::RedGem);
    Begin(8, Right);
    Tick();
    EXPECT_EQ(pos.at(9), K::RedGem);
    Tick();
    EXPECT_EQ(pos.at(10), K::RedGem);
    EXPECT_TRUE(move.timerEnabled);
    Tick();
    ExpectStopped();
    EXPECT_EQ(move.StepsLeft, 3);
    EXPECT_EQ(pos.at(10), K::RedGem);
    EXPECT_EQ(pos.at(11), K::Empty);
}

// A limit of n in open space gives n steps and one more tick that finds the budget empty: 3 steps
// from 55 to 58, 4 ticks.
TEST_F(SlideEngineTest, AGemGoesAsFarAsItsLimitInOpenSpace) {
    pos.limits[3] = "3";
    Put(55, K::MagentaGem);
    Begin(55, Right);
    EXPECT_EQ(PlayMove(pos, move, hook), 4);
    EXPECT_EQ(pos.at(58), K::MagentaGem);
    EXPECT_EQ(pos.at(55), K::Empty);
    EXPECT_EQ(move.StepsLeft, 0);
}

// The single step allowed is spent on the coin at 49, and the coin then lowers the limit itself
// from 1 to 0. The second tick only stops the move.
TEST_F(SlideEngineTest, ACoinTakesTheLastStepOfAColour) {
    pos.limits[0] = "1";
    Put(60, K::BlueGem).Put(49, K::MinusOne).Put(100, K::BlueGem);
    Begin(60, Up);
    EXPECT_EQ(PlayMove(pos, move, hook), 2);
    EXPECT_EQ(pos.at(49), K::BlueGem);
    EXPECT_EQ(pos.at(60), K::Empty);
    EXPECT_EQ(pos.limits[0], "0");
    // Every later blue move ends at its first tick without a step.
    Begin(100, Left);
    EXPECT_EQ(move.StepsLeft, 0);
    EXPECT_EQ(PlayMove(pos, move, hook), 1);
    EXPECT_EQ(pos.at(100), K::BlueGem);
    EXPECT_EQ(pos.at(99), K::Empty);
}

// The budget is fixed when the move starts, so coins do not shorten the move that takes them. With
// 4 steps the gem goes from 22 to 26, crossing coins at 23 and 25, and a fifth tick stops it; the
// limit of 2 counts from the next move on.
TEST_F(SlideEngineTest, TwoCoinsInOneMoveLowerTheLimitByTwo) {
    pos.limits[2] = "4";
    Put(22, K::GreenGem).Put(23, K::MinusOne).Put(25, K::MinusOne);
    Begin(22, Right);
    EXPECT_EQ(PlayMove(pos, move, hook), 5);
    EXPECT_EQ(pos.at(26), K::GreenGem);
    EXPECT_EQ(pos.at(23), K::Empty);
    EXPECT_EQ(pos.at(25), K::Empty);
    EXPECT_EQ(pos.limits[2], "2");
}

// Limits are kept as text, so going from 10 to 9 must leave exactly "9", with no zero or space in
// front.
TEST_F(SlideEngineTest, ACrossingWritesTheLimitBackAsAWholeNumber) {
    pos.limits[4] = "10";
    Put(60, K::RedGem).Put(71, K::MinusOne);
    Begin(60, Down);
    Tick();
    EXPECT_EQ(pos.limits[4], "9");
    EXPECT_EQ(pos.at(71), K::RedGem);
}

// The first tick only brings the bomb next to the wall. The second removes both, although the bomb
// never enters the wall's cell.
TEST_F(SlideEngineTest, ABombBreaksAWallWithoutTheExtensionPoint) {
    Put(12, K::Bomb).Put(14, K::Wall);
    Begin(12, Right);
    Tick();
    EXPECT_EQ(pos.at(13), K::Bomb);
    Tick();
    EXPECT_EQ(pos.at(13), K::Empty);
    EXPECT_EQ(pos.at(14), K::Empty);
    EXPECT_EQ(pairs, 0);
    ExpectStopped();
}

TEST_F(SlideEngineTest, ABombOverACoinLowersNoLimit) {
    pos.limits = {"1", "2", "3", "4", "5"};
    Put(12, K::Bomb).Put(13, K::MinusOne);
    Begin(12, Right);
    EXPECT_EQ(move.StepsLeft, 10);
    // Nine steps take the bomb from 12 to 21, the end of row 1, and the tenth tick stops it at the
    // edge with one step unused.
    EXPECT_EQ(PlayMove(pos, move, hook), 10);
    EXPECT_EQ(pos.at(13), K::Empty);
    EXPECT_EQ(pos.at(21), K::Bomb);
    EXPECT_EQ(pos.limits, (std::array<std::string, 5>{"1", "2", "3", "4", "5"}));
}

TEST_F(SlideEngineTest, TwoPlatesVanishAndTheExtensionPointRuns) {
    Put(60, K::Plate).Put(27, K::Plate);
    Begin(60, Up);
    // Two steps, by 49 to 38, and a third tick in which the plate at 38 meets the one at 27. Both
    // go at once, so the extension point runs once.
    EXPECT_EQ(PlayMove(pos, move, hook), 3);
    EXPECT_EQ(pos.at(27), K::Empty);
    EXPECT_EQ(pos.at(38), K::Empty);
    EXPECT_EQ(pairs, 1);
}

TEST_F(SlideEngineTest, BlockedMovesOfBombAndRedGem) {
    // A bomb into a gem and a red gem into the blue target: nothing moves, the budget runs out.
    Put(12, K::Bomb).Put(13, K::SilverGem);
    Begin(12, Right);
    // The bomb's budget of 10 runs out against the gem, and one more tick stops the move: 11.
    EXPECT_EQ(PlayMove(pos, move, hook), 11);
    EXPECT_EQ(pos.at(12), K::Bomb);
    EXPECT_EQ(pos.at(13), K::SilverGem);

    pos.limits[4] = "2";
    Put(70, K::RedGem).Put(69, K::BlueTarget);
    Begin(70, Left);
    // The same count with a limit of 2: two blocked ticks and the one that stops.
    EXPECT_EQ(PlayMove(pos, move, hook), 3);
    EXPECT_EQ(pos.at(70), K::RedGem);
    EXPECT_EQ(pos.at(69), K::BlueTarget);
    EXPECT_EQ(pairs, 0);
}

TEST_F(SlideEngineTest, ATickOnAnEmptyCellOnlyCountsDownOrStops) {
    // What a tick would find if a platform delivered one while the stage-clear box is open (the
    // Qt game's does not): the moving piece's cell is empty.
    Put(13, K::Wall);
    // Set by hand, because Begin starts from a piece and this cell holds none.
    move.MoveDirection = Right;
    move.SelectedCell = 12;
    move.StepsLeft = 2;
    move.timerEnabled = true;
    const Cells before = pos.cells;
    Tick();
    // The wall at 13 blocks even an empty cell, so each tick just takes a step from the budget, 2
    // to 0, and the third tick stops the move.
    Tick();
    EXPECT_EQ(move.StepsLeft, 0);
    EXPECT_TRUE(move.timerEnabled);
    Tick();
    ExpectStopped();
    EXPECT_EQ(pos.cells, before);

    // The same empty cell case at an edge: the move stops at once although four steps are left.
    move.MoveDirection = Right;
    move.SelectedCell = 21;  // on the right edge
    move.StepsLeft = 4;
    move.timerEnabled = true;
    Tick();
    ExpectStopped();
    EXPECT_EQ(pos.cells, before);
}

// When the extension point returns false, the engine must leave at once. PlayMove then has to end
// after that one tick, although the timer flag is still set and would otherwise ask for another.
TEST_F(SlideEngineTest, AnExtensionPointThatClosedTheWindowLeavesTheMoveAlone) {
    Put(12, K::BlueGem).Put(13, K::BlueTarget);
    Begin(12, Right);
    PairRemovedHook closing = [this] {
        ++pairs;
        return false;
    };
    EXPECT_EQ(PlayMove(pos, move, closing), 1);
    EXPECT_EQ(pairs, 1);
    // No move stop ran: the closed window's state is not touched again.
    EXPECT_TRUE(move.timerEnabled);
    // Still the cell the gem was pushed from, which shows that the selection was not cleared after
    // the hook returned.
    EXPECT_EQ(move.SelectedCell, 12);
}

}  // namespace
}  // namespace vantrel2
