// The play aids in the game's window: H selects the hinted piece and blinks its arrow with a
// note beside the board, D crosses out the arrows that ruin the stage, and with neither pressed
// the window looks as it always did.
#include <QLabel>
#include <QTest>
#include <QWindow>
#include <array>
#include <cstdlib>

#include "UiFixture.h"
#include "files/StageFile.h"
#include "game/PlayAid.h"
#include "game/Solver.h"
#include "game/Texts.h"
#include "ui/BoardView.h"
#include "ui/MainWindow.h"

using namespace vantrel2;
using namespace vantrel2::testing;

namespace {

// The red gem at 55 passes the -1 coin at 56 with a red limit of 1: it stops on the coin with
// nothing left, and no red gem can move again, スタート or not. Moving the gem at 55 up and the
// one at 58 down, each into its target, clears it in two.
RecordText CoinPassStage() {
    RecordText r;
    r.label = "coin";
    r.maps.put(44, TileKind::RedTarget)
        .put(55, TileKind::RedGem)
        .put(56, TileKind::MinusOne)
        .put(58, TileKind::RedGem)
        .put(69, TileKind::RedTarget);
    r.limits = {"0", "0", "0", "0", "1"};
    return r;
}

void Click(ui::BoardView* board, int cell) {
    QTest::mouseClick(board, Qt::LeftButton, {}, ui::BoardView::CellRect(cell).center());
}

void ClickArrow(ui::MainWindow& w, int arrow) {
    const ui::BoardScene& s = w.board()->scene();
    QTest::mouseClick(w.board(), Qt::LeftButton, {},
                      ui::BoardView::ArrowRect(s.arrowLeft[arrow], s.arrowTop[arrow]).center());
}

// How many pixels of the arrow's place differ clearly in grey between two pictures of the board.
int GreyChanges(const QImage& a, const QImage& b, const QRect& place) {
    const QImage ga = a.convertToFormat(QImage::Format_Grayscale8);
    const QImage gb = b.convertToFormat(QImage::Format_Grayscale8);
    int n = 0;
    for (int y = place.top(); y <= place.bottom(); ++y)
        for (int x = place.left(); x <= place.right(); ++x)
            n += std::abs(qGray(ga.pixel(x, y)) - qGray(gb.pixel(x, y))) > 100;
    return n;
}

// A game of one series stage, one whose positions are too many for one search: each position
// on screen is answered by searches of its own, which take a good part of a second.
std::vector<std::string> SeriesStage(int number) {
    auto record =
        ReadStageRecord(std::string(VANTREL2_SOURCE_DIR) + "/stages/Vantrel2.stg", number);
    if (!record) return {};
    const StageValues& v = record->values;
    std::vector<std::string> items{std::to_string(number), v.TileMap, v.OverlayMap};
    items.insert(items.end(), v.limits.begin(), v.limits.end());
    return items;
}

const StageAnalysis* AnalysisIn(UiGame& g) {
    const auto in = [&] {
        return g.app.game.aids().analysis() != nullptr && !g.app.game.aids().waiting();
    };
    if (!QTest::qWaitFor(in, 60000)) return nullptr;
    return g.app.game.aids().analysis();
}

// Plays moves the background comes to last (over a coin, whose limits take a search of their
// own, or else the last in order) until one ends on a position whose answers are not in yet.
bool PlayToAPositionNotAnswered(UiGame& g, const StageAnalysis& analysis) {
    ui::MainWindow& w = *g.app.window;
    for (int tries = 0; tries < 8; ++tries) {
        const Position here = g.app.game.form1.board;
        const std::vector<MoveVerdict> moves = analysis.MovesFrom(here);
        if (moves.empty()) return false;
        MoveVerdict chosen = moves.back();
        for (const MoveVerdict& m : moves) {
            Position after = here;
            const MoveOutcome o = PlayOneMove(after, m.cell, m.direction);
            if (!o.cleared && after.limits != here.limits) chosen = m;
        }
        Click(w.board(), chosen.cell);
        ClickArrow(w, chosen.direction);
        if (!QTest::qWaitFor([&] { return !w.moveTimer()->isActive(); }, 5000)) return false;
        if (!analysis.Answered(g.app.game.form1.board)) return true;
    }
    return false;
}

// Plays the first move the engine finds from the position on screen, to its end: a position
// two moves from the start is one the background was never asked for before these moves.
bool PlayAnyMove(UiGame& g) {
    ui::MainWindow& w = *g.app.window;
    for (int cell = 0; cell < kCellCount; ++cell)
        for (int d = 0; d < 4; ++d) {
            Position after = g.app.game.form1.board;
            const MoveOutcome o = PlayOneMove(after, cell, d);
            if (!o.changed || o.cleared) continue;
            Click(w.board(), cell);
            ClickArrow(w, d);
            return QTest::qWaitFor([&] { return !w.moveTimer()->isActive(); }, 5000);
        }
    return false;
}

class PlayAidWindowTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { ui::SetUpApplication(); }

