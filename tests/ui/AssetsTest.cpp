// Checks the pictures committed in assets/: what the board, the arrows, the
// window icon and the ending picture must be for the game to draw them right.

#include <QGuiApplication>
#include <QImage>
#include <QSet>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <functional>

namespace {

QString assetPath(const QString& relative) {
    return QStringLiteral(VANTREL2_SOURCE_DIR "/assets/") + relative;
}

const QStringList& tileNames() {
    static const QStringList names = {
        QStringLiteral("blue-gem"),    QStringLiteral("silver-gem"),  QStringLiteral("green-gem"),
        QStringLiteral("magenta-gem"), QStringLiteral("red-gem"),     QStringLiteral("plate"),
        QStringLiteral("red-target"),  QStringLiteral("blue-target"), QStringLiteral("wall"),
        QStringLiteral("bomb"),        QStringLiteral("minus-one"),
    };
    return names;
}

// Every picture drawn in the sixteen VGA colours.
QStringList sixteenColourFiles() {
    QStringList files;
    for (const QString& t : tileNames()) files << QStringLiteral("tiles/%1.png").arg(t);
    for (const char* dir : {"up", "left", "down", "right"}) {
        files << QStringLiteral("arrows/arrow-%1.png").arg(QLatin1String(dir));
        files << QStringLiteral("arrows/arrow-%1-16.png").arg(QLatin1String(dir));
    }
    files << QStringLiteral("icon/vantrel2-32.png");
    return files;
}

const QSet<QRgb>& vgaColours() {
    static const QSet<QRgb> colours = {
        qRgb(0x00, 0x00, 0x00), qRgb(0x80, 0x00, 0x00), qRgb(0x00, 0x80, 0x00),
        qRgb(0x80, 0x80, 0x00), qRgb(0x00, 0x00, 0x80), qRgb(0x80, 0x00, 0x80),
        qRgb(0x00, 0x80, 0x80), qRgb(0xC0, 0xC0, 0xC0), qRgb(0x80, 0x80, 0x80),
        qRgb(0xFF, 0x00, 0x00), qRgb(0x00, 0xFF, 0x00), qRgb(0xFF, 0xFF, 0x00),
        qRgb(0x00, 0x00, 0xFF), qRgb(0xFF, 0x00, 0xFF), qRgb(0x00, 0xFF, 0xFF),
        qRgb(0xFF, 0xFF, 0xFF),
    };
    return colours;
}

QImage load(const QString& relative) {
    QImage image(assetPath(relative));
    return image;
}

QImage argb(const QImage& image) { return image.convertToFormat(QImage::Format_ARGB32); }

bool opaque(const QImage& image, int x, int y) {
    return x >= 0 && y >= 0 && x < image.width() && y < image.height() &&
           qAlpha(image.pixel(x, y)) == 255;
}

QImage tileImage(const QString& name) {
    return argb(load(QStringLiteral("tiles/%1.png").arg(name)));
}

// The board's two kinds of ground: the light window, and a dark background picture.
constexpr int kLightGround = 0xEF;
constexpr int kDarkGround = 0x20;

// A piece as a player without colour vision sees it on a plain ground: grey
// levels (Qt's qGray weighting), averaged over the 2 x 2 cells that the
// pictures' ordered dither is built on, so a dithered shade counts as the
// shade it blends into and not as a pattern of dots.
QList<double> greyView(const QImage& image, int ground) {
    const int cells = image.width() / 2;
    QList<double> view(cells * cells, 0.0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            const double grey = qAlpha(c) == 255 ? qGray(c) : ground;
            view[(y / 2) * cells + x / 2] += grey / 4.0;
        }
    return view;
}

// How far apart two pieces look in grey: the mean difference of their views
// in grey levels (0..255), on whichever ground brings them closer.
double greyDistance(const QImage& a, const QImage& b) {
    double closest = 255.0;
    for (int ground : {kLightGround, kDarkGround}) {
        const QList<double> va = greyView(a, ground), vb = greyView(b, ground);
        double sum = 0;
        for (qsizetype i = 0; i < va.size(); ++i) sum += std::abs(va[i] - vb[i]);
        closest = std::min(closest, sum / static_cast<double>(va.size()));
    }
    return closest;
}

// Share of two pictures' painted area that only one of them paints.
double outlineDifference(const QImage& a, const QImage& b) {
    int either = 0, one = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const bool pa = qAlpha(a.pixel(x, y)) > 0, pb = qAlpha(b.pixel(x, y)) > 0;
            either += pa || pb;
            one += pa != pb;
        }
    return either == 0 ? 0.0 : static_cast<double>(one) / either;
}

