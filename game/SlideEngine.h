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

// One tick of the move timer: edge test, budget test, then a step.
void MoveTick(Position& pos, MoveState& move, const PairRemovedHook& onPair);

// Plays a started move tick by tick until it stops; returns the number of ticks it took.
int PlayMove(Position& pos, MoveState& move, const PairRemovedHook& onPair);

// The arrow that receives a press at this board point (twips), or -1: the one further in front
// (Arrow(3), then 2, 1, 0) wins where two cover the same spot.
int ArrowAt(const MoveState& move, int x, int y);

// The game's position keeps the limits as the texts its labels show. These two are where the
// rules meet those texts: a move reads its gem's budget from the label, strictly, and a crossing
// writes the lowered number back as decimal text. The colour is the gem's kind less one.
std::int16_t LimitBudget(const Position& pos, int colour);
void LowerLimit(Position& pos, int colour);

// What one step does: the outcomes of the interaction table.
enum class Step : std::uint8_t {
    Stopped,      // the tick stopped the move before any step (edge, budget, no move running)
    Advance,      // the piece took the empty cell in front (a bomb also takes a coin's cell)
    Crossing,     // the piece took a coin's cell; a gem's limit went down by one
    PairRemoval,  // the piece and what stood in front vanished together
    BombBlast,    // the bomb and the wall or bomb in front vanished together
    Blocked,      // nothing changed
};

// The interaction table: what a moving kind does to the kind in front of it.
inline constexpr Step Interact(TileKind m, TileKind t) {
    switch (m) {
        case TileKind::BlueGem:
        case TileKind::RedGem: {
            if (t == TileKind::Empty) return Step::Advance;
            if (t == Info(m).socket || t == m) return Step::PairRemoval;
            if (t == TileKind::MinusOne) return Step::Crossing;
            return Step::Blocked;
        }
        case TileKind::SilverGem:
        case TileKind::GreenGem:
        case TileKind::MagentaGem:
        case TileKind::Plate:
            if (t == TileKind::Empty) return Step::Advance;
            if (t == m) return Step::PairRemoval;
            if (t == TileKind::MinusOne) return Step::Crossing;
            return Step::Blocked;
        case TileKind::Bomb:
            if (t == TileKind::Empty || t == TileKind::MinusOne) return Step::Advance;
            if (t == TileKind::Bomb || t == TileKind::Wall) return Step::BombBlast;
            return Step::Blocked;
        default:
            return Step::Blocked;
    }
}

// The rules once, for any position type. The game plays them on its Position, whose limits are
// texts; the solver on a packed position whose limits are numbers. A position type P offers
//   TileKind at(int cell) const;  void set(int cell, TileKind k);
//   std::int16_t LimitBudget(const P&, int colour);  void LowerLimit(P&, int colour);
// and the pair removal's extension point is any callable returning false when the main window
// closed for good.
namespace engine {

// The budget of a move of this piece: a gem's limit, 10 for a plate or a bomb.
template <class P>
std::int16_t Budget(const P& pos, TileKind piece) {
    return IsGem(piece) ? LimitBudget(pos, Info(piece).limit) : std::int16_t{10};
}

template <class P>
void StartMove(const P& pos, MoveState& move, int direction) {
    move.MoveDirection = static_cast<std::int16_t>(direction);
    move.StepsLeft = 10;
    if (move.SelectedCell >= 0 && move.SelectedCell < kCellCount)
        move.StepsLeft = Budget(pos, pos.at(move.SelectedCell));
    move.timerEnabled = true;
    ArrowDisappear(move);
}

template <class P, class Hook>
Step MOVING(P& pos, MoveState& move, std::int16_t SHO, Hook&& onPair) {
    const int from = move.SelectedCell;
    if (from < 0 || from >= kCellCount) return Step::Blocked;
    const TileKind m = pos.at(from);
    if (!IsMovable(m)) return Step::Blocked;
    const int t = from + SHO;
    if (t < 0 || t >= kCellCount) return Step::Blocked;  // the tick's edge test prevents this
    const Step step = Interact(m, pos.at(t));
    switch (step) {
        case Step::Advance:
        case Step::Crossing:
            pos.set(t, m);
            pos.set(from, TileKind::Empty);
            if (step == Step::Crossing && IsGem(m)) LowerLimit(pos, Info(m).limit);
            move.SelectedCell = static_cast<std::int16_t>(t);
            ArrowDisappear(move);
            break;
        case Step::PairRemoval:
            pos.set(t, TileKind::Empty);
            pos.set(from, TileKind::Empty);
            if (onPair()) MoveStop(move);
            break;
        case Step::BombBlast:
            pos.set(t, TileKind::Empty);
            pos.set(from, TileKind::Empty);
            MoveStop(move);
            break;
        case Step::Stopped:
        case Step::Blocked:
            break;
    }
    return step;
}

template <class P, class Hook>
Step MoveTick(P& pos, MoveState& move, Hook&& onPair) {
    const int dir = move.MoveDirection;
    // A stray tick while no move runs only makes sure the timer is off; the edge is tested
    // before the budget, and the budget before it is counted down.
    if (dir < Up || dir > Right || IsEdgeCell(move.SelectedCell, dir) || move.StepsLeft == 0) {
        MoveStop(move);
        return Step::Stopped;
    }
    --move.StepsLeft;
    return MOVING(pos, move, StepOffset(dir), onPair);
}

template <class P, class Hook>
int PlayMove(P& pos, MoveState& move, Hook&& onPair) {
    bool closed = false;
    auto hook = [&] {
        closed = !onPair();
        return !closed;
    };
    int ticks = 0;
    while (move.timerEnabled && !closed) {
        MoveTick(pos, move, hook);
        ++ticks;
    }
    return ticks;
}

// True when pressing this arrow for the piece in this cell would change nothing at all: the
// first tick stops at the edge or on an empty budget, or the first step is blocked. Each later
// tick of a blocked move finds the same cells and the same budget test, so it only counts down.
template <class P>
bool MoveChangesNothing(const P& pos, int cell, int direction) {
    const TileKind m = pos.at(cell);
    if (!IsMovable(m) || IsEdgeCell(cell, direction) || Budget(pos, m) <= 0) return true;
    return Interact(m, pos.at(cell + StepOffset(direction))) == Step::Blocked;
}

}  // namespace engine

}  // namespace vantrel2
