// The board panel as the player sees it: what reaches the screen when the scene changes, which
// of two arrows on one spot is seen, and where the big caption stands.
#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <functional>

#include "game/Layout.h"
#include "game/TileKinds.h"
#include "ui/BoardView.h"
#include "ui/Fonts.h"
#include "ui/GameApp.h"
#include "ui/Pictures.h"
#include "ui/Twips.h"

using namespace vantrel2;
using ui::BoardScene;
using ui::BoardView;

Q_DECLARE_METATYPE(vantrel2::ui::BoardScene)

namespace {

constexpr int kPanel = 357;  // 5350 twips

// A board in play: pieces, a target and walls, no arrow, the caption parked.
BoardScene InPlay() {
    BoardScene s;
    s.cells[60] = TileKind::BlueGem;
    s.cells[63] = TileKind::BlueTarget;
    s.cells[0] = TileKind::Wall;
    s.cells[100] = TileKind::SilverGem;
    s.cells[104] = TileKind::Plate;
    return s;
}

// The arrows a press on the piece in this cell places (all four: it is inside the board).
BoardScene WithArrowsAround(BoardScene s, int cell) {
    const int l = CellLeft(cell), t = CellTop(cell);
    s.arrowLeft = {l, l - kCellPitch, l, l + kCellPitch};
    s.arrowTop = {t - kCellPitch, t, t + kCellPitch, t};
    return s;
}

BoardScene With(BoardScene s, const std::function<void(BoardScene&)>& change) {
    change(s);
    return s;
}

// A background with a pattern, so that a place left unpainted cannot pass for a fresh one.
QImage Stripes() {
    QImage image(kPanel, kPanel, QImage::Format_RGB32);
    for (int y = 0; y < kPanel; ++y)
        for (int x = 0; x < kPanel; ++x)
            image.setPixel(x, y, ((x / 3 + y / 5) % 2) ? qRgb(30, 140, 60) : qRgb(220, 200, 40));
    return image;
}

// What the window system shows of the view: the pixels its paints have left in the window's
// backing store, which only the places repainted since have changed.
QImage OnScreen(BoardView& view) {
    return view.screen()->grabWindow(view.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

QImage Fresh(const BoardView& view) { return view.Render().convertToFormat(QImage::Format_RGB32); }

}  // namespace

class BoardViewTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { ui::SetUpApplication(); }

    // The view repaints only the places that changed; every change must reach the screen
    // wherever it shows, or the player goes on seeing what was there before (an arrow that has
    // gone, a caption that has moved). A grab of the widget cannot tell: it paints all of it.
    void everyChangeReachesTheScreen_data() {
        QTest::addColumn<BoardScene>("before");
        QTest::addColumn<BoardScene>("after");
        const BoardScene play = InPlay();
        const BoardScene selected = WithArrowsAround(play, 60);
        const BoardScene cleared = With(play, [](BoardScene& s) {
            s.cells[60] = s.cells[63] = TileKind::Empty;
            s.drawMode = layout::kDrawInverted;
            s.captionTop = layout::kCaptionShownTop;
            s.caption = "Stage Clear!!";
        });
        QTest::newRow("arrows come into view") << play << selected;
        QTest::newRow("arrows go to another piece") << selected << WithArrowsAround(play, 104);
        QTest::newRow("one arrow is left over")
            << selected << With(WithArrowsAround(play, 62), [&](BoardScene& s) {
                   s.arrowLeft[Up] = selected.arrowLeft[Up];
                   s.arrowTop[Up] = selected.arrowTop[Up];
               });
        QTest::newRow("arrows are hidden") << selected << play;
        QTest::newRow("a piece advances") << play << With(play, [](BoardScene& s) {
            s.cells[60] = TileKind::Empty;
            s.cells[61] = TileKind::BlueGem;
        });
        QTest::newRow("a pair vanishes") << With(play, [](BoardScene& s) {
            s.cells[60] = TileKind::Empty;
            s.cells[62] = TileKind::BlueGem;
        }) << With(play, [](BoardScene& s) { s.cells[60] = s.cells[63] = TileKind::Empty; });
        QTest::newRow("the board inverts")
            << play << With(play, [](BoardScene& s) { s.drawMode = layout::kDrawInverted; });
        QTest::newRow("the caption comes into view")
            << With(cleared, [](BoardScene& s) { s.captionTop = kParked; }) << cleared;
        QTest::newRow("the caption's text changes")
            << cleared << With(cleared, [](BoardScene& s) { s.caption = "CONGRATULATIONS!"; });
        QTest::newRow("the caption moves")
            << cleared
            << With(cleared, [](BoardScene& s) { s.captionTop = layout::kCaptionDesignTop + 900; });
        QTest::newRow("the caption is parked")
            << cleared << With(cleared, [](BoardScene& s) { s.captionTop = kParked; });
        QTest::newRow("the next stage is drawn plainly") << cleared << play;
        QTest::newRow("the editor's cursor moves")
            << With(play, [](BoardScene& s) { s.cursorCell = 5; })
            << With(play, [](BoardScene& s) { s.cursorCell = 17; });
        QTest::newRow("the editor's marks change") << With(play, [](BoardScene& s) {
            s.markedCells = {3, 40};
        }) << With(play, [](BoardScene& s) { s.markedCells = {41}; });
    }

    void everyChangeReachesTheScreen() {
        QFETCH(BoardScene, before);
        QFETCH(BoardScene, after);
        BoardView view;
        view.setFixedSize(kPanel, kPanel);
        view.SetBackground(Stripes());
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.Show(before);
        QTRY_COMPARE_WITH_TIMEOUT(OnScreen(view), Fresh(view), 2000);
        view.Show(after);
        QTRY_COMPARE_WITH_TIMEOUT(OnScreen(view), Fresh(view), 2000);
    }

    // The leftover arrow of the selection before and the new selection's arrow on one spot:
    // Arrow(3) lies in front of Arrow(1), so the player sees it over the other (which shows
    // only through its transparent parts) and presses it.
    void whereTwoArrowsCoverOneSpotTheOneInFrontShows() {
        BoardView view;
        view.setFixedSize(kPanel, kPanel);
        const QRect spot = BoardView::ArrowRect(CellLeft(9), CellTop(9));
        auto render = [&](std::initializer_list<int> arrows) {
            BoardScene s;
            for (int a : arrows) {
                s.arrowLeft[a] = CellLeft(9);
                s.arrowTop[a] = CellTop(9);
            }
            view.Show(s);
            return view.Render().copy(spot);
        };
        const QImage right = render({Right}), left = render({Left}), both = render({Left, Right});
        const QImage front = ui::Pictures::Get().Arrow(Right).toImage();
        int covered = 0;
        for (int y = 0; y < spot.height(); ++y) {
            for (int x = 0; x < spot.width(); ++x) {
                const int alpha = front.pixelColor(x, y).alpha();
                if (alpha == 255) {
                    QCOMPARE(both.pixel(x, y), right.pixel(x, y));
                    if (left.pixel(x, y) != right.pixel(x, y)) ++covered;
                } else if (alpha == 0) {
                    QCOMPARE(both.pixel(x, y), left.pixel(x, y));
                }
            }
        }
        QVERIFY2(covered > 20, "the two arrows overlap where the one in front is drawn");
    }

    // Each cell is 495 twips (33 pixels) at a pitch of 480 (32): it overlaps its right and lower
    // neighbours by a pixel, so two neighbours' borders fall on one pixel line and the board is
    // 353 pixels each way.
    void cellsOverlapTheirNeighboursByOnePixel() {
        for (int cell : {0, 1, 12, 60, 120})
            QCOMPARE(BoardView::CellRect(cell),
                     QRect(2 + 32 * ColumnOf(cell), 2 + 32 * RowOf(cell), 33, 33));
        BoardView view;
        view.setFixedSize(kPanel, kPanel);
        QImage white(kPanel, kPanel, QImage::Format_RGB32);
        white.fill(Qt::white);
        view.SetBackground(white);
        view.Show(BoardScene{});
        const QImage shown = view.Render();
        // Along a row through the middle of the cells, and a column: a black line every 32
        // pixels from the board's first to its last, and nothing else.
        for (int i = 2; i < 2 + 353; ++i) {
            const bool line = (i - 2) % 32 == 0;
            QVERIFY2((shown.pixelColor(i, 2 + 16) == QColor(Qt::black)) == line,
                     qPrintable(QStringLiteral("x %1").arg(i)));
            QVERIFY2((shown.pixelColor(2 + 16, i) == QColor(Qt::black)) == line,
                     qPrintable(QStringLiteral("y %1").arg(i)));
        }
    }

    // A cell shows its whole tile, the 32-pixel palette picture scaled into the 31 pixels inside
    // the cell's border; the tile's last row and column are not lost under the border.
    void aCellShowsItsWholeTileScaledIntoItsInside() {
        BoardView view;
        view.setFixedSize(kPanel, kPanel);
        QImage white(kPanel, kPanel, QImage::Format_RGB32);
        white.fill(Qt::white);
        view.SetBackground(white);
        BoardScene s;
        int cell = 0;
        for (const TileKindInfo& info : kTileKinds)
            if (info.picture) s.cells[cell++ * 2] = info.kind;  // apart, each with its own border
        view.Show(s);
        const QImage shown = view.Render();
        const auto difference = [](const QImage& a, const QImage& b) {
            int most = 0;
            for (int y = 0; y < a.height(); ++y)
                for (int x = 0; x < a.width(); ++x) {
                    const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
                    most =
                        std::max({most, std::abs(p.red() - q.red()),
                                  std::abs(p.green() - q.green()), std::abs(p.blue() - q.blue())});
                }
            return most;
        };
        for (int i = 0; i < cell; ++i) {
            const TileKind kind = s.cells[i * 2];
            const QRect inside = BoardView::CellRect(i * 2).adjusted(1, 1, -1, -1);
            QCOMPARE(inside.size(), QSize(31, 31));
            // The tile over the white ground, scaled to the inside, and as it would be cut off.
            const QImage tile = ui::Pictures::Get().Tile(kind).toImage();
            QCOMPARE(tile.size(), QSize(32, 32));
            const auto over = [](const QImage& picture) {
                QImage ground(31, 31, QImage::Format_RGB32);
                ground.fill(Qt::white);
                QPainter(&ground).drawImage(0, 0, picture);
                return ground;
            };
            const QImage scaled =
                over(tile.scaled(31, 31, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
            const QImage cut = over(tile.copy(0, 0, 31, 31));
            const QImage cellShown = shown.copy(inside);
            QVERIFY2(difference(scaled, cut) > 40, "the two can be told apart for this tile");
            QVERIFY2(
                difference(cellShown, scaled) <= 2,
                qPrintable(
                    QStringLiteral("the whole tile %1 in its cell").arg(static_cast<int>(kind))));
        }
    }

    // The caption is a fixed box of 4335 x 855 twips at Left 600, its text left-aligned.
    void theBigCaptionStandsInItsBoxLeftAligned() {
        QCOMPARE(BoardView::CaptionRect(2200), QRect(2 + 40, 2 + 147, 289, 57));
        BoardView view;
        view.setFixedSize(kPanel, kPanel);
        BoardScene s;
        s.captionTop = layout::kCaptionShownTop;
        s.caption = "OK";
        view.Show(s);
        const QImage shown = view.Render();
        const QColor caption(128, 0, 0);  // dark red
        QRect ink;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                if (shown.pixelColor(x, y) == caption) ink |= QRect(x, y, 1, 1);
        QVERIFY2(!ink.isEmpty(), "the caption is drawn in its own dark red");
        QVERIFY(BoardView::CaptionRect(2200).contains(ink));
        // Left-aligned: a short text begins at the box's left edge (the letter's own side
        // bearing aside), far from where a centred one would.
        QVERIFY2(ink.left() - BoardView::CaptionRect(2200).left() <= 8,
                 qPrintable(QStringLiteral("the caption begins at x %1").arg(ink.left())));
    }

    // The fonts on hand set Latin letters wider than the ones the caption was made for: a text
    // too wide for the fixed box is condensed to fit it, with room left for the italic overhang
    // of its last letter, instead of being cut off at the box's edge. A short one keeps its
    // own width.
    void aCaptionTooWideForItsBoxIsCondensedToFitIt() {
        const QRect box = BoardView::CaptionRect(layout::kCaptionShownTop);
        const auto inkOf = [](const std::string& caption) {
            BoardView view;
            view.setFixedSize(kPanel, kPanel);
            BoardScene s;
            s.captionTop = layout::kCaptionShownTop;
            s.caption = caption;
            view.Show(s);
            const QImage shown = view.Render();
            QRect ink;
            for (int y = 0; y < shown.height(); ++y)
                for (int x = 0; x < shown.width(); ++x)
                    if (shown.pixelColor(x, y) == QColor(128, 0, 0)) ink |= QRect(x, y, 1, 1);
            return ink;
        };
        const QRect longest = inkOf("CONGRATULATIONS!");
        QVERIFY2(longest.right() <= box.right() - 2,
                 qPrintable(QStringLiteral("the caption ends at x %1 in a box ending at %2")
                                .arg(longest.right())
                                .arg(box.right())));
        QVERIFY2(longest.width() > box.width() * 3 / 4, "the caption is condensed, not cut short");
        // "OK" is far narrower than the box: at the font's own width.
        const QRect shortOne = inkOf("OK");
        QImage plain(box.size(), QImage::Format_RGB32);
        plain.fill(Qt::white);
        QPainter p(&plain);
        p.setFont(ui::Fonts::Of(layout::kCaptionFont));
        p.setPen(QColor(128, 0, 0));
        p.drawText(plain.rect(), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("OK"));
        p.end();
        QRect own;
        for (int y = 0; y < plain.height(); ++y)
            for (int x = 0; x < plain.width(); ++x)
                if (plain.pixelColor(x, y) == QColor(128, 0, 0)) own |= QRect(x, y, 1, 1);
        QCOMPARE(shortOne.width(), own.width());
    }
};

QTEST_MAIN(BoardViewTest)
#include "BoardViewTest.moc"
