#include "game/PlayAids.h"

namespace vantrel2 {

std::string HintNote(const Hint& hint, bool analysed) {
    switch (hint.kind) {
        case Hint::Kind::Move:
            return Fill(text::kHintMoves, hint.moves);
        case Hint::Kind::RestartFromStart:
            return text::kRestartHint;
        case Hint::Kind::ReloadStage:
            return text::kReloadHint;
        case Hint::Kind::AlreadyClear:
            return {};
        case Hint::Kind::Unknown:
            break;
    }
    return analysed ? text::kHintUnknown : text::kHintPending;
}

std::string PlayRecordText(int movesMade, bool cleared, const StageAnalysis* analysis) {
    const Par par = analysis ? analysis->par() : Par{};
    if (cleared) {
        if (par.kind == Par::Kind::Moves) return Fill(text::kTestClear, movesMade, par.moves);
        const std::string s = Fill(text::kTestClear, movesMade);
        return s.substr(0, s.find(" ("));  // the par is not known
    }
    const std::string made = Fill(text::kMovesMade, movesMade);
    switch (par.kind) {
        case Par::Kind::Moves:
            return made + text::kRecordGap + Fill(text::kParMoves, par.moves);
        case Par::Kind::NoClear:
            return made + text::kRecordGap + text::kParNoClear;
        case Par::Kind::Unknown:
            break;
    }
    return made + text::kRecordGap + (analysis ? text::kParUnknown : text::kParPending);
}

void PlayAids::StageLoaded(const Position& start, std::size_t memoryBytes) {
    analysis_.reset();
    following_ = false;
    Dismiss();
    runner_.Start(start, start.limits, memoryBytes);
    waiting_ = true;
}

void PlayAids::Stop() {
    runner_.Cancel();
    analysis_.reset();
    waiting_ = false;
    following_ = false;
    Dismiss();
}

bool PlayAids::Poll() {
    if (following_ && analysis_ && analysis_->Answered(followed_)) {
        following_ = false;
        return true;
    }
    if (!waiting_) return false;
    auto result = runner_.Result();
    if (!result) return false;
    analysis_ = std::move(result);
    waiting_ = false;
    return true;
}

void PlayAids::Hint(const Position& pos, MoveState& move) {
    if (move.timerEnabled) return;  // a move is running
    Dismiss();
    Poll();
    const vantrel2::Hint hint = analysis_ ? analysis_->HintFor(pos) : vantrel2::Hint{};
    note_ = HintNote(hint, analysis_ != nullptr);
    if (hint.kind != vantrel2::Hint::Kind::Move) return;
    PressCell(pos, move, hint.cell, MouseButton::Left);
    blinkArrow_ = hint.direction;
    blinkSteps_ = kBlinkSteps;
}

void PlayAids::ToggleWarning() {
    Dismiss();
    warning_ = !warning_;
}

void PlayAids::Dismiss() {
    note_.clear();
    blinkArrow_ = -1;
    blinkSteps_ = 0;
}

bool PlayAids::Tick() {
    if (blinkSteps_ > 0) --blinkSteps_;
    if (blinkSteps_ == 0) blinkArrow_ = -1;
    return blinkSteps_ > 0;
}

std::array<bool, 4> PlayAids::RuinousArrows(const Position& pos, const MoveState& move) const {
    std::array<bool, 4> ruinous{};
    if (!warning_ || !analysis_ || move.timerEnabled || move.SelectedCell < 0) return ruinous;
    if (!analysis_->Answered(pos)) {
        const bool same =
            following_ && followed_.cells == pos.cells && followed_.limits == pos.limits;
        if (!same) {
            runner_.Follow(pos);
            followed_ = pos;
            following_ = true;
        }
        return ruinous;
    }
    // Every arrow on view moves the selected piece its way, a leftover one as well.
    for (const MoveVerdict& v : analysis_->MovesFrom(pos)) {
        if (v.cell != move.SelectedCell || v.kind != MoveVerdict::Kind::Ruins) continue;
        if (v.direction >= 0 && v.direction < 4 && move.arrowLeft[v.direction] != kParked)
            ruinous[v.direction] = true;
    }
    return ruinous;
}

void PlayAids::Dress(paint::BoardScene& scene, const Position& pos, const MoveState& move) const {
    scene.ruinousArrows = RuinousArrows(pos, move);
    // The blink shows on its even steps, from the press of H on.
    scene.blinkArrow = blinkSteps_ % 2 == 0 && blinkArrow_ >= 0 &&
                               move.arrowLeft[blinkArrow_] != kParked && !move.timerEnabled
                           ? blinkArrow_
                           : -1;
}

}  // namespace vantrel2
