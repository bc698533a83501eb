/*
 * Holds a picture as a row-by-row grid of colour numbers and turns it into an indexed image that
 * can be written as a PNG. Drawing code sets or stamps pixels first, then runs the rim and shadow
 * passes, which look at each pixel's neighbours. Those passes read the old grid and write to a
 * copy that replaces it at the end. Their order matters, because pixels added by one pass count as
 * painted in the next.
 */
#include "Sprite.h"

#include <QDir>
#include <QFileInfo>
#include <cstdio>

namespace artgen {

const std::array<QRgb, 16>& vgaColours() {
    // The order must match the Colour enum, whose values serve as indexes here and in the exported
    // image: Red is 9, and entry 9 is FF0000.
    static const std::array<QRgb, 16> table = {
        qRgb(0x00, 0x00, 0x00), qRgb(0x80, 0x00, 0x00), qRgb(0x00, 0x80, 0x00),
        qRgb(0x80, 0x80, 0x00), qRgb(0x00, 0x00, 0x80), qRgb(0x80, 0x00, 0x80),
        qRgb(0x00, 0x80, 0x80), qRgb(0xC0, 0xC0, 0xC0), qRgb(0x80, 0x80, 0x80),
        qRgb(0xFF, 0x00, 0x00), qRgb(0x00, 0xFF, 0x00), qRgb(0xFF, 0xFF, 0x00),
        qRgb(0x00, 0x00, 0xFF), qRgb(0xFF, 0x00, 0xFF), qRgb(0x00, 0xFF, 0xFF),
        qRgb(0xFF, 0xFF, 0xFF),
    };
    return table;
}

QRgb vgaRgb(Colour c) {
    // Clear is 16, one past the table's end, so it must be caught before the lookup.
    return c == Clear ? qRgba(0, 0, 0, 0) : vgaColours()[static_cast<std::size_t>(c)];
}

Colour mix(Colour a, Colour b, int quarters, int x, int y) {
    // 2x2 ordered pattern; 2 of 4 gives a diagonal checker.
    static const int order[2][2] = {{0, 2}, {3, 1}};
    // With quarters at 1 only even x, even y takes b; 2 adds odd x, odd y; 0 gives all a and 4 all
    // b.
    return order[y & 1][x & 1] < quarters ? b : a;
}

Sprite::Sprite(int width, int height)
    : w_(width), h_(height), px_(static_cast<std::size_t>(width * height), Clear) {}

// Reads beyond the grid give Clear, so a painted pixel on the picture's border counts as rim too.
void Sprite::outline(Colour c) {
    std::vector<Colour> out = px_;
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x)
            if (filled(x, y) &&
                (!filled(x - 1, y) || !filled(x + 1, y) || !filled(x, y - 1) || !filled(x, y + 1)))
                out[static_cast<std::size_t>(index(x, y))] = c;
    px_ = std::move(out);
}

void Sprite::dropShadow(Colour c) {
    // Without the copy, fresh shadow would count as painted and spread on right and down. A lone
    // pixel at (5, 5) shades just (6, 5), (5, 6) and (6, 6).
    std::vector<Colour> out = px_;
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x)
            if (!filled(x, y) && (filled(x - 1, y - 1) || filled(x - 1, y) || filled(x, y - 1)))
                out[static_cast<std::size_t>(index(x, y))] = c;
    px_ = std::move(out);
}

void Sprite::stamp(int x0, int y0, std::initializer_list<std::string_view> rows) {
    int y = y0;
    for (std::string_view row : rows) {
        int x = x0;
        for (char ch : row) {
            Colour c = Clear;
            bool paint = true;
            switch (ch) {
                case 'K':
                    c = Black;
                    break;
                case 'M':
                    c = Maroon;
                    break;
                case 'g':
                    c = Green;
                    break;
                case 'O':
                    c = Olive;
                    break;
                case 'N':
                    c = Navy;
                    break;
                case 'P':
                    c = Purple;
                    break;
                case 'T':
                    c = Teal;
                    break;
                case 's':
                    c = Silver;
                    break;
                case 'e':
                    c = Grey;
                    break;
                case 'R':
                    c = Red;
                    break;
                case 'L':
                    c = Lime;
                    break;
                case 'Y':
                    c = Yellow;
                    break;
                case 'B':
                    c = Blue;
                    break;
                case 'F':
                    c = Fuchsia;
                    break;
                case 'A':
                    c = Aqua;
                    break;
                case 'W':
                    c = White;
                    break;
                case '_':
                    c = Clear;
                    break;
                default:
                    paint = false;
                    break;
            }
            if (paint) set(x, y, c);
            // Skipped characters still advance x, which keeps the columns aligned.
            ++x;
        }
        ++y;
    }
}

QImage Sprite::toImage() const {
    QImage image(w_, h_, QImage::Format_Indexed8);
    QList<QRgb> table(vgaColours().begin(), vgaColours().end());
    // Lands at index 16, the value of Clear, so grid values serve as pixel indexes unchanged.
    table.append(qRgba(0, 0, 0, 0));
    // Must precede the loop: setPixel rejects indexes outside the colour table.
    image.setColorTable(table);
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) image.setPixel(x, y, static_cast<uint>(at(x, y)));
    return image;
}

bool savePng(const QImage& image, const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "artgen: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

}  // namespace artgen

namespace artgen {

// Unpainted holes inside the shape gain a rim as well, but a shape touching the picture's border
// gets none there.
void Sprite::surround(Colour c) {
    std::vector<Colour> out = px_;
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x)
            if (!filled(x, y) &&
                (filled(x - 1, y) || filled(x + 1, y) || filled(x, y - 1) || filled(x, y + 1)))
                out[static_cast<std::size_t>(index(x, y))] = c;
    px_ = std::move(out);
}

}  // namespace artgen
