// The editor's session without its window: painting with presses, drags and the cursor; the
// mode machine of editing, test play and the solution; what follows a clear; and the solver's
// answers, given by a solver that runs when the test says so.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "editor/EditorSession.h"
#include "game/Solver.h"
#include "game/Texts.h"
#include "support/StageText.h"

namespace vantrel2::editor {
namespace {

// Notes the requests; Answer() solves the last one with the editor's solver, as the thread does.
struct SolverOnCall : SolverRunner {
    struct Asked {
        std::uint64_t id;
        StageValues stage;
        bool firstMoves;
    };
    std::vector<Asked> asked;
    bool running = false;

    void Request(std::uint64_t id, const StageValues& stage, bool firstMoves) override {
        asked.push_back({id, stage, firstMoves});
        running = true;
    }
    void Cancel() override { running = false; }
    bool busy() const override { return running; }

    // Answers the last request in full, then reports the solver idle.
    void Answer(EditorSession& session) {
        ASSERT_FALSE(asked.empty());
        const Asked a = asked.back();
        const std::atomic<bool> never{false};
        const auto verdict = SolveStage(a.stage, kEditorBound, never);
        ASSERT_TRUE(verdict);
        session.Solved(a.id, *verdict);
        if (a.firstMoves && verdict->kind == Verdict::Solved)
            session.Counted(a.id, *CountFirstMoves(a.stage, kEditorBound, never));
        running = false;
        session.SolverIdle();
    }
};

// A blue gem in cell 60 and its target in 63: one push to the right clears it.
UserStage OneMoveStage(const std::string& message = "よくできました") {
    testing::Maps maps;
    maps.put(60, TileKind::BlueGem).put(63, TileKind::BlueTarget);
    return {{maps.tile, maps.overlay, {"5", "0", "0", "0", "0"}}, message};
}

struct Fixture {
    SolverOnCall solver;
    EditorSession session{solver};
    int changes = 0;

