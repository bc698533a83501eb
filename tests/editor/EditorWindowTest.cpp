// The stage editor's window, headless, driven as a player drives it: mouse presses and drags on
// the board, keys, the palette, the limits, the message and the chain, files saved and then
// loaded by the game's own loader, test play, the solution, the solver's thread, and the tools:
// the generator's dialog and share links.
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QInputMethodEvent>
#include <QScreen>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <array>
#include <deque>
#include <fstream>
#include <iterator>

#include "editor/EditorWindow.h"
#include "editor/GenerateDialog.h"
#include "editor/ShareLinkDialog.h"
#include "editor/SolveWorker.h"
#include "files/RawItems.h"
#include "files/StageFile.h"
#include "files/StageLink.h"
#include "game/Generator.h"
#include "game/StageCheck.h"
#include "support/BoardPoint.h"
#include "support/StageFiles.h"
#include "support/StageText.h"
#include "ui/FileDialog.h"
#include "ui/GameApp.h"

using namespace vantrel2;
using namespace vantrel2::editor;
using vantrel2::testing::CellCentre;

namespace {

// Answers the editor's dialogs from a script, and keeps what it was told.
class ScriptedDialogs : public EditorDialogs {
  public:
    std::deque<SaveAnswer> saveAnswers;
    std::deque<QString> filesToOpen, filesToSave, nextStages;
    QStringList told;
    int asked = 0;

    SaveAnswer AskToSave(QWidget*, const QString&) override {
        ++asked;
        return Pop(saveAnswers, SaveAnswer::Cancel);
    }
    QString FileToOpen(QWidget*, const QString&) override { return Pop(filesToOpen, {}); }
    QString FileToSave(QWidget*, const QString&, bool) override { return Pop(filesToSave, {}); }
    QString NextStageFile(QWidget*, const QString&) override { return Pop(nextStages, {}); }
    void Tell(QWidget*, const QString& text) override { told << text; }

