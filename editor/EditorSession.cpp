/*
 * Holds the state of one editor: the document with its history, the selected record, the solver's
 * answers, and a mode that is editing, test play or a shown solution. New edits go through Do,
 * which refuses them outside editing, passes them to the history and calls onChanged. Check renews
 * the problems and asks the solver about the current record, whose answers come back through
 * Solved and Counted. StartTestPlay and ShowSolution set up play_ or playback_ from the record,
 * Tick advances whichever exists, and LeavePlay drops both and returns to editing.
 */
#include "editor/EditorSession.h"

#include <algorithm>

#include "game/Texts.h"

namespace vantrel2::editor {

EditorSession::EditorSession(SolverRunner& solver, std::size_t keptAnswers)
    : doc_(StageDocument::NewUserStage()), analysis_(solver, keptAnswers) {}

// --- The document ----------------------------------------------------------------------------

void EditorSession::Take(StageDocument doc, int record) {
    // Play is left first because it was built from the old document; the history goes too, as its
    // steps name records and items of that document.
    LeavePlay();
    doc_ = std::move(doc);
    history_.Clear();
    // With no records the upper limit would be -1, below the lower one, which clamp does not
    // allow. Otherwise record 7 of 5 becomes 4.
    record_ = doc_.recordCount() > 0 ? std::clamp(record, 0, doc_.recordCount() - 1) : 0;
    lastMessage_.clear();
}

Status EditorSession::Save(const std::string& path) {
    Status saved = doc_.Save(path);
    // A failed save leaves the document marked as modified.
    if (saved) history_.MarkSaved();
    return saved;
}

void EditorSession::Check(const std::string& namingPath) {
    problems_ = doc_.Problems(namingPath);
    analysis_.Want(Analysable());
}

std::vector<Problem> EditorSession::Listed() const {
    // Works on a copy: the solver's warnings are made anew on each call and not stored in
    // problems_, so they follow its answers without another Check.
    std::vector<Problem> listed = problems_;
    const bool series = doc_.kind() == DocumentKind::StageFile;
    for (int r = 0; r < doc_.recordCount(); ++r) {
        if (!IsAnalysable(r)) continue;
        const Verdict* v = analysis_.VerdictOf(doc_.Values(r));
        if (!v || v->kind != Verdict::Unsolvable) continue;
        // A stage the solver proved impossible is a warning, as one the check finds impossible
        // on its face is; the check's own warning says why, and is enough.
        const int numbered = series ? r + 1 : 0;
        if (std::any_of(listed.begin(), listed.end(),
                        [numbered](const Problem& p) { return p.record == numbered && p.warning; }))
            continue;
        // After the record's problems, before those of the records after it and of the file.
        const auto after = std::find_if(listed.begin(), listed.end(), [&](const Problem& p) {
            return series && (p.record == 0 || p.record > numbered);
        });
        // In a stage file, index 2 is numbered 3 and goes before the first problem numbered 0 or
        // above 3. A user stage finds no such place, so its warning goes last.
        listed.insert(after, Problem{doc_.path(), numbered, 0, "", VerdictText(*v), true});
    }
    return listed;
}

// --- Editing ---------------------------------------------------------------------------------

bool EditorSession::Do(Edit edit) {
    if (!editing()) return false;
    // Read before the edit is moved into the history, after which its changes can no longer be
    // relied on.
    const bool changes = edit.IsMove() || !edit.changes.empty();
    history_.Do(doc_, std::move(edit));
    if (changes && onChanged) onChanged();
    return changes;
}

bool EditorSession::TypeInto(int item, const std::string& text) {
    // The key makes typing that continues in one item a single undo step. Text equal to what the
    // item holds gives an empty edit and false.
    return Do(SetItems(doc_, record_, {{item, text}}, MergeKey::TypingInto(record_, item)));
}

bool EditorSession::Undo() {
    if (!editing() || !history_.CanUndo()) return false;
    const int record = history_.Undo(doc_);
    // The selection follows the step, so the record it changed is the one shown. onChanged is not
    // called here, unlike in Do; the result tells the caller that the document changed.
    if (record >= 0) record_ = record;
    return true;
}

bool EditorSession::Redo() {
    if (!editing() || !history_.CanRedo()) return false;
    const int record = history_.Redo(doc_);
    if (record >= 0) record_ = record;
    return true;
}

bool EditorSession::SelectRecord(int record) {
    if (record < 0 || record >= doc_.recordCount() || record == record_) return false;
    LeavePlay();
    // Without this, typing in an item, visiting another record and coming back to type in the same
    // item would be one step, as the key is the same.
    history_.EndGroup();
    record_ = record;
    return true;
}

bool EditorSession::MoveRecord(int from, int to) {
    if (!editing() || doc_.kind() != DocumentKind::StageFile) return false;
    if (from < 0 || to < 0 || from >= doc_.recordCount() || to >= doc_.recordCount()) return false;
    // Selected before the move is made, because Do calls onChanged and its receiver should already
    // find the moved record current.
    record_ = to;
    Do(editor::MoveRecord(from, to));
    return true;
}

bool EditorSession::ChooseChain(bool chain) {
    if (!editing()) return false;
    const int message = doc_.ItemOf(ItemRole::Message);
    const std::string now = doc_.item(record_, message);
    // Asking for the kind the message already has changes nothing, so a remembered message is not
    // overwritten by a chain's text.
    if (chain == ChainedName(now).has_value()) return false;
    if (chain) {
        // The name is typed or chosen next; until then the check says one is missing.
        lastMessage_ = now;
        Do(SetItems(doc_, record_, {{message, text::kChainPrefix}}));
    } else {
        // Take empties lastMessage_, so a stage loaded with a chain gets an empty message here
        // unless one was remembered since.
        Do(SetItems(doc_, record_, {{message, lastMessage_}}));
    }
    EndStep();
    return true;
}

bool EditorSession::ChainTo(const std::string& message) {
    if (!editing()) return false;
    const int item = doc_.ItemOf(ItemRole::Message);
    // A message given up for a chain comes back when the message is chosen again.
    const std::string now = doc_.item(record_, item);
    // A chain's own text is not remembered, so going from one chain to another still leaves the
    // earlier message to return to.
    if (!ChainedName(now)) lastMessage_ = now;
    Do(SetItems(doc_, record_, {{item, message}}));
    EndStep();
    return true;
}

// --- Painting --------------------------------------------------------------------------------

bool EditorSession::Press(int cell, TileKind kind) {
    if (!editing() || cell < 0 || cell >= kCellCount) return false;
    Do(paint_.Press(doc_, record_, cell, kind));
    // True means the press was accepted, even if the cell already held that tile and nothing
    // changed.
    return true;
}

bool EditorSession::DragTo(int cell) {
    if (!editing()) return false;
    auto edit = paint_.DragTo(doc_, record_, cell);
    if (!edit) return false;
    Do(std::move(*edit));
    return true;
}

void EditorSession::Release() {
    // Ends the stroke both in the brush and in the history, so the next edit is a step of its own.
    paint_.Release();
    history_.EndGroup();
}

bool EditorSession::StepCursor(int direction) {
    if (!editing()) return false;
    paint_.Step(direction);
    return true;
}

bool EditorSession::PaintAtCursor(TileKind kind) {
    if (!editing()) return false;
    Do(paint_.PaintAtCursor(doc_, record_, kind));
    EndStep();
    return true;
}

void EditorSession::SetCursor(int cell) {
    // A cell outside the board is ignored and the cursor stays where it was.
    if (cell >= 0 && cell < kCellCount) paint_.SetCursor(cell);
}

// --- The solver ------------------------------------------------------------------------------

std::optional<StageValues> EditorSession::Analysable() const {
    if (!IsAnalysable(record_)) return std::nullopt;
    return doc_.Values(record_);
}

const Verdict* EditorSession::verdict() const {
    // Null means either that the record cannot be analysed or that no answer is kept for it yet.
    // The pointer leads into the kept answers, so fetch it again rather than hold it while new
    // ones arrive.
    if (!IsAnalysable(record_)) return nullptr;
    return analysis_.VerdictOf(doc_.Values(record_));
}

const FirstMoveCount* EditorSession::firstMoves() const {
    if (!IsAnalysable(record_)) return nullptr;
    return analysis_.FirstMovesOf(doc_.Values(record_));
}

void EditorSession::SolverIdle() {
    // The current record may be in this list as well; Idle deals with it first and skips any stage
    // that already has a verdict.
    std::vector<StageValues> others;
    if (doc_.kind() == DocumentKind::StageFile)
        for (int r = 0; r < doc_.recordCount(); ++r)
            if (IsAnalysable(r)) others.push_back(doc_.Values(r));
    analysis_.Idle(Analysable(), others);
}

bool EditorSession::Solved(std::uint64_t id, const Verdict& verdict) {
    return analysis_.Solved(id, verdict);
}

bool EditorSession::Counted(std::uint64_t id, const FirstMoveCount& count) {
    return analysis_.Counted(id, count);
}

// --- Play ------------------------------------------------------------------------------------

bool EditorSession::StartTestPlay() {
    if (!editing() || !IsAnalysable(record_)) return false;
    // Closes a stroke still open from the mouse, so that it cannot go on after the test play.
    Release();
    play_.emplace(doc_.Values(record_));
    // The stage as loaded; スタート and 読み直す lead only to positions its search covers.
    aids_.StageLoaded(PositionOf(doc_.Values(record_)));
    aids_.Follow(play_->position());
    mode_ = Mode::TestPlay;
    return true;
}

bool EditorSession::ShowSolution() {
    // Nothing is asked of the solver here: until a Solved verdict has arrived for the record as it
    // now stands, there is no solution to show.
    const Verdict* v = verdict();
    if (!editing() || !v || v->kind != Verdict::Solved) return false;
    Release();
    playback_.emplace(doc_.Values(record_), v->moves);
    mode_ = Mode::Solution;
    autoPlay_ = true;
    return true;
}

bool EditorSession::LeavePlay() {
    // The cleanup is done in every mode, so callers need not check the mode first; the result only
    // tells whether a play or a solution was left.
    aids_.Stop();
    play_.reset();
    playback_.reset();
    autoPlay_ = false;
    if (editing()) return false;
    mode_ = Mode::Edit;
    return true;
}

void EditorSession::PressInPlay(int x, int y, MouseButton button) {
    if (!play_) return;
    aids_.Dismiss();
    // The new position is not followed here: if the press starts a move, Tick does that once the
    // move has ended.
    play_->Press(x, y, button);
}

void EditorSession::StartAgain() {
    if (!play_) return;
    aids_.Dismiss();
    play_->Start();
    // Tick follows a position only when a move ends, so the one set by starting again is passed on
    // here.
    aids_.Follow(play_->position());
}

void EditorSession::Reload() {
    if (!play_) return;
    aids_.Dismiss();
    play_->Reload();
    aids_.Follow(play_->position());
}

void EditorSession::HintInPlay() {
    if (play_) play_->Hint(aids_);
}

void EditorSession::WarningInPlay() {
    if (play_) aids_.ToggleWarning();
}

paint::BoardScene EditorSession::PlayBoard() const {
    if (!play_) return {};
    const PlayView view = play_->View();
    paint::BoardScene scene =
        paint::PlayScene(view.cells, view.move, view.drawMode, view.captionTop, view.caption);
    // Dress works on the finished scene, so it has to come after PlayScene.
    aids_.Dress(scene, play_->position(), view.move);
    return scene;
}

std::string EditorSession::PlayRecord() const {
    if (!play_) return {};
    return PlayRecordText(play_->movesMade(), play_->cleared(), aids_.analysis());
}

void EditorSession::StepBack() {
    // Stepping by hand, either way, ends automatic play; otherwise the next ticks would carry the
    // solution on.
    autoPlay_ = false;
    if (playback_) playback_->Back();
}

void EditorSession::StepForward() {
    autoPlay_ = false;
    if (playback_) playback_->Forward();
}

void EditorSession::TogglePlay() {
    if (!playback_) return;
    // Pausing does not cut a step short: Tick finishes one that is running whatever this flag
    // says.
    autoPlay_ = !autoPlay_;
    // Playing again from the end starts from the beginning.
    if (autoPlay_ && playback_->step() == playback_->count() && !playback_->running())
        if (const Verdict* v = verdict()) playback_.emplace(doc_.Values(record_), v->moves);
}

void EditorSession::Tick() {
    if (play_) {
        // Taken before the tick, since only the change from moving to still shows that a move has
        // just ended.
        const bool moving = play_->moving();
        play_->Tick();
        // The move has ended: its position is answered while the player thinks.
        if (moving && !play_->moving()) aids_.Follow(play_->position());
    } else if (playback_) {
        // One tick either starts the next step or advances the running one. With no current step
        // left, the solution is at its end.
        if (!playback_->running()) {
            if (autoPlay_ && playback_->current()) playback_->Forward();
        } else {
            playback_->Tick();
        }
        // At the end the player may play it again from the start.
        if (!playback_->running() && !playback_->current()) autoPlay_ = false;
    }
}

bool EditorSession::TimerWanted() const {
    // Mirrors the work Tick has to do: a test play needs the timer only during a move, and a
    // paused solution only until its running step ends.
    return (play_ && play_->moving()) ||
           (playback_ && (playback_->running() || (autoPlay_ && playback_->current())));
}

}  // namespace vantrel2::editor
