// Help while a stage is played: for any position the player can reach, a move on a shortest way
// to the clear, which moves ruin the stage, and the stage's par. Every answer is proved by one
// breadth-first search over the real rules (the slide engine, as the solver plays it); where that
// search could not finish within its memory, the answer is Unknown, never a guess.
//
// A position is its cells and its limits. スタート puts the pieces back where the stage began but
// keeps the limits as they stand, and a gem that crosses a -1 coin lowers its colour's limit for
// good, so the stage's start with lowered limits may play quite differently from the stage as
// loaded. The analysis therefore searches every position reachable from the start with the
// limits it is given, by moves and by スタート, and counts the moves from each to the clear.
//
// Run it as the stage loads (in the background: AnalysisRunner) with the stage's start and the
// limits it was loaded with; after that every position the player reaches by playing and by
// スタート is answered from the same search, in microseconds. Only loading a stage again gives
// back its original limits, and that needs a new analysis.
//
// A stage with more positions than one search can hold in its bound (wholePositions, memoryBytes)
// is answered position by position instead: the solver from the position gives the hint and
// the positions along its way; a move after which スタート is known to clear (the start with
// the limits after it has a clear) keeps the stage clearable without a search; any other move
// is solved from where it leads, and the start with its limits searched only where that search
// reaches its bound; and where moves alone can no longer clear, the positions they reach and
// the start with each of the limits met on the way are searched too (the start's answers are
// kept for the stage's whole play). Those answers are proved as well, and Unknown only where one
// of these searches reaches the bound. They take a search of their own:
// AnalysisRunner::Follow makes them ready in the background after a move, and Answered tells
// whether they are.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "game/Board.h"

namespace vantrel2 {

struct AidOptions {
    // The memory the search may hold, tables and lists together. Past it the analysis stops and
    // every answer is Unknown.
    std::size_t memoryBytes = std::size_t{256} << 20;
    // Set to true from another thread to stop the search; it is looked at every few hundred
    // positions, and the analysis then ends with Cancelled.
    const std::atomic<bool>* cancel = nullptr;
    // The most positions searched as one graph; a stage with more is answered position by
    // position (a whole graph of this many takes about half a second).
    std::size_t wholePositions = 170'000;
    // Answered position by position: the most positions a search for one move's verdict keeps
    // (about half a second's search); a move whose search reaches it is Unknown. The search for
    // a position's hint and those for the start with a set of limits may take the whole
    // memory bound instead.
    std::size_t searchPositions = 500'000;
};

enum class AnalysisStatus {
    Complete,      // every reachable position was searched: the answers are proved
    BoundReached,  // the stage has more positions than one search holds: each position is
                   // answered by searches of its own, Unknown where those reach the bound
    Cancelled,     // the cancel flag stopped it: every answer is Unknown
    TooLarge,      // a limit beyond 4095 on a stage with coins: not searched, every answer Unknown
};

// What to do next from a position.
struct Hint {
    enum class Kind {
        Move,              // play move (cell, direction); the clear is then `moves` away, this
                           // move included
        RestartFromStart,  // the position cannot be cleared, but after スタート the clear is
                           // `moves` away
        ReloadStage,   // neither the position nor スタート can lead to a clear: only loading
                       // the stage again, with its original limits, can
        AlreadyClear,  // nothing is left to clear
        Unknown,       // the search did not finish, or never reached this position
    };
    Kind kind = Kind::Unknown;
    int cell = 0;
    int direction = Up;
    int moves = 0;  // the fewest moves to the clear, スタート not counted as a move
};

// What one move from a position leaves of the stage.
struct MoveVerdict {
    enum class Kind {
        Clearable,  // some sequence of moves, スタート included, still clears the stage
        Ruins,  // proved: after it, nothing the player does clears the stage, スタート included
        Unknown,  // the search did not finish, or never reached the position after it
    };
    int cell = 0;
    int direction = Up;
    Kind kind = Kind::Unknown;
    // With Clearable: the fewest moves to the clear, this move included; 0 where a stage
    // answered position by position did not count them (a move off the shortest way after
    // which スタート clears, which needs no search to know).
    int moves = 0;
};

// The fewest moves that clear the stage from its start with its original limits.
struct Par {
    enum class Kind { Moves, NoClear, Unknown };
    Kind kind = Kind::Unknown;
    int moves = 0;
};

// Something worth making ready while the player thinks (StageAnalysis::WorkAhead).
struct AheadItem {
    Position position;
    // Only the fewest moves from the stage's start with these limits (`position` is that start):
    // what the answers of the positions a coin crossing further on need, and often the longest
    // search they take. Otherwise the position's answers.
    bool startOnly = false;
};

class StageAnalysis {
  public:
    // Searches the stage whose start is `start` (its maps drawn, its limits as they stand now).
    // `originalLimits` are the limits the stage was loaded with, for the par. Runs to the end in
    // the calling thread; every query afterwards is const and may come from any thread.
    StageAnalysis(const Position& start, const std::array<std::string, kLimitCount>& originalLimits,
                  const AidOptions& options = {});
    ~StageAnalysis();
    StageAnalysis(const StageAnalysis&) = delete;
    StageAnalysis& operator=(const StageAnalysis&) = delete;

