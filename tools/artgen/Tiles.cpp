#include "Tiles.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <utility>

#include "game/TileKinds.h"

namespace artgen {

// Each gem has its own ramp; the lit facets of the pale-ended ramps lean less
// far towards white so the gem keeps its colour. Green and red lean a little
// further than magenta: green's and magenta's VGA colours have the same grey,
// and red's is close to blue's, so the extra light keeps them apart in grey.
const GemColours kBlueGem{Navy, Blue, Aqua, 2, 4};
const GemColours kSilverGem{Grey, Silver, White, 1, 2};
const GemColours kGreenGem{Green, Lime, White, 2, 3};
const GemColours kMagentaGem{Purple, Fuchsia, White, 1, 2};
const GemColours kRedGem{Maroon, Red, White, 2, 3};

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

// ---- Cut gems -------------------------------------------------------------
//
// Each gem colour has a cut of its own, so that the five read apart by their
// outline and facet pattern alone: for players who cannot tell the hues
// apart, and on a greyscale screen. Every cut is lit from the upper left like
// the rest of the board.

struct Point {
    double x, y;
};

// How squarely a facet whose outward direction is (nx, ny) faces the light at
// the upper left: 1 facing it, -1 facing away.
double facing(double nx, double ny) {
    const double l = std::hypot(nx, ny);
    return l == 0 ? 0 : (-nx - ny) / (std::numbers::sqrt2 * l);
}
double facing(double angle) { return facing(std::cos(angle), std::sin(angle)); }

// The shade of a facet by how squarely it faces the light: from a near-black
// shadow side through the gem's own colour to its lit side.
Colour facetTone(const GemColours& g, double b, int x, int y) {
    if (b < -0.75) return mix(g.dark, Black, 1, x, y);
    if (b < -0.3) return g.dark;
    if (b < 0.15) return mix(g.dark, g.mid, 2, x, y);
    if (b < 0.6) return mix(g.mid, g.light, g.sideQuarters, x, y);
    return mix(g.mid, g.light, g.topQuarters, x, y);
}

// A cut described pixel by pixel: which facet a point of the picture lies on
// (kOutside off the gem, kTable on the flat top, any other number a crown
// facet) and how squarely each crown facet faces the light.
constexpr int kOutside = -1;
constexpr int kTable = 0;
struct Cut {
    std::function<int(double x, double y)> facet;
    std::function<double(int facet)> brightness;
    // Optional: the colour of a crown facet's pixel, in place of the shade
    // that its brightness gives, for cuts whose facets are too small to dither.
    std::function<Colour(int facet, int x, int y)> tone;
    // Lines drawn in the gem's dark colour where two facets meet: none, only
    // round the table, or between every pair of facets.
    enum class Edges { None, Table, All } edges = Edges::None;
};

Sprite cutGem(const GemColours& g, const Cut& cut) {
    Sprite s(kSize, kSize);
    std::vector<int> id(static_cast<std::size_t>(kSize * kSize), kOutside);
    const auto at = [&](int x, int y) {
        return x < 0 || y < 0 || x >= kSize || y >= kSize
                   ? kOutside
                   : id[static_cast<std::size_t>(y * kSize + x)];
    };
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            id[static_cast<std::size_t>(y * kSize + x)] = cut.facet(x + 0.5, y + 0.5);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const int f = at(x, y);
            if (f == kOutside) continue;
            Colour c = f == kTable ? g.mid
                       : cut.tone  ? cut.tone(f, x, y)
                                   : facetTone(g, cut.brightness(f), x, y);
            // One pixel of line on the lower or right side of each boundary.
            const int left = at(x - 1, y), up = at(x, y - 1);
            const auto meets = [&](int other) {
                if (other == kOutside || other == f) return false;
                if (cut.edges == Cut::Edges::All) return true;
                return cut.edges == Cut::Edges::Table && (other == kTable) != (f == kTable);
            };
            if (meets(left) || meets(up)) c = g.dark;
            s.set(x, y, c);
        }
    s.outline(Black);
    return s;
}

// A convex outline, its corners clockwise on screen. Facets are mitred like a
// picture frame: a point belongs to the side it lies nearest to, and how far
// in it lies (its inset) says which ring of facets it is on.
struct Outline {
    std::vector<Point> corners;
    // Distance from (x, y) in to the nearest side, negative outside; and that side.
    std::pair<double, int> inset(double x, double y) const {
        double best = std::numeric_limits<double>::max();
        int side = 0;
        for (std::size_t i = 0; i < corners.size(); ++i) {
            const Point a = corners[i], b = corners[(i + 1) % corners.size()];
            const double l = std::hypot(b.x - a.x, b.y - a.y);
            const double d = ((b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x)) / l;
            if (d < best) {
                best = d;
                side = static_cast<int>(i);
            }
        }
        return {best, side};
    }
    // Direction of side i away from the gem.
    double outwardAngle(int i) const {
        const Point a = corners[static_cast<std::size_t>(i)];
        const Point b = corners[static_cast<std::size_t>(i + 1) % corners.size()];
        return std::atan2(-(b.x - a.x), b.y - a.y);
    }
};

