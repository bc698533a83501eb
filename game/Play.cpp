// Presses on the board and the move timer.
#include "game/Game.h"

namespace vantrel2 {

void Game::Block_MouseDown(int index, MouseButton button) {
    if (!form1.open || !form1.enabled || !form1.Picture1Enabled) return;
    if (index < 0 || index >= kCellCount) return;
    if (form1.move.timerEnabled) return;  // a move is running
    if (button != MouseButton::Left) {
        ArrowDisappear();
        return;
    }
    if (IsMovable(form1.board.at(index))) ArrowMoving(index);
}

void Game::Arrow_MouseDown(int index, MouseButton button) {
    if (!form1.open || !form1.enabled || !form1.Picture1Enabled) return;
    if (index < 0 || index > 3 || form1.move.arrowLeft[index] == kParked) return;
    if (button != MouseButton::Left) {
        form1.move.MoveDirection = kNoMove;
        ArrowDisappear();
        form1.move.SelectedCell = kNoSelection;
        return;
    }
    StartMove(form1.board, form1.move, index);
}

void Game::ArrowMoving(int Ind) { vantrel2::ArrowMoving(form1.move, Ind); }

bool Game::PairRemoved() {
    ClearChecker();
    return form1.open;
}

void Game::Timer1_Timer() {
    if (!form1.open || !form1.move.timerEnabled) return;
    MoveTick(form1.board, form1.move, [this] { return PairRemoved(); });
}

}  // namespace vantrel2
