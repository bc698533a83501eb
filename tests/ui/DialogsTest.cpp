// The options dialog and the ending window as the player sees them: places, fonts, colours and
// stacking of their controls, the scroll bars' steps and tracking, and the ending's curtain and
// credit line tick by tick.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <cstdlib>
#include <vector>

#include "UiFixture.h"
#include "ui/EndingWindow.h"
#include "ui/OptionsDialog.h"
#include "ui/Pictures.h"
#include "ui/QtPlatform.h"

using namespace vantrel2;
using namespace vantrel2::testing;
using ui::OptionsDialog;

namespace {

RecordText AStage() {
    RecordText r;
    r.maps.put(60, TileKind::BlueGem).put(100, TileKind::SilverGem);
    return r;
}

// The options dialog's titles, each in two colours: the copy in front and the one behind.
const QColor kDarkOrange(192, 64, 0), kLightRed(255, 128, 128);  // the speed page's
const QColor kOlive(128, 128, 0), kYellow(255, 255, 0);           // the stage page's

// The label of a page that shows this text in this colour (any colour when none is given).
QLabel* LabelOf(QWidget* page, const QString& text, const QColor& colour = QColor()) {
    for (QLabel* label : page->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        if (label->text() == text &&
            (!colour.isValid() || label->palette().color(QPalette::WindowText) == colour))
            return label;
    return nullptr;
}

// A panel's child widgets from the front to the back.
QList<QWidget*> FrontToBack(QWidget* panel) {
    QList<QWidget*> order;
    for (QObject* child : panel->children())
        if (auto* w = qobject_cast<QWidget*>(child)) order.prepend(w);
    return order;
}

struct Dialog {
    explicit Dialog(int page, int highestStage = 10, const char* stage = "5", int interval = 61)
        : game({AStage()}) {
        game.app.game.form1.HighestStage = static_cast<std::int16_t>(highestStage);
        game.app.game.form1.StageLabel = stage;
        game.app.game.form1.Timer1Interval = interval;
        game.app.window->optionItem(page)->trigger();
        d = game.app.platform.optionsDialog();
    }
    int value(int bar) const { return game.app.game.form2->ChangeBar[bar].Value; }
    UiGame game;
    OptionsDialog* d = nullptr;
};

}  // namespace

class DialogsTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { ui::SetUpApplication(); }

    void optionsDialogControlsStandInTheirPlaces() {
        Dialog speed(0);
        OptionsDialog* d = speed.d;
        QVERIFY(d);
        QCOMPARE(d->pos(), QPoint(83, 101));  // 1245, 1515 twips
        QCOMPARE(d->size(), QSize(240, 139));
        for (int i = 0; i < 2; ++i) QCOMPARE(d->page(i)->size(), QSize(241, 137));
        QCOMPARE(d->applyButton(0)->geometry(), QRect(72, 96, 105, 33));
        QCOMPARE(d->bar(0)->geometry(), QRect(24, 48, 193, 17));
        QCOMPARE(d->applyButton(1)->geometry(), QRect(136, 96, 89, 33));
        QCOMPARE(d->bar(1)->geometry(), QRect(24, 48, 193, 17));
        QCOMPARE(d->cancelButton()->geometry(), QRect(24, 96, 89, 33));
        QCOMPARE(d->applyButton(0)->text(), QStringLiteral("変える"));
        QCOMPARE(d->applyButton(1)->text(), QStringLiteral("変える"));
        QCOMPARE(d->cancelButton()->text(), QStringLiteral("ヤメル"));
    }

