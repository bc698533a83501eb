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

void StartMove(const Position& pos, MoveState& move, int direction) {
    move.MoveDirection = static_cast<std::int16_t>(direction);
    move.StepsLeft = 10;
    if (move.SelectedCell >= 0 && move.SelectedCell < kCellCount) {
        TileKind k = pos.at(move.SelectedCell);
        if (IsGem(k)) {
            // Loads admit only whole numbers 0..32767 and crossings only lower them, so the text
            // always reads; a text that did not would give no steps rather than a wild budget.
            auto limit = ParseInt16(pos.limits[static_cast<int>(k) - 1]);
            move.StepsLeft = limit && *limit >= 0 ? *limit : 0;
        }
    }
    move.timerEnabled = true;
    ArrowDisappear(move);
}

void MoveStop(MoveState& move) {
    move.SelectedCell = kNoSelection;
    ArrowDisappear(move);
    move.MoveDirection = kNoMove;
    move.timerEnabled = false;
}

namespace {

enum class Outcome { Advance, Crossing, PairRemoval, BombBlast, Blocked };

// The interaction table: what a moving kind does to the kind in front of it.
Outcome Interact(TileKind m, TileKind t) {
    switch (m) {
        case TileKind::BlueGem:
        case TileKind::RedGem: {
            TileKind target = m == TileKind::BlueGem ? TileKind::BlueTarget : TileKind::RedTarget;
            if (t == TileKind::Empty) return Outcome::Advance;
            if (t == target || t == m) return Outcome::PairRemoval;
            if (t == TileKind::MinusOne) return Outcome::Crossing;
            return Outcome::Blocked;
        }
        case TileKind::SilverGem:
        case TileKind::GreenGem:
        case TileKind::MagentaGem:
        case TileKind::Plate:
            if (t == TileKind::Empty) return Outcome::Advance;
            if (t == m) return Outcome::PairRemoval;
            if (t == TileKind::MinusOne) return Outcome::Crossing;
            return Outcome::Blocked;
        case TileKind::Bomb:
            if (t == TileKind::Empty || t == TileKind::MinusOne) return Outcome::Advance;
            if (t == TileKind::Bomb || t == TileKind::Wall) return Outcome::BombBlast;
            return Outcome::Blocked;
        default:
            return Outcome::Blocked;
    }
}

void LowerLimit(std::string& text) {
    auto value = ParseWhole(text);
    if (value) text = std::to_string(*value - 1);
}

}  // namespace

void MOVING(Position& pos, MoveState& move, std::int16_t SHO, const PairRemovedHook& onPair) {
    const int from = move.SelectedCell;
    if (from < 0 || from >= kCellCount) return;
    const TileKind m = pos.at(from);
    if (!IsMovable(m)) return;
    const int t = from + SHO;
    if (t < 0 || t >= kCellCount) return;  // the tick's edge test keeps this from happening
    switch (Interact(m, pos.at(t))) {
        case Outcome::Crossing:
        case Outcome::Advance: {
            const bool crossing = pos.at(t) == TileKind::MinusOne && m != TileKind::Bomb;
            pos.set(t, m);
            pos.set(from, TileKind::Empty);
            if (crossing && IsGem(m)) LowerLimit(pos.limits[static_cast<int>(m) - 1]);
            move.SelectedCell = static_cast<std::int16_t>(t);
            ArrowDisappear(move);
            return;
        }
        case Outcome::PairRemoval: {
            pos.set(t, TileKind::Empty);
            pos.set(from, TileKind::Empty);
            if (onPair && !onPair()) return;
            MoveStop(move);
            return;
        }
        case Outcome::BombBlast:
            pos.set(t, TileKind::Empty);
            pos.set(from, TileKind::Empty);
            MoveStop(move);
            return;
        case Outcome::Blocked:
            return;
    }
}

void MoveTick(Position& pos, MoveState& move, const PairRemovedHook& onPair) {
    const int dir = move.MoveDirection;
    if (dir < 0 || dir > 3) {  // no move runs: a stray tick only makes sure the timer is off
        MoveStop(move);
        return;
    }
    if (IsEdgeCell(move.SelectedCell, dir)) {
        MoveStop(move);
        return;
    }
    if (move.StepsLeft == 0) {
        MoveStop(move);
        return;
    }
    --move.StepsLeft;
    MOVING(pos, move, StepOffset(dir), onPair);
}

int PlayMove(Position& pos, MoveState& move, const PairRemovedHook& onPair) {
    bool closed = false;
    PairRemovedHook hook = [&] {
        closed = onPair && !onPair();
        return !closed;
    };
    int ticks = 0;
    while (move.timerEnabled && !closed) {
        MoveTick(pos, move, hook);
        ++ticks;
    }
    return ticks;
}

int ArrowAt(const MoveState& move, int x, int y) {
    for (int i = 3; i >= 0; --i) {
        const int l = move.arrowLeft[i], t = move.arrowTop[i];
        if (x >= l && x < l + kCellPitch && y >= t && y < t + kCellPitch) return i;
    }
    return -1;
}

}  // namespace vantrel2