// Pixels for which `pass` holds and that connect (side by side) to the edge
// of the picture through such pixels.
QList<bool> reachableFromEdge(const QImage& image, const std::function<bool(QRgb)>& pass) {
    const int w = image.width(), h = image.height();
    QList<bool> seen(w * h, false);
    QList<QPoint> todo;
    const auto visit = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= w || y >= h || seen[y * w + x] || !pass(image.pixel(x, y)))
            return;
        seen[y * w + x] = true;
        todo.append(QPoint(x, y));
    };
    for (int k = 0; k < std::max(w, h); ++k) {
        visit(k, 0);
        visit(k, h - 1);
        visit(0, k);
        visit(w - 1, k);
    }
    while (!todo.isEmpty()) {
        const QPoint p = todo.takeLast();
        visit(p.x() + 1, p.y());
        visit(p.x() - 1, p.y());
        visit(p.x(), p.y() + 1);
        visit(p.x(), p.y() - 1);
    }
    return seen;
}

bool clear(QRgb c) { return qAlpha(c) == 0; }

// The open middle of an arrow: clear pixels that the clear ground round the
// arrow does not reach.
QList<bool> openMiddle(const QImage& arrow) {
    const QList<bool> outside = reachableFromEdge(arrow, clear);
    QList<bool> middle(outside.size(), false);
    for (int y = 0; y < arrow.height(); ++y)
        for (int x = 0; x < arrow.width(); ++x)
            middle[y * arrow.width() + x] =
                clear(arrow.pixel(x, y)) && !outside[y * arrow.width() + x];
    return middle;
}

const QStringList& gemNames() {
    static const QStringList names = tileNames().mid(0, 5);
    return names;
}

void addArrowRows(bool withSmall) {
    QTest::addColumn<QString>("file");
    for (const char* dir : {"up", "left", "down", "right"}) {
        const QString base = QStringLiteral("arrow-%1").arg(QLatin1String(dir));
        QTest::newRow(qPrintable(base)) << QStringLiteral("arrows/%1.png").arg(base);
        if (withSmall)
            QTest::newRow(qPrintable(base + "-16")) << QStringLiteral("arrows/%1-16.png").arg(base);
    }
}

}  // namespace

class AssetsTest : public QObject {
    Q_OBJECT