    void hintSelectsThePieceBlinksItsArrowAndNotesTheMovesLeft() {
        UiGame g({OneMoveStage()});
        ui::MainWindow& w = *g.app.window;
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTRY_VERIFY(!g.app.game.aids().waiting());
        QVERIFY(!w.aidNote()->isVisible());

        QTest::keyClick(w.windowHandle(), Qt::Key_H);
        QCOMPARE(g.app.game.form1.move.SelectedCell, 60);
        QVERIFY(!w.moveTimer()->isActive());  // nothing moves: the player makes the move
        QCOMPARE(w.board()->scene().arrowLeft[Right], CellLeft(61));
        QCOMPARE(w.board()->scene().blinkArrow, Right);
        QVERIFY(w.aidNote()->isVisible());
        QCOMPARE(w.aidNote()->text(), QStringLiteral("あと 1 手"));
        // Beside the board, never over it.
        QVERIFY(!w.aidNote()->geometry().intersects(w.board()->geometry()));
        // The blink goes off and on, and then stops with the arrow as it was.
        QTRY_COMPARE(w.board()->scene().blinkArrow, -1);
        QTRY_COMPARE(w.board()->scene().blinkArrow, Right);
        QTRY_VERIFY(!g.app.game.aids().blinking());
        QCOMPARE(w.board()->scene().blinkArrow, -1);

        // H again moves nothing either.
        QTest::keyClick(w.windowHandle(), Qt::Key_H);
        QCOMPARE(g.app.game.form1.board.at(60), TileKind::BlueGem);
        QVERIFY(!w.moveTimer()->isActive());
        // The next key takes the note away.
        QTest::keyClick(w.windowHandle(), Qt::Key_Escape);
        QVERIFY(!w.aidNote()->isVisible());
        QCOMPARE(w.board()->scene().blinkArrow, -1);
    }

    void hintAfterARuinousMoveSaysToLoadTheStageAgain() {
        UiGame g({CoinPassStage()});
        ui::MainWindow& w = *g.app.window;
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTRY_VERIFY(!g.app.game.aids().waiting());
        Click(w.board(), 55);
        ClickArrow(w, Right);
        QTRY_VERIFY(!w.moveTimer()->isActive());
        QTest::keyClick(w.windowHandle(), Qt::Key_H);
        QCOMPARE(w.aidNote()->text(), QString::fromUtf8(text::kReloadHint.get()));
        QCOMPARE(g.app.game.form1.move.SelectedCell, kNoSelection);
        // The long advice wraps within the side panel's place.
        QVERIFY(w.aidNote()->height() > w.aidNote()->fontMetrics().height() * 3);
        QVERIFY(!w.aidNote()->geometry().intersects(w.board()->geometry()));
        // A press takes it away.
        Click(w.board(), 0);
        QVERIFY(!w.aidNote()->isVisible());
    }

