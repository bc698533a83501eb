// Ending the game: every window takes the window system's close (what a close button, a window
// manager or Alt+F4 sends) and a termination signal, after real modal message boxes, and the
// program ends with the settings written once.
#include <qpa/qwindowsysteminterface.h>
#include <signal.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cstdlib>
#include <functional>

#include "UiFixture.h"
#include "support/BoardPoint.h"
#include "ui/BoardView.h"
#include "ui/CloseRequests.h"
#include "ui/EndingWindow.h"
#include "ui/MainWindow.h"
#include "ui/OptionsDialog.h"
#include "ui/QtPlatform.h"
#include "ui/TerminationSignals.h"

using namespace vantrel2;
using namespace vantrel2::testing;

namespace {

// What the window system does when the player closes a window.
void WindowSystemClose(QWidget* w) { QWindowSystemInterface::handleCloseEvent(w->windowHandle()); }

ui::GameApp* signalTarget = nullptr;  // the game a termination signal ends

enum class How { WindowSystem, Signal, QuitCommand };

// A player who clears one-move stages from `first` on, answering each message box with Return
// as it comes up, all inside the program's real event loop. `act` runs on every step and may
// end the game; the loop ends when the program does.
struct Play {
    explicit Play(int first) : game(std::vector<RecordText>(30, OneMoveStage())) {
        game.app.platform.answerMessage = nullptr;  // real boxes, shown modally
        game.app.game.form1.StageLabel = std::to_string(first);
        if (!game.app.game.FileOpen()) std::abort();  // the stage file is whole
        game.app.game.GameStart();
        game.app.window->Sync();
        signalTarget = &game.app;
    }
    ~Play() { signalTarget = nullptr; }

    // True when the program ended by itself, false when it was still running after a long wait.
    bool Run(const std::function<void()>& act) {
        QTimer player;
        int presses = 0;
        QObject::connect(&player, &QTimer::timeout, [&] {
            act();
            if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                if (answerBoxes) QTest::keyClick(box, Qt::Key_Return);
                return;
            }
            const Form1State& f = game.app.game.form1;
            if (f.open && f.enabled && !f.move.timerEnabled)
                QTest::mouseClick(game.app.window->board(), Qt::LeftButton, {},
                                  CellCentre(presses++ % 2 ? 61 : 60));
        });
        player.start(15);
        bool ended = true;
        QTimer hang;  // only against a hang; never a measure of speed
        hang.setSingleShot(true);
        QObject::connect(&hang, &QTimer::timeout, [&] {
            ended = false;
            QCoreApplication::exit(1);
        });
        hang.start(30000);
        QApplication::exec();
        return ended;
    }

    void End(How how) {
        switch (how) {
            case How::WindowSystem:
                WindowSystemClose(game.app.platform.endingWindow()
                                      ? static_cast<QWidget*>(game.app.platform.endingWindow())
                                      : game.app.window.get());
                break;
            case How::Signal:
                raise(SIGTERM);
                break;
            case How::QuitCommand:
                game.app.window->gameItem(1)->trigger();
                break;
        }
    }

    QString Settings() const { return game.Path(QStringLiteral("Vantrel2.ini")); }

    UiGame game;
    bool answerBoxes = true;
};

}  // namespace

Q_DECLARE_METATYPE(How)

class CloseTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() {
        ui::SetUpApplication();
        QVERIFY(ui::EndOnTerminationSignals([] {
            if (signalTarget) signalTarget->End();
        }));
    }

    void endingWindowEndsTheProgramHoweverItCloses_data() {
        QTest::addColumn<How>("how");
        QTest::addColumn<bool>("afterTheFade");
        QTest::newRow("window system, after the fade") << How::WindowSystem << true;
        QTest::newRow("window system, as it opens") << How::WindowSystem << false;
        QTest::newRow("termination signal") << How::Signal << true;
    }
    void endingWindowEndsTheProgramHoweverItCloses() {
        QFETCH(How, how);
        QFETCH(bool, afterTheFade);
        // Several stages, each with its box, then the ending: the way a player gets there.
        for (int run = 0; run < 3; ++run) {
            Play play(26);
            bool sent = false;
            const bool ended = play.Run([&] {
                ui::EndingWindow* e = play.game.app.platform.endingWindow();
                if (!e || sent) return;
                if (afterTheFade) {
                    e->timer()->setInterval(1);  // the curtain and the fade, fast
                    if (play.game.app.game.form3->timerEnabled) return;
                }
                // The settings went out as the main window closed; nothing may write them again.
                QVERIFY(QFile::remove(play.Settings()));
                sent = true;
                play.End(how);
            });
            QVERIFY2(ended, "the program still ran after its ending window was closed");
            QVERIFY(sent);
            if (how == How::WindowSystem)
                QVERIFY(!play.game.app.platform.endingWindow()->isVisible());
            play.game.app.End();  // a second request to end changes nothing
            QVERIFY(!QFile::exists(play.Settings()));
        }
    }

    void mainWindowEndsTheProgramHoweverItCloses_data() {
        QTest::addColumn<How>("how");
        QTest::newRow("window system") << How::WindowSystem;
        QTest::newRow("termination signal") << How::Signal;
        QTest::newRow("quit command") << How::QuitCommand;
    }
    void mainWindowEndsTheProgramHoweverItCloses() {
        QFETCH(How, how);
        Play play(27);
        bool sent = false;
        const bool ended = play.Run([&] {
            // After a cleared stage and its box, with the next stage on the board.
            if (sent || play.game.app.game.form1.StageLabel != "28" ||
                QApplication::activeModalWidget())
                return;
            sent = true;
            play.End(how);
        });
        QVERIFY2(ended, "the program still ran after its main window was closed");
        QVERIFY(!play.game.app.window->isVisible());
        QVERIFY(!play.game.app.game.form1.open);
        QVERIFY(QFile::exists(play.Settings()));
        QVERIFY(QFile::remove(play.Settings()));
        play.game.app.End();
        QVERIFY(!QFile::exists(play.Settings()));  // written once
    }

    // A logout or a kill may come while a message box is open, the options dialog too.
    void terminationSignalDuringABoxEndsTheProgram_data() {
        QTest::addColumn<bool>("optionsOpen");
        QTest::newRow("clear box") << false;
        QTest::newRow("clear box over the options dialog") << true;
    }
    void terminationSignalDuringABoxEndsTheProgram() {
        QFETCH(bool, optionsOpen);
        Play play(28);
        play.answerBoxes = false;
        bool sent = false;
        const bool ended = play.Run([&] {
            const Form1State& f = play.game.app.game.form1;
            if (optionsOpen && f.move.timerEnabled && !play.game.app.game.form2)
                play.game.app.window->optionItem(0)->trigger();  // the move goes on under it
            if (!sent && QApplication::activeModalWidget()) {
                sent = true;
                play.End(How::Signal);
            }
        });
        QVERIFY2(ended, "the program still ran after a termination signal");
        QVERIFY(sent);
        QVERIFY(!play.game.app.game.form1.open);
        QVERIFY(!QGuiApplication::modalWindow());
        QVERIFY(QFile::remove(play.Settings()));
        // The steps after the box still run as the loops unwind; they write nothing more.
        QCoreApplication::processEvents();
        play.game.app.End();
        QVERIFY(!QFile::exists(play.Settings()));
    }

    void optionsDialogTakesTheWindowSystemsCloseWhileTheMainWindowRefusesIt() {
        Play play(28);
        int step = 0;
        const char* fault = nullptr;  // what went wrong, when the loop was ended early
        const auto fail = [&fault](const char* what) {
            fault = what;
            QCoreApplication::exit(1);
        };
        QVERIFY(play.Run([&] {
            ui::OptionsDialog* d = play.game.app.platform.optionsDialog();
            const Form1State& f = play.game.app.game.form1;
            switch (step) {
                case 0:
                    if (!d) {
                        play.game.app.window->optionItem(1)->trigger();
                        return;
                    }
                    // While the dialog is open the main window refuses the close, by either
                    // path a close request takes; the dialog takes it, applying nothing.
                    if (play.game.app.TakeClose(play.game.app.window->internalWinId()))
                        return fail("the game took a close request of the disabled window");
                    WindowSystemClose(play.game.app.window.get());
                    WindowSystemClose(d);
                    step = 1;
                    return;
                case 1:
                    if (d || play.game.app.game.form2) return;
                    if (!f.open || !f.enabled || f.StageLabel != "28")
                        return fail("the main window did not stay as it was");
                    WindowSystemClose(play.game.app.window.get());
                    step = 2;
                    return;
                default:
                    return;
            }
        }));
        QVERIFY2(!fault, fault);
        QVERIFY(!play.game.app.game.form1.open);
        QVERIFY(QFile::exists(play.Settings()));
    }

    // Qt drops a window system's close of a window it counts as blocked by a modal window. The
    // game takes its windows' close requests in hand, so such a count can never keep a window
    // of the game open: here a modal window that is none of the game's blocks the ending window,
    // and its close still ends the program.
    void aCloseIsNotLostToAModalWindowQtStillCounts() {
        Play play(29);
        QDialog stray;  // counted as modal by Qt, but no box of the game
        stray.setWindowModality(Qt::ApplicationModal);
        bool sent = false;
        QVERIFY(play.Run([&] {
            ui::EndingWindow* e = play.game.app.platform.endingWindow();
            if (!e || sent || !e->isVisible()) return;
            stray.show();
            WindowSystemClose(e);  // Qt's own way: dropped
            if (!e->isVisible()) QCoreApplication::exit(1);
            sent = true;
            QVERIFY(play.game.app.TakeClose(e->internalWinId()));
        }));
        QVERIFY(sent);
        QVERIFY(!play.game.app.platform.endingWindow()->isVisible());
    }

    // While a box of the game is open the close waits for it, as every other input does.
    void aCloseWaitsForABoxOfTheGame() {
        Play play(1);
        play.answerBoxes = false;
        bool checked = false;
        play.Run([&] {
            if (checked || !qobject_cast<QDialog*>(QApplication::activeModalWidget())) return;
            checked = true;
            QVERIFY(play.game.app.platform.InModalBox());
            QVERIFY(!play.game.app.TakeClose(play.game.app.window->internalWinId()));
            QVERIFY(play.game.app.game.form1.open);
            QCoreApplication::exit(0);
        });
        QVERIFY(checked);
    }

    // The filter hands on exactly the window system's close requests (WM_PROTOCOLS with
    // WM_DELETE_WINDOW) and leaves every other event to Qt.
    void closeRequestsAreTakenFromTheWindowSystemsEvents() {
        quintptr asked = 0;
        ui::CloseRequests filter(7, 9, [&](quintptr w) {
            asked = w;
            return true;
        });
        xcb_client_message_event_t request{};
        request.response_type = XCB_CLIENT_MESSAGE | 0x80;  // sent by another client
        request.format = 32;
        request.window = 0x1234;
        request.type = 7;
        request.data.data32[0] = 9;
        QVERIFY(filter.nativeEventFilter("xcb_generic_event_t", &request, nullptr));
        QCOMPARE(asked, quintptr{0x1234});
        asked = 0;
        request.data.data32[0] = 8;  // another protocol (WM_TAKE_FOCUS, a ping)
        QVERIFY(!filter.nativeEventFilter("xcb_generic_event_t", &request, nullptr));
        request.data.data32[0] = 9;
        request.response_type = XCB_KEY_PRESS;
        QVERIFY(!filter.nativeEventFilter("xcb_generic_event_t", &request, nullptr));
        request.response_type = XCB_CLIENT_MESSAGE;
        QVERIFY(!filter.nativeEventFilter("windows_generic_MSG", &request, nullptr));
        QCOMPARE(asked, quintptr{0});
    }
};

QTEST_MAIN(CloseTest)
#include "CloseTest.moc"
