/*
 * Makes the two colour-vision copies of a picture and saves them as PNGs. Both filters run through
 * perPixel, which works on a converted copy and leaves its source untouched. The deuteranopia
 * filter also decodes each channel to linear light, mixes the three by a matrix and encodes the
 * sums again.
 */
#include "Vision.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "Sprite.h"

namespace artgen {

namespace {

double toLinear(int c) {
    const double v = c / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

// Mixed values can leave 0..1, so they are clamped first: full red and green give 0.367 + 0.861 =
// 1.228 for red, stored as 255.
int fromLinear(double v) {
    v = std::clamp(v, 0.0, 1.0);
    const double s = v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1.0 / 2.4) - 0.055;
    return static_cast<int>(std::lround(s * 255.0));
}

template <typename F>
QImage perPixel(const QImage& source, F f) {
    // The cast below needs 32-bit pixels, whatever format the picture was loaded in.
    QImage image = source.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) line[x] = f(line[x]);
    }
    return image;
}

}  // namespace

QImage greyscale(const QImage& image) {
    return perPixel(image, [](QRgb c) {
        const int g = qGray(c);
        return qRgba(g, g, g, qAlpha(c));
    });
}

QImage deuteranopia(const QImage& image) {
    // Each row sums to about 1, so greys stay grey.
    static const std::array<std::array<double, 3>, 3> m = {{
        {0.367322, 0.860646, -0.227968},
        {0.280085, 0.672501, 0.047413},
        {-0.011820, 0.042940, 0.968881},
    }};
    return perPixel(image, [](QRgb c) {
        const double in[3] = {toLinear(qRed(c)), toLinear(qGreen(c)), toLinear(qBlue(c))};
        int out[3];
        for (int i = 0; i < 3; ++i)
            out[i] = fromLinear(m[i][0] * in[0] + m[i][1] * in[1] + m[i][2] * in[2]);
        return qRgba(out[0], out[1], out[2], qAlpha(c));
    });
}

bool writeVisionCopies(const QString& path) {
    const QImage image(path);
    if (image.isNull()) {
        std::fprintf(stderr, "artgen: cannot read %s\n", qPrintable(path));
        return false;
    }
    const QFileInfo info(path);
    // Only the last suffix goes: a.b.png gives a.b-grey.png.
    const QString base = info.dir().filePath(info.completeBaseName());
    return savePng(greyscale(image), base + QStringLiteral("-grey.png")) &&
           savePng(deuteranopia(image), base + QStringLiteral("-deutan.png"));
}

}  // namespace artgen
