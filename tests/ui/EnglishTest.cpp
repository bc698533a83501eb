// The game in English, as a player who chose it sees it: every window and dialog shows its
// texts whole (none wider than its control, no control outside its window) and none of them in
// Japanese, and a stage plays to its clear as it does in Japanese.
#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTreeView>

#include "UiFixture.h"
#include "game/Pictures.h"
#include "game/Texts.h"
#include "support/BoardPoint.h"
#include "support/Japanese.h"
#include "support/TextsOnScreen.h"
#include "ui/EndingWindow.h"
#include "ui/FileDialog.h"
#include "ui/Fonts.h"
#include "ui/HelpViewer.h"
#include "ui/MainWindow.h"
#include "ui/MessageDialog.h"
#include "ui/OptionsDialog.h"
#include "ui/QtPlatform.h"

using namespace vantrel2;
using namespace vantrel2::testing;

namespace {

// Fails the test with every problem found.
#define EXPECT_WHOLE(problems)                                                \
    do {                                                                      \
        const QStringList found = (problems);                                 \
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n')))); \
    } while (false)

QString Shown(const Text& text) { return QString::fromUtf8(text.get()); }

// Where every control of a window stands, and the size of each but the labels, in the order
// they were made: the same in both languages.
QStringList Places(QWidget* window) {
    QStringList places;
    places << QStringLiteral("%1,%2 %3x%4")
                  .arg(window->x())
                  .arg(window->y())
                  .arg(window->width())
                  .arg(window->height());
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (qobject_cast<QMenu*>(w)) continue;
        // A label may be sized to its text; whether that text fits is TextProblems' to say.
        const bool sizedToText = qobject_cast<QLabel*>(w) != nullptr;
        places << QStringLiteral("%1 %2,%3")
                          .arg(QString::fromLatin1(w->metaObject()->className()))
                          .arg(w->x())
                          .arg(w->y()) +
                      (sizedToText ? QString()
                                   : QStringLiteral(" %1x%2").arg(w->width()).arg(w->height()));
    }
    return places;
}

// The places of the main window and of both pages of the options dialog.
QStringList WindowPlaces() {
    UiGame g({OneMoveStage()});
    QStringList places = Places(g.app.window.get());
    for (int page = 0; page < 2; ++page) {
        g.app.window->optionItem(page)->trigger();
        places << Places(g.app.platform.optionsDialog());
        g.app.platform.optionsDialog()->close();
    }
    return places;
}

// The red gem at 55 passes the -1 coin at 56 with a red limit of 1: it stops on the coin, and no
// red gem can move again. After that move the hint can only advise loading the stage again.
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

// How a stage went, move by move, in a way that does not depend on the language.
struct Course {
    std::vector<std::string> stages;  // the stage number after each event
    std::vector<int> cells;           // the cell 63's kind after each event
    int boxes = 0;
    bool operator==(const Course&) const = default;
};

// Plays the one-move stage to its clear in the language chosen now: the same clicks, the same
// board, one box, and the next stage. The box's title and text are given back.
void PlayToClear(Course& course, QString& title, QString& text) {
    UiGame g({OneMoveStage(), OneMoveStage()});
    g.app.platform.answerMessage = [&](const QString& t, const QString& caption) {
        ++course.boxes;
        title = caption;
        text = t;
    };
    ui::MainWindow& w = *g.app.window;
    const auto note = [&] {
        course.stages.push_back(g.app.game.form1.StageLabel);
        course.cells.push_back(static_cast<int>(g.app.game.form1.board.at(63)));
    };
    note();
    QTest::mouseClick(w.board(), Qt::LeftButton, {}, CellCentre(60));
    note();
    QTest::mouseClick(w.board(), Qt::LeftButton, {}, CellCentre(61));
    QTRY_VERIFY_WITH_TIMEOUT(course.boxes == 1 && !w.moveTimer()->isActive(), 10000);
    note();
}

}  // namespace

class EnglishTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() {
        SetLanguage(Language::English);
        ui::SetUpApplication();
    }
    void cleanupTestCase() { SetLanguage(Language::Japanese); }

    void mainWindowShowsItsTextsWholeInEnglish() {
        UiGame g({OneMoveStage()});
        QVERIFY(g.started);
        ui::MainWindow& w = *g.app.window;
        QCOMPARE(w.windowTitle(), QStringLiteral("Miltoka ver2.00"));
        QCOMPARE(w.startButton()->text(), QStringLiteral("Start"));
        QCOMPARE(w.gameItem(0)->text(), QStringLiteral("&Start"));
        QCOMPARE(w.gameItem(3)->text(), QStringLiteral("&Load Stage File"));
        QCOMPARE(w.gameItem(3)->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
        QCOMPARE(w.gameItem(1)->shortcut(), QKeySequence(QStringLiteral("Ctrl+E")));
        EXPECT_WHOLE(TextProblems(&w));
        EXPECT_WHOLE(MenuProblems(w.menuBar()));

        // A user stage: the mode and the load command's other caption.
        Maps maps;
        maps.put(30, TileKind::GreenGem).put(32, TileKind::GreenGem);
        g.WriteFile("user.mt2", UserStageText(maps, "well done", {"4", "4", "6", "4", "4"}));
        g.app.platform.answerDialog = [&](const FileDialogRequest&) {
            return std::optional<std::string>(g.Path(QStringLiteral("user.mt2")).toStdString());
        };
        w.gameItem(3)->trigger();
        QCOMPARE(w.modeLabel()->text(), QStringLiteral("User Stage"));
        QCOMPARE(w.gameItem(3)->text(), QStringLiteral("&Leave User Stage"));
        EXPECT_WHOLE(TextProblems(&w));
        EXPECT_WHOLE(MenuProblems(w.menuBar()));
    }

    // The hint's notes beside the board, the longest advice among them, each whole in its box.
    void hintNotesAreWholeInEnglish() {
        {
            UiGame g({OneMoveStage()});
            ui::MainWindow& w = *g.app.window;
            QVERIFY(QTest::qWaitForWindowActive(&w));
            QTRY_VERIFY(!g.app.game.aids().waiting());
            QTest::keyClick(w.windowHandle(), Qt::Key_H);
            QCOMPARE(w.aidNote()->text(), QStringLiteral("Clear in 1"));
            EXPECT_WHOLE(TextProblems(&w));
        }
        UiGame g({CoinPassStage()});
        ui::MainWindow& w = *g.app.window;
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTRY_VERIFY(!g.app.game.aids().waiting());
        QTest::mouseClick(w.board(), Qt::LeftButton, {}, CellCentre(55));
        const ui::BoardScene& s = w.board()->scene();
        QTest::mouseClick(w.board(), Qt::LeftButton, {},
                          ui::BoardView::ArrowRect(s.arrowLeft[Right], s.arrowTop[Right]).center());
        QTRY_VERIFY(!w.moveTimer()->isActive());
        QTest::keyClick(w.windowHandle(), Qt::Key_H);
        QCOMPARE(w.aidNote()->text(), Shown(text::kReloadHint));
        QVERIFY(w.aidNote()->isVisible());
        EXPECT_WHOLE(TextProblems(&w));
        QVERIFY(!w.aidNote()->geometry().intersects(w.board()->geometry()));
    }

    void optionsDialogPagesAreWholeInEnglish() {
        for (int page = 0; page < 2; ++page) {
            UiGame g({OneMoveStage()});
            g.app.game.form1.HighestStage = 30;
            g.app.window->optionItem(page)->trigger();
            ui::OptionsDialog* d = g.app.platform.optionsDialog();
            QVERIFY(d);
            QCOMPARE(d->windowTitle(), page == 0 ? QStringLiteral("Change Block Speed")
                                                 : QStringLiteral("Change Stage"));
            QCOMPARE(d->applyButton(page)->text(), QStringLiteral("Change"));
            // The widest values each page shows.
            QScrollBar* bar = d->bar(page);
            bar->setValue(page == 0 ? bar->minimum() : bar->maximum());
            EXPECT_WHOLE(TextProblems(d->page(page)));
            EXPECT_WHOLE(TextProblems(d));
            d->close();
        }
    }

    // Every box the game shows in English, with the longest values it fills in.
    void messageBoxesAreWholeInEnglish() {
        const QString path = QStringLiteral("/home/player/stages/a-long-folder-name/stage.mt2");
        const std::string p = path.toStdString();
        const std::vector<std::pair<std::string, QString>> boxes = {
            {text::kClearMessage.str(), Shown(text::kClearTitle)},
            {text::kEndingMessage.str(), Shown(text::kClearTitle)},
            {Fill(text::kCannotStart, p, Fill(text::kStageAt, 30) + text::kMissingFile.str()),
             Shown(text::kMainCaption)},
            {Fill(text::kCannotLoad, p, Fill(text::kMapTooShort, text::kTileMapItemName, 121, 7)),
             Shown(text::kMainCaption)},
            {Fill(text::kCannotLoad, p, text::kChainWithoutName), Shown(text::kMainCaption)},
            {Fill(text::kCannotBeBackground, p,
                  Fill(text::kPictureTooLarge, 20000, 20000, 8192, 256)) +
                 Fill(text::kPictureNameKept, "Vantrel2.ini"),
             Shown(text::kMainCaption)},
            {Fill(text::kCannotBeBackground, p,
                  Fill(text::kPictureFormatRefused, "TIFF", PictureFormatList())),
             Shown(text::kMainCaption)},
            {Fill(text::kCannotSaveProgress, p, text::kDiskWriteFailed) + text::kEarlierSaveKept,
             Shown(text::kMainCaption)},
            {Fill(text::kCannotBeBackground, p, Fill(text::kNameNotSavable, text::kNotInShiftJis)),
             Shown(text::kMainCaption)},
        };
        for (const auto& [message, title] : boxes) {
            const QString shown = QString::fromStdString(message);
            QVERIFY2(!Japanese(shown), qPrintable(shown));
            ui::MessageDialog box(shown, title);
            box.show();
            QCOMPARE(box.windowTitle(), title);
            QCOMPARE(box.okButton()->text(), QStringLiteral("OK"));
            QCOMPARE(box.textView()->toPlainText(), shown);
            // Whole, with no need to scroll.
            QCOMPARE(box.textView()->verticalScrollBar()->maximum(), 0);
            EXPECT_WHOLE(TextProblems(&box));
        }
    }

    void endingAndHelpAreInEnglish() {
        UiGame g({OneMoveStage()});
        // Both guides beside the game, as the launcher puts them: English opens the English one.
        for (const QString& name :
             {QStringLiteral("vantrel2.hlp"), QStringLiteral("vantrel2-en.hlp")})
            QVERIFY(QFile::copy(QStringLiteral(VANTREL2_SOURCE_DIR "/help/") + name, g.Path(name)));
        g.app.window->menuBar()->actions().last()->trigger();
        ui::HelpViewer* help = g.app.platform.helpViewer();
        QVERIFY(help);
        QCOMPARE(help->windowTitle(), QStringLiteral("Miltoka ver2.00 Help"));
        QVERIFY(help->shownFile().endsWith(QStringLiteral("vantrel2-en.hlp")));
        const QString guide = help->browser()->toPlainText();
        QVERIFY(guide.contains(QStringLiteral("How to play")));
        QVERIFY2(!Japanese(guide), "the English guide holds Japanese");
        help->close();

        ui::EndingWindow ending(g.app.game);
        ending.show();
        EXPECT_WHOLE(TextProblems(&ending));
    }

    // Qt's own dialog in English too: its labels, buttons and columns, and the game's kinds.
    void fileDialogIsInEnglish() {
        UiGame g({OneMoveStage()});
        g.WriteFile("picture.bmp", "BM");
        FileDialogRequest request;
        request.filter = PictureFilter();
        request.initDir = g.Path(QStringLiteral(".")).toStdString();
        ui::FileOpenDialog dialog(g.app.window.get(), request);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.nameFilters().first(), QStringLiteral("Bitmap (*.bmp)"));
        QCOMPARE(dialog.nameFilters().last(), QStringLiteral("All files (*.*)"));
        QTreeView* view = dialog.detailView();
        QVERIFY(view);
        QTRY_VERIFY(view->model()->rowCount(view->rootIndex()) > 0);
        for (int column = 0; column < view->model()->columnCount(); ++column) {
            const QString heading = view->model()->headerData(column, Qt::Horizontal).toString();
            QVERIFY2(!Japanese(heading), qPrintable(heading));
            QVERIFY(view->header()->sectionSize(column) >=
                    view->fontMetrics().horizontalAdvance(heading));
        }
        const QModelIndex first = view->model()->index(0, 2, view->rootIndex());
        QVERIFY(view->model()->data(first).toString().endsWith(QStringLiteral("File")));
        QStringList problems;
        for (const QString& p : TextProblems(&dialog))
            if (p.startsWith(QStringLiteral("in Japanese"))) problems << p;
        EXPECT_WHOLE(problems);
    }

    // A text longer than its control's room is set a pixel size smaller at a time until it fits,
    // on one line or wrapped; one that fits keeps its font.
    void aTextTooLongForItsControlIsSetSmaller() {
        const QFont font = ui::Fonts::Of(layout::kAidNoteFont);
        const QString longer = QStringLiteral("A text far longer than the room it is given here");
        QCOMPARE(ui::Fonts::Fitted(font, QStringLiteral("Start"), QSize(200, 40), false), font);
        for (bool wraps : {false, true}) {
            const QSize room(wraps ? 120 : 240, wraps ? 3 * QFontMetrics(font).height() - 4 : 40);
            const QFont fitted = ui::Fonts::Fitted(font, longer, room, wraps);
            QVERIFY(fitted.pixelSize() < font.pixelSize());
            QVERIFY(fitted.pixelSize() >= ui::Fonts::kSmallestFitted);
            QCOMPARE(fitted.family(), font.family());
            const QFontMetrics metrics(fitted);
            const QRect needed =
                wraps ? metrics.boundingRect(QRect(QPoint(), room), Qt::TextWordWrap, longer)
                      : QRect(0, 0, metrics.horizontalAdvance(longer), 1);
            QVERIFY(needed.width() <= room.width());
            QVERIFY(needed.height() <= room.height());
        }
        QWidget holder;
        holder.resize(200, 60);
        auto* button = new QPushButton(QStringLiteral("Change the speed now"), &holder);
        const int before = button->font().pixelSize();
        // A fifth narrower than the text wants.
        const int wanted = button->fontMetrics().horizontalAdvance(button->text());
        button->setGeometry(10, 10, wanted * 4 / 5 + 10, 30);
        ui::FitButtonText(button);
        QVERIFY(button->font().pixelSize() < before);
        holder.show();
        EXPECT_WHOLE(TextProblems(&holder));
    }

    void windowsKeepTheirPlacesAndSizesInEnglish() {
        const QStringList english = WindowPlaces();
        SetLanguage(Language::Japanese);
        const QStringList japanese = WindowPlaces();
        SetLanguage(Language::English);
        QVERIFY(english.size() > 20);
        QCOMPARE(english, japanese);
    }

    // One stage, the same clicks: the same course in both languages, the box in each one's words.
    void aStageIsPlayedToItsClearInBothLanguages() {
        QString englishTitle, englishText, japaneseTitle, japaneseText;
        Course english, japanese;
        PlayToClear(english, englishTitle, englishText);
        SetLanguage(Language::Japanese);
        PlayToClear(japanese, japaneseTitle, japaneseText);
        SetLanguage(Language::English);
        QVERIFY(english == japanese);
        QCOMPARE(english.stages, (std::vector<std::string>{"1", "1", "2"}));
        QCOMPARE(english.boxes, 1);
        QCOMPARE(englishTitle, QStringLiteral("Well Done"));
        QCOMPARE(englishText, QStringLiteral("Stage cleared!!"));
        QCOMPARE(japaneseTitle, QStringLiteral("オメデトォ"));
        QCOMPARE(japaneseText, QStringLiteral("ステージくりあ！！"));
    }
};

QTEST_MAIN(EnglishTest)
#include "EnglishTest.moc"