    // Every label: its page, text, colour, place, size (fixed, or sized to its text) and font.
    // Each title is drawn twice, a lighter copy shifted behind the darker one.
    void optionsDialogLabelsHaveTheirLook_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("colour");  // invalid: the default text colour
        QTest::addColumn<QPoint>("pos");
        QTest::addColumn<QSize>("size");  // invalid: sized to its text
        QTest::addColumn<int>("pixels");
        QTest::addColumn<bool>("bold");
        const QString speedTitle = QStringLiteral("ブロックスピードの変更");
        const QString stageTitle = QStringLiteral("ステージ変更");
        QTest::newRow("speed title") << 0 << speedTitle << kDarkOrange
                                     << QPoint(24, 16) << QSize() << 19 << true;
        QTest::newRow("speed title's copy behind, 10 twips right and down")
            << 0 << speedTitle << kLightRed << QPoint(25, 17)
            << QSize(209, 25) << 19 << true;
        QTest::newRow("speed value") << 0 << QStringLiteral("スピード ★★★") << QColor()
                                     << QPoint(56, 72) << QSize() << 16 << false;
        QTest::newRow("stage title") << 1 << stageTitle << kOlive
                                     << QPoint(55, 16) << QSize() << 19 << true;
        QTest::newRow("stage title's copy behind, 20 twips right")
            << 1 << stageTitle << kYellow << QPoint(56, 16) << QSize()
            << 19 << true;
        QTest::newRow("stage value") << 1 << QStringLiteral("ステージ　5") << QColor()
                                     << QPoint(136, 72) << QSize() << 15 << true;
    }

    void optionsDialogLabelsHaveTheirLook() {
        QFETCH(int, page);
        QFETCH(QString, text);
        QFETCH(QColor, colour);
        QFETCH(QPoint, pos);
        QFETCH(QSize, size);
        QFETCH(int, pixels);
        QFETCH(bool, bold);
        Dialog open(page);
        QLabel* label = LabelOf(open.d->page(page), text, colour);
        QVERIFY2(label, "no such label on the page");
        QCOMPARE(label->pos(), pos);
        QCOMPARE(label->size(), size.isValid() ? size : label->sizeHint());
        QCOMPARE(label->font().family(), QStringLiteral("ＭＳ Ｐゴシック"));
        QCOMPARE(label->font().pixelSize(), pixels);
        QCOMPARE(label->font().bold(), bold);
        if (!colour.isValid())
            QCOMPARE(label->palette().color(QPalette::WindowText),
                     QApplication::palette().color(QPalette::WindowText));
    }

    // Within each page the control listed first lies in front.
    void optionsDialogControlsAreStackedInTheirOrder() {
        Dialog open(0);
        OptionsDialog* d = open.d;
        QWidget* speed = d->page(0);
        QWidget* stage = d->page(1);
        const QString speedTitle = QStringLiteral("ブロックスピードの変更");
        const QString stageTitle = QStringLiteral("ステージ変更");
        QCOMPARE(
            FrontToBack(speed),
            (QList<QWidget*>{d->applyButton(0), d->bar(0), d->valueLabel(0),
                             LabelOf(speed, speedTitle, kDarkOrange),
                             LabelOf(speed, speedTitle, kLightRed)}));
        QCOMPARE(FrontToBack(stage),
                 (QList<QWidget*>{
                     d->cancelButton(), d->bar(1), d->applyButton(1),
                     LabelOf(stage, stageTitle, kOlive), d->valueLabel(1),
                     LabelOf(stage, stageTitle, kYellow)}));
    }

    // An arrow click moves a bar by its small change, a click in the track by its large one,
    // and neither goes past the bar's ends. The speed bar runs from 120 at its left end to 10 at
    // its right, so a click to the right makes the pieces faster.
    void scrollBarsMoveByTheirSmallAndLargeChanges_data() {
        QTest::addColumn<int>("bar");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("action");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("label");
        const int add = QAbstractSlider::SliderSingleStepAdd,
                  sub = QAbstractSlider::SliderSingleStepSub,
                  pageAdd = QAbstractSlider::SliderPageStepAdd,
                  pageSub = QAbstractSlider::SliderPageStepSub;
        QTest::newRow("speed, right arrow") << 0 << 61 << add << 53 << "スピード ★★★★";
        QTest::newRow("speed, left arrow") << 0 << 61 << sub << 69 << "スピード ★★★";
        QTest::newRow("speed, track right") << 0 << 61 << pageAdd << 45 << "スピード ★★★★";
        QTest::newRow("speed, track left") << 0 << 61 << pageSub << 77 << "スピード ★★★";
        QTest::newRow("speed, right arrow at 14") << 0 << 14 << add << 10 << "スピード ★★★★★★";
        QTest::newRow("speed, track left at 110") << 0 << 110 << pageSub << 120 << "スピード ★";
        QTest::newRow("stage, right arrow") << 1 << 5 << add << 6 << "ステージ　6";
        QTest::newRow("stage, left arrow") << 1 << 5 << sub << 4 << "ステージ　4";
        QTest::newRow("stage, track right") << 1 << 5 << pageAdd << 8 << "ステージ　8";
        QTest::newRow("stage, track left") << 1 << 5 << pageSub << 2 << "ステージ　2";
        QTest::newRow("stage, track right at 9") << 1 << 9 << pageAdd << 10 << "ステージ　10";
        QTest::newRow("stage, left arrow at 1") << 1 << 1 << sub << 1 << "ステージ　1";
    }

    void scrollBarsMoveByTheirSmallAndLargeChanges() {
        QFETCH(int, bar);
        QFETCH(int, start);
        QFETCH(int, action);
        QFETCH(int, value);
        QFETCH(QString, label);
        const std::string stage = std::to_string(start);
        Dialog open(bar, 10, stage.c_str(), start);
        QScrollBar* b = open.d->bar(bar);
        QCOMPARE(open.value(bar), start);
        QCOMPARE(b->singleStep(), bar == 0 ? 8 : 1);
        QCOMPARE(b->pageStep(), bar == 0 ? 16 : 3);
        b->triggerAction(static_cast<QAbstractSlider::SliderAction>(action));
        QCOMPARE(open.value(bar), value);
        QCOMPARE(OptionsDialog::BarToValue(bar, b->value()), value);
        QCOMPARE(open.d->valueLabel(bar)->text(), label);
    }

    // Dragging the thumb changes nothing until the drag ends: the value, and so the label,
    // follow only then.
    void aBarChangesOnlyWhenItsThumbIsLetGo_data() {
        QTest::addColumn<int>("bar");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("speed") << 0 << 20 << "スピード ★★★"
                               << "スピード ★★★★★★";
        QTest::newRow("stage") << 1 << 9 << "ステージ　5"
                               << "ステージ　9";
    }

    void aBarChangesOnlyWhenItsThumbIsLetGo() {
        QFETCH(int, bar);
        QFETCH(int, to);
        QFETCH(QString, before);
        QFETCH(QString, after);
        Dialog open(bar);
        QScrollBar* b = open.d->bar(bar);
        const int start = open.value(bar);
        b->setSliderDown(true);
        b->setSliderPosition(OptionsDialog::ValueToBar(bar, to));
        QCOMPARE(open.value(bar), start);
        QCOMPARE(open.d->valueLabel(bar)->text(), before);
        b->setSliderDown(false);
        QCOMPARE(open.value(bar), to);
        QCOMPARE(open.d->valueLabel(bar)->text(), after);
    }

    // The ending window, tick by tick: the curtain rises 8 pixels a tick and is gone from the
    // window at tick 25, when the credit line begins to fade from black to the grey of 5, 10,
    // ... and stops at 245 on tick 73; after that the window's timer is stopped.
    void theEndingCurtainRisesAndTheCreditFadesTickByTick() {
        UiGame g({AStage()});
        g.app.game.form3.emplace();
        g.app.platform.OpenEndingWindow();
        ui::EndingWindow* e = g.app.platform.endingWindow();
        QVERIFY(e);
        QCOMPARE(e->pos(), QPoint(71, 241));  // 1065, 3615 twips
        QCOMPARE(e->size(), QSize(404, 191));
        QCOMPARE(e->picture()->geometry(), QRect(0, 0, 405, 194));
        QCOMPARE(e->curtain()->geometry(), QRect(0, 0, 409, 193));
        QCOMPARE(e->credit()->pos(), QPoint(304, 176));
        // The curtain lies in front of the credit line, which lies in front of the picture.
        QCOMPARE(FrontToBack(e), (QList<QWidget*>{e->curtain(), e->credit(), e->picture()}));

        const QImage picture =
            ui::Pictures::Get().Ending().toImage().convertToFormat(QImage::Format_RGB32);
        const QRect credit = e->credit()->geometry();
        int pictureTop = 0;  // the brightest the picture is under the credit line
        for (int y = credit.top(); y <= credit.bottom(); ++y)
            for (int x = credit.left(); x <= credit.right(); ++x)
                pictureTop = std::max(
                    pictureTop, qMax(qMax(qRed(picture.pixel(x, y)), qGreen(picture.pixel(x, y))),
                                     qBlue(picture.pixel(x, y))));
        // At first the curtain covers all of the window.
        const QImage first = e->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(first.copy(e->rect().adjusted(2, 2, -2, -2)),
                 e->curtain()
                     ->grab(e->rect().adjusted(2, 2, -2, -2))
                     .toImage()
                     .convertToFormat(QImage::Format_RGB32));

        struct Seen {
            int curtainY;
            QColor credit;
            bool firstRowIsPicture;
            QRgb brightest;  // in the credit line's place
        };
        std::vector<Seen> seen;
        connect(e->timer(), &QTimer::timeout, this, [&] {
            const QImage shown = e->grab().toImage().convertToFormat(QImage::Format_RGB32);
            bool firstRow = true;
            for (int x = 0; x < shown.width(); ++x)
                firstRow = firstRow && shown.pixel(x, 0) == picture.pixel(x, 0);
            QRgb brightest = qRgb(0, 0, 0);
            for (int y = credit.top(); y <= credit.bottom(); ++y)
                for (int x = credit.left(); x <= credit.right(); ++x)
                    if (qGray(shown.pixel(x, y)) > qGray(brightest)) brightest = shown.pixel(x, y);
            seen.push_back({e->curtain()->y(), e->credit()->palette().color(QPalette::WindowText),
                            firstRow, brightest});
        });
        e->timer()->setInterval(2);  // the ticks' pace is the core's rule; only their effect counts
        QTRY_VERIFY_WITH_TIMEOUT(!e->timer()->isActive(), 10000);
        QCOMPARE(int(seen.size()), 73);
        for (int n = 1; n <= 73; ++n) {
            const Seen& s = seen[n - 1];
            const QByteArray tick = "tick " + QByteArray::number(n);
            QVERIFY2(s.curtainY == -8 * n, tick);
            // On tick 24 the curtain's last pixel row still covers the top of the window.
            QVERIFY2(s.firstRowIsPicture == (n >= 25), tick);
            const int grey = n < 25 ? 0 : 5 * (n - 24);
            QVERIFY2(s.credit == QColor(grey, grey, grey), tick);
            // Once the curtain has left it, the credit line shows in its grey where that is
            // brighter than the picture beneath: its brightest pixel is neutral and, the small
            // letters' edges aside, that grey.
            if (s.curtainY + e->curtain()->height() <= credit.top() && grey >= pictureTop) {
                const QRgb b = s.brightest;
                QVERIFY2(qRed(b) == qGreen(b) && qGreen(b) == qBlue(b), tick);
                QVERIFY2(std::abs(qRed(b) - grey) <= 2, tick);
            }
        }
        QTest::qWait(20);
        QCOMPARE(int(seen.size()), 73);
    }
};

QTEST_MAIN(DialogsTest)
#include "DialogsTest.moc"
