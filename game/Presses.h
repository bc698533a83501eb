// Presses on the board: which arrow or cell a press reaches, what a press on a cell or an arrow
// does to the move, and the keys that stand in for presses. The game's window and the editor's
// test play both use them.
#pragma once

#include "game/Board.h"
#include "game/SlideEngine.h"

namespace vantrel2 {

enum class MouseButton { Left = 1, Right = 2, Middle = 4 };

// The arrow or cell that a press at this point of the board (twips) reaches, by stacking order:
// the big caption in front (where it stands, unless parked), then the arrows, then the cells,
// a higher index in front on the shared pixel line.
struct BoardHit {
    enum Kind { None, Arrow, Cell } kind = None;
    int index = -1;
};
BoardHit HitTest(const MoveState& move, int captionTop, int x, int y);

// A press on a cell: ignored while a move runs; another button than the left hides the arrows;
// a left press on a movable piece selects it and places its arrows.
void PressCell(const Position& pos, MoveState& move, int cell, MouseButton button);

// A press on an arrow on view: the left button starts the move, another drops the selection.
void PressArrow(const Position& pos, MoveState& move, int arrow, MouseButton button);

// Keyboard play: a cursor over the cells stands in for the mouse. The arrow keys come first, in
// the order of the directions.
enum class Key { Up, Left, Down, Right, Press, Back };
static_assert(static_cast<int>(Key::Up) == Up && static_cast<int>(Key::Left) == Left &&
              static_cast<int>(Key::Down) == Down && static_cast<int>(Key::Right) == Right);

// The direction of an arrow key; -1 for the other keys.
inline constexpr int DirectionOfKey(Key key) {
    return key <= Key::Right ? static_cast<int>(key) : -1;
}

// A cursor moved one cell in a direction; at the board's edge a step towards it does nothing.
inline constexpr int StepCursor(int cell, int direction) {
    return IsEdgeCell(cell, direction) ? cell : cell + StepOffset(direction);
}
inline constexpr int kNoCursor = -1;
inline constexpr int kCentreCell = (kRows / 2) * kColumns + kColumns / 2;

// True when this arrow is placed and is the one the eye sees on its spot (no arrow further in
// front covers it).
bool ArrowSeen(const MoveState& move, int arrow);

// What a key does; cursor is the cell under the keyboard's cursor, kNoCursor before the first key.
// Keys are ignored while a move runs, as presses are. The first key shows the cursor: on the
// selected piece, or else in the centre of the board. While arrows are on view an arrow key presses
// the arrow of its direction when that arrow is seen, and does nothing otherwise; with no arrow on
// view it moves the cursor one cell (not past the edge, and not on the key that shows it). Press
// (Space, Enter) is a left press on the cell under the cursor, Back (Escape) a right press there.
void PressKey(const Position& pos, MoveState& move, int& cursor, Key key);

}  // namespace vantrel2
