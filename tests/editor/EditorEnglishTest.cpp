// The stage editor in English, headless on a screen of 1024 x 768: every window and dialog, in
// each of its states, shows no Japanese of its own, and no text runs out of its control. The
// texts are measured with the font each control draws them in.
#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <fstream>

#include "editor/EditorWindow.h"
#include "editor/GenerateDialog.h"
#include "editor/ShareLinkDialog.h"
#include "game/Language.h"
#include "support/BoardPoint.h"
#include "support/StageText.h"
#include "support/TextsOnScreen.h"
#include "ui/GameApp.h"

using namespace vantrel2;
using namespace vantrel2::editor;
using vantrel2::testing::CellCentre;

namespace {

// Drives a real editor window through its states in one long test and gathers faults in a list
// that is judged at the end. Faults does the measuring for a window or dialog, and look adds the
// problem list and the window's place on the screen. The window itself gets NoDialogs, so that
// nothing blocks while files are changed, and the desktop's modal boxes are opened separately
// under a ModalLook, which reads and closes them from a timer. The states depend on each other:
// files written early are opened again later, and each mode is left before the next begins.
const QString kSource = QStringLiteral(VANTREL2_SOURCE_DIR);

// The words a control carries of its own, not the stage's data it holds.
QStringList OwnTexts(const QWidget* w) {
    // Any widget can carry these three, whatever its type; the casts below add what a given type
    // shows and are null for the rest.
    QStringList texts{w->toolTip(), w->statusTip(), w->accessibleName()};
    if (w->isWindow()) texts << w->windowTitle();
    if (const auto* label = qobject_cast<const QLabel*>(w)) texts << label->text();
    if (const auto* box = qobject_cast<const QGroupBox*>(w)) texts << box->title();
    if (const auto* button = qobject_cast<const QAbstractButton*>(w)) texts << button->text();
    // The placeholder is the editor's wording, while the text typed in a line edit is stage data
    // and may well be Japanese.
    if (const auto* edit = qobject_cast<const QLineEdit*>(w)) texts << edit->placeholderText();
    for (const QAction* a : w->actions()) texts << a->text() << a->toolTip() << a->statusTip();
    if (const auto* bar = qobject_cast<const QMenuBar*>(w))
        for (const QAction* menu : bar->actions()) texts << menu->text();
    return texts;
}

// Everything of a window and its controls on view that is Japanese or does not fit: the texts
// as drawn and the menus (the tests' common measure), and the tips and names a control
// carries besides.
QStringList Faults(QWidget* top, const QString& where) {
    QStringList faults;
    for (const QString& problem : testing::TextProblems(top))
        faults << where + QStringLiteral(": ") + problem;
    if (auto* window = qobject_cast<QMainWindow*>(top))
        for (const QString& problem : testing::MenuProblems(window->menuBar()))
            faults << where + QStringLiteral(": ") + problem;
    // findChildren goes through all levels below top but leaves out top itself, so it is put in
    // first.
    QList<const QWidget*> widgets{top};
    for (const QWidget* w : top->findChildren<QWidget*>()) widgets << w;
    for (const QWidget* w : widgets) {
        // Asks whether the control would show if top does, which leaves out controls hidden in the
        // present state; these are looked at in the state that shows them.
        if (w != top && !w->isVisibleTo(top)) continue;
        for (const QString& text : OwnTexts(w))
            if (testing::Japanese(text)) faults << where + QStringLiteral(": Japanese: ") + text;
    }
    return faults;
}

// A stage that one push of the blue gem (cell 60) to the right (into its target at 63) clears.
std::string OneMoveStage(const std::string& message) {
    testing::Maps maps;
    maps.put(60, TileKind::BlueGem).put(63, TileKind::BlueTarget);
    // The five limits, in the order of the file.
    return testing::UserStageText(maps, message, {"5", "0", "0", "0", "0"});
}

// Answers at once in place of the desktop, since a modal box opened by the window would hold the
// test until someone closed it.
class NoDialogs : public EditorDialogs {
  public:
    QStringList told;
    // Discard lets the test open another file after the chain edit without saving, so one.mt2 on
    // disk stays as written and can be opened again later.
    SaveAnswer AskToSave(QWidget*, const QString&) override { return SaveAnswer::Discard; }
    // An empty name means the choice was cancelled, as it does for QtDialogs below.
    QString FileToOpen(QWidget*, const QString&) override { return {}; }
    QString FileToSave(QWidget*, const QString&, bool) override { return {}; }
    QString NextStageFile(QWidget*, const QString&) override { return {}; }
    void Tell(QWidget*, const QString& text) override { told << text; }
};

// Looks at the next modal box or file dialog once it is on view, then closes it.
struct ModalLook {
    QStringList faults;
    QString text, title;
    QStringList filters;
    QTimer poll;
    explicit ModalLook(const QString& where) {
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [this, where] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            // Nothing is up yet, or it is not shown yet: the timer goes on and the next tick tries
            // again.
            if (!dialog || !dialog->isVisible()) return;
            // Stopped before the look, so that a tick during the measuring cannot start a second
            // one.
            poll.stop();
            title = dialog->windowTitle();
            if (auto* box = qobject_cast<QMessageBox*>(dialog)) text = box->text();
            if (auto* files = qobject_cast<QFileDialog*>(dialog)) filters = files->nameFilters();
            // The dialog is read before it is rejected; once the blocking call returns it may be
            // gone, so the results are kept in this struct.
            faults = Faults(dialog, where);
            const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
            if (!area.contains(dialog->frameGeometry()))
                faults << where + QStringLiteral(": the dialog leaves the screen");
            dialog->reject();
        });
        poll.start();
    }
};

}  // namespace

