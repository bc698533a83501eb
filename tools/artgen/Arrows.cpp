#include "Arrows.h"

#include <cmath>
#include <vector>

namespace artgen {

namespace {

// Shape of an arrow pointing "forward" in its own frame: u runs across the
// arrow (0 on its axis), v runs from the tip edge of the square backwards.
struct ArrowShape {
    double tip;        // v of the point
    double headEnd;    // v where the head meets the shaft
    double slope;      // head half-width gained per pixel of v
    double shaftHalf;  // half-width of the shaft
    double tail;       // v of the shaft's end
};

// The big arrow has a wide head, so the direction reads even when half of it
// sits over a busy gem; the shaft is kept narrower than the head by half.
constexpr ArrowShape kArrow32{2.0, 16.0, 0.98, 5.0, 29.0};
// The small one is drawn on its own grid: a slightly blunter head and a
// shaft six pixels wide, so two light and two dark pixels survive the outline.
constexpr ArrowShape kArrow16{1.0, 8.0, 0.95, 3.0, 14.5};

bool inShape(const ArrowShape& a, double u, double v) {
    if (v < a.tip || v > a.tail) return false;
    if (v < a.headEnd) return std::abs(u) <= (v - a.tip) * a.slope + 0.01;
    return std::abs(u) <= a.shaftHalf;
}

}  // namespace

Sprite arrow(Direction direction, int size) {
    const ArrowShape& shape = size >= 32 ? kArrow32 : kArrow16;
    const double c = size / 2.0;
    std::vector<char> mask(static_cast<std::size_t>(size * size), 0);
    std::vector<char> lit(mask.size(), 0);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            double u = 0, v = 0;
            switch (direction) {
                case Direction::Up:
                    u = px - c;
                    v = py;
                    break;
                case Direction::Down:
                    u = px - c;
                    v = size - py;
                    break;
                case Direction::Left:
                    u = py - c;
                    v = px;
                    break;
                case Direction::Right:
                    u = py - c;
                    v = size - px;
                    break;
            }
            const auto i = static_cast<std::size_t>(y * size + x);
            mask[i] = inShape(shape, u, v);
            // The arrow is a ridged bar: the half facing the upper left is in
            // the light, the other half in shade, whichever way it points.
            lit[i] = u < 0;
        }
    const auto at = [&](const std::vector<char>& m, int x, int y) {
        return x >= 0 && y >= 0 && x < size && y < size &&
               m[static_cast<std::size_t>(y * size + x)];
    };
    // Pixels that stay inside once the outline has taken the rim.
    std::vector<char> inner(mask.size(), 0);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            inner[static_cast<std::size_t>(y * size + x)] =
                at(mask, x, y) && at(mask, x - 1, y) && at(mask, x + 1, y) && at(mask, x, y - 1) &&
                at(mask, x, y + 1);

    Sprite s(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            if (!at(mask, x, y)) continue;
            const bool light = at(lit, x, y);
            const bool upperLeftEdge = !at(inner, x - 1, y) || !at(inner, x, y - 1);
            const bool lowerRightEdge = !at(inner, x + 1, y) || !at(inner, x, y + 1);
            Colour col = light ? Silver : Grey;
            if (upperLeftEdge)
                col = light ? White : Silver;
            else if (lowerRightEdge)
                col = Grey;
            s.set(x, y, col);
        }
    s.outline(Black);
    // A hard shadow under the lower right lifts the arrow off whatever it covers.
    s.dropShadow(Black);
    return s;
}

std::vector<NamedSprite> arrowSprites() {
    struct Named {
        Direction direction;
        const char* name;
    };
    const Named all[] = {
        {Direction::Up, "arrow-up"},
        {Direction::Left, "arrow-left"},
        {Direction::Down, "arrow-down"},
        {Direction::Right, "arrow-right"},
    };
    std::vector<NamedSprite> out;
    for (const Named& n : all) out.push_back({QString::fromLatin1(n.name), arrow(n.direction, 32)});
    for (const Named& n : all)
        out.push_back(
            {QString::fromLatin1(n.name) + QStringLiteral("-16"), arrow(n.direction, 16)});
    return out;
}

}  // namespace artgen