// Emerald cut: an upright rectangle with clipped corners and two steps of
// long facets round a long table; the stripes along its sides are its mark.
Sprite emeraldCut(const GemColours& g) {
    const double l = 4.5, r = 27.5, t = 1.0, b = 31.0, k = 5.0;
    const Outline o{{{l + k, t},
                     {r - k, t},
                     {r, t + k},
                     {r, b - k},
                     {r - k, b},
                     {l + k, b},
                     {l, b - k},
                     {l, t + k}}};
    const int sides = static_cast<int>(o.corners.size());
    Cut cut;
    cut.facet = [o, sides](double x, double y) {
        const auto [d, side] = o.inset(x, y);
        if (d < 0) return kOutside;
        if (d >= 7.0) return kTable;
        return 1 + side + (d >= 3.5 ? sides : 0);  // outer step, then inner step
    };
    cut.brightness = [o, sides](int f) {
        const bool inner = f > sides;
        const double b = facing(o.outwardAngle((f - 1) % sides));
        // The inner step lies flatter, so it swings less between light and shade.
        return inner ? 0.2 + b * 0.45 : b;
    };
    cut.edges = Cut::Edges::All;
    Sprite s = cutGem(g, cut);
    s.stamp(12, 9,
            {
                "WW",
                "W.",
                "W.",
            });
    return s;
}

// Trillion: a triangle standing on its base, its corners slightly blunted,
// with a triangular table.
Sprite trillionCut(const GemColours& g) {
    const Point top{16.0, 1.0}, right{31.0, 28.5}, left{1.0, 28.5};
    const auto along = [](Point a, Point b, double d) {
        const double l = std::hypot(b.x - a.x, b.y - a.y);
        return Point{a.x + (b.x - a.x) * d / l, a.y + (b.y - a.y) * d / l};
    };
    const double blunt = 2.5;
    const Outline o{{along(top, right, blunt), along(right, top, blunt), along(right, left, blunt),
                     along(left, right, blunt), along(left, top, blunt), along(top, left, blunt)}};
    Cut cut;
    cut.facet = [o](double x, double y) {
        const auto [d, side] = o.inset(x, y);
        if (d < 0) return kOutside;
        if (d >= 4.5) return kTable;
        return 1 + side;
    };
    cut.brightness = [o](int f) { return facing(o.outwardAngle(f - 1)); };
    cut.edges = Cut::Edges::Table;
    Sprite s = cutGem(g, cut);
    s.stamp(13, 15,
            {
                ".W",
                "WW",
                "W.",
            });
    return s;
}

// Round brilliant, seen from above: an octagonal table, eight star facets
// pointing out from it, and between the stars kite facets cut in two halves
// that tilt apart, one half catching the light and the other not: a pinwheel
// of bright and dark wedges round the table, the brilliant's sparkle.
Sprite roundBrilliant(const GemColours& g) {
    const double girdle = 14.0, table = 6.0, star = 10.8;
    const double step = std::numbers::pi / 4.0;
    const double half = std::tan(step / 2.0) * table;  // half a table side
    Cut cut;
    // Facet numbers: 1 + kind x 8 + star. Kind 0 star, 1 and 2 the two halves
    // of the kite beside it (the half before the star, the half after).
    cut.facet = [=](double x, double y) {
        const double dx = x - 16.0, dy = y - 16.0;
        if (std::hypot(dx, dy) > girdle) return kOutside;
        // The point in the frame of the nearest star: p outwards, q across.
        const int j = static_cast<int>(std::lround(std::atan2(dy, dx) / step) + 8) % 8;
        const double axis = j * step;
        const double p = dx * std::cos(axis) + dy * std::sin(axis);
        const double q = -dx * std::sin(axis) + dy * std::cos(axis);
        if (p <= table) return kTable;
        if (p <= star && std::abs(q) <= half * (star - p) / (star - table)) return 1 + j;
        return 1 + (q < 0 ? 1 : 2) * 8 + j;
    };
    // Flat colours, no dither: the stars white, the kite halves in turn light
    // and dark, darker still on the side away from the light.
    cut.tone = [=](int f, int x, int y) {
        const int kind = (f - 1) / 8, j = (f - 1) % 8;
        const double b = facing(j * step);
        if (kind == 0) return b > -0.5 ? g.light : g.mid;
        if (kind == 1) return b > -0.5 ? g.mid : g.dark;
        return b > 0.2 ? g.dark : mix(g.dark, Black, 1, x, y);
    };
    cut.edges = Cut::Edges::Table;
    Sprite s = cutGem(g, cut);
    s.stamp(12, 11,
            {
                ".W.",
                "WWW",
                ".W.",
            });
    return s;
}

