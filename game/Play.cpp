// Presses on the board and the move timer.
#include "game/Game.h"

namespace vantrel2 {

void Game::Block_MouseDown(int index, MouseButton button) {
    if (!form1.open || !form1.enabled || !form1.Picture1Enabled) return;
    PressCell(form1.board, form1.move, index, button);
}

void Game::Arrow_MouseDown(int index, MouseButton button) {
    if (!form1.open || !form1.enabled || !form1.Picture1Enabled) return;
    PressArrow(form1.board, form1.move, index, button);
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
