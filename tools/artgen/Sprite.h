// Small pieces are drawn pixel by pixel in the sixteen classic VGA colours,
// so they stay crisp at the board's cell size and read the same on any screen.
#pragma once

#include <QImage>
#include <QString>
#include <array>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace artgen {

enum Colour : int {
    Black,
    Maroon,
    Green,
    Olive,
    Navy,
    Purple,
    Teal,
    Silver,
    Grey,
    Red,
    Lime,
    Yellow,
    Blue,
    Fuchsia,
    Aqua,
    White,
    Clear  // not painted: the board shows through
};

QRgb vgaRgb(Colour c);
const std::array<QRgb, 16>& vgaColours();

// Two colours mixed in a 2x2 ordered pattern: `quarters` of 4 pixels take b.
// At the cell size the game uses the pattern blends into an in-between shade.
Colour mix(Colour a, Colour b, int quarters, int x, int y);

class Sprite {
  public:
    Sprite(int width, int height);

    int width() const { return w_; }
    int height() const { return h_; }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w_ && y < h_; }
    Colour at(int x, int y) const { return inside(x, y) ? px_[index(x, y)] : Clear; }
    bool filled(int x, int y) const { return at(x, y) != Clear; }
    void set(int x, int y, Colour c) {
        if (inside(x, y)) px_[index(x, y)] = c;
    }

    // Repaints every painted pixel that touches an unpainted one (side by side,
    // not corner to corner) with c: the dark rim that keeps a piece readable on
    // both the light window and a dark background picture.
    void outline(Colour c);
    // Paints c on every unpainted pixel that touches a painted one: an outline
    // drawn outside the shape, for thin parts (a fuse) that must keep their colour.
    void surround(Colour c);
    // Puts c on unpainted pixels just below and right of the piece.
    void dropShadow(Colour c);

    // Pixels written as text, one string a row. Letters name colours:
    // K black, M maroon, g green, O olive, N navy, P purple, T teal, s silver,
    // e grey, R red, L lime, Y yellow, B blue, F fuchsia, A aqua, W white,
    // '_' clears; '.' and ' ' leave the pixel alone.
    void stamp(int x0, int y0, std::initializer_list<std::string_view> rows);

    // Indexed picture: the 16 colours plus one fully transparent entry.
    QImage toImage() const;

  private:
    int index(int x, int y) const { return y * w_ + x; }
    int w_;
    int h_;
    std::vector<Colour> px_;
};

// Writes a PNG, creating the folder first. Returns false (and says why) on failure.
bool savePng(const QImage& image, const QString& path);

}  // namespace artgen
