// Finds a shortest way to clear a stage, or proves there is none, by playing every move through
// the slide engine exactly as the game does.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/Board.h"

namespace vantrel2 {

// One move as the player makes it: press the piece in this cell, then the arrow of this direction.
struct SolverMove {
    int cell = 0;
    int direction = Up;
    TileKind piece = TileKind::Empty;  // what stood in the cell when the move was made
};

// What one move did when the game played it.
struct MoveOutcome {
    bool changed = false;      // some cell or limit differs afterwards
    bool pairRemoved = false;  // the pair removal ran during the move
    bool cleared = false;      // a pair removal left no counted kind: the stage is cleared
};

// Plays one move on the position as the game would: select the piece (ArrowMoving), press the
// arrow (StartMove), then let the timer run (PlayMove). A direction the arrows do not offer from
// that cell, or a cell without a movable piece, changes nothing.
MoveOutcome PlayOneMove(Position& pos, int cell, int direction);

// Plays the moves from pos as the game would: true when every one changes the board and only
// the last one clears the stage.
bool SolutionClears(Position pos, const std::vector<SolverMove>& moves);

// True when the position can never be cleared whatever is played, for reasons that follow
// from the rules alone: a gem left without a partner, a target without a gem, or a colour that
// still has gems but may no longer move.
bool IsProvablyDead(const Position& pos);

struct SolveOptions {
    std::size_t maxPositions = 5'000'000;  // distinct positions kept before giving up
    // Set to true from another thread to stop the search; it is looked at every few hundred
    // positions, well within a millisecond, and the search then ends with Cancelled.
    const std::atomic<bool>* cancel = nullptr;
};

enum class SolveStatus {
    Solved,        // moves holds a shortest solution
    Unsolvable,    // every reachable position was tried: no move sequence clears the stage
    BoundReached,  // maxPositions positions were kept without an answer
    Cancelled,     // the cancel flag was set before an answer was found
};

struct SolveResult {
    SolveStatus status = SolveStatus::Unsolvable;
    std::vector<SolverMove> moves;
    std::size_t positionsExplored = 0;  // distinct positions kept, the start included
    std::size_t movesPlayed = 0;        // moves simulated through the engine
    int depthReached = 0;               // moves of the deepest positions fully searched
    double seconds = 0.0;
};

// Breadth-first search over positions (cells and limits), so the first clear found is a
// shortest one. Positions that are provably dead are dropped, and moves that change nothing
// are not counted as moves.
SolveResult Solve(const Position& start, const SolveOptions& options = {});

// What a first move leaves of the stage.
enum class FirstMoveVerdict {
    Clears,    // the move itself clears the stage
    Solvable,  // the stage can still be cleared, in movesAfter more moves at the fewest
    Ruins,     // proved: no sequence of moves clears the stage after this move
    Unknown,   // the bound was reached or the run was cancelled before an answer
};

struct FirstMove {
    SolverMove move;
    FirstMoveVerdict verdict = FirstMoveVerdict::Unknown;
    int movesAfter = 0;    // with Solvable: the length of a shortest solution after this move
    int movesAtLeast = 0;  // with Unknown: proved, a solution after this move is at least this
                           // long
};

struct FirstMovesResult {
    std::vector<FirstMove> moves;  // every first move that changes the position, by cell and
                                   // then direction (up, left, down, right)
    int ruinous = 0;               // how many of them ruin the stage
    bool cancelled = false;        // the cancel flag stopped the run; verdicts left are Unknown
    std::size_t positionsExplored = 0;
    double seconds = 0.0;
};

// Judges every first move that changes the start as solving again after it does: Ruins when that
// proves the stage unsolvable, Solvable with the length of a shortest solution. The searches after
// all first moves run as one, each position played once; should that one keep more than
// maxPositions positions, the first moves still open are solved one by one within the bound, and
// those that reach it stay Unknown; with oneByOne false they stay Unknown at once.
FirstMovesResult AnalyseFirstMoves(const Position& start, const SolveOptions& options = {},
                                   bool oneByOne = true);

// Words for messages: "blue gem", "plate", ... (the directions' are DirectionName's).
const char* KindName(TileKind k);

}  // namespace vantrel2
