// The one rules engine: selection, arrows and the timer-driven slide, as plain functions of the
// position and the move state. The game runs it from its move timer; the solver and the
// benchmarks run the same steps in a loop.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "game/Board.h"

namespace vantrel2 {

// The play state that a move reads and changes.
struct MoveState {
    std::int16_t MoveDirection = kNoMove;
    std::int16_t SelectedCell = kNoSelection;
    std::int16_t StepsLeft = 0;
    bool timerEnabled = false;  // Timer1 runs exactly while a move runs
    std::array<int, 4> arrowLeft{kParked, kParked, kParked, kParked};  // Arrow(0..3), twips
    std::array<int, 4> arrowTop{0, 0, 0, 0};
};

// The pair removal's extension point. It returns false when what it did closed the main window
// for good; the move stop then leaves the window's state alone.
using PairRemovedHook = std::function<bool()>;

// Parks the four arrows at Left 10000; their Top stays.
void ArrowDisappear(MoveState& move);

// Places the arrows for exactly the directions that stay on the board, leaving the others where
// they are, and selects the cell.
void ArrowMoving(MoveState& move, int Ind);

// The press on an arrow with the left button: direction, budget, timer on, arrows hidden.
void StartMove(const Position& pos, MoveState& move, int direction);

// Ends the move: nothing selected, arrows hidden, no direction, timer off.
void MoveStop(MoveState& move);

// One step of the piece in SelectedCell by the offset SHO, with every interaction rule.
void MOVING(Position& pos, MoveState& move, std::int16_t SHO, const PairRemovedHook& onPair);

// One tick of the move timer: edge test, budget test, then a step.
void MoveTick(Position& pos, MoveState& move, const PairRemovedHook& onPair);

// Plays a started move tick by tick until it stops; returns the number of ticks it took.
int PlayMove(Position& pos, MoveState& move, const PairRemovedHook& onPair);

// The arrow that receives a press at this board point (twips), or -1: the one further in front
// (Arrow(3), then 2, 1, 0) wins where two cover the same spot.
int ArrowAt(const MoveState& move, int x, int y);

}  // namespace vantrel2
