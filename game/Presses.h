// Presses on the board: which arrow or cell a press reaches, and what a press on a cell or an
// arrow does to the move. The game's window and the editor's test play both use them.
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

}  // namespace vantrel2
