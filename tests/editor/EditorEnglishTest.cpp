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
#include "ui/GameApp.h"

using namespace vantrel2;
using namespace vantrel2::editor;
using vantrel2::testing::CellCentre;

namespace {

const QString kSource = QStringLiteral(VANTREL2_SOURCE_DIR);

// Kana, the ideographs, their punctuation and the full-width forms: what an English text has
// none of.
bool HasJapanese(const QString& text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 0x3000 && u <= 0x30FF) || (u >= 0x4E00 && u <= 0x9FFF) ||
            (u >= 0xFF00 && u <= 0xFFEF))
            return true;
    }
    return false;
}

QString Plain(QString text) {
    // "&&" is a "&" shown; a single "&" marks the access key and takes no room.
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

// The room a button gives its words, by the style that draws it.
QRect ButtonRoom(const QAbstractButton* b, QStyle::SubElement element) {
    QStyleOptionButton option;
    option.initFrom(b);
    option.text = b->text();
    option.icon = b->icon();
    option.iconSize = b->iconSize();
    return b->style()->subElementRect(element, &option, b);
}

// What of a control's text does not fit in it, measured with the control's own font; empty
// when all of it fits.
QString Overflow(const QWidget* w) {
    const QFontMetrics metrics(w->font());
    auto tell = [w](const QString& text, int need, int room) {
        return QStringLiteral("%1 \"%2\": %3 px in %4")
            .arg(QString::fromLatin1(w->metaObject()->className()), text)
            .arg(need)
            .arg(room);
    };
    if (const auto* label = qobject_cast<const QLabel*>(w)) {
        if (label->text().isEmpty()) return {};
        const int margin = label->margin();
        const QRect room =
            label->contentsRect().marginsRemoved(QMargins(margin, margin, margin, margin));
        const int flags = static_cast<int>(label->alignment()) |
                          (label->wordWrap() ? static_cast<int>(Qt::TextWordWrap) : 0);
        const QRect need = metrics.boundingRect(room, flags, label->text());
        if (need.width() > room.width()) return tell(label->text(), need.width(), room.width());
        if (need.height() > room.height())
            return tell(label->text(), need.height(), room.height()) + QStringLiteral(" high");
        return {};
    }
    if (const auto* box = qobject_cast<const QGroupBox*>(w)) {
        const int need = metrics.horizontalAdvance(box->title());
        if (box->minimumSizeHint().width() > box->width() || need > box->width())
            return tell(box->title(), need, box->width());
        return {};
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
        if (button->text().isEmpty()) return {};
        const QString text = Plain(button->text());
        int need = metrics.horizontalAdvance(text);
        QRect room = button->rect();
        if (qobject_cast<const QCheckBox*>(w)) {
            room = ButtonRoom(button, QStyle::SE_CheckBoxContents);
            if (!button->icon().isNull()) need += button->iconSize().width() + 4;
        } else if (qobject_cast<const QRadioButton*>(w)) {
            room = ButtonRoom(button, QStyle::SE_RadioButtonContents);
        } else if (qobject_cast<const QPushButton*>(w)) {
            room = ButtonRoom(button, QStyle::SE_PushButtonContents);
            if (!button->icon().isNull()) need += button->iconSize().width() + 4;
        } else if (button->sizeHint().width() > button->width()) {
            return tell(text, button->sizeHint().width(), button->width());
        }
        if (need > room.width()) return tell(text, need, room.width());
        return {};
    }
    if (const auto* bar = qobject_cast<const QMenuBar*>(w)) {
        // Every menu's title on the bar, none pushed behind its "»".
        if (bar->sizeHint().width() > bar->width())
            return tell(QStringLiteral("menu bar"), bar->sizeHint().width(), bar->width());
    }
    return {};
}

// The words a control carries of its own, not the stage's data it holds.
QStringList OwnTexts(const QWidget* w) {
    QStringList texts{w->toolTip(), w->statusTip(), w->accessibleName()};
    if (w->isWindow()) texts << w->windowTitle();
    if (const auto* label = qobject_cast<const QLabel*>(w)) texts << label->text();
    if (const auto* box = qobject_cast<const QGroupBox*>(w)) texts << box->title();
    if (const auto* button = qobject_cast<const QAbstractButton*>(w)) texts << button->text();
    if (const auto* edit = qobject_cast<const QLineEdit*>(w)) texts << edit->placeholderText();
    for (const QAction* a : w->actions()) texts << a->text() << a->toolTip() << a->statusTip();
    if (const auto* bar = qobject_cast<const QMenuBar*>(w))
        for (const QAction* menu : bar->actions()) texts << menu->text();
    return texts;
}

// Everything of a window and its controls on view that is Japanese or does not fit.
QStringList Faults(const QWidget* top, const QString& where) {
    // Laid out as the player sees it: after the texts' changes have been taken in.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
    QStringList faults;
    QList<const QWidget*> widgets{top};
    for (const QWidget* w : top->findChildren<QWidget*>()) widgets << w;
    for (const QWidget* w : widgets) {
        if (w != top && !w->isVisibleTo(top)) continue;
        for (const QString& text : OwnTexts(w))
            if (HasJapanese(text)) faults << where + QStringLiteral(": Japanese: ") + text;
        if (const QString over = Overflow(w); !over.isEmpty())
            faults << where + QStringLiteral(": cut: ") + over;
    }
    // The menus, each as the player opens it.
    if (const auto* window = qobject_cast<const QMainWindow*>(top))
        for (const QMenu* menu : window->menuBar()->findChildren<QMenu*>())
            for (const QAction* a : menu->actions())
                if (HasJapanese(a->text()) || HasJapanese(a->statusTip()))
                    faults << where + QStringLiteral(": Japanese: ") + a->text() + a->statusTip();
    return faults;
}

// A stage that one push of the blue gem (cell 60) to the right (into its target at 63) clears.
std::string OneMoveStage(const std::string& message) {
    testing::Maps maps;
    maps.put(60, TileKind::BlueGem).put(63, TileKind::BlueTarget);
    return testing::UserStageText(maps, message, {"5", "0", "0", "0", "0"});
}

class NoDialogs : public EditorDialogs {
  public:
    QStringList told;
    SaveAnswer AskToSave(QWidget*, const QString&) override { return SaveAnswer::Discard; }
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
            if (!dialog || !dialog->isVisible()) return;
            poll.stop();
            title = dialog->windowTitle();
            if (auto* box = qobject_cast<QMessageBox*>(dialog)) text = box->text();
            if (auto* files = qobject_cast<QFileDialog*>(dialog)) filters = files->nameFilters();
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

class EditorEnglishTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() {
        SetLanguage(Language::English);
        ui::SetUpApplication();
    }

    void everyWindowInEnglishFitsAndLiesWholeOnASmallScreen() {
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QCOMPARE(area.size(), QSize(1024, 768));
        QTemporaryDir dir;
        auto write = [&](const QString& name, const std::string& bytes) {
            std::ofstream(dir.filePath(name).toStdString(), std::ios::binary) << bytes;
            return dir.filePath(name);
        };
        NoDialogs dialogs;
        EditorWindow w(dialogs, dir.filePath(QStringLiteral("settings.ini")), kEditorBound);
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto look = [&](const QString& where) {
            QStringList faults = Faults(&w, where);
            if (!area.contains(w.frameGeometry()))
                faults << where + QStringLiteral(": the window leaves the screen");
            for (const QString& problem : [&] {
                     QStringList items;
                     for (int i = 0; i < w.problemList()->count(); ++i)
                         items << w.problemList()->item(i)->text();
                     return items;
                 }())
                if (HasJapanese(problem))
                    faults << where + QStringLiteral(": Japanese: ") + problem;
            return faults;
        };

        QStringList faults = look(QStringLiteral("new stage"));
        QCOMPARE(w.windowTitle(), QStringLiteral("Miltoka2 Stage Editor - Untitled[*]"));

        // A user stage, analysed; a chain to a file not there yet, with its problem.
        QVERIFY(w.OpenFile(write(QStringLiteral("one.mt2"), OneMoveStage("Well done"))));
        QTRY_VERIFY(w.verdict() != nullptr);
        QTRY_VERIFY(!w.firstMovesLabel()->text().isEmpty() &&
                    !w.firstMovesLabel()->text().endsWith(QStringLiteral("…")));
        QCOMPARE(w.verdictLabel()->text(),
                 QStringLiteral("Can be cleared in 1 moves at the fewest"));
        faults << look(QStringLiteral("user stage"));
        QTest::mouseClick(w.chainChoice(), Qt::LeftButton, {},
                          QPoint(8, w.chainChoice()->height() / 2));
        QTest::keyClicks(w.chainEdit(), "later.mt2");
        QVERIFY(w.problemList()->count() > 0);
        faults << look(QStringLiteral("chain"));
        // The series, its records listed with their verdicts.
        QVERIFY(w.OpenFile(kSource + QStringLiteral("/stages/Vantrel2.stg")));
        faults << look(QStringLiteral("series"));

        // Test play with the hint's note; the solution played.
        QVERIFY(w.OpenFile(dir.filePath(QStringLiteral("one.mt2"))));
        QTRY_VERIFY(w.verdict() != nullptr);
        QTest::mouseClick(w.testPlayButton(), Qt::LeftButton);
        QTest::keyClick(w.board(), Qt::Key_H);
        QTRY_VERIFY(w.aidNote()->isVisible());
        faults << look(QStringLiteral("test play"));
        QTest::mouseClick(w.board(), Qt::LeftButton, {}, CellCentre(60));
        QTest::mouseClick(w.board(), Qt::LeftButton, {}, CellCentre(61));
        QTRY_VERIFY(w.session().testPlay()->cleared());
        QTRY_VERIFY(!w.playRecord()->text().isEmpty());
        faults << look(QStringLiteral("test play cleared"));
        QTest::keyClick(&w, Qt::Key_Escape);
        QTest::mouseClick(w.solutionButton(), Qt::LeftButton);
        QTRY_VERIFY(w.session().playback()->cleared());
        faults << look(QStringLiteral("solution"));
        w.BackToEditing();

        // The tools' dialogs: the generator after making a stage it could not open, the share
        // link with its caution.
        w.generateAction->trigger();
        GenerateDialog* generate = w.generateDialog();
        QVERIFY(generate && generate->isVisible());
        faults << Faults(generate, QStringLiteral("generate"));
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
        QTest::mouseClick(share->copyButton(), Qt::LeftButton);
        faults << Faults(share, QStringLiteral("share link"));
        if (!area.contains(share->frameGeometry()))
            faults << QStringLiteral("share link: the dialog leaves the screen");
        share->close();

        // The editor's own boxes, as the desktop shows them.
        QtDialogs desktop;
        {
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
            QVERIFY(desktop.FileToOpen(&w, dir.path()).isEmpty());
            QCOMPARE(open.title, QStringLiteral("Open"));
            QCOMPARE(open.filters.value(0), QStringLiteral("Stage files (*.mt2 *.stg)"));
            faults << open.faults;
        }
        {
            ModalLook next(QStringLiteral("next stage"));
            QVERIFY(desktop.NextStageFile(&w, dir.path()).isEmpty());
            QCOMPARE(next.title, QStringLiteral("Choose the Next Stage's File"));
            faults << next.faults;
        }
        for (const QString& fault : faults) qWarning("%s", qPrintable(fault));
        QVERIFY2(faults.isEmpty(),
                 qPrintable(QString::number(faults.size()) +
                            QStringLiteral(" faults, the first: ") + faults.value(0)));
    }
};

QTEST_MAIN(EditorEnglishTest)
#include "EditorEnglishTest.moc"
