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