    void warningCrossesOutTheRuinousArrowReadablyInGrey() {
        UiGame g({CoinPassStage()});
        ui::MainWindow& w = *g.app.window;
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTRY_VERIFY(!g.app.game.aids().waiting());
        Click(w.board(), 55);
        const QImage plain = w.board()->grab().toImage();
        const ui::BoardScene& s = w.board()->scene();
        const QRect right = ui::BoardView::ArrowRect(s.arrowLeft[Right], s.arrowTop[Right]);
        const QRect up = ui::BoardView::ArrowRect(s.arrowLeft[Up], s.arrowTop[Up]);
        QCOMPARE(s.ruinousArrows, (std::array<bool, 4>{}));

        QTest::keyClick(w.windowHandle(), Qt::Key_D);
        QCOMPARE(w.board()->scene().ruinousArrows,
                 (std::array<bool, 4>{false, false, false, true}));
        const QImage warned = w.board()->grab().toImage();
        QVERIFY(GreyChanges(plain, warned, right) > 60);
        QCOMPARE(GreyChanges(plain, warned, up), 0);  // into its target: not marked

        // Another piece, and the mark goes with the selection; D again, and it is gone.
        Click(w.board(), 58);
        QCOMPARE(w.board()->scene().ruinousArrows, (std::array<bool, 4>{}));
        Click(w.board(), 55);
        QCOMPARE(w.board()->scene().ruinousArrows[Right], true);
        QTest::keyClick(w.windowHandle(), Qt::Key_D);
        QCOMPARE(w.board()->scene().ruinousArrows, (std::array<bool, 4>{}));
        // (58's left arrow stays behind at 57, as the game leaves it: 55 has no left arrow.)
        QCOMPARE(GreyChanges(plain, w.board()->grab().toImage(), right), 0);
    }

    void hintOfAPositionNotAnsweredYetNeverHoldsTheWindow() {
        UiGame g({SeriesStage(13)});
        ui::MainWindow& w = *g.app.window;
        QVERIFY(QTest::qWaitForWindowActive(&w));
        const StageAnalysis* analysis = AnalysisIn(g);
        QVERIFY(analysis);
        QCOMPARE(analysis->status(), AnalysisStatus::BoundReached);
        QVERIFY(PlayToAPositionNotAnswered(g, *analysis));
        const Position pos = g.app.game.form1.board;
        QVERIFY(!analysis->Answered(pos));
        const int selected = g.app.game.form1.move.SelectedCell;

        // H returns at once: nothing selected yet, the note says the hint is being worked out.
        QTest::keyClick(w.windowHandle(), Qt::Key_H);
        QVERIFY(!analysis->Answered(pos));
        QCOMPARE(w.aidNote()->text(), QString::fromUtf8(text::kHintPending.get()));
        QCOMPARE(g.app.game.form1.move.SelectedCell, selected);
        QCOMPARE(w.board()->scene().blinkArrow, -1);
        QVERIFY(w.aidTimer()->isActive());

        // Once the answer is in, the hint shows as H shows it.
        QTRY_VERIFY_WITH_TIMEOUT(g.app.game.aids().blinking(), 30000);
        const Hint hint = analysis->HintFor(pos);
        QCOMPARE(hint.kind, Hint::Kind::Move);
        QCOMPARE(g.app.game.form1.move.SelectedCell, hint.cell);
        QCOMPARE(w.aidNote()->text(),
                 QString::fromUtf8(Fill(text::kHintMoves, hint.moves).c_str()));
        QTRY_COMPARE(w.board()->scene().blinkArrow, hint.direction);
        QVERIFY(!w.moveTimer()->isActive());  // the player makes the move
        QTRY_VERIFY(!w.aidTimer()->isActive());
    }