// Qt Test runs the private slots, initTestCase first and once.
class EditorEnglishTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() {
        // Set before any window is built, since texts put into controls at construction would
        // otherwise be in the language of that moment.
        SetLanguage(Language::English);
        ui::SetUpApplication();
    }

    void everyWindowInEnglishFitsAndLiesWholeOnASmallScreen() {
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        // Every fit below is judged against this size, so on another screen the test stops here
        // and not with misleading faults.
        QCOMPARE(area.size(), QSize(1024, 768));
        QTemporaryDir dir;
        // The stream is a temporary, closed at the end of its statement, so the file is complete
        // before its path is handed on.
        auto write = [&](const QString& name, const std::string& bytes) {
            std::ofstream(dir.filePath(name).toStdString(), std::ios::binary) << bytes;
            return dir.filePath(name);
        };
        // Declared before the window, which is given a reference to it, and so destroyed after it.
        NoDialogs dialogs;
        EditorWindow w(dialogs, dir.filePath(QStringLiteral("settings.ini")), kEditorBound);
        w.show();
        QApplication::setActiveWindow(&w);
        // Clicks, keys and measured sizes need a window that is really on view.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto look = [&](const QString& where) {
            QStringList faults = Faults(&w, where);
            if (!area.contains(w.frameGeometry()))
                faults << where + QStringLiteral(": the window leaves the screen");
            // The entries of a list are not widgets, so OwnTexts does not reach them; their texts
            // are gathered here and tested for Japanese.
            for (const QString& problem : [&] {
                     QStringList items;
                     for (int i = 0; i < w.problemList()->count(); ++i)
                         items << w.problemList()->item(i)->text();
                     return items;
                 }())
                if (testing::Japanese(problem))
                    faults << where + QStringLiteral(": Japanese: ") + problem;
            return faults;
        };

        QStringList faults = look(QStringLiteral("new stage"));
        // [*] is Qt's mark for where the sign of unsaved changes goes; windowTitle gives it back
        // unreplaced.
        QCOMPARE(w.windowTitle(), QStringLiteral("Miltoka2 Stage Editor - Untitled[*]"));

        // A user stage, analysed; a chain to a file not there yet, with its problem.
        QVERIFY(w.OpenFile(write(QStringLiteral("one.mt2"), OneMoveStage("Well done"))));
        QTRY_VERIFY(w.verdict() != nullptr);
        // An ellipsis at the end means the label is still being worked out, and its final text is
        // the one to measure.
        QTRY_VERIFY(!w.firstMovesLabel()->text().isEmpty() &&
                    !w.firstMovesLabel()->text().endsWith(QStringLiteral("…")));
        QCOMPARE(w.verdictLabel()->text(),
                 QStringLiteral("Can be cleared in 1 moves at the fewest"));
        faults << look(QStringLiteral("user stage"));
        // Clicks near the left edge, as a Qt check box or radio button answers over its indicator
        // and text and not in the empty space beyond.
        QTest::mouseClick(w.chainChoice(), Qt::LeftButton, {},
                          QPoint(8, w.chainChoice()->height() / 2));
        QTest::keyClicks(w.chainEdit(), "later.mt2");
        // later.mt2 was not written to the folder, so the chain must be listed as a problem.
        QVERIFY(w.problemList()->count() > 0);
        faults << look(QStringLiteral("chain"));
        // The series, its records listed with their verdicts.
        QVERIFY(w.OpenFile(kSource + QStringLiteral("/stages/Vantrel2.stg")));
        faults << look(QStringLiteral("series"));

        // Test play with the hint's note; the solution played.
        QVERIFY(w.OpenFile(dir.filePath(QStringLiteral("one.mt2"))));
        // The file was opened anew, so its verdict has to be awaited again before play begins.
        QTRY_VERIFY(w.verdict() != nullptr);
        QTest::mouseClick(w.testPlayButton(), Qt::LeftButton);
        QTest::keyClick(w.board(), Qt::Key_H);
        QTRY_VERIFY(w.aidNote()->isVisible());
        faults << look(QStringLiteral("test play"));
        // The first click takes the gem at 60 and the second, on the cell to its right, gives the
        // direction; the gem then slides on to 63.
        QTest::mouseClick(w.board(), Qt::LeftButton, {}, CellCentre(60));
        QTest::mouseClick(w.board(), Qt::LeftButton, {}, CellCentre(61));
        QTRY_VERIFY(w.session().testPlay()->cleared());
        QTRY_VERIFY(!w.playRecord()->text().isEmpty());
        faults << look(QStringLiteral("test play cleared"));
        // Leaves test play, so that the solution starts from the editing state.
        QTest::keyClick(&w, Qt::Key_Escape);
        QTest::mouseClick(w.solutionButton(), Qt::LeftButton);
        QTRY_VERIFY(w.session().playback()->cleared());
        faults << look(QStringLiteral("solution"));
        w.BackToEditing();

        // The tools' dialogs: the generator after making a stage it could not open, the share
        // link with its caution.
        w.generateAction->trigger();
        GenerateDialog* generate = w.generateDialog();
        // trigger has returned with the dialog still on view, so it does not block and needs no
        // ModalLook.
        QVERIFY(generate && generate->isVisible());
        faults << Faults(generate, QStringLiteral("generate"));
        // At least 3 and at most 2 moves cannot both hold, so the dialog has to refuse with a
        // note, which is then measured in its turn.
        generate->minMoves()->setValue(3);
        generate->maxMoves()->setValue(2);
        QTest::mouseClick(generate->makeButton(), Qt::LeftButton);
        QVERIFY(!generate->note()->text().isEmpty());
        faults << Faults(generate, QStringLiteral("generate refused"));
        if (!area.contains(generate->frameGeometry()))
            faults << QStringLiteral("generate: the dialog leaves the screen");
        generate->reject();
        w.shareAction->trigger();
        ShareLinkDialog* share = w.shareDialog();
        QVERIFY(share && share->isVisible());
        // Copies first, so that what the dialog shows after copying is measured too.
        QTest::mouseClick(share->copyButton(), Qt::LeftButton);
        faults << Faults(share, QStringLiteral("share link"));
        if (!area.contains(share->frameGeometry()))
            faults << QStringLiteral("share link: the dialog leaves the screen");
        share->close();

        // The editor's own boxes, as the desktop shows them.
        QtDialogs desktop;
        {
            // The braces end this look before the next begins, so two timers do not wait for the
            // same dialog.
            ModalLook box(QStringLiteral("ask to save"));
            desktop.AskToSave(&w, QStringLiteral("one.mt2"));
            QCOMPARE(box.text, QStringLiteral("\"one.mt2\" has changed. Save it?"));
            faults << box.faults;
        }
        {
            ModalLook box(QStringLiteral("told"));
            desktop.Tell(&w, QStringLiteral("Told."));
            faults << box.faults;
        }
        {
            ModalLook open(QStringLiteral("open"));
            // The look rejects the dialog, and a cancelled choice has to come back as an empty
            // path.
            QVERIFY(desktop.FileToOpen(&w, dir.path()).isEmpty());
            QCOMPARE(open.title, QStringLiteral("Open"));
            // value(0) gives an empty string when there are no filters, so the comparison fails
            // without reading outside the list.
            QCOMPARE(open.filters.value(0), QStringLiteral("Stage files (*.mt2 *.stg)"));
            faults << open.faults;
        }
        {
            ModalLook next(QStringLiteral("next stage"));
            QVERIFY(desktop.NextStageFile(&w, dir.path()).isEmpty());
            QCOMPARE(next.title, QStringLiteral("Choose the Next Stage's File"));
            faults << next.faults;
        }
        // Prints all the faults before the one verdict, so a single run shows each text that needs
        // work, while the failure message quotes the first.
        for (const QString& fault : faults) qWarning("%s", qPrintable(fault));
        QVERIFY2(faults.isEmpty(),
                 qPrintable(QString::number(faults.size()) +
                            QStringLiteral(" faults, the first: ") + faults.value(0)));
    }
};

// Makes the application object before the slots run, as widgets need one. The class has Q_OBJECT
// in a .cpp file, so moc's output is included below it.
QTEST_MAIN(EditorEnglishTest)
#include "EditorEnglishTest.moc"
