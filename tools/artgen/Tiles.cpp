#include "Tiles.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace artgen {

// Each gem has its own ramp; the lit facets of the pale-ended ramps lean less
// far towards white so the gem keeps its colour.
const GemColours kBlueGem{Navy, Blue, Aqua, 2, 4};
const GemColours kSilverGem{Grey, Silver, White, 1, 2};
const GemColours kGreenGem{Green, Lime, White, 1, 2};
const GemColours kMagentaGem{Purple, Fuchsia, White, 1, 2};
const GemColours kRedGem{Maroon, Red, White, 1, 2};

namespace {

constexpr int kSize = 32;

// Distance from the centre in the octagon's own measure: equal values lie on
// one regular octagon with flat sides up, down, left and right.
double octagonRadius(double dx, double dy) {
    const double ax = std::abs(dx);
    const double ay = std::abs(dy);
    return std::max({ax, ay, (ax + ay) / std::numbers::sqrt2});
}

// Which crown facet a point lies on: 0 right, then clockwise on screen
// (1 lower right, 2 bottom, ... 5 upper left, 6 top, 7 upper right).
int facetOf(double dx, double dy) {
    const double a = std::atan2(dy, dx) / (std::numbers::pi / 4.0);
    return (static_cast<int>(std::lround(a)) % 8 + 8) % 8;
}

// Distance in pixels to the square's edge: 0 on the outline ring of a
// piece drawn from 1 to 30.
int ring(int x, int y) { return std::min({x - 1, y - 1, 30 - x, 30 - y}); }

// Which side of a square a pixel belongs to when the square is cut along its
// diagonals, like a mitred frame: 0 top, 1 left, 2 bottom, 3 right.
int side(int x, int y) {
    const int top = y - 1, left = x - 1, bottom = 30 - y, right = 30 - x;
    const int m = std::min({top, left, bottom, right});
    if (m == top && top <= left) return 0;
    if (m == left) return 1;
    if (m == bottom && bottom <= right) return 2;
    return 3;
}

void fillSquare(Sprite& s, Colour c) {
    for (int y = 1; y <= 30; ++y)
        for (int x = 1; x <= 30; ++x) s.set(x, y, c);
}

// A domed rivet head, 5 x 5, lit from the upper left like everything else.
void rivet(Sprite& s, int x, int y) {
    s.stamp(x, y,
            {
                ".eee.",
                "eWsse",
                "esssK",
                "essKK",
                ".KKK.",
            });
}

Sprite plate() {
    // A white steel plate: bright face, a soft silver fall-off along the lower
    // and right edges so it looks like a thick slab rather than a hole.
    Sprite s(kSize, kSize);
    fillSquare(s, White);
    for (int y = 1; y <= 30; ++y)
        for (int x = 1; x <= 30; ++x) {
            if (x >= 29 || y >= 29)
                s.set(x, y, Silver);
            else if (x == 28 || y == 28)
                s.set(x, y, mix(White, Silver, 2, x, y));
        }
    s.outline(Black);
    rivet(s, 3, 3);
    rivet(s, 24, 3);
    rivet(s, 3, 24);
    rivet(s, 24, 24);
    return s;
}

Sprite target(Colour frame, Colour lip, Colour centre) {
    // A socket sunk into the board: a raised lip, a frame sloping down into
    // the hole (shadowed at the top and left, lit at the bottom and right),
    // a black edge where it drops, and the coloured floor of the socket.
    Sprite s(kSize, kSize);
    fillSquare(s, frame);
    for (int y = 1; y <= 30; ++y)
        for (int x = 1; x <= 30; ++x) {
            const int r = ring(x, y);
            const bool litSide = side(x, y) >= 2;
            Colour c = frame;
            if (r == 1)
                c = litSide ? frame : lip;
            else if (r == 2)
                c = frame;
            else if (r <= 6)
                c = litSide ? mix(frame, lip, 2, x, y) : mix(frame, Black, 2, x, y);
            else if (r == 7)
                c = Black;
            else if (r == 8 && !litSide)
                c = frame;
            else
                c = centre;
            s.set(x, y, c);
        }
    s.outline(Black);
    return s;
}

Sprite wall() {
    // A grey stud: a flat top on a wide bevel, the upper faces catching the light.
    Sprite s(kSize, kSize);
    for (int y = 1; y <= 30; ++y)
        for (int x = 1; x <= 30; ++x) {
            const int r = ring(x, y);
            Colour c = Grey;
            if (r <= 5) {
                switch (side(x, y)) {
                    case 0:
                        c = r == 1 ? White : Silver;
                        break;
                    case 1:
                        c = r == 1 ? White : mix(Silver, Grey, 2, x, y);
                        break;
                    case 2:
                        c = mix(Grey, Black, 2, x, y);
                        break;
                    default:
                        c = mix(Grey, Black, 1, x, y);
                        break;
                }
            } else if (r == 6 && side(x, y) >= 2) {
                c = Silver;  // the top's lit rim where it meets the dark bevel
            }
            s.set(x, y, c);
        }
    s.outline(Black);
    return s;
}

Sprite bomb() {
    // A black iron ball. A grey glint at the upper left and a faint reflected
    // rim at the lower right give it its roundness on a dark background too.
    Sprite s(kSize, kSize);
    const double cx = 15.0, cy = 18.0, radius = 11.5;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            const double d = std::hypot(dx, dy);
            if (d > radius) continue;
            const double h = std::hypot(dx + 4.5, dy + 4.5);
            Colour c = Black;
            if (h < 1.6)
                c = White;
            else if (h < 3.0)
                c = Silver;
            else if (h < 4.6)
                c = Grey;
            else if (h < 6.2)
                c = mix(Black, Grey, 2, x, y);
            else if (d > radius - 2.6 && (dx + dy) / d > 0.9)
                c = mix(Black, Grey, 1, x, y);
            s.set(x, y, c);
        }
    s.outline(Black);
    // The fuse socket on the upper right of the ball, then the fuse and its spark.
    s.stamp(19, 5,
            {
                ".KKK.",
                "KsWsK",
                "KeseK",
                "KKKKK",
            });
    s.stamp(22, 2,
            {
                "..RR",
                ".RR.",
                "RR..",
            });
    s.stamp(26, 1,
            {
                "_Y_",
                "YWY",
                "_Y_",
            });
    s.surround(Black);
    return s;
}

