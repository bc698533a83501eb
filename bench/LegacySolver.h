// The solver as it stood before it was made fast: a frozen copy, kept only so that the solver
// benchmark can measure the current solver beside it on the same stages in one run. It is the
// reference for comparison, not part of the game; do not change it or use it elsewhere.
#pragma once

#include <cstddef>
#include <vector>

#include "game/Board.h"

namespace vantrel2::legacy {

struct SolverMove {
    int cell = 0;
    int direction = Up;
    TileKind piece = TileKind::Empty;
};

struct MoveOutcome {
    bool changed = false;
    bool pairRemoved = false;
    bool cleared = false;
};

MoveOutcome PlayOneMove(Position& pos, int cell, int direction);

struct SolveOptions {
    std::size_t maxPositions = 5'000'000;
};

enum class SolveStatus { Solved, Unsolvable, BoundReached };

struct SolveResult {
    SolveStatus status = SolveStatus::Unsolvable;
    std::vector<SolverMove> moves;
    std::size_t positionsExplored = 0;
    std::size_t movesPlayed = 0;
    int depthReached = 0;
    double seconds = 0.0;
};

SolveResult Solve(const Position& start, const SolveOptions& options = {});

}  // namespace vantrel2::legacy