    explicit Fixture(const UserStage& stage = OneMoveStage()) {
        session.onChanged = [this] {
            ++changes;
            session.Check("/nowhere/stage.mt2");
        };
        session.Take(StageDocument::FromUserStage(stage), 0);
        session.Check("/nowhere/stage.mt2");
    }
    Cells Shown() const {
        const StageValues v = session.document().Values(0);
        return PositionOf(v).cells;
    }
    const std::string& Message() const {
        return session.document().item(0, session.document().ItemOf(ItemRole::Message));
    }
};

TEST(Session, APressAndItsDragAreOneStepAndTheCursorFollows) {
    Fixture f;
    ASSERT_TRUE(f.session.Press(0, TileKind::Wall));
    EXPECT_TRUE(f.session.DragTo(2));   // cell 1 passed over
    EXPECT_FALSE(f.session.DragTo(2));  // the same cell: nothing
    EXPECT_TRUE(f.session.DragTo(13));
    f.session.Release();
    for (int cell : {0, 1, 2, 13}) EXPECT_EQ(f.Shown()[cell], TileKind::Wall) << cell;
    EXPECT_EQ(f.session.cursor(), 13);
    // The next press is a stroke of its own, and a drag after the release paints nothing.
    EXPECT_FALSE(f.session.DragTo(40));
    f.session.Press(5, TileKind::Empty);
    f.session.Press(6, TileKind::Bomb);
    EXPECT_TRUE(f.session.Undo());
    EXPECT_EQ(f.Shown()[6], TileKind::Empty);
    EXPECT_TRUE(f.session.Undo());  // the press of 5, which changed nothing, was no step
    EXPECT_EQ(f.Shown()[13], TileKind::Empty);
    EXPECT_EQ(f.Shown()[0], TileKind::Empty);
    EXPECT_FALSE(f.session.history().IsModified());
    // A press is a stroke of its own even when the release before it never came.
    f.session.Press(30, TileKind::Wall);
    f.session.Press(31, TileKind::Wall);
    f.session.Undo();
    EXPECT_EQ(f.Shown()[30], TileKind::Wall);
    EXPECT_EQ(f.Shown()[31], TileKind::Empty);
}

TEST(Session, TheCursorStopsAtTheEdgesAndEachKeyPaintIsAStep) {
    Fixture f;
    EXPECT_EQ(f.session.cursor(), 60);
    for (int i = 0; i < 8; ++i) f.session.StepCursor(Up);
    EXPECT_EQ(f.session.cursor(), 5);
    f.session.StepCursor(Left);
    f.session.PaintAtCursor(TileKind::Plate);
    f.session.StepCursor(Right);
    f.session.PaintAtCursor(TileKind::Plate);
    EXPECT_EQ(f.Shown()[4], TileKind::Plate);
    EXPECT_EQ(f.Shown()[5], TileKind::Plate);
    f.session.Undo();
    EXPECT_EQ(f.Shown()[4], TileKind::Plate);
    EXPECT_EQ(f.Shown()[5], TileKind::Empty);
}

TEST(Session, NothingIsEditedWhilePlayingAndLeavingRestoresEditing) {
    Fixture f;
    ASSERT_TRUE(f.session.StartTestPlay());
    EXPECT_EQ(f.session.mode(), EditorSession::Mode::TestPlay);
    EXPECT_FALSE(f.session.StartTestPlay());
    EXPECT_FALSE(f.session.ShowSolution());
    const int before = f.changes;
    EXPECT_FALSE(f.session.Press(10, TileKind::Wall));
    EXPECT_FALSE(f.session.StepCursor(Up));
    EXPECT_FALSE(f.session.PaintAtCursor(TileKind::Wall));
    EXPECT_FALSE(f.session.TypeInto(2, "x"));
    EXPECT_FALSE(f.session.Undo());
    EXPECT_FALSE(f.session.ChooseChain(true));
    EXPECT_EQ(f.changes, before);
    EXPECT_EQ(f.Message(), "よくできました");
    EXPECT_TRUE(f.session.LeavePlay());
    EXPECT_FALSE(f.session.LeavePlay());
    EXPECT_TRUE(f.session.editing());
    EXPECT_FALSE(f.session.testPlay());
    EXPECT_TRUE(f.session.TypeInto(2, "x"));
    // A board the game would not load is not played.
    f.session.TypeInto(f.session.document().ItemOf(ItemRole::Limit, 0), "abc");
    EXPECT_FALSE(f.session.IsAnalysable(0));
    EXPECT_FALSE(f.session.StartTestPlay());
}

TEST(Session, TheSolutionComesFromTheSolverAndPlaysToTheClear) {
    Fixture f;
    EXPECT_EQ(f.session.verdict(), nullptr);
    EXPECT_FALSE(f.session.ShowSolution());  // no verdict yet
    ASSERT_EQ(f.solver.asked.size(), 1u);
    EXPECT_TRUE(f.solver.asked[0].firstMoves);
    f.solver.Answer(f.session);
    ASSERT_NE(f.session.verdict(), nullptr);
    EXPECT_EQ(f.session.verdict()->moves.size(), 1u);
    ASSERT_NE(f.session.firstMoves(), nullptr);
    EXPECT_EQ(f.solver.asked.size(), 1u);  // a user stage has no others to solve
    ASSERT_TRUE(f.session.ShowSolution());
    EXPECT_TRUE(f.session.autoPlay());
    for (int i = 0; i < 100 && f.session.TimerWanted(); ++i) f.session.Tick();
    EXPECT_TRUE(f.session.playback()->cleared());
    EXPECT_FALSE(f.session.autoPlay());  // at the end it stops
    // Played again from the end, it starts from the beginning.
    f.session.TogglePlay();
    EXPECT_EQ(f.session.playback()->step(), 0);
    EXPECT_TRUE(f.session.TimerWanted());
    f.session.StepForward();
    EXPECT_FALSE(f.session.autoPlay());
    f.session.LeavePlay();
    // Back to a board edited before: its answer is kept and nothing is asked.
    f.session.Press(0, TileKind::Wall);
    ASSERT_EQ(f.solver.asked.size(), 2u);
    f.session.Undo();
    f.session.Check("/nowhere/stage.mt2");
    EXPECT_EQ(f.solver.asked.size(), 2u);
    EXPECT_NE(f.session.verdict(), nullptr);
}

TEST(Session, AStageThatCannotBeClearedIsListedAsAWarningOnceTheSolverSaysSo) {
    // The gem is walled into its corner: nothing the check sees on its face.
    testing::Maps maps;
    maps.put(0, TileKind::BlueGem).put(1, TileKind::Wall).put(11, TileKind::Wall);
    maps.put(63, TileKind::BlueTarget);
    Fixture f(UserStage{{maps.tile, maps.overlay, {"5", "0", "0", "0", "0"}}, "ok"});
    EXPECT_TRUE(f.session.problems().empty());
    EXPECT_TRUE(f.session.Listed().empty());
    f.solver.Answer(f.session);
    ASSERT_NE(f.session.verdict(), nullptr);
    EXPECT_EQ(f.session.verdict()->kind, Verdict::Unsolvable);
    const std::vector<Problem> listed = f.session.Listed();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_TRUE(listed[0].warning);
    EXPECT_EQ(listed[0].what, VerdictText(*f.session.verdict()));
    EXPECT_FALSE(f.session.ShowSolution());
    EXPECT_TRUE(f.session.StartTestPlay());  // it can still be played
}

TEST(Session, TheOtherRecordsOfASeriesAreSolvedInTurn) {
    auto doc =
        StageDocument::Open(std::string(VANTREL2_SOURCE_DIR) + "/tests/fixtures/thirty-stages.stg");
    ASSERT_TRUE(doc);
    SolverOnCall solver;
    EditorSession session(solver);
    session.Take(std::move(doc.value()), 4);
    session.Check("/nowhere/thirty-stages.stg");
    ASSERT_EQ(solver.asked.size(), 1u);
    EXPECT_EQ(AnalysisService::Key(solver.asked[0].stage),
              AnalysisService::Key(session.document().Values(4)));
    solver.Answer(session);
    // Then record 1, without its first moves.
    ASSERT_EQ(solver.asked.size(), 2u);
    EXPECT_FALSE(solver.asked[1].firstMoves);
    EXPECT_EQ(AnalysisService::Key(solver.asked[1].stage),
              AnalysisService::Key(session.document().Values(0)));
    // Another record ends test play there and is asked for first.
    ASSERT_TRUE(session.StartTestPlay());
    EXPECT_TRUE(session.SelectRecord(7));
    EXPECT_TRUE(session.editing());
    EXPECT_FALSE(session.SelectRecord(7));
    session.Check("/nowhere/thirty-stages.stg");
    EXPECT_EQ(AnalysisService::Key(solver.asked.back().stage),
              AnalysisService::Key(session.document().Values(7)));
    EXPECT_TRUE(solver.asked.back().firstMoves);
}

// Polls the aids as the window's timer does until `done` holds; false after 30 s.
template <class Done>
bool PollUntil(EditorSession& session, Done done) {
    for (int i = 0; i < 15000 && !done(); ++i) {
        session.PollAids();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
}

// Plays a move of the test play by its two presses, the piece and then its arrow, to its end.
void PlayMove(EditorSession& session, int cell, int direction) {
    constexpr int kStep[4] = {-kColumns, -1, kColumns, 1};  // up, left, down, right
    const auto press = [&](int c) {
        session.PressInPlay(CellLeft(c) + kCellPitch / 2, CellTop(c) + kCellPitch / 2,
                            MouseButton::Left);
    };
    press(cell);
    press(cell + kStep[direction]);
    for (int i = 0; i < 200 && session.testPlay()->moving(); ++i) session.Tick();
}

// A stage with more positions than one search holds: H in test play never waits for a search,
// and each position the play reaches is answered in the background while the player thinks.
TEST(Session, TestPlayHintsWithoutWaitingAndFollowsThePlay) {
    auto doc = StageDocument::Open(std::string(VANTREL2_SOURCE_DIR) + "/stages/Vantrel2.stg");
    ASSERT_TRUE(doc);
    SolverOnCall solver;
    EditorSession session(solver);
    session.Take(std::move(doc.value()), 15);  // stage 16
    session.Check("/nowhere/Vantrel2.stg");
    ASSERT_TRUE(session.StartTestPlay());
    ASSERT_TRUE(PollUntil(session, [&] { return session.aids().analysis() != nullptr; }));
    const StageAnalysis& analysis = *session.aids().analysis();
    ASSERT_EQ(analysis.status(), AnalysisStatus::BoundReached);

    // A move the background did not come to yet, and H at once: the hint is being worked out.
    const MoveVerdict last = analysis.MovesFrom(session.testPlay()->position()).back();
    PlayMove(session, last.cell, last.direction);
    ASSERT_FALSE(session.testPlay()->moving());
    const Position pos = session.testPlay()->position();
    ASSERT_FALSE(analysis.Answered(pos));
    session.HintInPlay();
    EXPECT_EQ(session.aids().note(), text::kHintPending);
    EXPECT_TRUE(session.aids().waiting());
    ASSERT_TRUE(PollUntil(session, [&] { return session.aids().blinking(); }));
    const Hint hint = analysis.HintFor(pos);
    ASSERT_EQ(hint.kind, Hint::Kind::Move);
    EXPECT_EQ(session.testPlay()->View().move.SelectedCell, hint.cell);
    EXPECT_EQ(session.aids().note(), Fill(text::kHintMoves, hint.moves));

    // Two more moves, the second at once: the position they reach is two moves from any the
    // background was asked for, and it is answered without H or D.
    const MoveVerdict other = analysis.MovesFrom(pos).back();
    ASSERT_FALSE(other.cell == hint.cell && other.direction == hint.direction);
    PlayMove(session, other.cell, other.direction);
    const auto firstMove = [](const Position& from) {
        for (int cell = 0; cell < kCellCount; ++cell)
            for (int d = 0; d < 4; ++d) {
                Position after = from;
                const MoveOutcome o = PlayOneMove(after, cell, d);
                if (o.changed && !o.cleared) return std::pair{cell, d};
            }
        return std::pair{-1, 0};
    };
    const auto [cell, direction] = firstMove(session.testPlay()->position());
    ASSERT_GE(cell, 0);
    PlayMove(session, cell, direction);
    const Position next = session.testPlay()->position();
    ASSERT_NE(next.cells, pos.cells);
    EXPECT_TRUE(PollUntil(session, [&] { return analysis.Answered(next); }));
    // スタート: the start with the limits as they now stand is followed too.
    session.StartAgain();
    EXPECT_TRUE(
        PollUntil(session, [&] { return analysis.Answered(session.testPlay()->position()); }));
}

TEST(Session, ChoosingTheMessageAgainBringsBackTheOneGivenUpForAChain) {
    Fixture f;
    EXPECT_FALSE(f.session.ChooseChain(false));  // a message already
    EXPECT_TRUE(f.session.ChooseChain(true));
    EXPECT_EQ(f.Message(), text::kChainPrefix);
    f.session.TypeInto(2, std::string(text::kChainPrefix) + "n");
    f.session.TypeInto(2, std::string(text::kChainPrefix) + "next.mt2");
    EXPECT_TRUE(f.session.ChooseChain(false));
    EXPECT_EQ(f.Message(), "よくできました");
    // A file chosen for the chain keeps the message to come back to as well.
    f.session.ChainTo(std::string(text::kChainPrefix) + "other.mt2");
    EXPECT_EQ(f.Message(), "CONNECT:other.mt2");
    f.session.ChooseChain(false);
    EXPECT_EQ(f.Message(), "よくできました");
    // Each of these is a step: the typing of the name one, apart from the switches.
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(f.session.Undo()) << i;
    EXPECT_EQ(f.Message(), text::kChainPrefix);
    EXPECT_TRUE(f.session.Undo());
    EXPECT_EQ(f.Message(), "よくできました");
    EXPECT_FALSE(f.session.history().CanUndo());
}

}  // namespace
}  // namespace vantrel2::editor