Sprite minusOne() {
    // A silver coin, wider than tall, with a raised rim and an embossed "-1".
    Sprite s(kSize, kSize);
    const double cx = 16.0, cy = 16.0, rx = 14.5, ry = 11.5;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            const double e = std::hypot(dx / rx, dy / ry);
            if (e > 1.0) continue;
            const bool upperLeft = dx / rx + dy / ry < 0.0;
            Colour c = Silver;
            if (e > 0.82)
                c = upperLeft ? White : Grey;
            else if (e > 0.72)
                c = upperLeft ? Grey : White;
            s.set(x, y, c);
        }
    s.outline(Black);
    const auto glyph = [&](int x0, int y0, char ink) {
        std::string rows[] = {
            "         KK ", "       KKKK ", "      KK KK ", "         KK ", " KKKKKK  KK ",
            " KKKKKK  KK ", "         KK ", "         KK ", "         KK ", "       KKKKKK",
        };
        for (auto& row : rows) std::replace(row.begin(), row.end(), 'K', ink);
        s.stamp(x0, y0,
                {rows[0], rows[1], rows[2], rows[3], rows[4], rows[5], rows[6], rows[7], rows[8],
                 rows[9]});
    };
    glyph(10, 12, 'W');
    glyph(9, 11, 'K');
    return s;
}

}  // namespace

Sprite gem(const GemColours& g, bool bold) {
    Sprite s(kSize, kSize);
    const double outer = bold ? 15.9 : 14.9;
    const double table = bold ? 7.9 : 7.2;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const double dx = x + 0.5 - 16.0, dy = y + 0.5 - 16.0;
            const double r = octagonRadius(dx, dy);
            if (r > outer) continue;
            Colour c = g.mid;
            if (r > table) {
                // Crown facets shade round the gem from the light at the upper left.
                switch (facetOf(dx, dy)) {
                    case 1:
                        c = mix(g.dark, Black, bold ? 2 : 1, x, y);
                        break;
                    case 0:
                    case 2:
                        c = g.dark;
                        break;
                    case 3:
                    case 7:
                        c = mix(g.dark, g.mid, 2, x, y);
                        break;
                    case 4:
                    case 6:
                        c = mix(g.mid, g.light, g.sideQuarters, x, y);
                        break;
                    default:
                        c = mix(g.mid, g.light, g.topQuarters, x, y);
                        break;
                }
            }
            s.set(x, y, c);
        }
    s.outline(Black);
    // The glint on the table, towards the light.
    if (bold) {
        s.stamp(10, 10,
                {
                    ".WWW",
                    "WWWW",
                    "WWW.",
                    "WW..",
                });
        s.stamp(5, 6,
                {
                    ".W.",
                    "WWW",
                    ".W.",
                });
    } else {
        s.stamp(11, 11,
                {
                    ".WW",
                    "WWW",
                    "WW.",
                });
    }
    return s;
}

std::vector<NamedSprite> tileSprites() {
    std::vector<NamedSprite> out;
    out.push_back({"blue-gem", gem(kBlueGem)});
    out.push_back({"silver-gem", gem(kSilverGem)});
    out.push_back({"green-gem", gem(kGreenGem)});
    out.push_back({"magenta-gem", gem(kMagentaGem)});
    out.push_back({"red-gem", gem(kRedGem)});
    out.push_back({"plate", plate()});
    out.push_back({"red-target", target(Maroon, Red, Red)});
    out.push_back({"blue-target", target(Navy, Blue, Blue)});
    out.push_back({"wall", wall()});
    out.push_back({"bomb", bomb()});
    out.push_back({"minus-one", minusOne()});
    return out;
}

Sprite icon32() { return gem(kRedGem, true); }

}  // namespace artgen
