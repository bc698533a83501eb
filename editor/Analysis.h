// What the solver says of a stage, for the editor: the shortest solution's length, a proof that
// there is none, or that the stage is too large to prove; and how many first moves ruin it.
// Every answer can be cancelled from another thread.
#pragma once

#include <atomic>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "files/StageFile.h"
#include "game/Solver.h"

namespace vantrel2::editor {

// Positions the editor's solver keeps before it calls a stage too large to prove.
constexpr std::size_t kEditorBound = 2'000'000;

struct Verdict {
    enum Kind { Solved, Unsolvable, TooLarge } kind = Unsolvable;
    std::vector<SolverMove> moves;  // a shortest solution, when Solved
    std::size_t positions = 0;      // positions kept
    int depth = 0;                  // moves of the deepest positions fully searched
};

struct FirstMoveCount {
    int ruinous = 0;  // first moves after which the stage can never be cleared
    int unknown = 0;  // first moves the bound left undecided
    int total = 0;    // first moves that change the board
};

// Solves the stage as the game loads it (its items must have no problem). Nothing when the
// cancel flag was set before the answer.
std::optional<Verdict> SolveStage(const StageValues& stage, std::size_t bound,
                                  const std::atomic<bool>& cancel);
std::optional<FirstMoveCount> CountFirstMoves(const StageValues& stage, std::size_t bound,
                                              const std::atomic<bool>& cancel);

// The verdict in the editor's words.
std::string VerdictText(const Verdict& verdict);
std::string FirstMovesText(const FirstMoveCount& count);
// "12 手" ("12 moves") for a solved stage, "解なし" and "不明" for the others: the short form
// of a list.
std::string VerdictShort(const Verdict& verdict);

// The words for a move: "青い宝石 (行 3, 列 5) を右へ" in Japanese.
std::string MoveText(const SolverMove& move);

}  // namespace vantrel2::editor