    AnalysisStatus status() const;

    // The next step from this position on a shortest way to the clear. While the position can be
    // cleared by moves alone, that is a move on a shortest such way and `moves` is what the
    // solver gives from it; otherwise スタート, when it comes first on the shortest way that
    // uses it.
    Hint HintFor(const Position& pos) const;

    // Every move from the position that changes it, by cell and then direction (up, left, down,
    // right), as the solver orders them.
    std::vector<MoveVerdict> MovesFrom(const Position& pos) const;

    Par par() const;
    // The stage's start as the analysis was given it (スタート puts these cells back).
    const Position& start() const;

    // Whether HintFor and MovesFrom answer this position without a search of their own: always
    // after a Complete analysis; after BoundReached once the position's answers were made
    // (by Prepare, or by an earlier question).
    bool Answered(const Position& pos) const;
    // Makes the position's answers ready, so that the questions that follow take no search.
    // Setting `stop` from another thread ends it early; nothing half made is kept.
    void Prepare(const Position& pos, const std::atomic<bool>* stop = nullptr) const;

    // What to make ready after this position (answered already) while the player thinks, in
    // order: the position after the hinted move, after the moves that keep the limits, after
    // those over a coin, then after スタート; then the starts with the limits a crossing on
    // from those positions, which their answers may need, and last the starts with the limits
    // a crossing further still. Empty where every position is answered at once (a graph
    // searched as one).
    std::vector<AheadItem> WorkAhead(const Position& pos) const;
    bool Answered(const AheadItem& item) const;
    void Prepare(const AheadItem& item, const std::atomic<bool>* stop = nullptr) const;
    // Whether the answers of `pos` need the start's with the limits of `start`: the start's own,
    // or after one of its moves.
    bool NeedsStart(const Position& pos, const Position& start) const;

    // Figures of the search.
    std::size_t positions() const;  // positions of the graph searched as one
    std::size_t peakBytes() const;  // the most memory the searches held at once
    double seconds() const;         // the time the search took

  private:
    struct Graph;
    std::unique_ptr<Graph> graph_;
};

// Runs one analysis at a time in a thread of its own. Start cancels the one before; Result is
// empty until the analysis asked for last has finished.
class AnalysisRunner {
  public:
    AnalysisRunner() = default;
    ~AnalysisRunner();
    AnalysisRunner(const AnalysisRunner&) = delete;
    AnalysisRunner& operator=(const AnalysisRunner&) = delete;

    void Start(const Position& start, const std::array<std::string, kLimitCount>& originalLimits,
               std::size_t memoryBytes = AidOptions{}.memoryBytes);
    // Stops the running analysis and waits for its thread; Result stays empty.
    void Cancel();
    std::shared_ptr<const StageAnalysis> Result() const;
    // Once the analysis has finished, makes the answers for this position (the one on screen)
    // ready in the background unless they are already, then what WorkAhead lists; a later
    // Follow, Start or Cancel stops it, except a Follow of the very position being made ready
    // or of one that needs the start being made ready, which lets that finish and goes on from
    // there.
    // Result()->Answered tells when a position's are ready.
    void Follow(const Position& pos);

  private:
    void StopFollowing();

    std::atomic<bool> cancel_{false};
    std::thread worker_;
    std::atomic<bool> stopFollowing_{false};
    std::thread follower_;
    // Under followMutex_: whether the follower runs, the position it is making ready, and the
    // position moved to while it was that one (the follower goes on from there).
    std::mutex followMutex_;
    bool following_ = false;
    std::optional<AheadItem> preparing_;
    std::optional<Position> nextFollow_;
    mutable std::mutex mutex_;
    std::shared_ptr<const StageAnalysis> result_;
};

}  // namespace vantrel2
