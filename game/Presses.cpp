#include "game/Presses.h"

#include "game/Layout.h"

namespace vantrel2 {

BoardHit HitTest(const MoveState& move, int captionTop, int x, int y) {
    if (x < 0 || y < 0 || x >= kBoardSize || y >= kBoardSize) return {};
    // The big caption lies in front of everything and takes the press where it stands.
    if (captionTop != kParked && x >= layout::kCaptionLeft &&
        x < layout::kCaptionLeft + layout::kCaptionWidth && y >= captionTop &&
        y < captionTop + layout::kCaptionHeight)
        return {};
    // The overlay rectangle takes no presses; the arrows lie in front of the cells.
    if (int arrow = ArrowAt(move, x, y); arrow >= 0) return {BoardHit::Arrow, arrow};
    // Each cell is 495 twips wide at a pitch of 480; on a shared pixel line the cell with the
    // higher index lies in front.
    int column = x / kCellPitch, row = y / kCellPitch;
    if (column >= kColumns) column = kColumns - 1;
    if (row >= kRows) row = kRows - 1;
    return {BoardHit::Cell, row * kColumns + column};
}

void PressCell(const Position& pos, MoveState& move, int cell, MouseButton button) {
    if (cell < 0 || cell >= kCellCount) return;
    if (move.timerEnabled) return;  // a move is running
    if (button != MouseButton::Left) {
        ArrowDisappear(move);
        return;
    }
    if (IsMovable(pos.at(cell))) ArrowMoving(move, cell);
}

void PressArrow(const Position& pos, MoveState& move, int arrow, MouseButton button) {
    if (arrow < 0 || arrow > 3 || move.arrowLeft[arrow] == kParked) return;
    if (button != MouseButton::Left) {
        move.MoveDirection = kNoMove;
        ArrowDisappear(move);
        move.SelectedCell = kNoSelection;
        return;
    }
    StartMove(pos, move, arrow);
}

bool ArrowSeen(const MoveState& move, int arrow) {
    if (arrow < 0 || arrow > 3 || move.arrowLeft[arrow] == kParked) return false;
    const int half = kCellPitch / 2;
    return ArrowAt(move, move.arrowLeft[arrow] + half, move.arrowTop[arrow] + half) == arrow;
}

void PressKey(const Position& pos, MoveState& move, int& cursor, Key key) {
    if (move.timerEnabled) return;  // a move is running
    const bool first = cursor < 0 || cursor >= kCellCount;
    if (first) {
        const bool selected = move.SelectedCell >= 0 && move.SelectedCell < kCellCount;
        cursor = selected ? move.SelectedCell : kCentreCell;
    }
    if (key == Key::Press || key == Key::Back) {
        PressCell(pos, move, cursor, key == Key::Press ? MouseButton::Left : MouseButton::Right);
        return;
    }
    const int direction = DirectionOfKey(key);
    bool arrowsOnView = false;
    for (int a = 0; a < 4; ++a) arrowsOnView = arrowsOnView || move.arrowLeft[a] != kParked;
    if (arrowsOnView) {
        // The arrow of that direction as the eye sees it. A leftover arrow from an earlier
        // selection is pressed like any other, as the mouse would; one hidden behind another
        // arrow is not seen, so its key does nothing.
        if (ArrowSeen(move, direction)) PressArrow(pos, move, direction, MouseButton::Left);
        return;
    }
    if (first) return;  // the first key only shows where the cursor stands
    cursor = StepCursor(cursor, direction);
}

}  // namespace vantrel2
