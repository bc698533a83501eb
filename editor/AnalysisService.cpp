/*
 * Chooses what the solver works on next and keeps its answers in two caches under one key. Want
 * puts the current stage first; Idle turns to the other stages when that one needs nothing. Ask
 * numbers each request, and an answer is taken only while its number is in asked_. For a solved
 * stage the verdict must come before the count, because Counted closes the request.
 */
#include "editor/AnalysisService.h"

namespace vantrel2::editor {

AnalysisService::AnalysisService(SolverRunner& solver, std::size_t kept)
    : solver_(solver), verdicts_(kept), firstMoves_(kept) {}

std::string AnalysisService::Key(const StageValues& v) {
    std::string key = v.TileMap + '|' + v.OverlayMap;
    for (const std::string& limit : v.limits) key += '|' + limit;
    return key;
}

void AnalysisService::Want(const std::optional<StageValues>& current) {
    if (stopped_) return;
    if (!current) {
        solvingKey_.clear();
        asked_.clear();
        solver_.Cancel();
        return;
    }
    const std::string key = Key(*current);
    const Verdict* solved = verdicts_.Find(key);
    const bool counted = firstMoves_.Contains(key);
    // Only a solved stage needs a count; for the other verdicts the answer is complete without
    // one.
    if (key == solvingKey_ || (solved && (counted || solved->kind != Verdict::Solved))) return;
    solvingKey_ = key;
    Ask(*current, key, true);
}

void AnalysisService::Idle(const std::optional<StageValues>& current,
                           const std::vector<StageValues>& others) {
    if (stopped_ || solver_.busy()) return;
    // Solved leaves this key set, and with it Want would pass over a stage whose answers are still
    // lacking.
    solvingKey_.clear();
    Want(current);
    // A second request would cancel the one Want has just made.
    if (solver_.busy()) return;
    for (const StageValues& stage : others) {
        const std::string key = Key(stage);
        if (verdicts_.Contains(key)) continue;
        // solvingKey_ stays empty for these stages, so Want can still ask for the same stage with
        // its first moves.
        Ask(stage, key, false);
        return;
    }
}

void AnalysisService::Ask(const StageValues& stage, const std::string& key, bool firstMoves) {
    // A request cancels whatever the solver was doing, so no earlier one will be answered.
    asked_.clear();
    const std::uint64_t id = nextRequest_++;
    // Entered before the request goes out, since a runner may answer at once, inside Request.
    asked_[id] = {key, firstMoves};
    solver_.Request(id, stage, firstMoves);
}

bool AnalysisService::Solved(std::uint64_t id, const Verdict& verdict) {
    const auto asked = asked_.find(id);
    if (asked == asked_.end()) return false;
    verdicts_.Put(asked->second.key, verdict);
    // A solved stage keeps its entry until the count arrives under the same number.
    if (!asked->second.firstMoves || verdict.kind != Verdict::Solved) asked_.erase(asked);
    return true;
}

bool AnalysisService::Counted(std::uint64_t id, const FirstMoveCount& count) {
    const auto asked = asked_.find(id);
    if (asked == asked_.end()) return false;
    firstMoves_.Put(asked->second.key, count);
    if (solvingKey_ == asked->second.key) solvingKey_.clear();
    asked_.erase(asked);
    return true;
}

void AnalysisService::Stop() {
    stopped_ = true;
    asked_.clear();
    solver_.Cancel();
}

const Verdict* AnalysisService::VerdictOf(const StageValues& stage) const {
    return verdicts_.Find(Key(stage));
}

const FirstMoveCount* AnalysisService::FirstMovesOf(const StageValues& stage) const {
    return firstMoves_.Find(Key(stage));
}

}  // namespace vantrel2::editor
