#include "game/PlayAids.h"

namespace vantrel2 {
namespace {

bool SamePosition(const Position& a, const Position& b) {
    return a.cells == b.cells && a.limits == b.limits;
}

}  // namespace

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
    return PlayRecordText(movesMade, cleared, analysis ? analysis->par() : Par{},
                          analysis != nullptr, text::kTestClear);
}

std::string PlayRecordText(int movesMade, bool cleared, const Par& par, bool analysed,
                           const Text& clearText) {
    if (cleared) {
        if (par.kind == Par::Kind::Moves) return Fill(clearText, movesMade, par.moves);
        const std::string s = Fill(clearText, movesMade);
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
    return made + text::kRecordGap + (analysed ? text::kParUnknown : text::kParPending);
}

PositionAnswers AnswersFor(const StageAnalysis& analysis, const Position& pos) {
    return {pos, analysis.status(), analysis.HintFor(pos), analysis.MovesFrom(pos), analysis.par()};
}

void PlayAids::StageLoaded(const Position& start, std::size_t memoryBytes) {
    analysis_.reset();
    answers_.reset();
    following_ = false;
    followSet_ = false;
    Dismiss();
    stageStart_ = start;
    ++stageLoads_;
    if (elsewhere_) return;
    runner_.Start(start, start.limits, memoryBytes);
    waiting_ = true;
}

bool PlayAids::Answered(int load, PositionAnswers answers) {
    if (load != stageLoads_ || !elsewhere_) return false;
    answers_ = std::make_unique<PositionAnswers>(std::move(answers));
    return true;
}

bool PlayAids::AnalysisFailed(int load) {
    PositionAnswers none;
    none.status = AnalysisStatus::Cancelled;
    return Answered(load, std::move(none));
}

Par PlayAids::par() const {
    if (analysis_) return analysis_->par();
    return answers_ ? answers_->par : Par{};
}

vantrel2::Hint PlayAids::HintAt(const Position& pos, bool* analysed) const {
    *analysed = true;
    if (analysis_) return analysis_->HintFor(pos);
    // Answers handed in are for their own position only, unless the analysis knows nothing of
    // any; those for another position say nothing of this one, which is still to come.
    if (answers_ && (answers_->everywhere() || SamePosition(answers_->pos, pos)))
        return answers_->hint;
    *analysed = false;
    return {};
}

std::vector<MoveVerdict> PlayAids::MovesAt(const Position& pos) const {
    if (analysis_) return analysis_->MovesFrom(pos);
    if (answers_ && (answers_->everywhere() || SamePosition(answers_->pos, pos)))
        return answers_->moves;
    return {};
}

void PlayAids::Stop() {
    runner_.Cancel();
    analysis_.reset();
    answers_.reset();
    waiting_ = false;
    following_ = false;
    followSet_ = false;
    Dismiss();
}

bool PlayAids::Poll() {
    bool came = false;
    if (waiting_) {
        if (auto result = runner_.Result()) {
            analysis_ = std::move(result);
            waiting_ = false;
            came = true;
            // A position followed before the analysis was in is followed now.
            if (followSet_) {
                followSet_ = false;
                const Position pos = followed_;
                FollowPosition(pos);
            }
        }
    }
    if (following_ && analysis_ && analysis_->Answered(followed_)) {
        following_ = false;
        came = true;
    }
    return came;
}

bool PlayAids::Poll(const Position& pos, MoveState& move) {
    bool came = Poll();
    if (hintPending_ && analysis_ && analysis_->Answered(hintAt_)) {
        hintPending_ = false;
        note_.clear();
        // The position cannot have changed without a press or a key, which drops the hint;
        // a move running would be one such.
        if (SamePosition(pos, hintAt_) && !move.timerEnabled) ShowHint(pos, move);
        came = true;
    }
    return came;
}

void PlayAids::Follow(const Position& pos) { FollowPosition(pos); }

void PlayAids::FollowPosition(const Position& pos) const {
    if (elsewhere_) return;  // whoever runs the analysis follows play
    if (followSet_ && SamePosition(followed_, pos)) return;
    followed_ = pos;
    followSet_ = true;
    if (!analysis_) {
        following_ = true;  // handed over once the analysis is in
        return;
    }
    following_ = !analysis_->Answered(pos);
    // Even where this position's answers are in, those after its moves may not be.
    runner_.Follow(pos);
}

void PlayAids::Hint(const Position& pos, MoveState& move) {
    if (move.timerEnabled) return;  // a move is running
    Dismiss();
    Poll();
    // Asking for answers not in would hold the window until the search ends: they are made in
    // the background, and the hint shows once they are in.
    const bool coming = analysis_ ? !analysis_->Answered(pos) : waiting_;
    if (!coming) {
        ShowHint(pos, move);
        return;
    }
    note_ = HintNote(vantrel2::Hint{}, false);
    hintPending_ = true;
    hintAt_ = pos;
    FollowPosition(pos);
}

void PlayAids::ShowHint(const Position& pos, MoveState& move) {
    bool analysed = false;
    const vantrel2::Hint hint = HintAt(pos, &analysed);
    note_ = HintNote(hint, analysed);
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
    hintPending_ = false;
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
    if (!warning_ || move.timerEnabled || move.SelectedCell < 0) return ruinous;
    if (analysis_ && !analysis_->Answered(pos)) {
        FollowPosition(pos);
        return ruinous;
    }
    // Every arrow on view moves the selected piece its way, a leftover one as well.
    for (const MoveVerdict& v : MovesAt(pos)) {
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