  private slots:
    void sizes_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        for (const QString& t : tileNames())
            QTest::newRow(qPrintable(t)) << QStringLiteral("tiles/%1.png").arg(t) << 32 << 32;
        for (const char* dir : {"up", "left", "down", "right"}) {
            const QString name = QStringLiteral("arrow-%1").arg(QLatin1String(dir));
            QTest::newRow(qPrintable(name))
                << QStringLiteral("arrows/%1.png").arg(name) << 32 << 32;
            QTest::newRow(qPrintable(name + "-16"))
                << QStringLiteral("arrows/%1-16.png").arg(name) << 16 << 16;
        }
        for (int size : {32, 48, 64, 128, 192, 256, 512})
            QTest::newRow(qPrintable(QStringLiteral("icon-%1").arg(size)))
                << QStringLiteral("icon/vantrel2-%1.png").arg(size) << size << size;
        QTest::newRow("ending") << QStringLiteral("ending.png") << 405 << 194;
    }
    void sizes() {
        QFETCH(QString, file);
        QFETCH(int, width);
        QFETCH(int, height);
        const QImage image = load(file);
        QVERIFY2(!image.isNull(), qPrintable(file + " does not load"));
        QCOMPARE(image.width(), width);
        QCOMPARE(image.height(), height);
    }

    void sixteenColours_data() {
        QTest::addColumn<QString>("file");
        for (const QString& f : sixteenColourFiles()) QTest::newRow(qPrintable(f)) << f;
    }
    void sixteenColours() {
        QFETCH(QString, file);
        const QImage stored = load(file);
        QVERIFY(!stored.isNull());
        QCOMPARE(stored.format(), QImage::Format_Indexed8);
        const QImage image = argb(stored);
        QSet<QRgb> used;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb c = image.pixel(x, y);
                // Pixels are either the piece or the board: nothing half seen.
                QVERIFY2(
                    qAlpha(c) == 0 || qAlpha(c) == 255,
                    qPrintable(QStringLiteral("half-transparent pixel at %1,%2").arg(x).arg(y)));
                if (qAlpha(c) == 255) {
                    QVERIFY2(vgaColours().contains(c),
                             qPrintable(QStringLiteral("#%1 at %2,%3 is not a VGA colour")
                                            .arg(c & 0xFFFFFF, 6, 16, QLatin1Char('0'))
                                            .arg(x)
                                            .arg(y)));
                    used.insert(c);
                }
            }
        QVERIFY(used.size() <= 16);
        // A real picture, not a blank or a single-colour square.
        QVERIFY2(used.size() >= 3, qPrintable(QStringLiteral("only %1 colours").arg(used.size())));
    }

    void transparentSurround_data() {
        QTest::addColumn<QString>("file");
        for (const QString& f : sixteenColourFiles()) QTest::newRow(qPrintable(f)) << f;
        for (int size : {48, 64, 128, 192, 256, 512})
            QTest::newRow(qPrintable(QStringLiteral("icon-%1").arg(size)))
                << QStringLiteral("icon/vantrel2-%1.png").arg(size);
    }
    void transparentSurround() {
        QFETCH(QString, file);
        const QImage image = argb(load(file));
        QVERIFY(!image.isNull());
        const int w = image.width() - 1, h = image.height() - 1;
        for (const QPoint corner : {QPoint(0, 0), QPoint(w, 0), QPoint(0, h), QPoint(w, h)})
            QVERIFY2(
                qAlpha(image.pixel(corner)) == 0,
                qPrintable(
                    QStringLiteral("corner %1,%2 is not clear").arg(corner.x()).arg(corner.y())));
        // ...and there is a piece in the middle, covering a good part of the square.
        int covered = 0;
        for (int y = 0; y <= h; ++y)
            for (int x = 0; x <= w; ++x) covered += qAlpha(image.pixel(x, y)) > 0;
        QVERIFY2(covered * 4 >= image.width() * image.height(),
                 qPrintable(QStringLiteral("only %1 pixels painted").arg(covered)));
    }

    // A dark rim keeps each small piece readable on the light window: every
    // painted pixel next to a clear one must be dark.
    void darkOutline_data() { sixteenColours_data(); }
    void darkOutline() {
        QFETCH(QString, file);
        const QImage image = argb(load(file));
        QVERIFY(!image.isNull());
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                if (!opaque(image, x, y)) continue;
                const bool edge = !opaque(image, x - 1, y) || !opaque(image, x + 1, y) ||
                                  !opaque(image, x, y - 1) || !opaque(image, x, y + 1);
                if (edge)
                    QVERIFY2(qGray(image.pixel(x, y)) < 64,
                             qPrintable(QStringLiteral("light edge pixel at %1,%2").arg(x).arg(y)));
            }
    }

    void tilesPairwiseDistinct() {
        QList<QImage> images;
        for (const QString& t : tileNames()) {
            images << argb(load(QStringLiteral("tiles/%1.png").arg(t)));
            QVERIFY(!images.back().isNull());
        }
        for (qsizetype i = 0; i < images.size(); ++i)
            for (qsizetype j = i + 1; j < images.size(); ++j)
                QVERIFY2(images[i] != images[j],
                         qPrintable(tileNames()[i] + " looks the same as " + tileNames()[j]));
    }

    // Every two kinds must read apart without colour: on a greyscale screen,
    // and for colour-blind players, who still see light and dark (greyscale
    // is the harder case: it loses even the blue-yellow contrast that red-green
    // blindness keeps). The bar is a tenth of the way from black to white,
    // averaged over the picture. Pictures that differ in hue alone stay under
    // it: one octagonal gem in red and in green scores 18, in green and in
    // magenta 0 (their VGA colours have the same grey), and square sockets in
    // maroon/red and navy/blue 22.
    void kindsReadApartInGrey() {
        constexpr double kApart = 25.5;
        QStringList close;
        for (qsizetype i = 0; i < tileNames().size(); ++i)
            for (qsizetype j = i + 1; j < tileNames().size(); ++j) {
                const QImage a = tileImage(tileNames()[i]), b = tileImage(tileNames()[j]);
                QVERIFY(!a.isNull() && !b.isNull());
                const double d = greyDistance(a, b);
                if (d < kApart)
                    close << QStringLiteral("%1/%2 %3")
                                 .arg(tileNames()[i], tileNames()[j])
                                 .arg(d, 0, 'f', 1);
            }
        QVERIFY2(close.isEmpty(), qPrintable("too close in grey: " + close.join(", ")));
    }

    // Each gem colour has a cut of its own, so the outline alone tells the
    // five apart. A tenth of their joint area must differ: an octagon and a
    // circle both 30 pixels across differ by a twentieth, and are easily
    // taken for each other.
    void gemCutsDiffer() {
        constexpr double kApart = 0.10;
        QStringList alike;
        for (qsizetype i = 0; i < gemNames().size(); ++i)
            for (qsizetype j = i + 1; j < gemNames().size(); ++j) {
                const QImage a = tileImage(gemNames()[i]), b = tileImage(gemNames()[j]);
                QVERIFY(!a.isNull() && !b.isNull());
                const double d = outlineDifference(a, b);
                if (d < kApart)
                    alike << QStringLiteral("%1/%2 %3%")
                                 .arg(gemNames()[i], gemNames()[j])
                                 .arg(d * 100, 0, 'f', 1);
            }
        QVERIFY2(alike.isEmpty(), qPrintable("outlines too alike: " + alike.join(", ")));
    }

    // An arrow stands over the neighbouring cell, so it is drawn as a rim
    // round an open middle. The rim's light body must run unbroken round the
    // middle, so on a dark background the arrow still reads as a closed
    // shape (its dark edges do that on a light one: see darkOutline); and it
    // stays grey, with at least three shades for its relief.
    void arrowsAreOpenGreyRims_data() { addArrowRows(true); }
    void arrowsAreOpenGreyRims() {
        QFETCH(QString, file);
        const QImage image = argb(load(file));
        QVERIFY(!image.isNull());
        const QList<bool> middle = openMiddle(image);
        const qsizetype open = std::count(middle.begin(), middle.end(), true);
        // As much as an 8 x 8 window in the large arrow; a few pixels in the small one.
        const int wanted = image.width() >= 32 ? 64 : 6;
        QVERIFY2(open >= wanted, qPrintable(QStringLiteral("open middle of %1 px").arg(open)));

        const QList<bool> pastRim =
            reachableFromEdge(image, [](QRgb c) { return qAlpha(c) == 0 || qGray(c) < 128; });
        for (qsizetype i = 0; i < middle.size(); ++i)
            QVERIFY2(!(middle[i] && pastRim[i]),
                     qPrintable(QStringLiteral("the light rim has a gap: %1,%2 is reached")
                                    .arg(i % image.width())
                                    .arg(i / image.width())));

        QSet<QRgb> shades;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb c = image.pixel(x, y);
                if (qAlpha(c) == 0) continue;
                QVERIFY2(qRed(c) == qGreen(c) && qGreen(c) == qBlue(c),
                         qPrintable(QStringLiteral("coloured pixel at %1,%2").arg(x).arg(y)));
                if (qGray(c) > 0) shades.insert(c);
            }
        QVERIFY2(shades.size() >= 3, qPrintable(QStringLiteral("%1 shades").arg(shades.size())));
    }

    // The piece under an arrow must stay recognisable: well over a third of
    // its middle, where the table and the glint lie, shows through the open
    // middle (a solid arrow left 4% of it), and the arrow, drawn a little
    // inside the cell, takes no more than about half of the piece overall,
    // so most of the cut's outline stays in sight round it.
    void arrowsLeaveGemsInSight_data() { addArrowRows(false); }
    void arrowsLeaveGemsInSight() {
        QFETCH(QString, file);
        const QImage arrow = argb(load(file));
        QVERIFY(!arrow.isNull());
        for (const QString& gem : gemNames()) {
            const QImage piece = tileImage(gem);
            QVERIFY(!piece.isNull());
            int painted = 0, seen = 0, middle = 0, middleSeen = 0;
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x) {
                    if (!opaque(piece, x, y)) continue;
                    const bool shows = !opaque(arrow, x, y);
                    ++painted;
                    seen += shows;
                    if (x >= 10 && x < 22 && y >= 10 && y < 22) {
                        ++middle;
                        middleSeen += shows;
                    }
                }
            QVERIFY2(
                seen * 100 >= painted * 45,
                qPrintable(QStringLiteral("%1 shows %2 of %3 px").arg(gem).arg(seen).arg(painted)));
            QVERIFY2(middleSeen * 100 >= middle * 40,
                     qPrintable(QStringLiteral("%1 shows %2 of its middle %3 px")
                                    .arg(gem)
                                    .arg(middleSeen)
                                    .arg(middle)));
        }
    }

    // An arrow is widest across its head, so the line of paint that spans
    // furthest must lie in the half it points to. Spans, not counts of
    // painted pixels: the arrows are open in the middle. Catches swapped or
    // mis-rotated files.
    void arrowsPointTheirWay_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("dx");
        QTest::addColumn<int>("dy");
        const struct {
            const char* name;
            int dx, dy;
        } arrows[] = {{"up", 0, -1}, {"left", -1, 0}, {"down", 0, 1}, {"right", 1, 0}};
        for (const auto& a : arrows) {
            const QString base = QStringLiteral("arrows/arrow-%1").arg(QLatin1String(a.name));
            QTest::newRow(a.name) << base + ".png" << a.dx << a.dy;
            QTest::newRow(qPrintable(QStringLiteral("%1-16").arg(QLatin1String(a.name))))
                << base + "-16.png" << a.dx << a.dy;
        }
    }
    void arrowsPointTheirWay() {
        QFETCH(QString, file);
        QFETCH(int, dx);
        QFETCH(int, dy);
        const QImage image = argb(load(file));
        QVERIFY(!image.isNull());
        const int n = image.width();
        const bool vertical = dy != 0;
        // From the first painted pixel of a line to its last.
        const auto span = [&](int line) {
            int first = n, last = -1;
            for (int k = 0; k < n; ++k)
                if (vertical ? opaque(image, k, line) : opaque(image, line, k)) {
                    first = std::min(first, k);
                    last = k;
                }
            return last < 0 ? 0 : last - first + 1;
        };
        int widest = -1, widestLine = -1;
        for (int line = 0; line < n; ++line)
            if (span(line) > widest) {
                widest = span(line);
                widestLine = line;
            }
        const int sign = dx + dy;
        if (sign < 0)
            QVERIFY2(widestLine < n / 2,
                     qPrintable(QStringLiteral("head at line %1").arg(widestLine)));
        else
            QVERIFY2(widestLine >= n / 2,
                     qPrintable(QStringLiteral("head at line %1").arg(widestLine)));
        // The head is clearly wider than the shaft.
        const int tailLine = sign < 0 ? n - 4 * n / 32 : 4 * n / 32 - 1;
        const int shaft = span(tailLine);
        QVERIFY2(shaft > 0 && widest >= shaft * 3 / 2,
                 qPrintable(QStringLiteral("head %1 px, shaft %2 px").arg(widest).arg(shaft)));
    }

    void endingColours() {
        const QImage stored = load(QStringLiteral("ending.png"));
        QVERIFY(!stored.isNull());
        QCOMPARE(stored.format(), QImage::Format_Indexed8);
        QVERIFY(stored.colorCount() <= 256);
        const QImage image = argb(stored);
        QSet<QRgb> used;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                QCOMPARE(qAlpha(image.pixel(x, y)), 255);
                used.insert(image.pixel(x, y));
            }
        QVERIFY(used.size() <= 256);
        // A rendered scene has shading; a flat drawing would not need many colours.
        QVERIFY2(used.size() >= 96, qPrintable(QStringLiteral("only %1 colours").arg(used.size())));
    }

    // The game fades a credit line in from black over this corner; any light
    // pixel there would show before the text does.
    void endingCreditCornerIsBlack() {
        const QImage image = argb(load(QStringLiteral("ending.png")));
        QVERIFY(!image.isNull());
        for (int y = 172; y < 194; ++y)
            for (int x = 300; x < 405; ++x) {
                const QRgb c = image.pixel(x, y);
                QVERIFY2(qRed(c) < 24 && qGreen(c) < 24 && qBlue(c) < 24,
                         qPrintable(QStringLiteral("pixel %1,%2 is #%3")
                                        .arg(x)
                                        .arg(y)
                                        .arg(c & 0xFFFFFF, 6, 16, QLatin1Char('0'))));
            }
    }
};

QTEST_MAIN(AssetsTest)
#include "AssetsTest.moc"
