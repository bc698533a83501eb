/*
 * Plays a stage on the board in two ways: by the player's own presses, or by stepping through a
 * list of solver moves. Both hold a position and a move state and hand them to the same press and
 * tick functions: a press selects a piece or starts it, and ticks carry the slide on until the
 * move timer goes off. View copies that state out for drawing. A clear is kept in a flag beside
 * the move state, so it outlasts the move that brought it.
 */
#include "editor/PlaySession.h"

#include <utility>

#include "game/Texts.h"

namespace vantrel2::editor {
namespace {

// The clear as the game shows it.
void ShowClear(PlayView& view) {
    view.drawMode = layout::kClearLook.drawMode;
    view.captionTop = layout::kClearLook.captionTop;
    view.caption = layout::kClearLook.caption->get();
}

}  // namespace

TestPlay::TestPlay(const StageValues& stage) : stage_(stage) { Reload(); }

PlayView TestPlay::View() const {
    PlayView view;
    view.cells = pos_.cells;
    view.move = move_;
    if (cleared_) ShowClear(view);
    return view;
}

void TestPlay::Press(int x, int y, MouseButton button) {
    // While the game shows its clear, its message box takes every press.
    if (cleared_) return;
    const BoardHit hit = HitTest(move_, kParked, x, y);
    if (hit.kind == BoardHit::Cell) {
        PressCell(pos_, move_, hit.index, button);
    } else if (hit.kind == BoardHit::Arrow) {
        // Counts a move only for a left press on an arrow, and only when the timer runs after it,
        // so a press that starts nothing leaves the count alone.
        const bool starts = button == MouseButton::Left;
        PressArrow(pos_, move_, hit.index, button);
        if (starts && move_.timerEnabled) ++moves_;
    }
}

// Goes by the timer and not by cleared_, so a move that clears the stage still runs on until it
// stops.
void TestPlay::Tick() {
    if (!move_.timerEnabled) return;
    // The game's clear check runs at the pair removal, before the move stops.
    MoveTick(pos_, move_, [this] {
        if (pos_.Cleared()) cleared_ = true;
        return true;
    });
}

void TestPlay::Start() {
    // Copying the cells alone is what keeps a lowered limit; assigning the whole position would
    // bring it back, as Reload does.
    const Position loaded = PositionOf(stage_);
    pos_.cells = loaded.cells;
    move_ = MoveState{};
    cleared_ = false;
    moves_ = 0;
}

void TestPlay::Reload() {
    pos_ = PositionOf(stage_);
    move_ = MoveState{};
    cleared_ = false;
    moves_ = 0;
}

void TestPlay::Hint(PlayAids& aids) {
    if (!cleared_) aids.Hint(pos_, move_);
}

SolutionPlayback::SolutionPlayback(const StageValues& stage, std::vector<SolverMove> moves)
    : stage_(stage), moves_(std::move(moves)), pos_(PositionOf(stage)) {}

PlayView SolutionPlayback::View() const {
    PlayView view;
    view.cells = pos_.cells;
    view.move = move_;
    if (cleared_) ShowClear(view);
    return view;
}

const SolverMove* SolutionPlayback::current() const {
    return step_ < count() ? &moves_[static_cast<std::size_t>(step_)] : nullptr;
}

void SolutionPlayback::Forward() {
    // Finish raises step_, so current() below is already the move after the one cut short.
    if (running()) Finish();
    const SolverMove* next = current();
    if (!next) return;
    // The player's first press: the piece selected, its arrows on view.
    move_ = MoveState{};
    PressCell(pos_, move_, next->cell, MouseButton::Left);
    phase_ = Phase::Selected;
}

// One tick presses the arrow, and each later tick slides the piece until the timer goes off. step_
// rises only then, so current() names the same move from Forward to the end of the slide.
void SolutionPlayback::Tick() {
    switch (phase_) {
        case Phase::Idle:
            return;
        case Phase::Selected:
            // The second press: the arrow of the move's direction.
            PressArrow(pos_, move_, current()->direction, MouseButton::Left);
            phase_ = Phase::Moving;
            return;
        case Phase::Moving:
            MoveTick(pos_, move_, [this] {
                if (pos_.Cleared()) cleared_ = true;
                return true;
            });
            if (!move_.timerEnabled) {
                phase_ = Phase::Idle;
                ++step_;
            }
            return;
    }
}

void SolutionPlayback::Finish() {
    while (running()) Tick();
}

void SolutionPlayback::Back() {
    // A running move is not in step_ yet, so replaying step_ moves already drops it. With none
    // running, step_ 3 becomes 2 and moves 0 and 1 are replayed.
    if (!running() && step_ > 0) --step_;
    phase_ = Phase::Idle;
    Replay();
}

void SolutionPlayback::Replay() {
    pos_ = PositionOf(stage_);
    move_ = MoveState{};
    cleared_ = false;
    // The result of the last move replayed stands; with step_ at 0 the stage is not cleared.
    for (int i = 0; i < step_; ++i) {
        const SolverMove& m = moves_[static_cast<std::size_t>(i)];
        cleared_ = PlayOneMove(pos_, m.cell, m.direction).cleared;
    }
}

}  // namespace vantrel2::editor
