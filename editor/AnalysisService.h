// What the editor asks the solver, and what it keeps of the answers: the stage on the board
// first, then the other records of a series, each answer kept for its board and limits (the
// ones used last, up to a bound) so that going back to a board edited before asks nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "editor/Analysis.h"
#include "editor/LruCache.h"
#include "files/StageFile.h"

namespace vantrel2::editor {

// Answers kept for boards edited before; past this many the ones used longest ago go.
constexpr std::size_t kKeptAnswers = 4000;

// What runs the solver: a thread of its own in the window, at once in tests. A request cancels
// whatever ran before, which is then never answered.
class SolverRunner {
  public:
    virtual ~SolverRunner() = default;
    virtual void Request(std::uint64_t id, const StageValues& stage, bool firstMoves) = 0;
    virtual void Cancel() = 0;
    virtual bool busy() const = 0;
};

class AnalysisService {
  public:
    explicit AnalysisService(SolverRunner& solver, std::size_t kept = kKeptAnswers);

    // The stage on the board, or nothing when it cannot be analysed (which cancels what runs):
    // asked for now, with its first moves, unless its answers are known or being sought.
    void Want(const std::optional<StageValues>& current);
    // The solver has nothing more to do: the current stage first, if it still lacks an answer,
    // then the first of the others that has no verdict yet.
    void Idle(const std::optional<StageValues>& current, const std::vector<StageValues>& others);
    // The solver's answers; false for one no longer wanted.
    bool Solved(std::uint64_t id, const Verdict& verdict);
    bool Counted(std::uint64_t id, const FirstMoveCount& count);
    // Nothing more is asked: the window closes.
    void Stop();

    const Verdict* VerdictOf(const StageValues& stage) const;
    const FirstMoveCount* FirstMovesOf(const StageValues& stage) const;
    std::size_t keptVerdicts() const { return verdicts_.size(); }

    // What the answers are kept by: the board and the limits, which are all the solver reads.
    static std::string Key(const StageValues& stage);

  private:
    void Ask(const StageValues& stage, const std::string& key, bool firstMoves);

    SolverRunner& solver_;
    LruCache<std::string, Verdict> verdicts_;
    LruCache<std::string, FirstMoveCount> firstMoves_;
    struct Asked {
        std::string key;
        bool firstMoves;
    };
    std::map<std::uint64_t, Asked> asked_;
    std::uint64_t nextRequest_ = 1;
    std::string solvingKey_;  // the current stage's, while the solver works on it
    bool stopped_ = false;
};

}  // namespace vantrel2::editor
