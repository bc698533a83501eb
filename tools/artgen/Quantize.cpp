/*
 * Turns a full-colour image into an indexed one. medianCut builds the palette from a copy of the
 * pixels, black is put in front of it, and then each pixel takes the nearest entry while its
 * remaining error is passed on to pixels not yet visited. Pixels chosen by keepDark are limited to
 * dark entries and stay out of the error diffusion.
 */
#include "Quantize.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace artgen {

namespace {

struct Rgb {
    int r, g, b;
};

int channel(const Rgb& c, int axis) { return axis == 0 ? c.r : axis == 1 ? c.g : c.b; }

// One box of the median cut: a run of the pixel list and its colour bounds.
struct Box {
    std::size_t begin, end;
    std::array<int, 3> lo, hi;
    int widest() const {
        int axis = 0;
        for (int a = 1; a < 3; ++a)
            if (hi[a] - lo[a] > hi[axis] - lo[axis]) axis = a;
        return axis;
    }
    int range() const { return hi[widest()] - lo[widest()]; }
};

Box makeBox(const std::vector<Rgb>& px, std::size_t begin, std::size_t end) {
    // The bounds start inside out, so the first pixel sets both. The run includes begin and
    // excludes end.
    Box b{begin, end, {255, 255, 255}, {0, 0, 0}};
    for (std::size_t i = begin; i < end; ++i)
        for (int a = 0; a < 3; ++a) {
            b.lo[a] = std::min(b.lo[a], channel(px[i], a));
            b.hi[a] = std::max(b.hi[a], channel(px[i], a));
        }
    return b;
}

// Takes px by value because splitting reorders it, while quantize needs its own list in row order.
// The list must not be empty, as each average divides by a box's pixel count.
std::vector<Rgb> medianCut(std::vector<Rgb> px, int colours) {
    std::vector<Box> boxes{makeBox(px, 0, px.size())};
    while (static_cast<int>(boxes.size()) < colours) {
        // Split the box whose colours spread furthest, weighted a little by
        // how many pixels it holds so large smooth areas get enough shades.
        std::size_t pick = boxes.size();
        double best = 0;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            const Box& b = boxes[i];
            if (b.end - b.begin < 2 || b.range() == 0) continue;
            // A box of range 40 with 10000 pixels scores 4000 and is split before one of range 200
            // with 100 pixels, which scores 2000.
            const double score = b.range() * std::sqrt(static_cast<double>(b.end - b.begin));
            if (score > best) {
                best = score;
                pick = i;
            }
        }
        // No box has two different colours left, so the palette may end up shorter than asked for.
        if (pick == boxes.size()) break;
        const Box b = boxes[pick];
        const int axis = b.widest();
        const auto first = px.begin() + static_cast<std::ptrdiff_t>(b.begin);
        const auto last = px.begin() + static_cast<std::ptrdiff_t>(b.end);
        const auto mid = first + (last - first) / 2;
        // Puts the lower half of the values before mid without a full sort. Only this box's run is
        // touched, so the other boxes' positions stay valid, and with two or more pixels neither
        // half is empty.
        std::nth_element(first, mid, last, [axis](const Rgb& l, const Rgb& r) {
            return channel(l, axis) < channel(r, axis);
        });
        const std::size_t m = b.begin + (b.end - b.begin) / 2;
        boxes[pick] = makeBox(px, b.begin, m);
        boxes.push_back(makeBox(px, m, b.end));
    }
    std::vector<Rgb> palette;
    for (const Box& b : boxes) {
        long long s[3] = {0, 0, 0};
        for (std::size_t i = b.begin; i < b.end; ++i) {
            s[0] += px[i].r;
            s[1] += px[i].g;
            s[2] += px[i].b;
        }
        const auto n = static_cast<long long>(b.end - b.begin);
        palette.push_back(
            {static_cast<int>(s[0] / n), static_cast<int>(s[1] / n), static_cast<int>(s[2] / n)});
    }
    return palette;
}

}  // namespace

QImage quantize(const QImage& source, int colours, const std::function<bool(int, int)>& keepDark,
                int darkLimit) {
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    const int w = image.width(), h = image.height();
    std::vector<Rgb> px;
    px.reserve(static_cast<std::size_t>(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const QRgb c = image.pixel(x, y);
            px.push_back({qRed(c), qGreen(c), qBlue(c)});
        }
    // Pure black is always in the table: the floor's far corners and the
    // credit area need it.
    std::vector<Rgb> palette = medianCut(px, colours - 1);
    palette.insert(palette.begin(), Rgb{0, 0, 0});

    const auto nearest = [&](double r, double g, double b, bool darkOnly) {
        int best = 0;
        double bestD = std::numeric_limits<double>::max();
        for (std::size_t i = 0; i < palette.size(); ++i) {
            const Rgb& p = palette[i];
            // One channel at the limit is enough to rule an entry out. If none qualifies the
            // result stays at index 0, which is black.
            if (darkOnly && (p.r >= darkLimit || p.g >= darkLimit || p.b >= darkLimit)) continue;
            // Weighted like the eye: green counts most, blue least.
            const double d = 0.30 * (p.r - r) * (p.r - r) + 0.59 * (p.g - g) * (p.g - g) +
                             0.11 * (p.b - b) * (p.b - b);
            if (d < bestD) {
                bestD = d;
                best = static_cast<int>(i);
            }
        }
        return best;
    };

    QImage out(w, h, QImage::Format_Indexed8);
    QList<QRgb> table;
    for (const Rgb& p : palette) table.append(qRgb(p.r, p.g, p.b));
    out.setColorTable(table);

    // Floyd-Steinberg error diffusion, at 3/4 strength: enough to keep the
    // glow's gradient smooth without sprinkling dots over the flat letters.
    std::vector<std::array<double, 3>> err(static_cast<std::size_t>(w * h), {0, 0, 0});
    const auto spread = [&](int x, int y, const std::array<double, 3>& e, double k) {
        // Error that would leave the image is dropped. Without the test on x, it would land at the
        // far end of a neighbouring row.
        if (x < 0 || x >= w || y >= h) return;
        auto& t = err[static_cast<std::size_t>(y * w + x)];
        for (int a = 0; a < 3; ++a) t[a] += e[a] * k;
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const auto i = static_cast<std::size_t>(y * w + x);
            const bool dark = keepDark && keepDark(x, y);
            // The clamp keeps gathered error from pushing a channel outside 0 to 255. Dark pixels
            // ignore error that reached them, so the credit area gets no dither dots from its
            // surroundings.
            const double r = std::clamp(px[i].r + (dark ? 0 : err[i][0]), 0.0, 255.0);
            const double g = std::clamp(px[i].g + (dark ? 0 : err[i][1]), 0.0, 255.0);
            const double b = std::clamp(px[i].b + (dark ? 0 : err[i][2]), 0.0, 255.0);
            const int k = nearest(r, g, b, dark);
            out.setPixel(x, y, static_cast<uint>(k));
            if (dark) continue;
            const Rgb& p = palette[static_cast<std::size_t>(k)];
            // A red of 100 matched to 92 leaves 8, of which 6 is passed on; the right-hand
            // neighbour gets 6 * 7/16 = 2.625. The four shares add up to one.
            const std::array<double, 3> e{(r - p.r) * 0.75, (g - p.g) * 0.75, (b - p.b) * 0.75};
            spread(x + 1, y, e, 7.0 / 16);
            spread(x - 1, y + 1, e, 3.0 / 16);
            spread(x, y + 1, e, 5.0 / 16);
            spread(x + 1, y + 1, e, 1.0 / 16);
        }
    return out;
}

}  // namespace artgen
