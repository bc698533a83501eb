// What the stage editor works on, without its window: the document and its history, the record
// on the board and the cursor, painting, the check's problems and the solver's answers, and the
// mode: editing, test play or the solution played on the board. The window lays it out and
// forwards presses and keys to it; the tests drive it directly.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "editor/Analysis.h"
#include "editor/AnalysisService.h"
#include "editor/EditHistory.h"
#include "editor/PaintTool.h"
#include "editor/PlaySession.h"
#include "editor/StageDocument.h"
#include "game/StageCheck.h"

namespace vantrel2::editor {

class EditorSession {
  public:
    enum class Mode { Edit, TestPlay, Solution };

    explicit EditorSession(SolverRunner& solver, std::size_t keptAnswers = kKeptAnswers);

    // Called after every edit that changed the document.
    std::function<void()> onChanged;

    const StageDocument& document() const { return doc_; }
    const EditHistory& history() const { return history_; }
    int record() const { return record_; }
    int cursor() const { return paint_.cursor(); }
    Mode mode() const { return mode_; }
    bool editing() const { return mode_ == Mode::Edit; }
    const std::optional<TestPlay>& testPlay() const { return play_; }
    const std::optional<SolutionPlayback>& playback() const { return playback_; }
    // The solution plays on by itself (再生) rather than move by move.
    bool autoPlay() const { return autoPlay_; }
    AnalysisService& analysis() { return analysis_; }

    // --- The document --------------------------------------------------------------------
    // Takes a document in place of the one open, at this record: play ends, the history starts
    // afresh.
    void Take(StageDocument doc, int record);
    // The document as it stands is in no file: a stage made elsewhere.
    void MarkUnsaved() { history_.MarkUnsaved(); }
    // Writes the document; on success what it holds is saved.
    Status Save(const std::string& path);
    // The check again, as for a file at namingPath, and the solver asked for the record on the
    // board when its answers are not known.
    void Check(const std::string& namingPath);
    const std::vector<Problem>& problems() const { return problems_; }
    // The check's problems with the solver's word on stages that cannot be cleared, each after
    // the problems of its record.
    std::vector<Problem> Listed() const;

    // --- Editing: each does nothing and answers false outside editing --------------------
    bool Do(Edit edit);
    // An item of the record on the board typed into: keys in one field make one step.
    bool TypeInto(int item, const std::string& text);
    bool Undo();
    bool Redo();
    // Another record on the board (play, if any, ends); false when it is the one there.
    bool SelectRecord(int record);
    bool MoveRecord(int from, int to);
    // The next edit starts a step of its own.
    void EndStep() { history_.EndGroup(); }

    // What follows a clear: a message, or the next stage. Choosing the message again brings back
    // the one given up for a chain. False when it was so already.
    bool ChooseChain(bool chain);
    // The message that chains to the next stage, set at once (a file chosen in a dialog).
    bool ChainTo(const std::string& message);

    // --- Painting ------------------------------------------------------------------------
    // A press of a cell (-1: off the board) with the kind it paints; false when it did nothing.
    bool Press(int cell, TileKind kind);
    // The stroke goes on to this cell (clamped to the board by the caller); false when nothing
    // moved.
    bool DragTo(int cell);
    void Release();
    // The cursor moves a cell that way, or puts the kind where it stands (a step of its own).
    bool StepCursor(int direction);
    bool PaintAtCursor(TileKind kind);
    void SetCursor(int cell);

    // --- The solver ----------------------------------------------------------------------
    // Whether the solver can take the record as it stands.
    bool IsAnalysable(int record) const { return doc_.IsAnalysable(record, problems_); }
    // The verdict known for the record on the board, if any, and its first moves.
    const Verdict* verdict() const;
    const FirstMoveCount* firstMoves() const;
    // The solver has nothing more to do: the record on the board first, then the others.
    void SolverIdle();
    // The solver's answers; false for one no longer wanted.
    bool Solved(std::uint64_t id, const Verdict& verdict);
    bool Counted(std::uint64_t id, const FirstMoveCount& count);

    // --- Play ----------------------------------------------------------------------------
    bool StartTestPlay();
    bool ShowSolution();
    // Back to editing; false when not playing.
    bool LeavePlay();
    // A press on the board (twips) in test play.
    void PressInPlay(int x, int y, MouseButton button);
    // The game's スタート and 読み直す in test play.
    void StartAgain();
    void Reload();
    // The solution a move back, a move on, played on by itself or paused.
    void StepBack();
    void StepForward();
    void TogglePlay();
    // The play aids in test play: H and D, the blink's tick, and the analysis taken once it is
    // in (true when it came in with this call). The analysis starts with test play.
    void HintInPlay();
    void WarningInPlay();
    void BlinkTick() { aids_.Tick(); }
    // Any other key in test play: the note and the blink go.
    void DismissAids() { aids_.Dismiss(); }
    bool PollAids() { return play_ ? play_->Poll(aids_) : aids_.Poll(); }
    const PlayAids& aids() const { return aids_; }
    // The test play's board with the aids drawn, and its record: moves made and the par.
    paint::BoardScene PlayBoard() const;
    std::string PlayRecord() const;
    // One tick of the move timer; whether the timer must run.
    void Tick();
    bool TimerWanted() const;

  private:
    std::optional<StageValues> Analysable() const;

    StageDocument doc_;
    EditHistory history_;
    int record_ = 0;
    Mode mode_ = Mode::Edit;
    PaintTool paint_;
    std::optional<TestPlay> play_;
    std::optional<SolutionPlayback> playback_;
    bool autoPlay_ = false;
    PlayAids aids_;
    std::vector<Problem> problems_;  // the check's, for the stage as it stands
    std::string lastMessage_;        // the message before a switch to a chain, to switch back to
    AnalysisService analysis_;
};

}  // namespace vantrel2::editor
