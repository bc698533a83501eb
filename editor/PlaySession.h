// The stage played inside the editor: test play with the game's presses, engine, limits and
// clear check, and the shortest solution played move by move at the game's speed.
#pragma once

#include <string>
#include <vector>

#include "files/StageFile.h"
#include "game/Board.h"
#include "game/Layout.h"
#include "game/PlayAids.h"
#include "game/Presses.h"
#include "game/SlideEngine.h"
#include "game/Solver.h"

namespace vantrel2::editor {

// What the board shows while a stage is played.
struct PlayView {
    Cells cells{};
    MoveState move;
    int drawMode = layout::kDrawUnchanged;
    int captionTop = kParked;
    std::string caption;
};

// Test play: a press on the board and a tick of the move timer do exactly what they do in the
// game. A clear shows as the game shows it, the board inverted under "Stage Clear!!"; then the
// board takes no press until the stage is started again.
class TestPlay {
  public:
    explicit TestPlay(const StageValues& stage);

    const Position& position() const { return pos_; }
    PlayView View() const;
    bool cleared() const { return cleared_; }
    bool moving() const { return move_.timerEnabled; }
    int movesMade() const { return moves_; }

    // A press at this board point (twips), by the game's stacking order.
    void Press(int x, int y, MouseButton button);
    void Tick();
    // The game's Start: the pieces back as the maps have them, the limits as they are now
    // (a limit a coin lowered stays lowered).
    void Start();
    // As loading the stage afresh: the limits back too.
    void Reload();
    // H: the hint selects its piece here as a press would; nothing while the clear shows.
    void Hint(PlayAids& aids);
    // What the aids' background made, taken in; a hint H asked for shows here as H shows it.
    bool Poll(PlayAids& aids);

  private:
    StageValues stage_;
    Position pos_;
    MoveState move_;
    bool cleared_ = false;
    int moves_ = 0;
};

// The shortest solution shown on the board: each move selects its piece (the arrows show for a
// tick), then slides it cell by cell, one step a tick of the game's move timer.
class SolutionPlayback {
  public:
    SolutionPlayback(const StageValues& stage, std::vector<SolverMove> moves);

    PlayView View() const;
    int step() const { return step_; }  // moves played to their end
    int count() const { return static_cast<int>(moves_.size()); }
    bool running() const { return phase_ != Phase::Idle; }
    bool cleared() const { return cleared_; }
    // The move running, or the next one; nothing after the last.
    const SolverMove* current() const;

    // Starts the next move; a move still running is first played to its end at once.
    void Forward();
    // Back to the position before the last move played (or the one running), replayed from the
    // start.
    void Back();
    // One tick of the move timer.
    void Tick();

  private:
    enum class Phase { Idle, Selected, Moving };
    void Replay();
    void Finish();

    StageValues stage_;
    std::vector<SolverMove> moves_;
    Position pos_;
    MoveState move_;
    Phase phase_ = Phase::Idle;
    int step_ = 0;
    bool cleared_ = false;
};

}  // namespace vantrel2::editor