// Heart cut: two round lobes and a point, facets fanning out from a small
// heart-shaped table that catches a broad glint. inHeart: whether (x, y) lies
// in the heart, scaled by k about its centre (cx, cy).
bool inHeart(double x, double y, double cx, double cy, double k) {
    const double u = (x - cx) / k, v = (y - cy) / k;
    const double lobe = 7.9;
    if (std::hypot(u + 7.1, v + 4.6) <= lobe || std::hypot(u - 7.1, v + 4.6) <= lobe) return true;
    // The point: under the lobes, out to the lines that touch them; between
    // the lobes' centres it reaches up to fill the notch's underside.
    if (v < -4.6) return false;
    return std::abs(u) <= (13.6 - v) * 1.005 && (v >= 1.0 || std::abs(u) <= 7.1);
}

Sprite heartCut(const GemColours& g) {
    const double cx = 16.0, cy = 16.0;
    const int facets = 12;
    const double sector = 2.0 * std::numbers::pi / facets;
    Cut cut;
    cut.facet = [=](double x, double y) {
        if (!inHeart(x, y, cx, cy, 1.0)) return kOutside;
        if (inHeart(x, y, cx, cy + 0.5, 0.5)) return kTable;
        // Wedges fanning from the centre, each facing the way it points.
        const double a = std::atan2(y - cy, x - cx);
        return 1 + static_cast<int>(std::floor(a / sector) + facets) % facets;
    };
    cut.brightness = [=](int f) { return facing((f - 1 + 0.5) * sector); };
    cut.edges = Cut::Edges::Table;
    Sprite s = cutGem(g, cut);
    s.stamp(10, 7,
            {
                ".WW",
                "WW.",
                "W..",
            });
    s.stamp(11, 12,
            {
                ".WW",
                "WWW",
                "WW.",
            });
    return s;
}

// A socket sunk into the board: a raised lip, a frame sloping down into the
// hole (shadowed at the top and left, lit at the bottom and right), a black
// edge where it drops, and the coloured floor of the socket. The floor bears
// the outline of the gem that fits it, so the two sockets differ by more than
// colour: `fill` inside the outline, `shadow` along its upper left edge and
// `light` along its lower right.
struct SocketMark {
    std::function<bool(double, double)> inside;
    Colour fill;
    int fillQuarters;  // how much of the floor's own colour gives way to fill
    Colour shadow, light;
};

Sprite target(Colour frame, Colour lip, Colour centre, const SocketMark& mark) {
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
            else if (r <= 5)
                c = litSide ? mix(frame, lip, 2, x, y) : mix(frame, Black, 2, x, y);
            else if (r == 6)
                c = Black;
            else if (r == 7 && !litSide)
                c = frame;
            else
                c = centre;
            s.set(x, y, c);
        }
    const auto in = [&](int x, int y) { return mark.inside(x + 0.5, y + 0.5); };
    for (int y = 8; y <= 23; ++y)
        for (int x = 8; x <= 23; ++x) {
            if (!in(x, y)) continue;
            if (!in(x - 1, y) || !in(x, y - 1))
                s.set(x, y, mark.shadow);
            else if (!in(x + 1, y) || !in(x, y + 1))
                s.set(x, y, mark.light);
            else
                s.set(x, y, mix(centre, mark.fill, mark.fillQuarters, x, y));
        }
    s.outline(Black);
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

namespace {
// The file name the game loads a kind's picture by.
const char* Picture(vantrel2::TileKind k) { return vantrel2::Info(k).picture; }
}  // namespace

std::vector<NamedSprite> tileSprites() {
    std::vector<NamedSprite> out;
    out.push_back({Picture(vantrel2::TileKind::BlueGem), gem(kBlueGem)});
    out.push_back({Picture(vantrel2::TileKind::SilverGem), roundBrilliant(kSilverGem)});
    out.push_back({Picture(vantrel2::TileKind::GreenGem), emeraldCut(kGreenGem)});
    out.push_back({Picture(vantrel2::TileKind::MagentaGem), trillionCut(kMagentaGem)});
    out.push_back({Picture(vantrel2::TileKind::RedGem), heartCut(kRedGem)});
    out.push_back({Picture(vantrel2::TileKind::Plate), plate()});
    // Each socket bears its gem's outline: a white heart on the red floor, a
    // pale blue octagon on the blue one, which in grey is the darker of the two.
    out.push_back({Picture(vantrel2::TileKind::RedTarget),
                   target(Maroon, Red, Red,
                          {[](double x, double y) { return inHeart(x, y, 16.0, 16.5, 0.5); }, White,
                           4, Maroon, White})});
    out.push_back(
        {Picture(vantrel2::TileKind::BlueTarget),
         target(Navy, Aqua, Blue,
                {[](double x, double y) { return octagonRadius(x - 16.0, y - 16.0) <= 6.0; }, Aqua,
                 2, Navy, Aqua})});
    out.push_back({Picture(vantrel2::TileKind::Wall), wall()});
    out.push_back({Picture(vantrel2::TileKind::Bomb), bomb()});
    out.push_back({Picture(vantrel2::TileKind::MinusOne), minusOne()});
    return out;
}

// The icon keeps the octagonal ruby it has always had, in the gentler ramp.
Sprite icon32() { return gem({Maroon, Red, White, 1, 2}, true); }

}  // namespace artgen
