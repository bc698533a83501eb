// Presses on the board, the keys that stand in for them, and the move timer.
#include "game/Game.h"

namespace vantrel2 {

int DrawnCursor(const Form1State& f) {
    if (f.CursorCell < 0 || f.CursorCell >= kCellCount) return kNoCursor;
    if (f.Shape1DrawMode == layout::kDrawInverted) return kNoCursor;
    return f.CursorCell;
}

void Game::Block_MouseDown(int index, MouseButton button) {
    if (!TakesInput()) return;
    aids_.Dismiss();
    // The player went back to the mouse; the next key shows the cursor again.
    const bool moving = form1.move.timerEnabled;
    if (!moving) form1.CursorCell = kNoCursor;
    PressCell(form1.board, form1.move, index, button);
    CountMove(moving);
}

void Game::Arrow_MouseDown(int index, MouseButton button) {
    if (!TakesInput()) return;
    aids_.Dismiss();
    const bool moving = form1.move.timerEnabled;
    if (!moving) form1.CursorCell = kNoCursor;
    PressArrow(form1.board, form1.move, index, button);
    CountMove(moving);
}

void Game::Form_KeyDown(Key key) {
    if (!TakesInput()) return;
    aids_.Dismiss();
    const bool moving = form1.move.timerEnabled;
    PressKey(form1.board, form1.move, form1.CursorCell, key);
    CountMove(moving);
}

void Game::CountMove(bool wasMoving) {
    if (wasMoving || !form1.move.timerEnabled) return;
    ++movesMade_;
    clearRecord_.clear();
}

std::string Game::PlayRecord() const {
    if (!clearRecord_.empty()) return clearRecord_;
    return PlayRecordText(movesMade_, false, aids_.par(), aids_.analysed(), text::kClearRecord);
}

void Game::Hint_KeyDown() {
    if (!TakesInput() || !aidsEnabled_) return;
    aids_.Hint(form1.board, form1.move);
    CursorToHint();
}

void Game::CursorToHint() {
    // A cursor on view goes with the selection, as the keys would have taken it there.
    if (form1.CursorCell != kNoCursor && form1.move.SelectedCell >= 0)
        form1.CursorCell = form1.move.SelectedCell;
}

bool Game::PollPlayAids() {
    const bool came = aids_.Poll(form1.board, form1.move);
    if (came && aids_.blinking()) CursorToHint();  // a hint came in
    return came;
}

void Game::FollowPlay() {
    if (aidsEnabled_ && form1.open) aids_.Follow(form1.board);
}

void Game::Warning_KeyDown() {
    if (!TakesInput() || !aidsEnabled_) return;
    aids_.ToggleWarning();
}

void Game::Blink_Timer() { aids_.Tick(); }

paint::BoardScene Game::Scene() const {
    paint::BoardScene scene = paint::SceneOf(form1);
    aids_.Dress(scene, form1.board, form1.move);
    return scene;
}

bool Game::PairRemoved() {
    ClearChecker();
    return form1.open;
}

void Game::Timer1_Timer() {
    if (!form1.open || !form1.move.timerEnabled) return;
    const int from = form1.move.SelectedCell;
    MoveTick(form1.board, form1.move, [this] { return PairRemoved(); });
    if (!form1.move.timerEnabled) FollowPlay();  // the move has ended
    // A shown cursor goes with the moving piece, so the next move starts where it stopped; once
    // the piece is gone, it stays on the cell the piece last stood on.
    if (!form1.open || form1.CursorCell == kNoCursor) return;
    const int at = form1.move.SelectedCell;
    if (at >= 0 && at < kCellCount)
        form1.CursorCell = at;
    else if (from >= 0 && from < kCellCount)
        form1.CursorCell = from;
}

}  // namespace vantrel2