    void aPressBeforeTheHintComesDropsIt() {
        UiGame g({SeriesStage(13)});
        ui::MainWindow& w = *g.app.window;
        QVERIFY(QTest::qWaitForWindowActive(&w));
        const StageAnalysis* analysis = AnalysisIn(g);
        QVERIFY(analysis);
        QVERIFY(PlayToAPositionNotAnswered(g, *analysis));
        const Position pos = g.app.game.form1.board;
        QVERIFY(!analysis->Answered(pos));
        QTest::keyClick(w.windowHandle(), Qt::Key_H);
        QCOMPARE(w.aidNote()->text(), QString::fromUtf8(text::kHintPending.get()));

        // A press on an empty cell: the note goes, and the answer coming in later shows nothing.
        const int empty = [&] {
            for (int c = 0; c < kCellCount; ++c)
                if (pos.cells[static_cast<std::size_t>(c)] == TileKind::Empty) return c;
            return -1;
        }();
        QVERIFY(empty >= 0);
        Click(w.board(), empty);
        QVERIFY(!w.aidNote()->isVisible());
        const int selected = g.app.game.form1.move.SelectedCell;
        QTRY_VERIFY_WITH_TIMEOUT(analysis->Answered(pos), 30000);
        QTest::qWait(250);  // a poll or two after it
        QVERIFY(!w.aidNote()->isVisible());
        QCOMPARE(g.app.game.form1.move.SelectedCell, selected);
        QVERIFY(!g.app.game.aids().blinking());
        QVERIFY(!w.aidTimer()->isActive());
    }

    void afterAMoveThePositionIsAnsweredAheadAndHAnswersAtOnce() {
        // With the warning off and H not pressed, the position after the move is answered in
        // the background while the player thinks.
        UiGame g({SeriesStage(13)});
        ui::MainWindow& w = *g.app.window;
        QVERIFY(QTest::qWaitForWindowActive(&w));
        const StageAnalysis* analysis = AnalysisIn(g);
        QVERIFY(analysis);
        QCOMPARE(analysis->status(), AnalysisStatus::BoundReached);
        QVERIFY(PlayAnyMove(g));
        QVERIFY(PlayAnyMove(g));
        const Position pos = g.app.game.form1.board;
        QTRY_VERIFY_WITH_TIMEOUT(analysis->Answered(pos), 10000);
        QVERIFY(!w.aidTimer()->isActive());  // nothing waits on it: no polling

        QTest::keyClick(w.windowHandle(), Qt::Key_H);
        const Hint hint = analysis->HintFor(pos);
        QCOMPARE(hint.kind, Hint::Kind::Move);
        QCOMPARE(g.app.game.form1.move.SelectedCell, hint.cell);
        QCOMPARE(w.aidNote()->text(),
                 QString::fromUtf8(Fill(text::kHintMoves, hint.moves).c_str()));
        QVERIFY(g.app.game.aids().blinking());
    }

    void withoutHOrDTheWindowLooksAsWithoutTheAids() {
        // The same moves in a game without the aids and in one with them (D pressed on and off),
        // and every pixel of the window the same.
        const auto play = [](bool aids) {
            UiGame g({CoinPassStage()}, [aids](UiGame& game) { game.app.playAids = aids; });
            ui::MainWindow& w = *g.app.window;
            if (!QTest::qWaitForWindowActive(&w)) return QImage();
            if (aids) {
                if (!QTest::qWaitFor([&] { return !g.app.game.aids().waiting(); })) return QImage();
                QTest::keyClick(w.windowHandle(), Qt::Key_D);
                QTest::keyClick(w.windowHandle(), Qt::Key_D);
            }
            Click(w.board(), 58);
            ClickArrow(w, Left);
            if (!QTest::qWaitFor([&] { return !w.moveTimer()->isActive(); })) return QImage();
            Click(w.board(), 55);
            return w.grab().toImage();
        };
        const QImage without = play(false);
        const QImage with = play(true);
        QVERIFY(!without.isNull());
        QCOMPARE(with, without);
    }
};

}  // namespace

QTEST_MAIN(PlayAidWindowTest)
#include "PlayAidWindowTest.moc"
