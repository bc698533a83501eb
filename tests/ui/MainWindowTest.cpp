// The real windows, headless: layout, presses on the board, the inverted board, the dialogs.
#include <QtTest/qtestspontaneevent.h>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QHeaderView>
#include <QMenuBar>
#include <QMessageBox>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStyleOptionSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <QWindow>
#include <algorithm>
#include <cmath>

#include "UiFixture.h"
#include "files/SettingsFile.h"
#include "game/Pictures.h"
#include "support/BoardPoint.h"
#include "ui/BoardView.h"
#include "ui/EndingWindow.h"
#include "ui/FileDialog.h"
#include "ui/Fonts.h"
#include "ui/HelpViewer.h"
#include "ui/MainWindow.h"
#include "ui/OptionsDialog.h"
#include "ui/Pictures.h"
#include "ui/QtPlatform.h"

using namespace vantrel2;
using namespace vantrel2::testing;

namespace {

// A stage with a blue gem at cell 60 and room around it, a blue target at 63, a wall in the
// corner and a silver gem that keeps the stage from being cleared.
RecordText OpenStage() {
    RecordText r;
    r.label = "練習";
    r.maps.put(60, TileKind::BlueGem).put(63, TileKind::BlueTarget);
    r.maps.put(0, TileKind::Wall).put(100, TileKind::SilverGem);
    r.limits = {"5", "3", "2", "1", "0"};
    return r;
}

// The direct children of a panel that show this text, from the top down.
QList<QLabel*> LabelsReading(QWidget* panel, const QString& text) {
    QList<QLabel*> found;
    for (QLabel* label : panel->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        if (label->text() == text) found << label;
    std::sort(found.begin(), found.end(), [](QLabel* a, QLabel* b) { return a->y() < b->y(); });
    return found;
}

// The side panel's pictures (its children that are no labels), from the top down.
QList<QWidget*> PicturesOf(QWidget* panel) {
    QList<QWidget*> found;
    for (QWidget* w : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!qobject_cast<QLabel*>(w)) found << w;
    std::sort(found.begin(), found.end(), [](QWidget* a, QWidget* b) { return a->y() < b->y(); });
    return found;
}

// The first and last columns of a label that hold its text: pixels well darker than its
// ground (the text is black on the panel's light grey).
QPair<int, int> InkColumns(QWidget* w) {
    const QImage image = w->grab().toImage();
    const int ground = qGray(w->palette().color(QPalette::Window).rgb());
    int first = image.width(), last = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < ground - 80)
                first = std::min(first, x), last = std::max(last, x);
    return {first, last};
}

// A stage the player can press anywhere on: plates where presses on shared pixel lines tell
// one cell from another.
RecordText PressStage() {
    RecordText r;
    for (int cell : {0, 60, 61, 62, 71, 72, 120}) r.maps.put(cell, TileKind::Plate);
    r.maps.put(100, TileKind::SilverGem);  // keeps the stage from being cleared
    return r;
}

}  // namespace

class MainWindowTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() {
        // Qt's own settings (the file dialog's) go to the tests' folder, not the player's.
        QStandardPaths::setTestModeEnabled(true);
        ui::SetUpApplication();
    }

    void windowHasItsSizeCaptionAndPlaces() {
        UiGame g({OpenStage()});
        QVERIFY(g.started);
        ui::MainWindow& w = *g.app.window;
        QCOMPARE(w.windowTitle(), QStringLiteral("ミルトカver2.00"));
        QCOMPARE(w.pos(), QPoint(143, 137));  // 2145, 2055 twips on the screen
        QCOMPARE(w.centralWidget()->size(), QSize(466, 369));
        QVERIFY(!(w.windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(w.windowFlags() & Qt::WindowMinimizeButtonHint);
        QCOMPARE(w.minimumSize(), w.maximumSize());
        QCOMPARE(w.board()->geometry(), QRect(0, 8, 357, 357));
        QCOMPARE(w.sidePanel()->geometry(), QRect(368, 8, 89, 273));
        QCOMPARE(w.modeLabel()->pos(), QPoint(368, 296));
        QCOMPARE(w.stageLabel()->pos(), QPoint(432, 296));
        QCOMPARE(w.startButton()->geometry(), QRect(368, 320, 89, 41));
        QCOMPARE(w.startButton()->text(), QStringLiteral("スタート"));
        // The board panel ends 60 twips (4 pixels) above the bottom of the client area.
        QCOMPARE(369 - w.board()->geometry().bottom() - 1, 4);
        QCOMPARE(w.limiter(0)->text(), QStringLiteral("5"));
        QCOMPARE(w.limiter(4)->text(), QStringLiteral("0"));
        QCOMPARE(w.limiter(5)->text(), QStringLiteral("∞"));
        QCOMPARE(w.limiter(0)->geometry(), QRect(61, 31, 21, 19));
        QCOMPARE(w.modeLabel()->text(), QStringLiteral("STAGE"));
        QCOMPARE(w.modeLabel()->palette().color(QPalette::WindowText), QColor(0, 0, 192));
        QCOMPARE(w.stageLabel()->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        QVERIFY(w.stageLabel()->isVisible());
    }

    void menusHaveTheirCaptionsAndShortcuts() {
        UiGame g({OpenStage()});
        ui::MainWindow& w = *g.app.window;
        const QList<QAction*> top = w.menuBar()->actions();
        QCOMPARE(top.size(), 3);
        QCOMPARE(top[0]->text(), QStringLiteral("ゲーム(&G)"));
        QCOMPARE(top[1]->text(), QStringLiteral("オプション(&O)"));
        QCOMPARE(top[2]->text(), QStringLiteral("ヘルプ(&H)"));
        QVERIFY(top[2]->menu() == nullptr);  // the title itself is the command
        struct Item {
            QAction* action;
            const char* caption;
            QKeySequence shortcut;
        } items[] = {
            {w.gameItem(0), "スタート(&S)", QKeySequence(Qt::CTRL | Qt::Key_G)},
            {w.gameItem(1), "ヤメル(&E)", QKeySequence(Qt::CTRL | Qt::Key_E)},
            {w.gameItem(3), "ステージファイルを読む(&L)", QKeySequence(Qt::CTRL | Qt::Key_S)},
            {w.optionItem(0), "ブロックのスピード", QKeySequence()},
            {w.optionItem(1), "ステージ変更", QKeySequence()},
            {w.optionItem(2), "背景BMPヲ設定する", QKeySequence()},
        };
        for (const Item& item : items) {
            QCOMPARE(item.action->text(), QString::fromUtf8(item.caption));
            QCOMPARE(item.action->shortcut(), item.shortcut);
        }
        QVERIFY(w.gameItem(2)->isSeparator());
    }

    void pressOnAPieceShowsItsArrowsAndTheMoveRunsTickByTick() {
        UiGame g({OpenStage()});
        ui::MainWindow& w = *g.app.window;
        QTest::mouseClick(w.board(), Qt::LeftButton, {}, CellCentre(60));
        const MoveState& m = g.app.game.form1.move;
        QCOMPARE(m.SelectedCell, 60);
        QCOMPARE(m.arrowLeft[Right], CellLeft(61));
        QCOMPARE(m.arrowTop[Up], CellTop(49));
        // The arrow is drawn where it stands.
        const QImage shown = w.board()->grab().toImage();
        // The arrows are open in the middle: compare the whole cells, not their centres.
        const auto cell = [&](int i) {
            return shown.copy(QRect(CellCentre(i) - QPoint(15, 15), QSize(31, 31)));
        };
        QVERIFY(cell(61) != cell(62));

        QTest::mouseClick(w.board(), Qt::LeftButton, {}, CellCentre(61));  // the right arrow
        QVERIFY(w.moveTimer()->isActive());
        QCOMPARE(w.moveTimer()->interval(), 61);
        QCOMPARE(w.moveTimer()->timerType(), Qt::PreciseTimer);
        QTRY_COMPARE(g.app.game.form1.board.at(61), TileKind::BlueGem);
        QTRY_VERIFY(!w.moveTimer()->isActive());  // met its target at 63
        QCOMPARE(g.app.game.form1.board.at(62), TileKind::Empty);
        QCOMPARE(g.app.game.form1.board.at(63), TileKind::Empty);
    }

    void rightPressOnACellOnlyHidesTheArrows() {
        UiGame g({OpenStage()});
        ui::MainWindow& w = *g.app.window;
        QTest::mouseClick(w.board(), Qt::LeftButton, {}, CellCentre(60));
        QTest::mouseClick(w.board(), Qt::RightButton, {}, CellCentre(30));
        QCOMPARE(g.app.game.form1.move.SelectedCell, 60);
        for (int a = 0; a < 4; ++a) QCOMPARE(g.app.game.form1.move.arrowLeft[a], kParked);
    }

    void invertedBoardLeavesTheBigCaptionAsItIs() {
        UiGame g({OpenStage()});
        ui::BoardView* board = g.app.window->board();
        Form1State& f = g.app.game.form1;
        g.app.window->Sync();
        const QImage plain = board->Render();
        f.Shape1DrawMode = 2;
        g.app.window->Sync();
        const QImage inverted = board->Render();
        // Every pixel of the board shows inverted, cells and background alike, up to its last
        // row and column; the panel's border around it lies outside the overlay.
        for (int y = 0; y < 357; ++y) {
            for (int x = 0; x < 357; ++x) {
                const bool board = x >= 2 && x < 2 + 353 && y >= 2 && y < 2 + 353;
                const QRgb want = board ? ~plain.pixel(x, y) : plain.pixel(x, y);
                if ((inverted.pixel(x, y) & 0xFFFFFF) != (want & 0xFFFFFF))
                    QFAIL(qPrintable(QStringLiteral("pixel %1, %2").arg(x).arg(y)));
            }
        }

        f.Label3Top = 2200;
        g.app.window->Sync();
        const QImage captioned = board->Render();
        int captionPixels = 0;
        for (int y = 147; y < 147 + 57; ++y)
            for (int x = 42; x < 42 + 289; ++x)
                if (captioned.pixelColor(x, y) == QColor(0x80, 0x00, 0x00)) ++captionPixels;
        QVERIFY2(captionPixels > 50, "the caption is drawn in its own dark red over the board");
        f.Shape1DrawMode = 3;
        f.Label3Top = kParked;
        g.app.window->Sync();
        QCOMPARE(board->Render(), plain);
    }

    void boardShowsInvertedUnderTheCaptionWhileTheClearBoxIsOpen() {
        UiGame g({OneMoveStage(), OpenStage()});
        ui::BoardView* board = g.app.window->board();
        const QImage before = board->grab().toImage();
        QImage whileOpen;
        g.app.platform.answerMessage = [&](const QString& text, const QString&) {
            if (text == QStringLiteral("ステージくりあ！！")) whileOpen = board->grab().toImage();
        };
        QTest::mouseClick(board, Qt::LeftButton, {}, CellCentre(60));
        QTest::mouseClick(board, Qt::LeftButton, {}, CellCentre(61));
        QTRY_VERIFY(!whileOpen.isNull());
        // An empty cell far from the caption: its background and border show inverted.
        const QPoint empty = CellCentre(100 + 9) + QPoint(5, 5);
        QCOMPARE(whileOpen.pixel(empty) & 0xFFFFFF, ~before.pixel(empty) & 0xFFFFFF);
        const QPoint border(2 + 32 * 9, 2 + 32 * 9 + 10);
        QCOMPARE(whileOpen.pixelColor(border), QColor(Qt::white));
        int caption = 0;
        for (int y = 149; y < 200; ++y)
            for (int x = 42; x < 330; ++x)
                if (whileOpen.pixelColor(x, y) == QColor(0x80, 0x00, 0x00)) ++caption;
        QVERIFY2(caption > 50,
                 "\"Stage Clear!!\" stands in its own dark red over the inverted board");
        // After the box, the next stage is on the board, drawn plainly again.
        QCOMPARE(g.app.game.form1.StageLabel, "2");
        QCOMPARE(board->grab().toImage().pixel(empty), before.pixel(empty));
    }

    void windowManagersCloseOfTheOptionsDialogAppliesNothing() {
        std::vector<RecordText> records{OpenStage(), OpenStage(), OpenStage()};
        UiGame g(records);
        g.app.game.form1.HighestStage = 3;
        for (int page : {0, 1}) {
            g.app.window->optionItem(page)->trigger();
            ui::OptionsDialog* d = g.app.platform.optionsDialog();
            QVERIFY(d && d->isVisible());
            d->bar(page)->triggerAction(QAbstractSlider::SliderToMaximum);
            // As the window manager's close button sends it.
            QCloseEvent close;
            QSpontaneKeyEvent::setSpontaneous(&close);
            QCoreApplication::sendEvent(d, &close);
            QVERIFY(close.isAccepted());
            QVERIFY(!d->isVisible());
            QVERIFY(!g.app.game.form2);
            QVERIFY(g.app.window->isEnabled());
            QCOMPARE(g.app.game.form1.Timer1Interval, 61);
            QCOMPARE(g.app.window->stageLabel()->text(), QStringLiteral("1"));
        }
        // The same through the window's own close, the way the platform delivers it.
        g.app.window->optionItem(1)->trigger();
        ui::OptionsDialog* d = g.app.platform.optionsDialog();
        QVERIFY(d->windowHandle()->close());
        QVERIFY(!g.app.game.form2);
        QVERIFY(g.app.window->isEnabled());
    }

    void optionsDialogTakesTheKeyboardAndEnterApplies() {
        std::vector<RecordText> records{OpenStage(), OpenStage(), OpenStage()};
        UiGame g(records);
        g.app.game.form1.HighestStage = 3;
        g.app.window->optionItem(0)->trigger();
        ui::OptionsDialog* d = g.app.platform.optionsDialog();
        QVERIFY(QTest::qWaitForWindowActive(d));
        QCOMPARE(QApplication::focusWidget(), d->applyButton(0));
        d->bar(0)->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QTest::keyClick(d->windowHandle(), Qt::Key_Return);
        QVERIFY(!g.app.game.form2);
        QCOMPARE(g.app.game.form1.Timer1Interval, 53);

        g.app.window->optionItem(1)->trigger();
        d = g.app.platform.optionsDialog();
        QVERIFY(QTest::qWaitForWindowActive(d));
        QCOMPARE(QApplication::focusWidget(), d->applyButton(1));
        // The hidden speed page's button takes no focus.
        QCOMPARE(d->applyButton(0)->focusPolicy(), Qt::NoFocus);
        d->bar(1)->triggerAction(QAbstractSlider::SliderToMaximum);
        QTest::keyClick(d->windowHandle(), Qt::Key_Enter, Qt::KeypadModifier);
        QVERIFY(!g.app.game.form2);
        QCOMPARE(g.app.window->stageLabel()->text(), QStringLiteral("3"));
    }

    void keyboardPlaysAStageToItsClear() {
        UiGame g({OneMoveStage(), OpenStage()});
        ui::MainWindow& w = *g.app.window;
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QWindow* window = w.windowHandle();
        QCOMPARE(w.board()->scene().cursorCell, -1);  // no cursor before the first key
        QTest::keyClick(window, Qt::Key_Left);
        QCOMPARE(w.board()->scene().cursorCell, 60);  // the centre
        // The cursor is framed in white over the cell.
        const QImage shown = w.board()->grab().toImage();
        const QRect cell = ui::BoardView::CellRect(60);
        for (QPoint at : {QPoint(cell.left() + 2, cell.center().y()),
                          QPoint(cell.center().x(), cell.bottom() - 1)})
            QCOMPARE(shown.pixelColor(at), ui::BoardView::kCursorColour);
        QTest::keyClick(window, Qt::Key_Right);
        QCOMPARE(w.board()->scene().cursorCell, 61);
        QVERIFY(w.board()->grab().toImage().pixelColor(cell.left() + 2, cell.center().y()) !=
                ui::BoardView::kCursorColour);
        QTest::keyClick(window, Qt::Key_Left);
        QCOMPARE(w.board()->scene().cursorCell, 60);
        QTest::keyClick(window, Qt::Key_Space);  // selects the blue gem there
        QCOMPARE(g.app.game.form1.move.SelectedCell, 60);
        QCOMPARE(w.board()->scene().arrowLeft[Right], CellLeft(61));
        QTest::keyClick(window, Qt::Key_Escape);
        QCOMPARE(w.board()->scene().arrowLeft[Right], kParked);
        // The yellow of the cursor's frame in a cell, as the board shows it.
        const auto yellowIn = [&](int at) {
            const QImage board = w.board()->Render();
            const QRect r = ui::BoardView::CellRect(at);
            int n = 0;
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x)
                    n += board.pixelColor(x, y) == ui::BoardView::kCursorColour;
            return n;
        };
        // While the clear shows on the inverted board, the cursor is not drawn over it.
        const auto answer = g.app.platform.answerMessage;
        int yellowWhileClear = -1;
        g.app.platform.answerMessage = [&](const QString& text, const QString& title) {
            answer(text, title);
            QCOMPARE(g.app.game.form1.Shape1DrawMode, layout::kDrawInverted);
            QCOMPARE(w.board()->scene().cursorCell, -1);
            yellowWhileClear = yellowIn(g.app.game.form1.CursorCell);
        };
        QTest::keyClick(window, Qt::Key_Return);
        QTest::keyClick(window, Qt::Key_Right);  // the right arrow: the gem slides into its target
        QVERIFY(w.moveTimer()->isActive());
        QVERIFY(yellowIn(60) > 100);          // drawn while the gem moves
        QTest::keyClick(window, Qt::Key_Up);  // ignored while the move runs
        QTRY_COMPARE(g.messages.size(), 1);
        QCOMPARE(g.messages[0], QStringLiteral("オメデトォ: ステージくりあ！！"));
        QCOMPARE(yellowWhileClear, 0);
        QCOMPARE(g.app.game.form1.StageLabel, "2");
        QCOMPARE(w.board()->scene().cursorCell, 62);  // where the gem last stood
        QVERIFY(yellowIn(62) > 100);                  // and drawn again on the next stage
    }

    void menuShortcutsStillWorkBesideTheKeys() {
        UiGame g({OpenStage()});
        ui::MainWindow& w = *g.app.window;
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTest::keyClick(w.windowHandle(), Qt::Key_Space);
        QTest::keyClick(w.windowHandle(), Qt::Key_Right);
        QTRY_COMPARE(g.app.game.form1.board.at(61), TileKind::BlueGem);
        QTest::keyClick(w.windowHandle(), Qt::Key_G, Qt::ControlModifier);  // Start
        QVERIFY(!w.moveTimer()->isActive());
        QCOMPARE(g.app.game.form1.board.at(60), TileKind::BlueGem);
        QCOMPARE(w.startButton()->focusPolicy(), Qt::NoFocus);
    }

    void backgroundShowsBehindTheCellsAtItsOwnSize() {
        UiGame g({OpenStage()});
        QImage picture(40, 40, QImage::Format_RGB32);
        picture.fill(QColor(0, 200, 0));
        const QString path = g.Path(QStringLiteral("green.bmp"));
        QVERIFY(picture.save(path, "BMP"));
        QVERIFY(!g.app.platform.ShowBackground(path.toStdString()));
        g.app.window->Sync();
        const QImage shown = g.app.window->board()->Render();
        QCOMPARE(shown.pixelColor(2 + 36, 2 + 36), QColor(0, 200, 0));   // empty cell 12
        QVERIFY(shown.pixelColor(2 + 45, 2 + 45) != QColor(0, 200, 0));  // past its size
        QCOMPARE(shown.pixelColor(2 + 32, 2 + 36), QColor(Qt::black));   // the cell border
    }

    void brokenPicturesAreRefusedWithAReason() {
        UiGame g({OpenStage()});
        g.WriteFile("empty.bmp", "");
        g.WriteFile("text.bmp", "not a picture at all");
        // A bitmap header that declares a picture of 60000 x 60000 pixels.
        QByteArray huge("BM");
        huge += QByteArray(12, '\0');
        QByteArray info(40, '\0');
        info[0] = 40;
        auto put32 = [&](int at, quint32 v) {
            for (int i = 0; i < 4; ++i) info[at + i] = char((v >> (8 * i)) & 0xFF);
        };
        put32(4, 60000);
        put32(8, 60000);
        info[12] = 1;
        info[14] = 24;
        huge += info;
        g.WriteFile("huge.bmp", huge.toStdString());
        for (const char* name : {"empty.bmp", "text.bmp", "huge.bmp", "missing.bmp"}) {
            QString reason;
            QVERIFY(ui::LoadPicture(g.Path(QString::fromUtf8(name)), &reason).isNull());
            QVERIFY2(!reason.isEmpty(), name);
        }
    }

    // The start loads the saved background as the menu does, with the same limits: a 7000 x
    // 7000 JPEG (more than Qt 6.4's own 128 MB) shows. One refused at the start keeps its path
    // in the settings and is told once, with its reason.
    void theStartLoadsTheSavedPictureAsTheMenuDoes() {
        const QColor green(0, 200, 0);
        {
            UiGame g({OpenStage()}, [&](UiGame& h) {
                QImage large(7000, 7000, QImage::Format_RGB32);
                large.fill(green);
                QVERIFY(large.save(h.Path(QStringLiteral("large.jpg")), "JPEG", 95));
                QVERIFY(WriteSettings(h.Path(QString()).toStdString(), 1, "large.jpg"));
            });
            QVERIFY(g.started);
            QVERIFY2(g.messages.isEmpty(), qPrintable(g.messages.join(QLatin1Char('\n'))));
            QCOMPARE(g.app.game.form1.BackgroundPath, std::string("large.jpg"));
            g.app.window->Sync();
            const QColor shown = g.app.window->board()->Render().pixelColor(2 + 36, 2 + 36);
            QVERIFY2(std::abs(shown.red() - 0) < 8 && std::abs(shown.green() - 200) < 8 &&
                         std::abs(shown.blue() - 0) < 8,
                     qPrintable(shown.name()));
        }
        {
            // Within the side limit, but past 256 MB of pixels.
            QString saved;
            UiGame g({OpenStage()}, [&](UiGame& h) {
                QImage wide(8193, 8192, QImage::Format_RGB32);
                wide.fill(green);
                saved = h.Path(QStringLiteral("wide.png"));
                QVERIFY(wide.save(saved, "PNG"));
                QVERIFY(WriteSettings(h.Path(QString()).toStdString(), 1, saved.toStdString()));
            });
            QVERIFY(g.started);
            QCOMPARE(g.messages.size(), 1);
            for (const QString& part :
                 {QStringLiteral("「") + saved + QStringLiteral("」を背景にできません"),
                  QStringLiteral("大きすぎます (8193 x 8192)"), QStringLiteral("256 MB"),
                  QStringLiteral("Vantrel2.ini に残してあり")})
                QVERIFY2(g.messages[0].contains(part), qPrintable(g.messages[0]));
            QCOMPARE(QString::fromStdString(g.app.game.form1.BackgroundPath), saved);
            g.app.window->close();
            QCOMPARE(g.messages.size(), 1);
            QFile settings(g.Path(QStringLiteral("Vantrel2.ini")));
            QVERIFY(settings.open(QIODevice::ReadOnly));
            QVERIFY(settings.readAll().contains(saved.toUtf8()));
        }
    }

    void dialogFiltersKeepTheirDescriptions() {
        QCOMPARE(ui::QtNameFilters("ミルトカ２ステージエディタ(*.mt2)|*.mt2|そのた(*.*)|*.*|"),
                 QStringList({QStringLiteral("ミルトカ２ステージエディタ(*.mt2)"),
                              QStringLiteral("そのた(*.*)")}));
        QCOMPARE(ui::QtNameFilters("ビットマップ (*.bmp)|*.bmp|"),
                 QStringList({QStringLiteral("ビットマップ (*.bmp)")}));
        // Qt parts the patterns by spaces, the list by ";"; a description without them gets them.
        QCOMPARE(ui::QtNameFilters("JPEG (*.jpg;*.jpeg)|*.jpg;*.jpeg|絵|*.png;*.gif|"),
                 QStringList(
                     {QStringLiteral("JPEG (*.jpg *.jpeg)"), QStringLiteral("絵 (*.png *.gif)")}));
    }

    // A folder of pictures as the background dialog shows it: each filter lists the pictures of
    // its format, whatever the case of their names, and the last one every file.
    void theBackgroundDialogShowsEveryPictureTheGameTakes() {
        QTemporaryDir folder;
        const QStringList names = {"a.bmp",  "b.png", "C.PNG",    "d.jpg",
                                   "e.jpeg", "f.gif", "notes.txt"};
        for (const QString& name : names) {
            QFile file(QDir(folder.path()).filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        ui::FileOpenDialog dialog(nullptr, {PictureFilter(), "", folder.path().toStdString()});
        dialog.show();
        QTreeView* view = dialog.detailView();
        QVERIFY(view);
        const auto listed = [&] {
            QStringList shown;
            for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row)
                shown << view->model()->index(row, 0, view->rootIndex()).data().toString();
            shown.sort();
            return shown;
        };
        const QStringList filters = dialog.nameFilters();
        const std::vector<std::pair<QString, QStringList>> expected = {
            {"ビットマップ (*.bmp)", {"a.bmp"}},
            {"PNG (*.png)", {"C.PNG", "b.png"}},
            {"JPEG (*.jpg *.jpeg)", {"d.jpg", "e.jpeg"}},
            {"GIF (*.gif)", {"f.gif"}},
            {"すべてのファイル (*.*)", names},
        };
        QCOMPARE(filters.size(), int(expected.size()));
        QCOMPARE(dialog.selectedNameFilter(), expected[0].first);  // it opens on the bitmap
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const auto& [filter, files] = expected[i];
            QCOMPARE(filters.at(int(i)), filter);
            dialog.selectNameFilter(filter);
            QStringList sorted = files;
            sorted.sort();
            QTRY_COMPARE(listed(), sorted);
        }
        dialog.reject();
    }

    void fileDialogSpeaksJapaneseWithColumnsWideEnough() {
        // Qt's dialog brings back its column widths from the last one shown; start afresh.
        QSettings(QSettings::UserScope, QStringLiteral("QtProject"))
            .remove(QStringLiteral("FileDialog"));
        QTemporaryDir folder;
        QFile file(QDir(folder.path()).filePath(QStringLiteral("chain1.mt2")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(281, '0'));
        file.flush();
        file.setFileTime(QDateTime(QDate(2024, 3, 5), QTime(7, 8)),
                         QFileDevice::FileModificationTime);
        file.close();
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("ステージ集")));
        // The widest texts the columns show: four digits of bytes, a long suffix.
        QFile wide(QDir(folder.path()).filePath(QStringLiteral("背景.jpeg")));
        QVERIFY(wide.open(QIODevice::WriteOnly));
        wide.write(QByteArray(1023, '0'));
        wide.close();
        ui::FileOpenDialog dialog(nullptr, {"すべて(*.*)|*.*|", "", folder.path().toStdString()});
        dialog.show();
        QTreeView* view = dialog.detailView();
        QVERIFY(view && view->isVisible());
        QCOMPARE(dialog.locale().language(), QLocale::Japanese);
        QTRY_COMPARE(view->model()->rowCount(view->rootIndex()), 3);
        const QHeaderView* header = view->header();
        const QFontMetrics metrics = view->fontMetrics();
        QStringList shown;
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 4; ++column) {
                const QModelIndex at = view->model()->index(row, column, view->rootIndex());
                const QString text = at.data().toString();
                shown << text;
                QVERIFY2(metrics.horizontalAdvance(text) + 8 <= header->sectionSize(column),
                         qPrintable(text));
            }
        }
        QVERIFY2(shown.contains(QStringLiteral("281 バイト")), qPrintable(shown.join('|')));
        QVERIFY(shown.contains(QStringLiteral("MT2 ファイル")));
        QVERIFY(shown.contains(QStringLiteral("フォルダー")));
        QVERIFY(shown.contains(QStringLiteral("2024/03/05 07:08")));
        QVERIFY(shown.contains(QStringLiteral("1,023 バイト")));
        QVERIFY(shown.contains(QStringLiteral("JPEG ファイル")));
        // Each column's own title shows whole too.
        for (int column = 0; column < 4; ++column) {
            const QString title = view->model()->headerData(column, Qt::Horizontal).toString();
            QVERIFY2(metrics.horizontalAdvance(title) + 8 <= header->sectionSize(column),
                     qPrintable(title));
        }
        dialog.reject();
    }

    void scrollBarThumbsAndArrowsStandOutOnBothPages() {
        // The contrast ratio of two colours, as for text and its ground.
        const auto luminance = [](QColor c) {
            const auto lin = [](double v) {
                return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
            };
            return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
        };
        const auto contrast = [&](QColor a, QColor b) {
            const double la = luminance(a), lb = luminance(b);
            return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
        };
        std::vector<RecordText> records{OpenStage(), OpenStage(), OpenStage()};
        UiGame g(records);
        g.app.game.form1.HighestStage = 3;
        for (int page : {0, 1}) {
            g.app.window->optionItem(page)->trigger();
            ui::OptionsDialog* d = g.app.platform.optionsDialog();
            QScrollBar* bar = d->bar(page);
            const QImage shown = bar->grab().toImage();
            QStyleOptionSlider option;
            option.initFrom(bar);
            option.orientation = bar->orientation();
            option.minimum = bar->minimum();
            option.maximum = bar->maximum();
            option.sliderPosition = bar->sliderPosition();
            option.sliderValue = bar->value();
            option.pageStep = bar->pageStep();
            option.singleStep = bar->singleStep();
            const auto rect = [&](QStyle::SubControl sub) {
                return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, sub, bar);
            };
            const QRect thumb = rect(QStyle::SC_ScrollBarSlider);
            const QRect before = rect(QStyle::SC_ScrollBarSubPage);
            const QRect after = rect(QStyle::SC_ScrollBarAddPage);
            const QRect groove = before.width() > after.width() ? before : after;
            QVERIFY(!thumb.isEmpty() && !groove.isEmpty());
            const QColor thumbColour = shown.pixelColor(thumb.center());
            const QColor grooveColour = shown.pixelColor(groove.center());
            QVERIFY2(contrast(thumbColour, grooveColour) >= 3.0,
                     qPrintable(thumbColour.name() + QStringLiteral(" on ") + grooveColour.name()));
            for (QStyle::SubControl end :
                 {QStyle::SC_ScrollBarSubLine, QStyle::SC_ScrollBarAddLine}) {
                const QRect button = rect(end);
                QVERIFY(!button.isEmpty());
                const QColor ground = shown.pixelColor(button.topLeft() + QPoint(2, 2));
                double best = 1;
                for (int y = button.top(); y <= button.bottom(); ++y)
                    for (int x = button.left(); x <= button.right(); ++x)
                        best = std::max(best, contrast(shown.pixelColor(x, y), ground));
                QVERIFY2(best >= 4.5, "the arrow stands out on its button");
            }
            d->close();
        }
    }

    void optionsDialogIsAToolWindowThatDisablesTheMainWindow() {
        UiGame g({OpenStage()});
        g.app.window->optionItem(0)->trigger();
        ui::OptionsDialog* d = g.app.platform.optionsDialog();
        QVERIFY(d);
        QCOMPARE(d->size(), QSize(240, 139));
        QCOMPARE(d->windowTitle(), QStringLiteral("ブロックのスピード変更"));
        QVERIFY(d->windowFlags() & Qt::Tool);
        QVERIFY(!(d->windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(!g.app.window->isEnabled());
        QVERIFY(d->page(0)->isVisibleTo(d));
        QCOMPARE(d->page(1)->y(), 667);  // the stage page moved out of view
        QCOMPARE(d->valueLabel(0)->text(), QStringLiteral("スピード ★★★"));
        // The right arrow makes the pieces faster: 61 less one small change is 53.
        d->bar(0)->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QCOMPARE(g.app.game.form2->ChangeBar[0].Value, 53);
        QCOMPARE(d->valueLabel(0)->text(), QStringLiteral("スピード ★★★★"));
        QVERIFY(d->bar(0)->value() > d->bar(0)->minimum());
        for (int i = 0; i < 20; ++i) d->bar(0)->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QCOMPARE(g.app.game.form2->ChangeBar[0].Value, 10);
        QCOMPARE(d->bar(0)->value(), d->bar(0)->maximum());  // the thumb at the right end
        QTest::mouseClick(d->applyButton(0), Qt::LeftButton);
        QCOMPARE(g.app.game.form1.Timer1Interval, 10);
        QCOMPARE(g.app.window->moveTimer()->interval(), 10);
        QVERIFY(g.app.window->isEnabled());
        QVERIFY(!g.app.game.form2);
    }

    void stagePageLoadsTheChosenStage() {
        std::vector<RecordText> records{OpenStage(), OpenStage(), OpenStage()};
        records[2].limits[1] = "7";  // stage 3 by its silver limit
        UiGame g(records);
        g.app.game.form1.HighestStage = 3;
        g.app.window->optionItem(1)->trigger();
        ui::OptionsDialog* d = g.app.platform.optionsDialog();
        QCOMPARE(d->windowTitle(), QStringLiteral("ステージヘンコウ"));
        QCOMPARE(d->page(1)->y(), 0);
        QCOMPARE(d->bar(1)->maximum(), 3);
        QCOMPARE(d->valueLabel(1)->text(), QStringLiteral("ステージ　1"));
        // The speed page lies behind and does not show through: where its speed label stands,
        // and the stage page has nothing, only the page's own background shows.
        const QImage shown = d->grab().toImage();
        const QColor ground = d->page(1)->palette().color(QPalette::Window);
        for (int y = 73; y < 86; ++y)
            for (int x = 57; x < 125; ++x) QCOMPARE(shown.pixelColor(x, y), ground);
        d->bar(1)->triggerAction(QAbstractSlider::SliderPageStepAdd);
        QCOMPARE(d->valueLabel(1)->text(), QStringLiteral("ステージ　3"));
        QTest::mouseClick(d->applyButton(1), Qt::LeftButton);
        QCOMPARE(g.app.window->stageLabel()->text(), QStringLiteral("3"));
        QCOMPARE(g.app.window->limiter(1)->text(), QStringLiteral("7"));
        QTest::mouseClick(g.app.window->board(), Qt::LeftButton, {}, CellCentre(60));
        QCOMPARE(g.app.game.form1.move.SelectedCell, 60);  // the chosen stage is in play
    }

    void endingWindowTakesOverFromTheMainWindow() {
        // Stage 30 with one pair left: clearing it runs the ending.
        std::vector<RecordText> records(30, OneMoveStage());
        UiGame g(records);
        g.app.game.form1.StageLabel = "30";
        QVERIFY(g.app.game.FileOpen().ok());
        g.app.game.GameStart();
        g.app.window->Sync();
        QTest::mouseClick(g.app.window->board(), Qt::LeftButton, {}, CellCentre(60));
        QTest::mouseClick(g.app.window->board(), Qt::LeftButton, {}, CellCentre(61));
        QTRY_VERIFY(g.app.platform.endingWindow() != nullptr);
        ui::EndingWindow* e = g.app.platform.endingWindow();
        QVERIFY(!g.app.window->isVisible());
        QVERIFY(!g.app.game.form1.open);
        QVERIFY(e->isVisible());
        QCOMPARE(e->windowTitle(), QStringLiteral("Thank you for playing Miltoka2 !!"));
        QCOMPARE(e->size(), QSize(404, 191));
        QVERIFY(e->windowFlags() & Qt::Tool);
        QVERIFY(e->windowFlags() & Qt::WindowCloseButtonHint);
        QCOMPARE(e->curtain()->geometry(), QRect(0, 0, 409, 193));
        QCOMPARE(e->credit()->pos(), QPoint(304, 176));
        QCOMPARE(e->timer()->interval(), 100);
        QVERIFY(g.messages.contains(QStringLiteral(
            "オメデトォ: おめでとー。難しかった？？ゲームプレイアリガトウゴザイマス。")));
        // The curtain rises 8 pixels a tick.
        QTRY_VERIFY(e->curtain()->y() <= -16);
        // The settings were written as the main window closed.
        QVERIFY(QFile::exists(g.Path(QStringLiteral("Vantrel2.ini"))));
        // The ending window is the last one: closing it ends the program, whose event loop
        // returns.
        QVERIFY2(ProgramEndsAfter([e] { e->close(); }),
                 "closing the ending window did not end the program");
    }

    // Quit closes the window, which writes the settings, and ends the program at once.
    void quitClosesTheWindowAndEndsTheProgram() {
        UiGame g({OpenStage()});
        ui::MainWindow& w = *g.app.window;
        QVERIFY2(ProgramEndsAfter([&w] { w.gameItem(1)->trigger(); }),
                 "Quit did not end the program");
        QVERIFY(!w.isVisible());
        QVERIFY(!g.app.game.form1.open);
        QVERIFY(QFile::exists(g.Path(QStringLiteral("Vantrel2.ini"))));
        QVERIFY(g.messages.isEmpty());  // no question asked
    }

    void helpViewerShowsTheShippedGuide() {
        UiGame g({OpenStage()});
        QFile::copy(QStringLiteral(VANTREL2_SOURCE_DIR "/help/vantrel2.hlp"),
                    g.Path(QStringLiteral("vantrel2.hlp")));
        g.app.window->helpMenu()->trigger();
        ui::HelpViewer* help = g.app.platform.helpViewer();
        QVERIFY(help && help->isVisible());
        QCOMPARE(help->shownFile(),
                 QFileInfo(g.Path(QStringLiteral("vantrel2.hlp"))).absoluteFilePath());
        const QString shown = help->browser()->toPlainText();
        QVERIFY(shown.contains(QStringLiteral("ブロック")));
        // The browser page's own part is not the desktop's; what follows it still is.
        QVERIFY2(!shown.contains(QStringLiteral("オフラインで遊ぶ")), qPrintable(shown.left(400)));
        QVERIFY(!shown.contains(QStringLiteral("ステージファイル ・ ブラウザー版")));
        QVERIFY(shown.contains(QStringLiteral("ステージファイル ・ ステージエディタ")));
        QVERIFY(shown.contains(QStringLiteral("vantrel2-stage generate")));
        QVERIFY(g.app.game.form1.open);
        // Closing the game window by its close box takes the guide with it.
        g.app.window->close();
        QVERIFY(!help->isVisible());
        QVERIFY(!g.app.game.form1.open);
    }

    // The page's own parts go whole, nested ones of their kind and all; the rest stays as it is.
    void helpLeavesOutThePagePart_data() {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("shown");
        QTest::newRow("none") << QStringLiteral("<p>a</p>") << QStringLiteral("<p>a</p>");
        QTest::newRow("a part") << QStringLiteral(
                                       "<p>a</p><div class=\"page\"><p>b</p></div><p>c</p>")
                                << QStringLiteral("<p>a</p><p>c</p>");
        QTest::newRow("nested")
            << QStringLiteral("<div class=\"page\"><div><div>b</div></div>x</div><div>c</div>")
            << QStringLiteral("<div>c</div>");
        QTest::newRow("in a line")
            << QStringLiteral("<p>a<span class=\"page\"> ・ <a href=\"#p\">b</a></span> ・ c</p>")
            << QStringLiteral("<p>a ・ c</p>");
        QTest::newRow("two, and the desktop's")
            << QStringLiteral(
                   "<div class=\"page\">b</div><div class=\"desktop\">d</div><span "
                   "class=\"page\">e</span>")
            << QStringLiteral("<div class=\"desktop\">d</div>");
        QTest::newRow("never closed")
            << QStringLiteral("<p>a</p><div class=\"page\"><p>b</p>") << QStringLiteral("<p>a</p>");
    }
    void helpLeavesOutThePagePart() {
        QFETCH(QString, html);
        QFETCH(QString, shown);
        QCOMPARE(ui::WithoutPagePart(html), shown);
    }

    void helpViewerSaysWhenThereIsNoGuide() {
        UiGame g({OpenStage()});
        ui::HelpViewer viewer;
        viewer.Open("no-such-help-file.hlp", {"/nonexistent-home"});
        QVERIFY(viewer.shownFile().isEmpty());
        QVERIFY(viewer.browser()->toPlainText().contains(QStringLiteral("見つかりません")));
    }

    // Each row of the side panel: the kind's palette picture, its "×" and its limit, where the
    // layout puts them (twips / 15, inside the panel).
    void sidePanelRowsStandInTheirPlaces() {
        UiGame g({OpenStage()});
        ui::MainWindow& w = *g.app.window;
        const QList<QWidget*> pictures = PicturesOf(w.sidePanel());
        const QList<QLabel*> crosses = LabelsReading(w.sidePanel(), QStringLiteral("×"));
        QCOMPARE(pictures.size(), 6);
        QCOMPARE(crosses.size(), 6);
        const int pictureTops[6] = {24, 64, 104, 144, 184, 224};
        const int crossTops[6] = {30, 70, 110, 150, 190, 230};
        const QRect limits[6] = {{61, 31, 21, 19},  {61, 71, 21, 19},  {61, 111, 21, 19},
                                 {61, 151, 21, 19}, {61, 191, 21, 19}, {62, 231, 0, 0}};
        for (int k = 0; k < 6; ++k) {
            const QByteArray row = "row of kind " + QByteArray::number(k + 1);
            QVERIFY2(pictures[k]->geometry() == QRect(8, pictureTops[k], 32, 32), row);
            // The picture is the kind's palette entry, drawn as it is.
            const QImage tile = ui::Pictures::Get().Tile(static_cast<TileKind>(k + 1)).toImage();
            const QImage shown = pictures[k]->grab().toImage();
            int opaque = 0;
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x)
                    if (qAlpha(tile.pixel(x, y)) == 255 && ++opaque)
                        QVERIFY2(shown.pixel(x, y) == tile.pixel(x, y), row);
            QVERIFY2(opaque > 200, row);
            QVERIFY2(crosses[k]->pos() == QPoint(42, crossTops[k]), row);
            if (k < 5)
                QVERIFY2(w.limiter(k)->geometry() == limits[k], row);
            else
                QVERIFY2(w.limiter(k)->pos() == limits[k].topLeft(), row);
        }
    }

    // The fonts by their Japanese names, at the pixel sizes of 96 dots per inch.
    void labelsHaveTheirFonts() {
        UiGame g({OpenStage()});
        ui::MainWindow& w = *g.app.window;
        struct Expected {
            const char* what;
            QFont font;
            const char* family;
            int pixels;
            bool bold, italic;
        };
        std::vector<Expected> expected = {
            {"Limiter(5), the plate's ∞", w.limiter(5)->font(), "ＭＳ Ｐゴシック", 21, true, false},
            {"the mode", w.modeLabel()->font(), "ＭＳ Ｐゴシック", 16, true, false},
            {"the stage number", w.stageLabel()->font(), "ＭＳ Ｐゴシック", 16, true, false},
            {"the big caption", ui::Fonts::BigCaption(), "ＭＳ Ｐ明朝", 48, true, true},
        };
        for (int k = 0; k < 5; ++k)
            expected.push_back(
                {"a limit", w.limiter(k)->font(), "ＭＳ Ｐゴシック", 19, true, false});
        for (QLabel* cross : LabelsReading(w.sidePanel(), QStringLiteral("×")))
            expected.push_back({"a ×", cross->font(), "ＭＳ Ｐゴシック", 21, true, false});
        for (const Expected& e : expected) {
            QVERIFY2(e.font.family() == QString::fromUtf8(e.family), e.what);
            QVERIFY2(e.font.pixelSize() == e.pixels, e.what);
            QVERIFY2(e.font.bold() == e.bold, e.what);
            QVERIFY2(e.font.italic() == e.italic, e.what);
        }
    }

    // Limiter(0) to Limiter(4) are fixed boxes with their text at the right edge, whatever the
    // number; the plate's "∞" is sized to its text.
    void limitsStandRightAlignedInFixedBoxes() {
        RecordText r = OpenStage();
        r.limits = {"1", "12", "7", "3", "9"};
        UiGame g({r});
        ui::MainWindow& w = *g.app.window;
        for (int k = 0; k < 5; ++k) {
            QLabel* limit = w.limiter(k);
            const QByteArray text = limit->text().toUtf8();
            // A digit is about ten pixels wide: it stands in the right half of the box.
            const auto [first, last] = InkColumns(limit);
            if (text.size() == 1) QVERIFY2(first >= 8 && last >= 14, text);
            QVERIFY2(limit->alignment() & Qt::AlignRight, text);
            // The box keeps its right edge; a number too wide for it grows to the left.
            QVERIFY2(limit->geometry().right() == 81 && limit->y() == 31 + 40 * k, text);
            if (text.size() == 1) QVERIFY2(limit->size() == QSize(21, 19), text);
        }
        QLabel* plate = w.limiter(5);
        QVERIFY(!(plate->alignment() & Qt::AlignRight));
        QCOMPARE(plate->width(), plate->sizeHint().width());
        QVERIFY(InkColumns(plate).first <= 2);
    }

    // While the options dialog has the window disabled, the side panel looks as it did.
    void theSidePanelKeepsItsColoursWhileTheWindowIsDisabled() {
        UiGame g({OpenStage()});
        ui::MainWindow& w = *g.app.window;
        const QRect inside = w.sidePanel()->contentsRect();
        const QImage enabled = w.sidePanel()->grab(inside).toImage();
        w.optionItem(0)->trigger();
        QVERIFY(!w.isEnabled());
        // The pieces and their labels; the frame's own edge is the style's to draw.
        QCOMPARE(w.sidePanel()->grab(inside).toImage(), enabled);
        QTest::mouseClick(g.app.platform.optionsDialog()->applyButton(0), Qt::LeftButton);
    }

    // User-stage play as the window shows it: the mode reads "User Stage" in full, the stage
    // number is hidden but kept, the load command reads "ステージを戻す(&L)"; the same command
    // brings the series back as it was.
    void userStagePlayShowsInTheWindow() {
        UiGame g({OpenStage()});
        ui::MainWindow& w = *g.app.window;
        Maps maps;
        maps.put(30, TileKind::GreenGem).put(32, TileKind::GreenGem);
        g.WriteFile("user.mt2", UserStageText(maps, "well done", {"4", "4", "6", "4", "4"}));
        QStringList asked;
        g.app.platform.answerDialog = [&](const FileDialogRequest& request) {
            asked << QString::fromStdString(request.filter);
            return std::optional<std::string>(g.Path(QStringLiteral("user.mt2")).toStdString());
        };
        w.gameItem(3)->trigger();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(w.modeLabel()->text(), QStringLiteral("User Stage"));
        QVERIFY(w.modeLabel()->width() >=
                w.modeLabel()->fontMetrics().horizontalAdvance(QStringLiteral("User Stage")));
        QVERIFY(!w.stageLabel()->isVisible());
        QCOMPARE(w.stageLabel()->text(), QStringLiteral("1"));
        QCOMPARE(w.gameItem(3)->text(), QStringLiteral("ステージを戻す(&L)"));
        QCOMPARE(w.limiter(2)->text(), QStringLiteral("6"));
        QTest::mouseClick(w.board(), Qt::LeftButton, {}, CellCentre(30));
        QCOMPARE(g.app.game.form1.move.SelectedCell, 30);  // the user stage is on the board

        w.gameItem(3)->trigger();  // back to the series
        QCOMPARE(asked.size(), 1);
        QCOMPARE(w.modeLabel()->text(), QStringLiteral("STAGE"));
        QVERIFY(w.stageLabel()->isVisible());
        QCOMPARE(w.stageLabel()->text(), QStringLiteral("1"));
        QCOMPARE(w.gameItem(3)->text(), QStringLiteral("ステージファイルを読む(&L)"));
        QCOMPARE(w.limiter(2)->text(), QStringLiteral("2"));
    }

    // Real presses at pixels of the board. Cells are 33 pixels wide at a pitch of 32, so the
    // pixel line two cells share belongs to both, and the one with the higher index, in front,
    // takes the press; an arrow (32 pixels) lies in front of the cells it covers, the shown big
    // caption in front of everything. A right press on an arrow drops the selection; on a
    // cell it only hides the arrows.
    void aPressReachesWhatLiesInFrontAtItsPixel_data() {
        QTest::addColumn<bool>("selected");  // the plate in cell 60 selected first
        QTest::addColumn<bool>("caption");   // the big caption in view at 2200
        QTest::addColumn<QPoint>("pixel");
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("selection");  // SelectedCell afterwards
        QTest::addColumn<bool>("arrows");    // arrows on view afterwards
        const int L = Qt::LeftButton, R = Qt::RightButton, none = kNoSelection;
        const int line = 2 + 32 * 6, first = 2 + 32 * 5;  // shared by columns (rows) 5 and 6
        QTest::newRow("inside cell 60") << false << false << CellCentre(60) << L << 60 << true;
        QTest::newRow("cell 60's last own column")
            << false << false << QPoint(line - 1, first + 9) << L << 60 << true;
        QTest::newRow("the line of 60 and 61")
            << false << false << QPoint(line, first + 9) << L << 61 << true;
        QTest::newRow("cell 60's last own row")
            << false << false << QPoint(first + 9, line - 1) << L << 60 << true;
        QTest::newRow("the line of 60 and 71")
            << false << false << QPoint(first + 9, line) << L << 71 << true;
        QTest::newRow("the corner of 60, 61, 71 and 72")
            << false << false << QPoint(line, line) << L << 72 << true;
        QTest::newRow("the line of 61 and 62")
            << false << false << QPoint(line + 32, first + 9) << L << 62 << true;
        QTest::newRow("the board's first pixel")
            << false << false << QPoint(2, 2) << L << 0 << true;
        QTest::newRow("the board's last pixel")
            << false << false << QPoint(354, 354) << L << 120 << true;
        QTest::newRow("the border left of cell 0")
            << false << false << QPoint(1, 10) << L << none << false;
        QTest::newRow("the border right of cell 120")
            << false << false << QPoint(355, 354) << L << none << false;
        QTest::newRow("the border below cell 120")
            << false << false << QPoint(354, 355) << L << none << false;
        // With the plate in 60 selected: up over 49, left over 59, down over 71, right over 61.
        QTest::newRow("the right arrow's first column, on the line of 60 and 61")
            << true << false << QPoint(line, first + 9) << R << none << false;
        QTest::newRow("the right arrow's last column")
            << true << false << QPoint(line + 31, first + 9) << R << none << false;
        QTest::newRow("the line of 61 and 62, past the right arrow")
            << true << false << QPoint(line + 32, first + 9) << R << 60 << false;
        QTest::newRow("the line of 61 and 72, below the right arrow")
            << true << false << QPoint(line + 9, line + 32) << R << 60 << false;
        QTest::newRow("the down arrow on the line of 60 and 71")
            << true << false << QPoint(first + 9, line) << R << none << false;
        QTest::newRow("the caption over the down arrow")
            << true << true << QPoint(first + 9, line + 9) << R << 60 << true;
        QTest::newRow("the caption over cell 72")
            << false << true << QPoint(line + 16, line + 6) << L << none << false;
    }

    void aPressReachesWhatLiesInFrontAtItsPixel() {
        QFETCH(bool, selected);
        QFETCH(bool, caption);
        QFETCH(QPoint, pixel);
        QFETCH(int, button);
        QFETCH(int, selection);
        QFETCH(bool, arrows);
        UiGame g({PressStage()});
        ui::MainWindow& w = *g.app.window;
        Form1State& f = g.app.game.form1;
        if (selected) QTest::mouseClick(w.board(), Qt::LeftButton, {}, CellCentre(60));
        QCOMPARE(f.move.SelectedCell, selected ? 60 : kNoSelection);
        if (caption) {
            f.Label3Top = layout::kCaptionShownTop;
            w.Sync();
        }
        QTest::mouseClick(w.board(), static_cast<Qt::MouseButton>(button), {}, pixel);
        QCOMPARE(int(f.move.SelectedCell), selection);
        bool onView = false;
        for (int a = 0; a < 4; ++a) onView = onView || f.move.arrowLeft[a] != kParked;
        QCOMPARE(onView, arrows);
        QVERIFY(!w.moveTimer()->isActive());
    }

    // The block speed applied while a piece is sliding changes the move timer's interval at
    // once, for the move in progress.
    void aNewSpeedAppliesToTheRunningMove() {
        RecordText r;
        r.maps.put(60, TileKind::RedGem).put(61, TileKind::Wall).put(100, TileKind::SilverGem);
        r.limits[4] = "30000";  // blocked by the wall, it waits out a long budget
        UiGame g({r});
        ui::MainWindow& w = *g.app.window;
        QTest::mouseClick(w.board(), Qt::LeftButton, {}, CellCentre(60));
        QTest::mouseClick(w.board(), Qt::LeftButton, {}, CellCentre(59));  // the left arrow
        QVERIFY(w.moveTimer()->isActive());
        QCOMPARE(w.moveTimer()->interval(), 61);
        w.optionItem(0)->trigger();
        ui::OptionsDialog* d = g.app.platform.optionsDialog();
        d->bar(0)->setValue(ui::OptionsDialog::ValueToBar(0, 120));
        QCOMPARE(g.app.game.form2->ChangeBar[0].Value, 120);
        QTest::mouseClick(d->applyButton(0), Qt::LeftButton);
        QVERIFY(g.app.game.form1.move.timerEnabled);
        QVERIFY(w.moveTimer()->isActive());
        QCOMPARE(w.moveTimer()->interval(), 120);
    }

    // The clear box is a real modal box here. Qt does not deliver the move timer's tick again
    // while the tick's own handler waits in the box's event loop: no tick arrives while it is
    // open, and the move stops when it has been acknowledged.
    void noTickArrivesWhileTheClearBoxIsOpen() {
        UiGame g({OneMoveStage(), OpenStage()});
        ui::MainWindow& w = *g.app.window;
        g.app.platform.answerMessage = nullptr;  // show the real box
        int ticks = 0;
        connect(w.moveTimer(), &QTimer::timeout, this, [&] { ++ticks; });
        int ticksAtOpen = -1, ticksAtClose = -1, looks = 0, missed = 0;
        bool runningWhileOpen = false;
        QString title;
        QTimer watch;
        watch.setInterval(50);
        connect(&watch, &QTimer::timeout, this, [&] {
            // Whatever the box is made of, it is a modal dialog of the application.
            auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!box) {
                // A box this does not recognise would wait for ever: close every dialog.
                if (++missed > 100)
                    for (QWidget* top : QApplication::topLevelWidgets())
                        if (auto* d = qobject_cast<QDialog*>(top); d && d->isVisible()) d->reject();
                return;
            }
            if (ticksAtOpen < 0) ticksAtOpen = ticks, title = box->windowTitle();
            runningWhileOpen = w.moveTimer()->isActive();
            // Eight looks, 400 ms: six or seven ticks' time at 61 ms.
            if (++looks < 8) return;
            ticksAtClose = ticks;
            watch.stop();
            box->accept();
        });
        watch.start();
        QTest::mouseClick(w.board(), Qt::LeftButton, {}, CellCentre(60));
        QTest::mouseClick(w.board(), Qt::LeftButton, {}, CellCentre(61));
        QTRY_VERIFY_WITH_TIMEOUT(ticksAtClose >= 0, 10000);
        QCOMPARE(title, QStringLiteral("オメデトォ"));
        // The timer runs on (the move stops only after the clear check), yet it does not tick.
        QVERIFY(runningWhileOpen);
        QCOMPARE(ticksAtClose, ticksAtOpen);
        QTRY_COMPARE(g.app.game.form1.StageLabel, std::string("2"));
        QVERIFY(!w.moveTimer()->isActive());
    }

    void startUpWithoutAStageFileFailsWithAMessage() {
        UiGame g(std::vector<RecordText>{});  // no stage file at all
        QVERIFY(!g.started);
        QCOMPARE(g.messages.size(), 1);
        QVERIFY(g.messages[0].contains(QStringLiteral("Vantrel2.stg")));
    }
};

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
