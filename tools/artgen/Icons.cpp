#include "Icons.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace artgen {

namespace {

// Lit from the upper left and a little from the front, like the board pieces.
struct Vec3 {
    double x, y, z;
};

double dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

Vec3 normalized(Vec3 v) {
    const double l = std::sqrt(dot(v, v));
    return {v.x / l, v.y / l, v.z / l};
}

// The ruby's colour at a brightness from 0 (shadow) to 1 (facing the light).
QColor ruby(double t) {
    t = std::clamp(t, 0.0, 1.0);
    // Deep wine in the shadows, pure red in the middle, pink where it is lit.
    if (t < 0.5) {
        const double k = t / 0.5;
        return QColor::fromRgbF(0.30 + 0.62 * k, 0.0 + 0.02 * k, 0.03 + 0.05 * k);
    }
    const double k = (t - 0.5) / 0.5;
    return QColor::fromRgbF(0.92 + 0.08 * k, 0.02 + 0.55 * k, 0.08 + 0.52 * k);
}

QPointF polar(QPointF centre, double radius, double degrees) {
    const double a = degrees * std::numbers::pi / 180.0;
    return centre + QPointF(std::cos(a) * radius, std::sin(a) * radius);
}

}  // namespace

QImage iconImage(int size) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    const double s = size;
    const QPointF centre(s / 2.0, s / 2.0);
    const double line = std::max(1.5, s / 36.0);         // outline width
    const double inR = s / 2.0 - line / 2.0 - s / 64.0;  // flat-side radius
    const double tableR = inR * 0.52;
    const double toVertex = 1.0 / std::cos(std::numbers::pi / 8.0);

    QPolygonF outer, table;
    for (int k = 0; k < 8; ++k) {
        outer << polar(centre, inR * toVertex, 22.5 + 45.0 * k);
        table << polar(centre, tableR * toVertex, 22.5 + 45.0 * k);
    }

    const Vec3 light = normalized({-0.55, -0.75, 0.55});
    const double tilt = 42.0 * std::numbers::pi / 180.0;

    // Crown facets: each a trapezoid from the girdle up to the table, darker
    // at the girdle so the gem looks cut rather than flat.
    for (int k = 0; k < 8; ++k) {
        const double facing = (45.0 * (k + 1)) * std::numbers::pi / 180.0;
        const Vec3 n{std::cos(facing) * std::sin(tilt), std::sin(facing) * std::sin(tilt),
                     std::cos(tilt)};
        const double lum = 0.08 + 0.95 * std::max(0.0, dot(n, light));
        QPolygonF facet;
        facet << outer[k] << outer[(k + 1) % 8] << table[(k + 1) % 8] << table[k];
        const QPointF edgeMid = (outer[k] + outer[(k + 1) % 8]) / 2.0;
        const QPointF innerMid = (table[k] + table[(k + 1) % 8]) / 2.0;
        QLinearGradient g(edgeMid, innerMid);
        g.setColorAt(0.0, ruby(lum - 0.18));
        g.setColorAt(1.0, ruby(lum + 0.06));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawPolygon(facet);
    }

    // The table: a flat top seen face on, with a sheen across it.
    {
        QLinearGradient g(table[4], table[0]);
        g.setColorAt(0.0, ruby(0.72));
        g.setColorAt(0.55, ruby(0.50));
        g.setColorAt(1.0, ruby(0.38));
        p.setBrush(g);
        p.drawPolygon(table);
    }

    // Facet edges, faint, then the bold dark outline.
    QPen edge(QColor(60, 0, 0, 110), std::max(1.0, s / 96.0));
    p.setPen(edge);
    p.setBrush(Qt::NoBrush);
    for (int k = 0; k < 8; ++k) p.drawLine(outer[k], table[k]);
    p.drawPolygon(table);
    QPen rim(QColor(24, 0, 0), line);
    rim.setJoinStyle(Qt::MiterJoin);
    p.setPen(rim);
    p.drawPolygon(outer);

    // The glint: a soft white patch on the table and a four-pointed sparkle.
    {
        const QPointF spot = centre + QPointF(-tableR * 0.45, -tableR * 0.45);
        QRadialGradient glow(spot, tableR * 0.55);
        glow.setColorAt(0.0, QColor(255, 255, 255, 235));
        glow.setColorAt(0.45, QColor(255, 255, 255, 150));
        glow.setColorAt(1.0, QColor(255, 255, 255, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(spot, tableR * 0.55, tableR * 0.55);

        const QPointF star = polar(centre, inR * 0.80, 225.0);
        const double arm = s * 0.13, waist = s * 0.022;
        QPainterPath sparkle;
        sparkle.moveTo(star + QPointF(0, -arm));
        sparkle.lineTo(star + QPointF(waist, -waist));
        sparkle.lineTo(star + QPointF(arm, 0));
        sparkle.lineTo(star + QPointF(waist, waist));
        sparkle.lineTo(star + QPointF(0, arm));
        sparkle.lineTo(star + QPointF(-waist, waist));
        sparkle.lineTo(star + QPointF(-arm, 0));
        sparkle.lineTo(star + QPointF(-waist, -waist));
        sparkle.closeSubpath();
        p.setBrush(QColor(255, 255, 255, 245));
        p.drawPath(sparkle);
    }
    p.end();
    return image;
}

}  // namespace artgen