  private:
    template <typename T>
    static T Pop(std::deque<T>& q, T otherwise) {
        if (q.empty()) return otherwise;
        T v = q.front();
        q.pop_front();
        return v;
    }
};

// Text typed through the input method, as Japanese and other text outside Latin-1 comes.
void Type(QWidget* widget, const QString& text) {
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(widget, &event);
}

std::string Bytes(const QString& path) {
    std::ifstream in(path.toStdString(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// One window in a temporary folder of its own, with its own settings file.
struct Editor {
    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    std::unique_ptr<EditorWindow> window;

    explicit Editor(std::size_t bound = kEditorBound) {
        window = std::make_unique<EditorWindow>(dialogs, Path("settings.ini"), bound);
        window->show();
        // The menus' shortcuts go to the active window.
        QApplication::setActiveWindow(window.get());
        if (!QTest::qWaitForWindowActive(window.get())) qWarning("the editor is not active");
    }
    QString Path(const QString& name) const { return dir.filePath(name); }
    QString Write(const QString& name, const std::string& bytes) const {
        QFile f(Path(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes.data(), static_cast<qint64>(bytes.size()));
        return Path(name);
    }
    QString Copy(const QString& source, const QString& name) const {
        QFile::copy(source, Path(name));
        QFile(Path(name)).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        return Path(name);
    }
    EditorWindow& w() { return *window; }
    const std::string& Item(int index) const { return window->document().item(0, index); }
    Cells Shown() const { return window->board()->scene().cells; }
};

const QString kSource = QStringLiteral(VANTREL2_SOURCE_DIR);

// A stage that one push of the blue gem (cell 60) to the right (into its target at 63) clears.
std::string OneMoveStage(const std::string& message = "よくできました") {
    testing::Maps maps;
    maps.put(60, TileKind::BlueGem).put(63, TileKind::BlueTarget);
    return testing::UserStageText(maps, message, {"5", "0", "0", "0", "0"});
}

// A stage whose search takes far longer than any test may wait: many pieces in open space.
StageValues EndlessStage() {
    testing::Maps maps;
    const TileKind kinds[] = {TileKind::BlueGem,    TileKind::SilverGem, TileKind::GreenGem,
                              TileKind::MagentaGem, TileKind::RedGem,    TileKind::Plate};
    int cell = 0;
    for (int round = 0; round < 4; ++round)
        for (TileKind k : kinds) {
            maps.put(cell, k);
            cell += 3;
        }
    maps.put(119, TileKind::Bomb);
    return {maps.tile, maps.overlay, {"9", "9", "9", "9", "9"}};
}

// The generator's dialog of the window, opened from the ツール menu, with these choices made.
GenerateDialog* Choose(EditorWindow& w, int min, int max, std::vector<StageKind> kinds,
                       const QString& seed) {
    w.generateAction->trigger();
    GenerateDialog* d = w.generateDialog();
    d->minMoves()->setValue(min);
    d->maxMoves()->setValue(max);
    for (int i = 0; i < kStageKindCount; ++i)
        d->kindBox(static_cast<StageKind>(i))
            ->setChecked(std::find(kinds.begin(), kinds.end(), static_cast<StageKind>(i)) !=
                         kinds.end());
    d->anySeed()->setChecked(seed.isEmpty());
    d->seedEdit()->setText(seed);
    return d;
}

// Where a widget lies on the screen.
QRect OnScreen(const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

// Answers the next file dialog to open once it is on view: notes what it is, then gives the
// name, typed in its field as the player would.
struct DialogAnswer {
    bool gamesDialog = false;  // the game's dialog, with its Japanese columns
    QRect frame;
    QString title;
    QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;
    QStringList filters;
    QTimer poll;

    explicit DialogAnswer(const QString& name) {
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [this, name] {
            auto* open = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!open || !open->isVisible()) return;
            poll.stop();
            gamesDialog = qobject_cast<ui::FileOpenDialog*>(open) != nullptr;
            frame = open->frameGeometry();
            title = open->windowTitle();
            mode = open->acceptMode();
            filters = open->nameFilters();
            open->setDirectory(QFileInfo(name).absolutePath());
            auto* field = open->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (field) field->setText(QFileInfo(name).fileName());
            static_cast<QDialog*>(open)->accept();
        });
        poll.start();
    }
};

// The address share links point to unless told otherwise, as web/page-address has it.
QString BuiltInAddress() {
    QFile file(kSource + "/web/page-address");
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readLine()).trimmed();
}

}  // namespace

class EditorWindowTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { ui::SetUpApplication(); }

    void everyWindowLiesWholeOnASmallScreen() {
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QCOMPARE(area.size(), QSize(1024, 768));  // the test's screen
        Editor e;
        const QString series = e.Copy(kSource + "/stages/Vantrel2.stg", "Vantrel2.stg");
        const QString finale = e.Copy(kSource + "/examples/finale.mt2", "finale.mt2");
        // One whose next stage has a long name with nowhere to break it.
        const QString chained =
            e.Write("chained.mt2", OneMoveStage("CONNECT:" + std::string(150, 'N') + ".mt2"));
        // A new stage, a user stage, the series; then user stages again.
        for (const QString& file : {QString(), finale, series, chained, finale}) {
            if (!file.isEmpty()) QVERIFY(e.w().OpenFile(file));
            const QString what = file.isEmpty() ? QStringLiteral("new") : file;
            const QRect frame = e.w().frameGeometry();
            QVERIFY2(area.contains(frame), qPrintable(QStringLiteral("%1: %2 x %3 at %4, %5")
                                                          .arg(what)
                                                          .arg(frame.width())
                                                          .arg(frame.height())
                                                          .arg(frame.x())
                                                          .arg(frame.y())));
            // It may be made no larger than the screen, and whatever it shows lies on it.
            const QSize least = e.w().minimumSizeHint() + (frame.size() - e.w().geometry().size());
            QVERIFY2(least.width() <= area.width() && least.height() <= area.height(),
                     qPrintable(QStringLiteral("%1: at least %2 x %3")
                                    .arg(what)
                                    .arg(least.width())
                                    .arg(least.height())));
            const QWidget* shown[] = {e.w().board(),          e.w().limits(),
                                      e.w().verdictLabel(),   e.w().solutionButton(),
                                      e.w().testPlayButton(), e.w().problemList(),
                                      e.w().labelEdit(),      e.w().afterClearBox(),
                                      e.w().chainStatus(),    e.w().recordList()};
            for (const QWidget* w : shown)
                if (w->isVisibleTo(&e.w()))
                    QVERIFY2(area.contains(OnScreen(w)),
                             qPrintable(what + QStringLiteral(": ") + w->accessibleName() +
                                        w->metaObject()->className()));
        }
        QVERIFY(!e.w().labelEdit()->isVisibleTo(&e.w()) &&
                e.w().afterClearBox()->isVisibleTo(&e.w()));
        // A window the player made smaller comes back so; opening the series widens it as far as
        // its list needs, still whole on the screen.
        e.w().resize(760, 660);
        e.w().move(area.right() - 800, 20);
        e.w().close();
        EditorWindow again(e.dialogs, e.Path("settings.ini"), kEditorBound);
        QCOMPARE(again.size(), QSize(760, 660));
        again.show();
        QVERIFY(QTest::qWaitForWindowExposed(&again));
        QVERIFY(again.OpenFile(series));
        QVERIFY(again.width() > 760);
        QVERIFY2(area.contains(again.frameGeometry()),
                 qPrintable(QStringLiteral("%1 at %2").arg(again.width()).arg(again.x())));
        QVERIFY(area.contains(OnScreen(again.testPlayButton())));
        QVERIFY(area.contains(OnScreen(again.labelEdit())));
        // The tools' dialogs over it too.
        again.generateAction->trigger();
        again.shareAction->trigger();
        for (const QWidget* d : {static_cast<QWidget*>(again.generateDialog()),
                                 static_cast<QWidget*>(again.shareDialog())}) {
            QVERIFY(d && d->isVisible());
            QVERIFY2(area.contains(d->frameGeometry()), d->metaObject()->className());
        }
    }

    void fileDialogsAreTheGamesJapaneseOnesWholeOnTheScreen() {
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        Editor e;
        const QString stage = e.Write("one.mt2", OneMoveStage());
        QtDialogs dialogs;
        {
            DialogAnswer answer(stage);
            QCOMPARE(dialogs.FileToOpen(&e.w(), e.dir.path()), stage);
            QVERIFY(answer.gamesDialog);
            QCOMPARE(answer.title, QStringLiteral("開く"));
            QVERIFY2(area.contains(answer.frame), qPrintable(QStringLiteral("%1 x %2")
                                                                 .arg(answer.frame.width())
                                                                 .arg(answer.frame.height())));
            QCOMPARE(answer.filters.first(), QStringLiteral("ステージファイル (*.mt2 *.stg)"));
            QVERIFY(answer.filters.contains(QStringLiteral("シリーズのステージファイル (*.stg)")));
        }
        for (const bool user : {true, false}) {
            const QString name = e.Path(user ? "saved.mt2" : "saved.stg");
            DialogAnswer answer(name);
            QCOMPARE(dialogs.FileToSave(&e.w(), e.Path("無題.mt2"), user), name);
            QVERIFY(answer.gamesDialog);
            QCOMPARE(answer.mode, QFileDialog::AcceptSave);
            QCOMPARE(answer.title, QStringLiteral("名前を付けて保存"));
            QVERIFY(area.contains(answer.frame));
        }
        {
            // A next stage that is not there yet may be named.
            DialogAnswer answer(e.Path("later.mt2"));
            QCOMPARE(dialogs.NextStageFile(&e.w(), e.dir.path()), e.Path("later.mt2"));
            QVERIFY(answer.gamesDialog);
            QCOMPARE(answer.title, QStringLiteral("次のステージのファイルを選ぶ"));
            QVERIFY(area.contains(answer.frame));
        }
    }

    void titleNamesTheFileAndCarriesTheModifiedMark() {
        Editor e;
        QCOMPARE(e.w().windowTitle(), QStringLiteral("ミルトカ２ステージエディタ - 無題[*]"));
        QVERIFY(!e.w().isWindowModified());
        QTest::mouseClick(e.w().board(), Qt::LeftButton, {}, CellCentre(5));
        QVERIFY(e.w().isWindowModified());
        e.dialogs.filesToSave.push_back(e.Path("first.mt2"));
        QVERIFY(e.w().Save());
        QCOMPARE(e.w().windowTitle(), QStringLiteral("ミルトカ２ステージエディタ - first.mt2[*]"));
        QVERIFY(!e.w().isWindowModified());
    }

    void mousePaintingIsSavedAsTheGameLoadsIt() {
        Editor e;
        ui::BoardView* board = e.w().board();
        // Walls along the top row by one drag with the left button.
        QTest::mouseClick(e.w().palette()->button(TileKind::Wall), Qt::LeftButton);
        QTest::mousePress(board, Qt::LeftButton, {}, CellCentre(0));
        for (int cell : {1, 2, 4})
            QTest::mouseMove(board, CellCentre(cell));  // 3 passed over quickly
        QTest::mouseRelease(board, Qt::LeftButton, {}, CellCentre(4));
        for (int cell = 0; cell <= 4; ++cell) QCOMPARE(e.Shown()[cell], TileKind::Wall);
        // A bomb over one of them, and pieces picked by their keys.
        QTest::keyClick(board, Qt::Key_B);
        QTest::mouseClick(board, Qt::LeftButton, {}, CellCentre(2));
        QTest::keyClick(board, Qt::Key_1);
        QTest::mouseClick(board, Qt::LeftButton, {}, CellCentre(60));
        QTest::keyClick(board, Qt::Key_8);
        QTest::mouseClick(board, Qt::LeftButton, {}, CellCentre(63));
        // The right button empties, by a drag too.
        QTest::mousePress(board, Qt::RightButton, {}, CellCentre(3));
        QTest::mouseMove(board, CellCentre(4));
        QTest::mouseRelease(board, Qt::RightButton, {}, CellCentre(4));
        QCOMPARE(e.Shown()[2], TileKind::Bomb);
        QCOMPARE(e.Shown()[3], TileKind::Empty);

        e.dialogs.filesToSave.push_back(e.Path("drawn.mt2"));
        QTest::keyClick(&e.w(), Qt::Key_S, Qt::ControlModifier);
        auto loaded = LoadUserStage(e.Path("drawn.mt2").toStdString());
        QVERIFY2(loaded.ok(), loaded.error().c_str());
        const Position pos = PositionOf(loaded->values);
        QCOMPARE(pos.cells, e.Shown());
        QCOMPARE(pos.at(0), TileKind::Wall);
        QCOMPARE(pos.at(2), TileKind::Bomb);
        QCOMPARE(loaded->values.TileMap[2], '9');  // the wall stays beneath the bomb in the file
        QCOMPARE(pos.at(60), TileKind::BlueGem);
        QCOMPARE(pos.at(63), TileKind::BlueTarget);
        QVERIFY(CheckFile(e.Path("drawn.mt2").toStdString()).empty());

        // Each drag was one step: undoing the erasing drag brings both walls back at once.
        QTest::keyClick(&e.w(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(e.Shown()[3], TileKind::Wall);
        QCOMPARE(e.Shown()[4], TileKind::Wall);
        QVERIFY(e.w().isWindowModified());
    }

    void keysMoveTheCursorPickKindsAndPaint() {
        Editor e;
        ui::BoardView* board = e.w().board();
        board->setFocus();
        QCOMPARE(e.w().cursorCell(), 60);
        QTest::keyClick(board, Qt::Key_Up);
        QTest::keyClick(board, Qt::Key_Left);
        QCOMPARE(e.w().cursorCell(), 48);
        QCOMPARE(board->scene().cursorCell, 48);
        QTest::keyClick(board, Qt::Key_6);
        QCOMPARE(e.w().palette()->chosen(), TileKind::Plate);
        QTest::keyClick(board, Qt::Key_Space);
        QCOMPARE(e.Shown()[48], TileKind::Plate);
        QTest::keyClick(board, Qt::Key_C);
        QTest::keyClick(board, Qt::Key_Right);
        QTest::keyClick(board, Qt::Key_Space);
        QCOMPARE(e.Shown()[49], TileKind::MinusOne);
        QTest::keyClick(board, Qt::Key_Left);
        QTest::keyClick(board, Qt::Key_Delete);
        QCOMPARE(e.Shown()[48], TileKind::Empty);
        // The cursor stops at the edges.
        for (int i = 0; i < 12; ++i) QTest::keyClick(board, Qt::Key_Up);
        QCOMPARE(e.w().cursorCell(), 4);
    }

    void undoAndRedoByEveryShortcut() {
        Editor e;
        QTest::mouseClick(e.w().board(), Qt::LeftButton, {}, CellCentre(10));
        QTest::mouseClick(e.w().board(), Qt::LeftButton, {}, CellCentre(11));
        QTest::keyClick(&e.w(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(e.Shown()[11], TileKind::Empty);
        QCOMPARE(e.Shown()[10], TileKind::Wall);
        QTest::keyClick(&e.w(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(e.Shown()[11], TileKind::Wall);
        QTest::keyClick(&e.w(), Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(&e.w(), Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(!e.w().isWindowModified());
        QTest::keyClick(&e.w(), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(e.Shown()[10], TileKind::Wall);
        // With the message field focused, Ctrl+Z still undoes the stage's last edit.
        e.w().messageEdit()->setFocus();
        QTest::keyClicks(e.w().messageEdit(), "abc");
        QCOMPARE(e.Item(2), std::string("abc"));
        QTest::keyClick(e.w().messageEdit(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(e.Item(2), std::string(""));
        QCOMPARE(e.w().messageEdit()->text(), QString());
        QCOMPARE(e.Shown()[10], TileKind::Wall);
    }

    void limitsAreSpinBoxesOverTheGamesRange() {
        Editor e;
        QSpinBox* red = e.w().limits()->box(4);
        QCOMPARE(red->minimum(), 0);
        QCOMPARE(red->maximum(), 32767);
        red->setValue(123);
        QCOMPARE(e.Item(7), std::string("123"));
        red->setValue(124);
        // One field's changes in a row are one step.
        e.w().Undo();
        QCOMPARE(e.Item(7), std::string("10"));
        QCOMPARE(red->value(), 10);
        // A limit the game would refuse shows as "？" until a number is chosen.
        const QString path = e.Copy(kSource + "/tests/fixtures/stages/bad-limit.mt2", "limit.mt2");
        QVERIFY(e.w().OpenFile(path));
        QSpinBox* blue = e.w().limits()->box(0);
        QCOMPARE(blue->text(), QStringLiteral("？"));
        QVERIFY(!e.w().verdict());
        blue->stepUp();
        QCOMPARE(e.Item(3), std::string("0"));
        QCOMPARE(blue->minimum(), 0);
    }

    void messagesThatShiftJisCannotHoldAreRefusedWithAWord() {
        Editor e;
        QLineEdit* message = e.w().messageEdit();
        Type(message, QStringLiteral("クリア！"));
        QCOMPARE(e.Item(2), std::string("クリア！"));
        QVERIFY(e.w().messageReason()->isHidden());
        Type(message, QStringLiteral("€"));
        Type(message, QStringLiteral("😀"));
        QCOMPARE(message->text(), QStringLiteral("クリア！"));
        QCOMPARE(e.Item(2), std::string("クリア！"));
        QVERIFY(e.w().messageReason()->isVisibleTo(&e.w()));
        QVERIFY(e.w().messageReason()->text().contains(QStringLiteral("Shift JIS")));
        // A message cannot be typed into a chain by accident either.
        message->clear();
        QTest::keyClicks(message, "CONNECT:");
        QVERIFY(!message->text().startsWith(QStringLiteral("CONNECT:")));
        QVERIFY(e.w().messageReason()->text().contains(QStringLiteral("次のステージ")));
    }

    // Every text the game reads is held whole by its field: one key in a long one loses nothing
    // else of it when saved.
    void aLongMessageOrLabelIsEditedWhole() {
        const std::string text(40000, 'a');
        Editor e;
        QVERIFY(e.w().OpenFile(e.Write("long.mt2", OneMoveStage(text))));
        testing::RecordText record = testing::PairRecord();
        record.label = text;
        const QString series = e.Write("long.stg", testing::StageFileText({record}));
        struct Case {
            QString path;
            QLineEdit* field;
        };
        for (const Case& c :
             {Case{e.Path("long.mt2"), e.w().messageEdit()}, Case{series, e.w().labelEdit()}}) {
            QVERIFY(e.w().OpenFile(c.path));
            QCOMPARE(c.field->text().size(), qsizetype(text.size()));
            c.field->setFocus();
            QTest::keyClick(c.field, Qt::Key_End);
            QTest::keyClick(c.field, Qt::Key_Backspace);
            QTest::keyClick(&e.w(), Qt::Key_S, Qt::ControlModifier);
            QVERIFY(!e.w().isWindowModified());
        }
        auto stage = LoadUserStage(e.Path("long.mt2").toStdString());
        QVERIFY2(stage.ok(), stage.error().c_str());
        QCOMPARE(stage->StageMessage, std::string(text.size() - 1, 'a'));
        auto records = ReadAllStageRecords(series.toStdString());
        QVERIFY2(records.ok(), records.error().c_str());
        QCOMPARE(records->records[0].label, std::string(text.size() - 1, 'a'));
    }

    void theNextStageIsNamedAsTheGameFindsItAndChecked() {
        Editor e;
        QVERIFY(e.w().OpenFile(e.Write("first.mt2", OneMoveStage("Well done"))));
        const QString next = e.Write("second.mt2", OneMoveStage());
        // (A radio button takes a click on its circle and its words.) Choosing a chain asks for
        // its name, to type or to choose; no chooser opens by itself.
        QTest::mouseClick(e.w().chainChoice(), Qt::LeftButton, {},
                          QPoint(8, e.w().chainChoice()->height() / 2));
        QCOMPARE(QString::fromStdString(e.Item(2)), QStringLiteral("CONNECT:"));
        QVERIFY(e.w().chainEdit()->hasFocus());
        QVERIFY2(e.w().chainStatus()->text().contains(QStringLiteral("入力")),
                 qPrintable(e.w().chainStatus()->text()));
        QCOMPARE(e.w().problemList()->count(), 1);
        QTest::keyClicks(e.w().chainEdit(), "second.mt2");
        QCOMPARE(QString::fromStdString(e.Item(2)), QStringLiteral("CONNECT:second.mt2"));
        QVERIFY2(e.w().chainStatus()->text().contains(QStringLiteral("問題はありません")),
                 qPrintable(e.w().chainStatus()->text()));
        QCOMPARE(e.w().problemList()->count(), 0);

        // A name typed of a file not there yet: said beside the chain and among the problems,
        // until the file is there; both follow the disk.
        e.w().chainEdit()->clear();
        QTest::keyClicks(e.w().chainEdit(), "third.mt2");
        QVERIFY(e.w().chainStatus()->text().contains(QStringLiteral("まだありません")));
        QCOMPARE(e.w().problemList()->count(), 1);
        QVERIFY(e.w().problemList()->item(0)->text().contains(QStringLiteral("third.mt2")));
        e.Write("third.mt2", OneMoveStage());
        QTest::mouseClick(e.w().board(), Qt::LeftButton, {}, CellCentre(5));
        QCOMPARE(e.w().problemList()->count(), 0);
        QVERIFY2(e.w().chainStatus()->text().contains(QStringLiteral("問題はありません")),
                 qPrintable(e.w().chainStatus()->text()));
        QFile::remove(e.Path("third.mt2"));
        QTest::mouseClick(e.w().board(), Qt::RightButton, {}, CellCentre(5));
        QCOMPARE(e.w().problemList()->count(), 1);
        QVERIFY(e.w().chainStatus()->text().contains(QStringLiteral("まだありません")));

        // Chosen: beside it a bare name, in a folder below the way down, which the game finds.
        QVERIFY(QDir(e.dir.path()).mkpath(QStringLiteral("more/deeper")));
        const QString below = e.Write("more/deeper/fourth.mt2", OneMoveStage());
        for (const auto& [chosen, name] :
             {std::pair{next, QStringLiteral("second.mt2")},
              std::pair{below, QStringLiteral("more/deeper/fourth.mt2")}}) {
            e.dialogs.nextStages.push_back(chosen);
            for (QPushButton* b : e.w().findChildren<QPushButton*>())
                if (b->text() == QStringLiteral("選ぶ…")) QTest::mouseClick(b, Qt::LeftButton);
            QCOMPARE(QString::fromStdString(e.Item(2)), QStringLiteral("CONNECT:") + name);
            QCOMPARE(e.w().chainEdit()->text(), name);
            QCOMPARE(e.w().problemList()->count(), 0);
        }
        QVERIFY(e.w().Save());
        QVERIFY(CheckFile(e.Path("first.mt2").toStdString()).empty());
        QCOMPARE(QString::fromStdString(
                     ChainTarget(e.Path("first.mt2").toStdString(), "more/deeper/fourth.mt2")),
                 below);
        // Back to a message: the one before the chain.
        QTest::mouseClick(e.w().messageChoice(), Qt::LeftButton, {},
                          QPoint(8, e.w().messageChoice()->height() / 2));
        QCOMPARE(QString::fromStdString(e.Item(2)), QStringLiteral("Well done"));
        QCOMPARE(e.w().problemList()->count(), 0);
        QVERIFY(e.w().Save());
        QVERIFY(LoadUserStage(e.Path("first.mt2").toStdString()).ok());
    }

    void problemsAreTheToolsAndChoosingOneMarksItsCell() {
        Editor e;
        const QString path = e.Copy(kSource + "/tests/fixtures/stages/bad-digit.mt2", "bad.mt2");
        QVERIFY(e.w().OpenFile(path));
        const std::vector<Problem> tool = CheckFile(path.toStdString());
        QCOMPARE(e.w().problemList()->count(), static_cast<int>(tool.size()));
        for (std::size_t i = 0; i < tool.size(); ++i) {
            Problem named = tool[i];
            named.file = "bad.mt2";
            QCOMPARE(e.w().problemList()->item(static_cast<int>(i))->text(),
                     QString::fromStdString(FormatProblem(named)));
        }
        const std::vector<int>& marked = e.w().board()->scene().markedCells;
        QVERIFY(std::find(marked.begin(), marked.end(), 2) != marked.end());
        QVERIFY(!e.w().verdict());
        QVERIFY(!e.w().testPlayButton()->isEnabled());
        const QRect first = e.w().problemList()->visualItemRect(e.w().problemList()->item(0));
        QTest::mouseClick(e.w().problemList()->viewport(), Qt::LeftButton, {}, first.center());
        QCOMPARE(e.w().cursorCell(), 2);
        // Painting the cell mends the map, and the stage can be proved again.
        QTest::mouseClick(e.w().board(), Qt::RightButton, {}, CellCentre(2));
        QCOMPARE(e.w().problemList()->count(), static_cast<int>(tool.size()) - 1);
    }

    void aFileThatCannotBeReadOpensNothingAndSaysWhy() {
        Editor e;
        QTest::mouseClick(e.w().board(), Qt::LeftButton, {}, CellCentre(7));
        // Each time the work in hand could go, the player is asked; it stays when nothing opens.
        // One byte past the longest file the editor reads.
        QFile huge(e.Path("huge.stg"));
        QVERIFY(huge.open(QIODevice::WriteOnly) &&
                huge.resize(static_cast<qint64>(kMaxRawFileBytes) + 1));
        huge.close();
        e.dialogs.saveAnswers.assign(4, EditorDialogs::SaveAnswer::Discard);
        for (const QString& name : {kSource + "/tests/fixtures/seven-items.mt2",
                                    kSource + "/tests/fixtures/stages/bad-shift-jis.mt2",
                                    QStringLiteral("/no/such/file.mt2"), e.Path("huge.stg")}) {
            QVERIFY(!e.w().OpenFile(name));
        }
        QCOMPARE(e.dialogs.told.size(), 4);
        QVERIFY(e.dialogs.told[0].contains(QStringLiteral("7 項目")));
        QVERIFY(e.dialogs.told[1].contains(QStringLiteral("Shift JIS")));
        QVERIFY2(
            e.dialogs.told[3].endsWith(QStringLiteral("ファイルが長すぎます (16 MB までです)")),
            qPrintable(e.dialogs.told[3]));
        QCOMPARE(e.w().document().path(), std::string());
        QCOMPARE(e.Shown()[7], TileKind::Wall);  // the work in hand stays
        QCOMPARE(e.dialogs.asked, 4);
    }

    void unsavedWorkIsNeverLostWithoutAsking() {
        Editor e;
        QTest::mouseClick(e.w().board(), Qt::LeftButton, {}, CellCentre(7));
        e.dialogs.saveAnswers = {EditorDialogs::SaveAnswer::Cancel};
        QVERIFY(!e.w().NewStage());
        QCOMPARE(e.Shown()[7], TileKind::Wall);
        e.dialogs.saveAnswers = {EditorDialogs::SaveAnswer::Cancel};
        QVERIFY(!e.w().close());
        QVERIFY(e.w().isVisible());
        // Saving when asked: the dialog gives the name, then the new stage comes.
        e.dialogs.saveAnswers = {EditorDialogs::SaveAnswer::Save};
        e.dialogs.filesToSave = {e.Path("kept.mt2")};
        QVERIFY(e.w().NewStage());
        QVERIFY(QFile::exists(e.Path("kept.mt2")));
        QCOMPARE(e.Shown()[7], TileKind::Empty);
        // Saving refused by a cancelled name keeps the work too.
        QTest::mouseClick(e.w().board(), Qt::LeftButton, {}, CellCentre(8));
        e.dialogs.saveAnswers = {EditorDialogs::SaveAnswer::Save};
        QVERIFY(!e.w().OpenFile(e.Path("kept.mt2")));
        QCOMPARE(e.Shown()[8], TileKind::Wall);
        e.dialogs.saveAnswers = {EditorDialogs::SaveAnswer::Discard};
        QVERIFY(e.w().OpenFile(e.Path("kept.mt2")));
        QCOMPARE(e.Shown()[8], TileKind::Empty);
        QVERIFY(e.w().close());
        // Open and recent files list what was opened, newest first.
        QCOMPARE(e.w().recentMenu()->actions().size(), 1);
    }

    void aSeriesListsItsRecordsAndMovesThem() {
        Editor e;
        const QString path = e.Copy(kSource + "/stages/Vantrel2.stg", "Vantrel2.stg");
        QVERIFY(e.w().OpenFile(path, 5));
        QCOMPARE(e.w().recordList()->count(), 30);
        QCOMPARE(e.w().currentRecord(), 4);
        QVERIFY(e.w().recordList()->item(4)->text().startsWith(QStringLiteral("5. ステージ5")));
        QVERIFY(e.w().labelEdit()->isVisibleTo(&e.w()));
        QVERIFY(!e.w().messageEdit()->isVisibleTo(&e.w()));
        QVERIFY(e.w().problemList()->count() == 0);
        const std::string before = Bytes(path);
        e.w().recordDownAction->trigger();
        QCOMPARE(e.w().currentRecord(), 5);
        QVERIFY(e.w().recordList()->item(5)->text().startsWith(QStringLiteral("6. ステージ5")));
        QVERIFY(e.w().Save());
        auto moved = ReadAllStageRecords(path.toStdString());
        QVERIFY(moved.ok());
        QVERIFY(moved->records[4].label.rfind("ステージ6", 0) == 0);
        QVERIFY(moved->records[5].label.rfind("ステージ5", 0) == 0);
        QCOMPARE(Bytes(path).size(), before.size());
        e.w().Undo();
        QVERIFY(e.w().Save());
        QCOMPARE(Bytes(path), before);
        // Each record's shortest solution shows in the list once the solver has it.
        QTRY_VERIFY_WITH_TIMEOUT(
            e.w().recordList()->item(0)->text().contains(QStringLiteral("最短 2 手")), 20000);
    }

    void testPlayPlaysTheStageAsTheGameAndLeavingRestoresTheBoard() {
        Editor e;
        QVERIFY(e.w().OpenFile(e.Write("one.mt2", OneMoveStage())));
        const Cells edited = e.Shown();
        QTest::mouseClick(e.w().testPlayButton(), Qt::LeftButton);
        QCOMPARE(e.w().mode(), EditorWindow::Mode::TestPlay);
        QCOMPARE(e.w().playTimer()->interval(), kStartInterval);
        ui::BoardView* board = e.w().board();
        QTest::mouseClick(board, Qt::LeftButton, {}, CellCentre(60));
        QCOMPARE(board->scene().arrowLeft[Right], CellLeft(61));
        QTest::mouseClick(board, Qt::LeftButton, {}, CellCentre(61));
        QTRY_VERIFY(e.w().session().testPlay()->cleared());
        QCOMPARE(board->scene().drawMode, static_cast<int>(layout::kDrawInverted));
        QCOMPARE(board->scene().caption, std::string("Stage Clear!!"));
        QTRY_COMPARE(e.w().playRecord()->text(), QStringLiteral("1 手でクリア (最短 1 手)"));
        // Editing is off while playing.
        QTest::keyClick(board, Qt::Key_Space);
        QVERIFY(!e.w().session().history().CanUndo());
        QTest::keyClick(&e.w(), Qt::Key_Escape);
        QCOMPARE(e.w().mode(), EditorWindow::Mode::Edit);
        QCOMPARE(e.Shown(), edited);
        QCOMPARE(board->scene().drawMode, static_cast<int>(layout::kDrawUnchanged));
        QVERIFY(!e.w().isWindowModified());
    }

    void testPlayHasTheGamesHintAndWarningAndShowsThePar() {
        // The red gem at 55 passes the -1 coin at 56 with a red limit of 1 and ruins the stage;
        // moving each gem into its target (55 up, 58 down) clears it in two.
        testing::Maps coin;
        coin.put(44, TileKind::RedTarget).put(55, TileKind::RedGem).put(56, TileKind::MinusOne);
        coin.put(58, TileKind::RedGem).put(69, TileKind::RedTarget);
        Editor e;
        QVERIFY(e.w().OpenFile(
            e.Write("coin.mt2", testing::UserStageText(coin, "x", {"0", "0", "0", "0", "1"}))));
        QTest::mouseClick(e.w().testPlayButton(), Qt::LeftButton);
        ui::BoardView* board = e.w().board();
        QTRY_COMPARE(e.w().playRecord()->text(), QStringLiteral("手数 0　最短 2 手"));
        QVERIFY(!e.w().aidNote()->isVisible());

        // D: the pass is crossed out, the drop into the target is not.
        QTest::keyClick(board, Qt::Key_D);
        QTest::mouseClick(board, Qt::LeftButton, {}, CellCentre(55));
        QCOMPARE(board->scene().ruinousArrows, (std::array<bool, 4>{false, false, false, true}));
        // H: the hinted piece is selected, its arrow blinks, and the note says how far it is.
        QTest::keyClick(board, Qt::Key_H);
        const int hinted = e.w().session().testPlay()->View().move.SelectedCell;
        QVERIFY(hinted == 55 || hinted == 58);
        QVERIFY(board->scene().blinkArrow >= 0);
        QVERIFY(e.w().aidNote()->isVisible());
        QCOMPARE(e.w().aidNote()->text(), QStringLiteral("あと 2 手"));
        QTRY_VERIFY(!e.w().session().aids().blinking());
        // The move the hint points at, by its arrow; the note goes with the press.
        const ui::BoardScene s = board->scene();
        const int arrow = hinted == 55 ? Up : Down;
        QTest::mouseClick(board, Qt::LeftButton, {},
                          ui::BoardView::ArrowRect(s.arrowLeft[arrow], s.arrowTop[arrow]).center());
        QVERIFY(!e.w().aidNote()->isVisible());
        QTRY_VERIFY(!e.w().session().testPlay()->moving());
        QCOMPARE(e.w().playRecord()->text(), QStringLiteral("手数 1　最短 2 手"));
        QTest::keyClick(board, Qt::Key_H);
        QCOMPARE(e.w().aidNote()->text(), QStringLiteral("あと 1 手"));
        const int next = e.w().session().testPlay()->View().move.SelectedCell;
        const ui::BoardScene t = board->scene();
        const int last = next == 55 ? Up : Down;
        QTest::mouseClick(board, Qt::LeftButton, {},
                          ui::BoardView::ArrowRect(t.arrowLeft[last], t.arrowTop[last]).center());
        QTRY_VERIFY(e.w().session().testPlay()->cleared());
        QCOMPARE(e.w().playRecord()->text(), QStringLiteral("2 手でクリア (最短 2 手)"));
        // Leaving play stops the aids.
        QTest::keyClick(&e.w(), Qt::Key_Escape);
        QCOMPARE(e.w().mode(), EditorWindow::Mode::Edit);
        QVERIFY(!e.w().playRecord()->isVisibleTo(&e.w()));
    }

    void theSolutionPlaysOnTheBoardToTheClear() {
        Editor e;
        QVERIFY(e.w().OpenFile(e.Write("one.mt2", OneMoveStage())));
        QTRY_VERIFY(e.w().verdict() != nullptr);
        QCOMPARE(e.w().verdictLabel()->text(), QStringLiteral("最短 1 手でクリアできます"));
        QTRY_VERIFY(e.w().firstMovesLabel()->text().contains(QStringLiteral("通り")));
        QVERIFY(e.w().solutionButton()->isEnabled());
        QTest::mouseClick(e.w().solutionButton(), Qt::LeftButton);
        QCOMPARE(e.w().mode(), EditorWindow::Mode::Solution);
        QCOMPARE(e.w().playPauseButton()->text(), QStringLiteral("一時停止"));
        QTRY_VERIFY(e.w().session().playback()->cleared());
        QCOMPARE(e.w().board()->scene().drawMode, static_cast<int>(layout::kDrawInverted));
        QVERIFY(e.w().playStatus()->text().contains(QStringLiteral("1 / 1")));
        // Played to the end, it may be played again.
        QCOMPARE(e.w().playPauseButton()->text(), QStringLiteral("再生"));
        QVERIFY(!e.w().playTimer()->isActive());
        QTest::mouseClick(e.w().playPauseButton(), Qt::LeftButton);
        QCOMPARE(e.w().playPauseButton()->text(), QStringLiteral("一時停止"));
        QCOMPARE(e.w().session().playback()->step(), 0);
        QTRY_VERIFY(e.w().session().playback()->cleared());
        QCOMPARE(e.w().playPauseButton()->text(), QStringLiteral("再生"));
        e.w().BackToEditing();
        QCOMPARE(e.Shown()[60], TileKind::BlueGem);
    }

    void theVerdictShowsWhenItComesAndAStageThatCannotBeClearedIsAWarning() {
        // A green gem walled into its corner can never meet the other: no count of first moves
        // follows a proof that there is no solution, nor a search the bound cut short.
        testing::Maps apart;
        apart.put(0, TileKind::GreenGem).put(1, TileKind::Wall).put(11, TileKind::Wall);
        apart.put(120, TileKind::GreenGem);
        const std::string impossible =
            testing::UserStageText(apart, "x", {"0", "0", "5", "0", "0"});
        const std::string endless = UserStageBytes(UserStage{EndlessStage(), "x"}).value();
        Verdict unsolvable;
        unsolvable.kind = Verdict::Unsolvable;
        const QString none = QString::fromStdString(VerdictText(unsolvable));
        // A stage the check finds impossible on its face: its own warnings say why, and the
        // solver's is not said again.
        const std::string face = kSource.toStdString() + "/tests/fixtures/stages/face-warnings.mt2";
        QStringList faceWarnings;
        for (Problem p : CheckFile(face)) {
            QVERIFY(p.warning);
            p.file = "face.mt2";
            faceWarnings << QString::fromStdString(FormatProblem(p));
        }
        QVERIFY(!faceWarnings.isEmpty());
        const struct Case {
            const char* name;
            std::string bytes;  // empty: a new stage
            QString verdict;
            QStringList listed;
        } cases[] = {
            {"無題", "", none, {QStringLiteral("無題: 警告: ") + none}},
            {"impossible.mt2", impossible, none, {QStringLiteral("impossible.mt2: 警告: ") + none}},
            {"endless.mt2", endless, QStringLiteral("大きすぎて調べきれません"), {}},
            {"face.mt2", Bytes(QString::fromStdString(face)), none, faceWarnings},
        };
        Editor e(20'000);
        for (const Case& c : cases) {
            const QString name = QString::fromUtf8(c.name);
            e.dialogs.saveAnswers = {EditorDialogs::SaveAnswer::Discard};
            if (c.bytes.empty())
                QVERIFY(e.w().NewStage());
            else
                QVERIFY(e.w().OpenFile(e.Write(name, c.bytes)));
            QTRY_VERIFY_WITH_TIMEOUT(e.w().verdict() != nullptr, 20000);
            QVERIFY2(e.w().verdictLabel()->text().startsWith(c.verdict),
                     qPrintable(name + ": " + e.w().verdictLabel()->text()));
            QVERIFY2(e.w().firstMovesLabel()->isHidden(),
                     qPrintable(name + ": " + e.w().firstMovesLabel()->text()));
            QVERIFY(!e.w().solutionButton()->isEnabled());
            // Playing a stage that cannot be cleared may still show why; the list says it.
            QVERIFY(e.w().testPlayButton()->isEnabled());
            QStringList listed;
            for (int i = 0; i < e.w().problemList()->count(); ++i)
                listed << e.w().problemList()->item(i)->text();
            QCOMPARE(listed, c.listed);
            const QString title = e.w().problemsTitle()->text();
            QVERIFY2(title.contains(QStringLiteral("問題はありません")) == c.listed.isEmpty(),
                     qPrintable(name + ": " + title));
            if (!c.listed.isEmpty())
                QVERIFY2(title.contains(QStringLiteral("警告が %1 件").arg(c.listed.size())),
                         qPrintable(title));
        }
        // Mended, the warning goes with the verdict that said it.
        QVERIFY(e.w().OpenFile(e.Path("impossible.mt2")));
        QTRY_VERIFY_WITH_TIMEOUT(e.w().problemList()->count() == 1, 20000);
        QTest::mouseClick(e.w().board(), Qt::RightButton, {}, CellCentre(1));
        QTRY_VERIFY_WITH_TIMEOUT(e.w().verdict() && e.w().verdict()->kind == Verdict::Solved,
                                 20000);
        QCOMPARE(e.w().problemList()->count(), 0);
    }

    void aRecordOfTheSeriesThatCannotBeClearedIsAWarningOfItsStage() {
        Editor e;
        const QString path = e.Copy(kSource + "/stages/Vantrel2.stg", "Vantrel2.stg");
        QVERIFY(e.w().OpenFile(path, 2));
        // A pair of blue gems added to stage 2, one walled into its corner.
        QTest::keyClick(e.w().board(), Qt::Key_1);
        QTest::mouseClick(e.w().board(), Qt::LeftButton, {}, CellCentre(0));
        QTest::mouseClick(e.w().board(), Qt::LeftButton, {}, CellCentre(120));
        QTest::keyClick(e.w().board(), Qt::Key_9);
        QTest::mouseClick(e.w().board(), Qt::LeftButton, {}, CellCentre(1));
        QTest::mouseClick(e.w().board(), Qt::LeftButton, {}, CellCentre(11));
        QTRY_VERIFY_WITH_TIMEOUT(e.w().verdict() != nullptr, 20000);
        QCOMPARE(e.w().verdict()->kind, Verdict::Unsolvable);
        QCOMPARE(e.w().problemList()->count(), 1);
        QCOMPARE(e.w().problemList()->item(0)->text(),
                 QStringLiteral("Vantrel2.stg: ステージ 2: 警告: ") +
                     QString::fromStdString(VerdictText(*e.w().verdict())));
        // Chosen, it goes to its record.
        e.w().SelectRecord(0);
        const QRect first = e.w().problemList()->visualItemRect(e.w().problemList()->item(0));
        QTest::mouseClick(e.w().problemList()->viewport(), Qt::LeftButton, {}, first.center());
        QCOMPARE(e.w().currentRecord(), 1);
    }

    void theGeneratorsStageOpensAsANewUnsavedOne() {
        Editor e;
        QVERIFY(e.w().toolsMenu()->menuAction()->isVisible());
        GenerateDialog* d =
            Choose(e.w(), 5, 6, {StageKind::Blue, StageKind::Walls}, QStringLiteral("20240607"));
        QVERIFY(d->isVisible());
        GeneratorOptions options;
        options.minMoves = 5;
        options.maxMoves = 6;
        options.kinds = *ParseKindList("blue,walls");
        // The same choices the second time, the seed left to the dialog: it shows the one taken.
        for (const bool anySeed : {false, true}) {
            QTest::mouseClick(d->makeButton(), Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(!d->busy(), 120000);
            QVERIFY2(!d->isVisible(), qPrintable(d->note()->text()));
            options.seed = d->seedEdit()->text().toULongLong();
            const GenerateResult direct = GenerateStage(options);
            QCOMPARE(direct.status, GenerateStatus::Generated);
            const StageValues shown = e.w().document().Values(0);
            QCOMPARE(shown.TileMap, direct.stage.values.TileMap);
            QCOMPARE(shown.OverlayMap, direct.stage.values.OverlayMap);
            QCOMPARE(shown.limits, direct.stage.values.limits);
            QCOMPARE(e.w().document().path(), std::string());
            QVERIFY(e.w().isWindowModified());
            QCOMPARE(e.w().problemList()->count(), 0);
            const SolveResult solved = Solve(PositionOf(shown));
            QCOMPARE(solved.status, SolveStatus::Solved);
            QVERIFY(solved.moves.size() >= 5 && solved.moves.size() <= 6);
            const QString status = e.w().statusNote()->text();
            QVERIFY2(status.contains(QStringLiteral("シード %1、最短 %2 手")
                                         .arg(options.seed)
                                         .arg(solved.moves.size())),
                     qPrintable(status));
            if (anySeed) break;
            // The next stage replaces this one only once the player has been asked.
            e.dialogs.saveAnswers = {EditorDialogs::SaveAnswer::Discard};
            e.w().generateAction->trigger();
            d->anySeed()->setChecked(true);
        }
        QCOMPARE(e.dialogs.asked, 1);
    }

    void badGeneratorChoicesAreRefusedBeforeAnythingRuns() {
        struct Case {
            int min, max;
            std::vector<StageKind> kinds;
        };
        const Case cases[] = {
            {15, 12, {}},                                    // MIN above MAX
            {1, 1, {StageKind::Blue, StageKind::Walls}},     // one move needs no walls
            {5, 6, {StageKind::Green, StageKind::Sockets}},  // sockets without blue or red
            {5, 6, {StageKind::Plates}},                     // no gem to clear
        };
        Editor e;
        for (const Case& c : cases) {
            GenerateDialog* d = Choose(e.w(), c.min, c.max, c.kinds, QStringLiteral("1"));
            GeneratorOptions options;
            options.minMoves = c.min;
            options.maxMoves = c.max;
            for (StageKind k : c.kinds) options.kinds.add(k);
            const auto problem = GeneratorOptionsProblem(options);
            QVERIFY(problem);
            QTest::mouseClick(d->makeButton(), Qt::LeftButton);
            QVERIFY(!d->busy());
            QVERIFY2(d->note()->text().endsWith(QString::fromStdString(*problem)),
                     qPrintable(d->note()->text()));
        }
        // A seed past the largest number is refused too.
        GenerateDialog* d = Choose(e.w(), 5, 6, {}, QStringLiteral("18446744073709551616"));
        QTest::mouseClick(d->makeButton(), Qt::LeftButton);
        QVERIFY(!d->busy());
        QVERIFY(d->note()->text().contains(QStringLiteral("18446744073709551615")));
        QVERIFY(!e.w().isWindowModified());
    }

    void cancelStopsTheGeneratorAtOnceAndClosingWhileItRunsIsSafe() {
        auto e = std::make_unique<Editor>();
        // Stages of so many moves take the generator minutes, if it finds one at all.
        GenerateDialog* d = Choose(e->w(), 38, 40, {}, {});
        QTest::mouseClick(d->makeButton(), Qt::LeftButton);
        QVERIFY(d->busy());
        QVERIFY(!d->makeButton()->isEnabled());
        QTest::qWait(100);
        QTest::mouseClick(d->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!d->busy(), 10000);
        QCOMPARE(d->note()->text(), QStringLiteral("やめました。"));
        QVERIFY(d->makeButton()->isEnabled());
        QVERIFY(!e->w().isWindowModified());
        // Closing the editor while a stage is being made.
        QTest::mouseClick(d->makeButton(), Qt::LeftButton);
        QTest::qWait(50);
        QVERIFY(d->busy());
        QVERIFY(e->w().close());
        QVERIFY(!d->isVisible());
        e.reset();  // joins the generator's thread, which the cancel flag ends at once
    }

    void aShareLinkCarriesTheBytesTheEditorWouldSave() {
        Editor e;
        QVERIFY(e.w().OpenFile(e.Write("one.mt2", OneMoveStage())));
        QTest::mouseClick(e.w().board(), Qt::LeftButton, {}, CellCentre(5));
        e.w().shareAction->trigger();
        ShareLinkDialog* d = e.w().shareDialog();
        QVERIFY(d && d->isVisible());
        QVERIFY2(d->link().startsWith(BuiltInAddress() + QStringLiteral("#mt2=")),
                 qPrintable(d->link()));
        auto carried = StageLinkBytes(d->link().toStdString());
        QVERIFY2(carried.ok(), carried.error().c_str());
        QCOMPARE(*carried, *e.w().document().Bytes());
        QCOMPARE(d->linkEdit()->text(), d->link());
        QTest::mouseClick(d->copyButton(), Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), d->link());

        // A record of the series goes as a user stage of its board, with no message.
        const QString series = e.Copy(kSource + "/stages/Vantrel2.stg", "Vantrel2.stg");
        e.dialogs.saveAnswers = {EditorDialogs::SaveAnswer::Discard};
        QVERIFY(e.w().OpenFile(series, 5));
        e.w().shareAction->trigger();
        carried = StageLinkBytes(d->link().toStdString());
        QVERIFY(carried.ok());
        QCOMPARE(*carried, *UserStageBytes(UserStage{e.w().document().Values(4), ""}));

        // Another address, from the environment.
        qputenv(kPageAddressVariable, "https://example.org/vantrel2/");
        e.w().shareAction->trigger();
        qunsetenv(kPageAddressVariable);
        QVERIFY(d->link().startsWith(QStringLiteral("https://example.org/vantrel2/#mt2=")));
        QVERIFY(e.dialogs.told.isEmpty());
    }

    void aShareLinkIsRefusedWithItsReason() {
        Editor e;
        // A message as long as an item may be makes a file too long for a link.
        QVERIFY(e.w().OpenFile(
            e.Write("long.mt2", OneMoveStage(std::string(kMaxStageLinkBytes - 100, 'a')))));
        const auto refused =
            MakeStageLink(BuiltInAddress().toStdString(), e.w().document().AsUserStage());
        QVERIFY(!refused);
        e.w().shareAction->trigger();
        QCOMPARE(e.dialogs.told.size(), 1);
        QVERIFY2(e.dialogs.told[0].endsWith(QString::fromStdString(refused.error())),
                 qPrintable(e.dialogs.told[0]));
        // An address that is no web page's.
        qputenv(kPageAddressVariable, "ftp://example.org/");
        QVERIFY(e.w().OpenFile(e.Write("one.mt2", OneMoveStage())));
        e.w().shareAction->trigger();
        qunsetenv(kPageAddressVariable);
        QCOMPARE(e.dialogs.told.size(), 2);
        QVERIFY(e.dialogs.told[1].contains(QString::fromLatin1(kPageAddressVariable)));
        QVERIFY(!e.w().shareDialog() || !e.w().shareDialog()->isVisible());
    }

    void aNewRequestCancelsTheRunningSolve() {
        SolveWorker worker(50'000'000);
        QList<quint64> answered;
        connect(&worker, &SolveWorker::Solved, this,
                [&](quint64 id, const Verdict&) { answered << id; });
        worker.Request(1, EndlessStage(), true);
        QTest::qWait(50);  // the long search is under way
        testing::Maps maps;
        maps.put(12, TileKind::BlueGem).put(13, TileKind::BlueTarget);
        worker.Request(2, {maps.tile, maps.overlay, {"5", "0", "0", "0", "0"}}, false);
        // Had the first search not stopped, it would take far longer than this.
        QTRY_VERIFY_WITH_TIMEOUT(answered.contains(2), 10000);
        QTRY_VERIFY(!worker.busy());
        QVERIFY(!answered.contains(1));
    }

    void closingWhileSolvingNeitherHangsNorCrashes() {
        auto e = std::make_unique<Editor>(50'000'000);
        const StageValues endless = EndlessStage();
        UserStage stage{endless, "x"};
        QVERIFY(e->w().OpenUntitled(stage));
        QTest::qWait(50);
        QVERIFY(e->w().worker().busy());
        // A stage opened that way is in no file, so closing asks first.
        e->dialogs.saveAnswers = {EditorDialogs::SaveAnswer::Discard};
        QVERIFY(e->w().close());
        QCOMPARE(e->dialogs.asked, 1);
        e.reset();  // joins the solver's thread, which the cancel ends at once
    }
};

QTEST_MAIN(EditorWindowTest)
#include "EditorWindowTest.moc"
