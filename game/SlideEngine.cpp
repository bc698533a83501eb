#include "game/SlideEngine.h"

#include <string>

#include "files/Number.h"

namespace vantrel2 {

void ArrowDisappear(MoveState& move) {
    for (int i = 0; i < 4; ++i) move.arrowLeft[i] = kParked;
}

void ArrowMoving(MoveState& move, int Ind) {
    const int left = CellLeft(Ind);
    const int top = CellTop(Ind);
    // Each arrow covers the neighbour in its direction; a direction that leaves the board gets
    // none, and an arrow left over from an earlier selection stays where it was.
    if (!IsEdgeCell(Ind, Up)) {
        move.arrowLeft[Up] = left;
        move.arrowTop[Up] = top - kCellPitch;
    }
    if (!IsEdgeCell(Ind, Left)) {
        move.arrowLeft[Left] = left - kCellPitch;
        move.arrowTop[Left] = top;
    }
    if (!IsEdgeCell(Ind, Down)) {
        move.arrowLeft[Down] = left;
        move.arrowTop[Down] = top + kCellPitch;
    }
    if (!IsEdgeCell(Ind, Right)) {
        move.arrowLeft[Right] = left + kCellPitch;
        move.arrowTop[Right] = top;
    }
    move.SelectedCell = static_cast<std::int16_t>(Ind);
}

std::int16_t LimitBudget(const Position& pos, int colour) {
    // Loads admit only whole numbers 0..32767 and crossings only lower them, so the text always
    // reads; a text that did not would give no steps rather than a wild budget.
    auto limit = ParseInt16(pos.limits[static_cast<std::size_t>(colour)]);
    return limit && *limit >= 0 ? *limit : std::int16_t{0};
}

void LowerLimit(Position& pos, int colour) {
    std::string& text = pos.limits[static_cast<std::size_t>(colour)];
    auto value = ParseWhole(text);
    if (value) text = std::to_string(*value - 1);
}

void StartMove(const Position& pos, MoveState& move, int direction) {
    engine::StartMove(pos, move, direction);
}

void MoveStop(MoveState& move) {
    move.SelectedCell = kNoSelection;
    ArrowDisappear(move);
    move.MoveDirection = kNoMove;
    move.timerEnabled = false;
}

namespace {

// The game's extension point may be empty (tests, benchmarks): then nothing closes the window.
auto Hook(const PairRemovedHook& onPair) {
    return [&onPair] { return !onPair || onPair(); };
}

}  // namespace

void MoveTick(Position& pos, MoveState& move, const PairRemovedHook& onPair) {
    engine::MoveTick(pos, move, Hook(onPair));
}

int PlayMove(Position& pos, MoveState& move, const PairRemovedHook& onPair) {
    return engine::PlayMove(pos, move, Hook(onPair));
}

int ArrowAt(const MoveState& move, int x, int y) {
    for (int i = 3; i >= 0; --i) {
        const int l = move.arrowLeft[i], t = move.arrowTop[i];
        if (x >= l && x < l + kCellPitch && y >= t && y < t + kCellPitch) return i;
    }
    return -1;
}

}  // namespace vantrel2
