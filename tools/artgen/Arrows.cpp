#include "Arrows.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/TileKinds.h"

namespace artgen {

namespace {

// Shape of an arrow pointing "forward" in its own frame: u runs across the
// arrow (0 on its axis), v runs from the tip edge of the square backwards.
// The arrow is drawn as a raised rim round this shape, `rim` pixels wide,
// and left open inside: it stands over the cell a piece would slide into,
// and whatever lies there (a gem of the colour that vanishes with it, say)
// must stay in sight through it.
struct ArrowShape {
    double tip;        // v of the point
    double headEnd;    // v where the head meets the shaft
    double headHalf;   // half-width of the head where it meets the shaft
    double shaftHalf;  // half-width of the shaft
    double tail;       // v of the shaft's end
    double rim;        // width of the rim: dark edge, light body, dark edge
};

// The big arrow keeps three pixels inside the cell on every side, so the
// outline of the piece beneath shows round it, and its face through it.
constexpr ArrowShape kArrow32{3.5, 16.5, 12.0, 6.5, 28.5, 3.4};
// The small one, drawn on its own grid: one light pixel between the dark ones.
constexpr ArrowShape kArrow16{1.0, 8.5, 7.0, 3.9, 14.5, 2.9};

struct Uv {
    double u, v;
};

// The outline, corner by corner: tip, right of the head, into the shaft, ...
std::vector<Uv> corners(const ArrowShape& a) {
    return {{0, a.tip},
            {a.headHalf, a.headEnd},
            {a.shaftHalf, a.headEnd},
            {a.shaftHalf, a.tail},
            {-a.shaftHalf, a.tail},
            {-a.shaftHalf, a.headEnd},
            {-a.headHalf, a.headEnd}};
}

bool inShape(const ArrowShape& a, double u, double v) {
    if (v < a.tip || v > a.tail) return false;
    if (v < a.headEnd) return std::abs(u) <= (v - a.tip) * a.headHalf / (a.headEnd - a.tip) + 0.01;
    return std::abs(u) <= a.shaftHalf;
}

// Distance from a point to the arrow's outline.
double toOutline(const ArrowShape& a, double u, double v) {
    const std::vector<Uv> c = corners(a);
    double best = 1e9;
    for (std::size_t i = 0; i < c.size(); ++i) {
        const Uv p = c[i], q = c[(i + 1) % c.size()];
        const double du = q.u - p.u, dv = q.v - p.v;
        const double t =
            std::clamp(((u - p.u) * du + (v - p.v) * dv) / (du * du + dv * dv), 0.0, 1.0);
        best = std::min(best, std::hypot(u - p.u - t * du, v - p.v - t * dv));
    }
    return best;
}

}  // namespace

Sprite arrow(Direction direction, int size) {
    const ArrowShape& shape = size >= 32 ? kArrow32 : kArrow16;
    const double c = size / 2.0;
    std::vector<char> solid(static_cast<std::size_t>(size * size), 0);  // inside the outline
    Sprite s(size, size);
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
            if (!inShape(shape, u, v)) continue;
            solid[static_cast<std::size_t>(y * size + x)] = 1;
            if (toOutline(shape, u, v) < shape.rim) s.set(x, y, Silver);
        }
    // Dark edges on both sides of the rim: against a light ground outside, and
    // against whatever shows through the middle.
    s.outline(Black);
    // The rim is a rounded bar lit from the upper left: each pixel of its body
    // that borders an edge above or to its left faces the light, one that
    // borders an edge below or to its right faces away. This holds on the
    // outer and the inner side alike, so the bar reads as raised all round.
    const Sprite edged = s;
    const auto body = [&](int x, int y) {
        const Colour k = edged.at(x, y);
        return k != Clear && k != Black;
    };
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            if (!body(x, y)) continue;
            const bool lit = !body(x - 1, y) || !body(x, y - 1);
            const bool shaded = !body(x + 1, y) || !body(x, y + 1);
            s.set(x, y, lit && !shaded ? White : shaded && !lit ? Grey : Silver);
        }
    // A hard shadow under the lower right lifts the arrow off what it covers;
    // only outside, so the open middle stays open.
    Sprite shadow = s;
    shadow.dropShadow(Black);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (!s.filled(x, y) && shadow.filled(x, y) &&
                !solid[static_cast<std::size_t>(y * size + x)])
                s.set(x, y, Black);
    return s;
}

std::vector<NamedSprite> arrowSprites() {
    // The game's arrows are numbered as Direction is: up, left, down, right.
    std::vector<NamedSprite> out;
    for (std::size_t d = 0; d < vantrel2::kArrowPictures.size(); ++d)
        out.push_back({QString::fromLatin1(vantrel2::kArrowPictures[d]),
                       arrow(static_cast<Direction>(d), 32)});
    for (std::size_t d = 0; d < vantrel2::kArrowPictures.size(); ++d)
        out.push_back({QString::fromLatin1(vantrel2::kArrowPictures[d]) + QStringLiteral("-16"),
                       arrow(static_cast<Direction>(d), 16)});
    return out;
}

}  // namespace artgen
