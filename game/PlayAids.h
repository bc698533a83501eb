// The play aids of a stage in play, as the keys ask for them: H, the hint, selects the piece of
// a move on a shortest way to the clear and blinks its arrow, with a note of how far the clear
// is; D turns the warning on and off, which marks every arrow on view whose move ruins the
// stage. The answers come from the stage's analysis, run in the background from the moment the
// stage loads, and on a large stage from searches made in the background for each position
// play reaches. Nothing here waits for them: until they are in nothing is marked and the note
// says the hint is being worked out; wherever a search could not finish, the note says the hint
// is not known. The game's window and the editor's test play both use it.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "game/BoardPaint.h"
#include "game/PlayAid.h"
#include "game/Presses.h"

namespace vantrel2 {

inline constexpr int kBlinkTick = 200;  // ms between two steps of the hinted arrow's blink
inline constexpr int kBlinkSteps = 6;   // on and off, three times

// What an analysis answers for one position: the hint, the verdict on each move from it, and the
// stage's par. An analysis run elsewhere (the browser page runs it in a worker of its own)
// hands its answers in this form.
struct PositionAnswers {
    Position pos;
    AnalysisStatus status = AnalysisStatus::Cancelled;
    vantrel2::Hint hint;
    std::vector<MoveVerdict> moves;
    Par par;
    // An analysis that was stopped or never searched answers Unknown for every position alike.
    bool everywhere() const {
        return status == AnalysisStatus::Cancelled || status == AnalysisStatus::TooLarge;
    }
};
// The analysis's answers for the position (searched for it first where they are not ready).
PositionAnswers AnswersFor(const StageAnalysis& analysis, const Position& pos);

class PlayAids {
  public:
    // The stage just loaded: its start with the limits it was loaded with. The analysis of the
    // stage before is dropped and a new one starts in the background; the warning stays as the
    // player set it.
    void StageLoaded(const Position& start, std::size_t memoryBytes = AidOptions{}.memoryBytes);
    // Play ends: the analysis is stopped and dropped, the note and the blink go.
    void Stop();
    // Takes the analysis once it is in, and notes the followed position's answers once they
    // are; true when something came in with this call (what is marked may then change).
    bool Poll();
    // As Poll, with the position on screen: a hint H asked for before its answer was in is
    // shown now, as H shows it, if the position is still the one it was asked for.
    bool Poll(const Position& pos, MoveState& move);
    // True while something waits for the background that Poll must look for: the analysis,
    // a hint asked for, or the warning's answers for the position on screen.
    bool waiting() const { return waiting_ || hintPending_ || (warning_ && following_); }
    const StageAnalysis* analysis() const { return analysis_.get(); }

    // The position on screen once a move has ended, after スタート and after a load: its
    // answers, and those of the positions after its moves, are made in the background while
    // the player thinks, in place of those of the position followed before.
    void Follow(const Position& pos);

    // The analysis runs elsewhere: a stage loaded is only noted (stageStart, stageLoads) for
    // whoever runs it, and its answers for the position on view come in through Answered.
    void AnalyseElsewhere() { elsewhere_ = true; }
    const Position& stageStart() const { return stageStart_; }
    int stageLoads() const { return stageLoads_; }  // one more with each stage loaded
    // Answers for the stage loaded `load`-th; those of a stage loaded before are dropped. True
    // when taken.
    bool Answered(int load, PositionAnswers answers);
    // The analysis of the stage loaded `load`-th could not be run or ended early: every answer
    // is Unknown.
    bool AnalysisFailed(int load);
    // The stage's par as far as it is known, and whether the analysis has answered at all.
    Par par() const;
    bool analysed() const { return analysis_ || answers_; }

    // H: with a move to make, its piece is selected with its arrows, as a press on it would,
    // and the arrow of its direction blinks; the note says how far the clear is, or to press
    // スタート, or to load the stage again, or that the hint is not known. Nothing moves. Ignored
    // while a move runs. Where the position's answers are not in yet, H never waits for them:
    // the note says the hint is being worked out and Poll shows it once they are in, unless a
    // press or another key came first.
    void Hint(const Position& pos, MoveState& move);
    bool hintPending() const { return hintPending_; }
    // D: the warning on or off.
    void ToggleWarning();
    bool warning() const { return warning_; }
    // Any other key or press: the note and the blink go.
    void Dismiss();

    const std::string& note() const { return note_; }
    // One step of the blink; true while it goes on.
    bool Tick();
    bool blinking() const { return blinkSteps_ > 0; }

    // The arrows on view whose move is proved to ruin the stage, while the warning is on. On a
    // stage answered position by position, a position not answered yet marks nothing: its
    // answers are made in the background, and Poll tells when they are in.
    std::array<bool, 4> RuinousArrows(const Position& pos, const MoveState& move) const;
    // The board's scene with the aids drawn: the crosses over ruinous arrows and the blink.
    void Dress(paint::BoardScene& scene, const Position& pos, const MoveState& move) const;

  private:
    vantrel2::Hint HintAt(const Position& pos, bool* analysed) const;
    std::vector<MoveVerdict> MovesAt(const Position& pos) const;
    // Follow, as the drawing asks for it too.
    void FollowPosition(const Position& pos) const;
    // The hint of a position whose answers are in.
    void ShowHint(const Position& pos, MoveState& move);

    bool elsewhere_ = false;
    Position stageStart_;
    int stageLoads_ = 0;
    std::unique_ptr<PositionAnswers> answers_;
    // Asked for from the drawing, which changes nothing else.
    mutable AnalysisRunner runner_;
    std::shared_ptr<const StageAnalysis> analysis_;
    bool waiting_ = false;
    // The position handed to the runner last (or to be, once the analysis is in), and whether
    // its own answers are still being made.
    mutable Position followed_;
    mutable bool followSet_ = false;
    mutable bool following_ = false;
    bool hintPending_ = false;  // H waits for the answers of `hintAt_`
    Position hintAt_;
    bool warning_ = false;
    std::string note_;
    int blinkArrow_ = -1;
    int blinkSteps_ = 0;
};

// The note for a hint.
std::string HintNote(const Hint& hint, bool analysed);

// The record of a test play beside its board: the moves made and the par, and once cleared
// "N 手でクリア (最短 M 手)" (without the par where it is not known). `analysis` is null while
// it is not in.
std::string PlayRecordText(int movesMade, bool cleared, const StageAnalysis* analysis);
// The same from the par as known (`analysed` false while nothing is in), with `clearText` for
// the clear ("%1" the moves made, "%2" the par).
std::string PlayRecordText(int movesMade, bool cleared, const Par& par, bool analysed,
                           const Text& clearText);

}  // namespace vantrel2
