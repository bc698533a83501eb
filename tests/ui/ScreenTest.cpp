// Windows on the screen: each stands at its place as far as the screen allows, and message boxes
// fit the screen whatever their text and leave the big caption in sight.
#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>

#include "UiFixture.h"
#include "support/BoardPoint.h"
#include "ui/BoardView.h"
#include "ui/MainWindow.h"
#include "ui/MessageDialog.h"
#include "ui/OptionsDialog.h"
#include "ui/Placement.h"
#include "ui/QtPlatform.h"

using namespace vantrel2;
using namespace vantrel2::testing;

namespace {

// Runs check on the modal box that show() opens, once it is on view, then presses its only
// button; a box that is never checked is closed after a while, so the test ends either way.
void WhileTheBoxIsOpen(const std::function<void()>& show,
                       const std::function<void(QWidget*)>& check) {
    bool checked = false;
    QTimer poll;
    poll.setInterval(10);
    // show() blocks in the box's own event loop, so the polling has to be set up beforehand and
    // the check runs from a timer tick inside that loop. The locals captured by reference stay
    // alive because show() returns before this function does.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box || !box->isVisible() || checked) return;
        // Set before check runs, so no later tick checks or presses a second time. A QVERIFY that
        // fails inside check returns from check alone, and the box is still closed below.
        checked = true;
        check(box);
        const QList<QPushButton*> buttons = box->findChildren<QPushButton*>();
        if (buttons.size() == 1)
            buttons.front()->click();
        else
            box->close();
    });
    poll.start();
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, [] {
        if (QWidget* box = QApplication::activeModalWidget()) box->close();
    });
    // Covers a box that never becomes visible, or one that stays open after its button is pressed.
    // Without it show() might not return.
    giveUp.start(10000);
    show();
    QVERIFY2(checked, "a modal box was shown");
}

}  // namespace

class ScreenTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() {
        ui::SetUpApplication();
        // A run on a screen of a given size checks that it has it.
        const QString wanted = qEnvironmentVariable("VANTREL2_SCREEN");
        // With the variable unset, any screen will do. When it is set, it must read as width x
        // height, so a screen 800 wide and 600 high needs "800x600". A mismatch fails
        // initTestCase, and Qt Test then runs none of the other slots.
        if (!wanted.isEmpty()) {
            const QSize size = QGuiApplication::primaryScreen()->size();
            QCOMPARE(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()), wanted);
        }
    }

    void aWindowPlacedPastTheScreensEdgeIsMovedOntoIt() {
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QWidget window;
        window.setFixedSize(240, 139);
        // The window is 240 by 139 but is placed only 100 and 50 pixels short of the corner, so
        // even without a frame it would reach 139 pixels past the right edge and 88 past the
        // bottom.
        ui::PlaceWindow(&window, area.bottomRight() - QPoint(100, 50));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Once framed, the whole frame lies on the screen.
        QTRY_VERIFY(area.contains(window.frameGeometry()));
        // Equal corners show that the window moved just as far as it had to, and not to the middle
        // or to some other default place.
        QCOMPARE(window.frameGeometry().bottomRight(), area.bottomRight());
        // Where the place lies on the screen, it stands.
        ui::PlaceWindow(&window, QPoint(83, 101));
        // This holds only on a screen with room for the framed window at (83, 101), roughly 323 by
        // 240 pixels and the frame.
        QCOMPARE(window.frameGeometry().topLeft(), QPoint(83, 101));
    }

    void theGamesWindowsStandAtTheirPlaces() {
        UiGame g({OneMoveStage()});
        QCOMPARE(g.app.window->frameGeometry().topLeft(), QPoint(143, 137));
        g.app.window->optionItem(0)->trigger();
        // The dialog is looked at as soon as trigger() returns, so opening the options must not
        // block as a message box does.
        QCOMPARE(g.app.platform.optionsDialog()->frameGeometry().topLeft(), QPoint(83, 101));
    }

    void longTextIsBoundedWithAMark() {
        const QString path = QStringLiteral("「/home/player/") + QString(60000, QLatin1Char('a')) +
                             QStringLiteral(".mt2」を読めません。");
        const QString shown = ui::BoundedText(path);
        // The 60000 letters offer no place to break, so the run is shortened in its middle. The
        // folder at the front and the file's ending both stay readable.
        QVERIFY(shown.size() < 1100);
        QVERIFY(shown.startsWith(QStringLiteral("「/home/player/aaa")));
        QVERIFY(shown.endsWith(QStringLiteral("aaa.mt2」を読めません。")));
        QVERIFY(shown.contains(QStringLiteral("a…a")));
        // Japanese breaks between its characters: a long message is kept whole, to scroll.
        const QString story(32767, QChar(0x3042));
        QCOMPARE(ui::BoundedText(story), story);
        QCOMPARE(ui::BoundedText(QStringLiteral("ステージくりあ！！")),
                 QStringLiteral("ステージくりあ！！"));
        const QString huge = QString(50000, QChar(0x3044));
        const QString cut = ui::BoundedText(huge);
        // The one extra character is the "…" mark. 32767 characters pass whole and 50000 do not,
        // so kBoxMaxText lies between the two.
        QCOMPARE(cut.size(), layout::kBoxMaxText + 1);
        QVERIFY(cut.endsWith(QStringLiteral("い…")));
    }

    void messageBoxesFitTheScreenWhateverTheirText() {
        UiGame g({OneMoveStage()});
        // UiGame's constructor installs an answer that only records the text, so this has to come
        // after the game is built.
        g.app.platform.answerMessage = nullptr;  // the real box
        const QString longName = QStringLiteral("「/home/player/") +
                                 QString(60000, QLatin1Char('a')) +
                                 QStringLiteral(".mt2」を読めません。\nファイルがありません");
        const QString longMessage(32767, QChar(0x3042));
        QString manyLines;
        for (int i = 0; i < 2000; ++i) manyLines += QStringLiteral("%1 行目\n").arg(i);
        // Each text strains the box differently: a run with nowhere to break presses on its width,
        // an endless paragraph on its height once wrapped, and 2000 short lines on its height
        // without any wrapping.
        for (const QString& text : {longName, longMessage, manyLines}) {
            WhileTheBoxIsOpen(
                [&] { g.app.platform.MessageBox(text.toStdString(), "オメデトォ"); },
                [&](QWidget* box) {
                    const QRect screen = box->screen()->availableGeometry();
                    QVERIFY2(screen.contains(box->frameGeometry()),
                             qPrintable(QStringLiteral("%1 x %2 on %3 x %4")
                                            .arg(box->frameGeometry().width())
                                            .arg(box->frameGeometry().height())
                                            .arg(screen.width())
                                            .arg(screen.height())));
                    QPushButton* ok = box->findChild<QPushButton*>();
                    QVERIFY(ok && ok->isVisible());
                    // The button is checked against the screen and then against the box, each in
                    // its own coordinates. A box that fits the screen could still have its button
                    // laid out past its own edge, where it would be clipped.
                    QVERIFY(screen.contains(QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size())));
                    QVERIFY(box->rect().contains(QRect(ok->mapTo(box, QPoint(0, 0)), ok->size())));
                    QVERIFY(box->isModal());
                });
        }
    }

    void theClearBoxLeavesStageClearInSightAndItsTitleWhole() {
        // The second stage gives the game somewhere to go after the clear: the label turning to
        // "2" is what ends the wait below.
        UiGame g({OneMoveStage(), OneMoveStage()});
        g.app.platform.answerMessage = nullptr;
        ui::MainWindow& w = *g.app.window;
        QTest::mouseClick(w.board(), Qt::LeftButton, {}, CellCentre(60));
        WhileTheBoxIsOpen(
            [&] {
                // The first click selected the gem at 60, and its right arrow stands on 61. The
                // gem then slides to 63 while QTRY runs the events, and the clear box opens from
                // within that wait.
                QTest::mouseClick(w.board(), Qt::LeftButton, {}, CellCentre(61));
                QTRY_VERIFY_WITH_TIMEOUT(g.app.game.form1.StageLabel == "2", 5000);
            },
            [&](QWidget* box) {
                QCOMPARE(box->windowTitle(), QStringLiteral("オメデトォ"));
                QCOMPARE(w.board()->scene().caption, std::string("Stage Clear!!"));
                // The caption's place is given in the board's coordinates and the box's frame in
                // the screen's, so both caption and board are mapped to the screen before they are
                // compared.
                const QRect caption(
                    w.board()->mapToGlobal(ui::BoardView::CaptionRect(2200).topLeft()),
                    ui::BoardView::CaptionRect(2200).size());
                const QRect board(w.board()->mapToGlobal(QPoint(0, 0)), w.board()->size());
                const QRect frame = box->frameGeometry();
                QVERIFY(!frame.intersects(caption));
                QVERIFY(board.contains(frame));
                QVERIFY(frame.top() > caption.bottom());
                auto* message = qobject_cast<ui::MessageDialog*>(box);
                QVERIFY(message);
                // The message is short, so a box sized by its text alone could be too narrow for
                // the title.
                QVERIFY(box->width() >= message->TitleWidth());
                QCOMPARE(message->textView()->toPlainText(), QStringLiteral("ステージくりあ！！"));
            });
    }
};

QTEST_MAIN(ScreenTest)
#include "ScreenTest.moc"
