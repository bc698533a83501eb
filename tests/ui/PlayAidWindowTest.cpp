// The play aids in the game's window: H selects the hinted piece and blinks its arrow with a
// note beside the board, D crosses out the arrows that ruin the stage, and with neither pressed
// the window looks as it always did.
#include <QLabel>
#include <QTest>
#include <QWindow>
#include <array>
#include <cstdlib>

#include "UiFixture.h"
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
