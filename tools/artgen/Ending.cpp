/*
 * Ray-traces two gems and four blocks on a polished floor, paints sparkles and lettering over
 * them, and reduces the result to a colour table. renderEnding sends 16 rays per pixel into trace,
 * which picks the nearest of solid, floor or sky; the shading functions call trace again for
 * mirrored and refracted light, with depth counting down. World y points up, the floor is the
 * plane y = 0 and the camera looks towards +z. Light is summed in linear values and turned into
 * sRGB bytes once per pixel, before QPainter starts.
 */
#include "Ending.h"

#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <string_view>
#include <vector>

#include "Quantize.h"

namespace artgen {

namespace {

// ---------------------------------------------------------------- vectors

struct V {
    double x = 0, y = 0, z = 0;
};
V operator+(V a, V b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V operator-(V a, V b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V operator*(V a, double k) { return {a.x * k, a.y * k, a.z * k}; }
V operator*(V a, V b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
double dot(V a, V b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V cross(V a, V b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
// Needs a non-zero vector, since the length is a divisor. The ray code relies on unit directions:
// only then is a ray's t a distance.
V unit(V a) { return a * (1.0 / std::sqrt(dot(a, a))); }
V reflect(V d, V n) { return d - n * (2.0 * dot(d, n)); }
// Snell's law in vector form. d and n have unit length, n points against d, and eta is the
// refractive index on the near side divided by that on the far side. From gem to air eta is 1.75,
// so k turns negative beyond about 35 degrees from the normal.
std::optional<V> refract(V d, V n, double eta) {
    const double c = -dot(d, n);
    const double k = 1.0 - eta * eta * (1.0 - c * c);
    if (k < 0) return std::nullopt;  // total internal reflection
    return unit(d * eta + n * (eta * c - std::sqrt(k)));
}
// Gives 0 at a and 1 at b with a soft start and end. a may be larger than b, which makes a falling
// ramp: with a = -0.2 and b = -0.6, x = -0.4 gives 0.5 and x = -0.7 gives 1. Equal edges would
// divide by zero.
double smoothstep(double a, double b, double x) {
    const double t = std::clamp((x - a) / (b - a), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// Turn about y (yaw), then about x (lean back).
V rotate(V p, double yaw, double lean) {
    const double cy = std::cos(yaw), sy = std::sin(yaw), cl = std::cos(lean), sl = std::sin(lean);
    // q is the point after the lean; the yaw then turns q, so a piece leans along its own axis
    // whichever way it faces.
    const V q{p.x, p.y * cl - p.z * sl, p.y * sl + p.z * cl};
    return {q.x * cy + q.z * sy, q.y, -q.x * sy + q.z * cy};
}

// ---------------------------------------------------------------- scene

// Every piece is a convex solid: the points with n.p <= d for all its planes.
struct Plane {
    V n;
    double d;
};

enum class Kind { Gem, Block };

struct Solid {
    std::vector<Plane> planes;
    Kind kind;
    // Used as exp(-absorb * distance) per channel. With 2.2, 1.05 and 0.08, one unit of gem passes
    // about 11% of the red, 35% of the green and 92% of the blue.
    V absorb;  // gems: how fast light of each channel dies inside
    V colour;  // blocks: surface colour
    V centre;
    double reach;  // bounding sphere, to skip rays that pass far away
};

// The nearest entry point of a ray: t is the distance along it, n the outward normal of the plane
// crossed, and solid an index into Scene::solids.
struct Hit {
    double t;
    V n;
    int solid;
};

struct Place {
    V at;
    double yaw, lean;
};

Solid place(std::vector<Plane> local, const Place& where, Kind kind, V absorb, V colour,
            double reach) {
    Solid s{{}, kind, absorb, colour, where.at, reach};
    for (const Plane& p : local) {
        const V n = rotate(p.n, where.yaw, where.lean);
        // Moving a plane by `at` raises its offset by n.at, taken with the rotated normal. A
        // block's top plane with d = 0.36, centred at height 0.36, ends up at 0.72.
        s.planes.push_back({n, p.d + dot(n, where.at)});
    }
    return s;
}

// A cut gem standing on edge and facing -z: an octagonal table, eight crown
// facets down to the girdle, eight girdle sides, and a pavilion behind.
std::vector<Plane> gemPlanes(double radius) {
    std::vector<Plane> planes;
    const double girdle = 0.10 * radius, table = 0.46 * radius;
    const double crown = 40.0 * std::numbers::pi / 180.0,
                 pavilion = 52.0 * std::numbers::pi / 180.0;
    planes.push_back({{0, 0, -1}, table});
    for (int k = 0; k < 8; ++k) {
        const double a = k * std::numbers::pi / 4.0;
        const V out{std::cos(a), std::sin(a), 0};
        planes.push_back({out, radius});
        const V rim = out * radius;
        const V front = unit({out.x * std::sin(crown), out.y * std::sin(crown), -std::cos(crown)});
        // Each crown plane is fixed by its slope and one point on the front edge of the girdle;
        // where it meets the table follows from the cut. With radius 1 the table lies at 0.46 and
        // its flat sides end at 1 - 0.36 / tan(40 deg), about 0.57 from the axis.
        planes.push_back({front, dot(front, rim + V{0, 0, -girdle})});
        const V back =
            unit({out.x * std::sin(pavilion), out.y * std::sin(pavilion), std::cos(pavilion)});
        planes.push_back({back, dot(back, rim + V{0, 0, girdle})});
    }
    return planes;
}

// A block with its edges bevelled, so every edge catches a line of light.
std::vector<Plane> blockPlanes(double half) {
    std::vector<Plane> planes;
    const double bevel = 0.16 * half;
    for (int axis = 0; axis < 3; ++axis)
        for (int s : {-1, 1}) {
            V n;
            (axis == 0 ? n.x : axis == 1 ? n.y : n.z) = s;
            planes.push_back({n, half});
        }
    for (int a = 0; a < 3; ++a)
        for (int sa : {-1, 1})
            for (int sb : {-1, 1}) {
                V n;
                // Pairing each axis with the next one gives xy, yz and zx once each, so the four
                // sign choices yield the 12 edges of the cube without repeats.
                const int b = (a + 1) % 3;
                (a == 0 ? n.x : a == 1 ? n.y : n.z) = sa;
                (b == 0 ? n.x : b == 1 ? n.y : n.z) = sb;
                n = unit(n);
                // The plane passes through the point (half, half - bevel), so a face stops short
                // of its edge by `bevel`. For half = 0.36 that is 0.0576, and the plane lies 0.468
                // from the centre instead of the sharp edge's 0.509.
                planes.push_back({n, (2 * half - bevel) / std::sqrt(2.0)});
            }
    return planes;
}

// Clips the ray against each plane in turn: the solid is entered at the last plane crossed inwards
// and left at the first crossed outwards. For a block spanning x from -0.36 to 0.36 and a ray from
// x = -2 along +x, tIn is 1.64 and tOut 2.36. The outputs are meaningful only when the result is
// true, and tIn is negative when the ray starts inside.
bool enterSolid(const Solid& s, V o, V d, double& tIn, double& tOut, V& nIn, V& nOut) {
    const V oc = o - s.centre;
    const double b = dot(oc, d);
    if (dot(oc, oc) - b * b > s.reach * s.reach && dot(oc, oc) > s.reach * s.reach) return false;
    tIn = -1e30;
    tOut = 1e30;
    for (const Plane& p : s.planes) {
        const double dn = dot(p.n, d);
        const double dist = p.d - dot(p.n, o);
        // A ray parallel to the plane never crosses it, so it either misses the solid altogether
        // or is not limited by this plane; dividing by dn would give a useless t.
        if (std::abs(dn) < 1e-12) {
            if (dist < 0) return false;
            continue;
        }
        const double t = dist / dn;
        if (dn < 0) {
            if (t > tIn) {
                tIn = t;
                nIn = p.n;
            }
        } else if (t < tOut) {
            tOut = t;
            nOut = p.n;
        }
        if (tIn > tOut) return false;
    }
    // A solid that lies wholly behind the origin has a negative tOut and does not count.
    return tOut > 1e-6;
}

struct Scene {
    std::vector<Solid> solids;
    V lightPos{-5.0, 7.0, -4.0};
    V glowDir = unit({0.14, 0.07, 1.0});
};

std::optional<Hit> intersect(const Scene& scene, V o, V d, int skip = -1) {
    std::optional<Hit> best;
    for (int i = 0; i < static_cast<int>(scene.solids.size()); ++i) {
        if (i == skip) continue;
        double tIn, tOut;
        V nIn, nOut;
        if (!enterSolid(scene.solids[static_cast<std::size_t>(i)], o, d, tIn, tOut, nIn, nOut))
            continue;
        // Demanding a positive tIn leaves out a solid the ray starts in, so light within a gem is
        // followed by insideGem and not from here. Rays leaving a surface start slightly off it
        // for the same reason.
        if (tIn > 1e-5 && (!best || tIn < best->t)) best = Hit{tIn, nIn, i};
    }
    return best;
}

// What a ray sees when it leaves the scene: dark, with the green glow low
// behind the pieces, and for rays bounced upwards a broad soft light overhead
// (out of the camera's view) that the gems' facets mirror as bright panels.
V environment(const Scene& scene, V d, bool direct) {
    const double across = d.x - scene.glowDir.x;
    // Scaling the vertical difference squashes the glow into a flat oval; the two exponentials
    // below are its bright core and a wider, fainter halo.
    const double up = (d.y - scene.glowDir.y) * 2.2;
    const double r2 = across * across + up * up;
    V c = V{0.006, 0.008, 0.018} * 1.0;
    c = c + V{0.10, 0.85, 0.32} * (0.85 * std::exp(-r2 / 0.035));
    c = c + V{0.012, 0.10, 0.045} * std::exp(-r2 / 0.25);
    // Camera rays and the floor's haze pass direct = true, so these lamps do not appear in the
    // backdrop. Mirrored and refracted rays pass false and pick them up.
    if (!direct) {
        const double overhead =
            smoothstep(0.45, 0.75, d.y) * smoothstep(-0.2, -0.6, d.z + 0.25 * d.x);
        c = c + V{1.0, 1.05, 1.15} * overhead;
        const double side = smoothstep(0.93, 0.985, dot(d, unit({-0.9, 0.35, -0.25})));
        c = c + V{1.2, 1.2, 1.3} * side;
    }
    return c;
}

double shadowAt(const Scene& scene, V p) {
    const V toLight = scene.lightPos - p;
    const double dist = std::sqrt(dot(toLight, toLight));
    const V d = toLight * (1.0 / dist);
    for (const Solid& s : scene.solids) {
        double tIn, tOut;
        V a, b;
        // Solids beyond the lamp or only touched at the starting point cast no shadow. The first
        // blocker in list order decides, so two gems in line still give 0.45 and not its square.
        if (enterSolid(s, p, d, tIn, tOut, a, b) && tOut > 1e-4 && tIn < dist)
            return s.kind == Kind::Gem ? 0.45 : 0.0;  // gems let some light through
    }
    return 1.0;
}

// Declared early because the shading functions below and trace call each other.
V trace(const Scene& scene, V o, V d, int depth, bool direct);

V floorColour(const Scene& scene, V p, V d, double t, int depth) {
    // Dark polished floor with a glowing grid, fading into the distance.
    const double gx = std::abs(p.x - std::round(p.x));
    const double gz = std::abs(p.z - std::round(p.z));
    // Lines run along whole values of x and z. They widen with distance so that far ones do not
    // fall between the samples: at t = 10 the width is 0.053, against 0.018 close by.
    const double width = 0.018 + 0.0035 * t;
    const double line = std::max(1.0 - smoothstep(width * 0.5, width, gx),
                                 1.0 - smoothstep(width * 0.5, width, gz));
    const double fade = std::exp(-t / 14.0);
    V c{0.012, 0.013, 0.02};
    const V l = unit(scene.lightPos - p);
    c = c + V{0.05, 0.05, 0.06} * (std::max(0.0, l.y) * shadowAt(scene, p + V{0, 1e-4, 0}));
    c = c + V{0.04, 0.55, 0.30} * (line * fade);
    if (depth > 0) {
        const V n{0, 1, 0};
        // Mirrors 6% when seen from straight above and up to 56% at a grazing angle. At depth 0
        // the floor sends no further ray.
        const double fres = 0.06 + 0.5 * std::pow(1.0 - std::max(0.0, -dot(d, n)), 5.0);
        c = c + trace(scene, p + V{0, 1e-4, 0}, reflect(d, n), depth - 1, false) * fres;
    }
    // Haze towards the glow far off.
    const double haze = 1.0 - std::exp(-t / 45.0);
    return c * (1.0 - haze) + environment(scene, d, true) * haze;
}

V shine(const Scene& scene, V p, V n, V d, double power, double strength) {
    const V l = unit(scene.lightPos - p);
    // Brightest where the mirrored ray points straight at the lamp. A higher power narrows the
    // spot: gems use 400 for a pinpoint, blocks 60 for a broad sheen.
    const double s = std::pow(std::max(0.0, dot(reflect(d, n), l)), power);
    return V{1, 1, 1} * (s * strength);
}

// Light travelling inside a gem: bounce off the facets until it gets out.
V insideGem(const Scene& scene, const Solid& gem, V o, V d, int depth) {
    constexpr double ior = 1.75;
    V weight{1, 1, 1};
    V sum{0, 0, 0};
    for (int bounce = 0; bounce < 7; ++bounce) {
        double tIn, tOut;
        V nIn, nOut;
        // The start is moved back 1e-3 because o lies on or barely inside a facet, where rounding
        // could put it on either side. tOut grows by the same amount, so len takes it off again.
        if (!enterSolid(gem, o - d * 1e-3, d, tIn, tOut, nIn, nOut)) break;
        const double len = std::max(0.0, tOut - 1e-3);
        weight = weight * V{std::exp(-gem.absorb.x * len), std::exp(-gem.absorb.y * len),
                            std::exp(-gem.absorb.z * len)};
        const V p = o + d * len;
        const V n = nOut;
        // The outward normal is flipped to face the ray. When refract returns nothing the light is
        // reflected totally, so weight stays as it is and all of it goes on to the next facet.
        if (auto out = refract(d, n * -1.0, ior)) {
            const double c = std::max(0.0, dot(*out, n));
            // Schlick's approximation of the share that stays inside. The base 0.07 is close to
            // ((1.75 - 1) / (1.75 + 1))^2 = 0.074, the reflectance head-on.
            const double f = 0.07 + 0.93 * std::pow(1.0 - c, 5.0);
            V seen = depth > 0 ? trace(scene, p + *out * 1e-4, *out, depth - 1, false)
                               : environment(scene, *out, false);
            sum = sum + seen * weight * (1.0 - f);
            weight = weight * f;
        }
        d = reflect(d, n);
        o = p;
    }
    return sum;
}

V shadeSolid(const Scene& scene, const Hit& hit, V o, V d, int depth) {
    const Solid& s = scene.solids[static_cast<std::size_t>(hit.solid)];
    const V p = o + d * hit.t;
    const V n = hit.n;
    const double cosi = std::max(0.0, -dot(d, n));
    if (s.kind == Kind::Gem) {
        const double f = 0.07 + 0.93 * std::pow(1.0 - cosi, 5.0);
        V c = trace(scene, p + n * 1e-4, reflect(d, n), depth - 1, false) * (f * 1.6);
        // Going from air into the denser gem cannot reflect totally, so refract yields a direction
        // here. The factors 1.6 and 0.6 lift the mirrored part and damp the light from within, so
        // the two do not add up to exactly one.
        if (auto in = refract(d, n, 1.0 / 1.75))
            c = c + insideGem(scene, s, p + *in * 1e-4, *in, depth - 1) * (0.6 * (1.0 - f));
        // The cut itself: each facet lit by the lamp in the gem's own colour,
        // so the octagon and its table read plainly through the sparkle.
        const V l = unit(scene.lightPos - p);
        // Lets the lamp reach facets turned slightly away from it. A facet edge-on to the light
        // gets 0.35 / 1.35 = 0.26, and the fall to zero comes only at a cosine of -0.35.
        const double wrap = std::max(0.0, (dot(n, l) + 0.35) / 1.35);
        c = c + s.colour * (0.06 + 0.55 * wrap * wrap);
        c = c + shine(scene, p, n, d, 400.0, 6.0 * shadowAt(scene, p + n * 1e-3));
        // A little of the gem's own colour everywhere, as if lit from within by
        // the glow, so the shaded facets never drop to black.
        const V tint{std::exp(-s.absorb.x * 0.35), std::exp(-s.absorb.y * 0.35),
                     std::exp(-s.absorb.z * 0.35)};
        return c + tint * 0.07;
    }
    const V l = unit(scene.lightPos - p);
    const double lit = std::max(0.0, dot(n, l)) * shadowAt(scene, p + n * 1e-4);
    V c = s.colour * (0.10 + 0.85 * lit);
    // Green glow from behind lights the faces turned away from the camera.
    c = c + V{0.02, 0.20, 0.08} * std::max(0.0, dot(n, scene.glowDir));
    // Scaled by lit, so a block in shadow or turned from the lamp shows no highlight.
    c = c + shine(scene, p, n, d, 60.0, 0.6 * lit);
    if (depth > 0) c = c + trace(scene, p + n * 1e-4, reflect(d, n), depth - 1, false) * 0.08;
    return c;
}

V trace(const Scene& scene, V o, V d, int depth, bool direct) {
    const std::optional<Hit> hit = intersect(scene, o, d);
    // Only a ray heading down can meet the floor; 1e30 stands for no floor and also keeps level
    // rays from dividing by zero. The floor then competes with the nearest solid by distance.
    const double tFloor = d.y < -1e-9 ? -o.y / d.y : 1e30;
    if (hit && hit->t < tFloor) return shadeSolid(scene, *hit, o, d, depth);
    if (tFloor < 1e29) return floorColour(scene, o + d * tFloor, d, tFloor, depth);
    return environment(scene, d, direct);
}

Scene buildScene() {
    Scene scene;
    const double deg = std::numbers::pi / 180.0;
    const V blueAbsorb{2.2, 1.05, 0.08};
    const V redAbsorb{0.10, 3.0, 2.4};
    const V grey{0.42, 0.43, 0.46};
    const double big = 0.74, small = 0.44, block = 0.36;
    // The two gems must stay first and in this order, as renderEnding finds them by index for the
    // glints. A piece rests on the floor when its centre height equals its radius or half size.
    scene.solids.push_back(place(gemPlanes(big), {{-1.45, big * 1.0, -2.3}, 13 * deg, 4 * deg},
                                 Kind::Gem, blueAbsorb, {0.03, 0.10, 0.85}, big * 1.2));
    scene.solids.push_back(place(gemPlanes(small), {{1.05, small, 0.9}, -28 * deg, 4 * deg},
                                 Kind::Gem, redAbsorb, {0.85, 0.04, 0.06}, small * 1.2));
    scene.solids.push_back(place(blockPlanes(block), {{0.05, block, 2.0}, 18 * deg, 0}, Kind::Block,
                                 {}, grey, block * 1.8));
    scene.solids.push_back(place(blockPlanes(block), {{2.35, block, 2.1}, -12 * deg, 0},
                                 Kind::Block, {}, grey, block * 1.8));
    // Stacked on the block before it: that one ends at 0.72, and this centre at 1.08 less the half
    // size 0.36 gives the same height.
    scene.solids.push_back(place(blockPlanes(block), {{2.35, block * 3.0, 2.1}, -4 * deg, 0},
                                 Kind::Block, {}, grey, block * 1.8));
    scene.solids.push_back(place(blockPlanes(block), {{-3.4, block, 3.6}, 30 * deg, 0}, Kind::Block,
                                 {}, grey, block * 1.8));
    return scene;
}

struct Camera {
    V eye{0.15, 1.45, -7.6};
    V forward, right, up;
    double tanHalf = std::tan(15.5 * std::numbers::pi / 180.0);
    Camera() {
        // The order matters: right is built from forward, and up from both. Together they form a
        // unit frame that ray and project share.
        forward = unit(V{0.25, 0.95, 0} - eye);
        right = unit(cross(V{0, 1, 0}, forward));
        up = cross(forward, right);
    }
    V ray(double px, double py) const {
        const double wide = static_cast<double>(kEndingWidth) / kEndingHeight;
        const double sx = (2.0 * px / kEndingWidth - 1.0) * tanHalf * wide;
        // Image rows count downwards while up points upwards, hence the reversed sign. The
        // picture's middle, (202.5, 97), gives zero for both offsets and so looks straight along
        // forward.
        const double sy = (1.0 - 2.0 * py / kEndingHeight) * tanHalf;
        return unit(forward + right * sx + up * sy);
    }
    // The inverse of ray: finds the pixel position where a world point appears. The point must lie
    // in front of the eye, since its depth is a divisor.
    QPointF project(V p) const {
        const V q = p - eye;
        const double z = dot(q, forward);
        const double wide = static_cast<double>(kEndingWidth) / kEndingHeight;
        const double sx = dot(q, right) / z / (tanHalf * wide);
        const double sy = dot(q, up) / z / tanHalf;
        return {(sx + 1.0) * 0.5 * kEndingWidth, (1.0 - sy) * 0.5 * kEndingHeight};
    }
};

int toByte(double linear) {
    // Gentle shoulder so the glints burn out to white without banding, then sRGB.
    const double v = linear / (1.0 + 0.25 * linear);
    const double s = v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1.0 / 2.4) - 0.055;
    return std::clamp(static_cast<int>(std::lround(s * 255.0)), 0, 255);
}

// ---------------------------------------------------------------- letters

// Capitals drawn as strokes on a 4 x 6 grid. The round letters are cut as
// octagons, like the gems.
struct Glyph {
    char ch;
    double advance;
    std::vector<std::vector<QPointF>> strokes;
};

const std::vector<Glyph>& glyphs() {
    static const std::vector<Glyph> all = {
        {'T', 4, {{{0, 0}, {4, 0}}, {{2, 0}, {2, 6}}}},
        {'H', 4, {{{0, 0}, {0, 6}}, {{4, 0}, {4, 6}}, {{0, 3}, {4, 3}}}},
        {'A', 4, {{{0, 6}, {0, 1.4}, {1.2, 0}, {2.8, 0}, {4, 1.4}, {4, 6}}, {{0, 3.4}, {4, 3.4}}}},
        {'N', 4, {{{0, 6}, {0, 0}, {4, 6}, {4, 0}}}},
        {'K', 4, {{{0, 0}, {0, 6}}, {{4, 0}, {0.2, 3.6}}, {{1.5, 2.4}, {4, 6}}}},
        {'Y', 4, {{{0, 0}, {2, 3}, {4, 0}}, {{2, 3}, {2, 6}}}},
        {'O',
         4,
         {{{1.2, 0},
           {2.8, 0},
           {4, 1.2},
           {4, 4.8},
           {2.8, 6},
           {1.2, 6},
           {0, 4.8},
           {0, 1.2},
           {1.2, 0}}}},
        {'U', 4, {{{0, 0}, {0, 4.8}, {1.2, 6}, {2.8, 6}, {4, 4.8}, {4, 0}}}},
        {'F', 4, {{{4, 0}, {0, 0}, {0, 6}}, {{0, 3}, {3, 3}}}},
        {'R', 4, {{{0, 6}, {0, 0}, {3, 0}, {4, 1}, {4, 2}, {3, 3}, {0, 3}}, {{2.2, 3}, {4, 6}}}},
        {'P', 4, {{{0, 6}, {0, 0}, {3, 0}, {4, 1}, {4, 2}, {3, 3}, {0, 3}}}},
        {'L', 4, {{{0, 0}, {0, 6}, {4, 6}}}},
        {'I', 2, {{{1, 0}, {1, 6}}}},
        {'G',
         4,
         {{{4, 1.2},
           {2.8, 0},
           {1.2, 0},
           {0, 1.2},
           {0, 4.8},
           {1.2, 6},
           {2.8, 6},
           {4, 4.8},
           {4, 3.2},
           {2.2, 3.2}}}},
        {'M', 5, {{{0, 6}, {0, 0}, {2.5, 3.4}, {5, 0}, {5, 6}}}},
        {'2', 4, {{{0, 1.2}, {1.2, 0}, {2.8, 0}, {4, 1.2}, {4, 2.2}, {0, 6}, {4, 6}}}},
        {'!', 1, {{{0.5, 0}, {0.5, 4}}, {{0.5, 5.9}, {0.5, 6}}}},
        {' ', 1.6, {}},
    };
    return all;
}

// The returned pointer stays valid, as the table is static. A character without a glyph gives
// null; textWidth and textSkeleton both skip it, so the centring still matches what is drawn.
const Glyph* glyphFor(char c) {
    for (const Glyph& g : glyphs())
        if (g.ch == c) return &g;
    return nullptr;
}

double textWidth(std::string_view text, double gap) {
    double w = 0;
    for (char c : text)
        if (const Glyph* g = glyphFor(c)) w += g->advance + gap;
    // The gap after the last letter is taken off, or centred text would sit too far left. "HI"
    // with a gap of 1.6 measures 4 + 1.6 + 2 = 7.6 steps.
    return w - gap;
}

// The letters' skeleton, scaled so one grid step is `unit` pixels.
QPainterPath textSkeleton(std::string_view text, QPointF origin, double unit, double gap) {
    QPainterPath path;
    double x = 0;
    for (char c : text) {
        const Glyph* g = glyphFor(c);
        if (!g) continue;
        for (const auto& stroke : g->strokes) {
            path.moveTo(origin + (stroke[0] + QPointF(x, 0)) * unit);
            for (std::size_t i = 1; i < stroke.size(); ++i)
                path.lineTo(origin + (stroke[i] + QPointF(x, 0)) * unit);
        }
        x += g->advance + gap;
    }
    return path;
}

// Dark letters with a light rim and a soft shadow: they sit on the dark sky
// and on the green glow alike.
void drawTitle(QPainter& p, std::string_view text, double centreX, double top, double unit,
               double weight) {
    const double gap = 1.6;
    const double width = textWidth(text, gap) * unit;
    const QPainterPath skeleton =
        textSkeleton(text, QPointF(centreX - width / 2.0, top), unit, gap);
    QPainterPathStroker stroker;
    stroker.setWidth(weight);
    stroker.setCapStyle(Qt::SquareCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    // Merges overlapping strokes into one outline; otherwise the rim would also be drawn across
    // the inside of a letter where its strokes meet.
    const QPainterPath body = stroker.createStroke(skeleton).simplified();

    p.save();
    p.translate(1.5, 2.0);
    p.fillPath(body, QColor(0, 0, 0, 170));
    p.restore();

    // Drawn before the fill, which then covers the inner half of the pen, so about 1.1 pixels of
    // rim remain outside the letter.
    QPen rim(QColor(205, 230, 215), 2.2);
    rim.setJoinStyle(Qt::RoundJoin);
    p.strokePath(body, rim);
    QLinearGradient fill(0, top - weight / 2, 0, top + 6 * unit + weight / 2);
    fill.setColorAt(0.0, QColor(52, 58, 82));
    fill.setColorAt(0.5, QColor(22, 24, 40));
    fill.setColorAt(1.0, QColor(8, 8, 16));
    p.fillPath(body, fill);
}

void drawSparkle(QPainter& p, QPointF at, double arm, double alpha) {
    p.save();
    // Adds light to what lies below instead of covering it, so the overlapping halo and spikes
    // build up to white at the centre.
    p.setCompositionMode(QPainter::CompositionMode_Plus);
    QRadialGradient halo(at, arm * 0.5);
    halo.setColorAt(0.0, QColor(255, 255, 255, static_cast<int>(230 * alpha)));
    halo.setColorAt(0.3, QColor(200, 230, 255, static_cast<int>(110 * alpha)));
    halo.setColorAt(1.0, QColor(120, 160, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(halo);
    p.drawEllipse(at, arm * 0.5, arm * 0.5);
    const auto ray = [&](double angle, double length, double thick) {
        // Each spike is drawn along +x and turned into place; saving and restoring keeps one
        // spike's rotation from adding to the next.
        p.save();
        p.translate(at);
        p.rotate(angle);
        QLinearGradient g(0, 0, length, 0);
        g.setColorAt(0.0, QColor(255, 255, 255, static_cast<int>(240 * alpha)));
        g.setColorAt(1.0, QColor(255, 255, 255, 0));
        QPainterPath spike;
        spike.moveTo(0, -thick);
        spike.lineTo(length, 0);
        spike.lineTo(0, thick);
        spike.closeSubpath();
        p.fillPath(spike, g);
        p.restore();
    };
    for (int k = 0; k < 4; ++k) ray(90.0 * k, arm, 1.3);
    for (int k = 0; k < 4; ++k) ray(45.0 + 90.0 * k, arm * 0.45, 0.9);
    p.restore();
}

}  // namespace

QImage renderEnding() {
    const Scene scene = buildScene();
    const Camera camera;
    const QRect credit = endingCreditArea();
    QImage image(kEndingWidth, kEndingHeight, QImage::Format_RGB32);
    constexpr int grid = 4;  // 4 x 4 samples a pixel
    for (int y = 0; y < kEndingHeight; ++y)
        for (int x = 0; x < kEndingWidth; ++x) {
            V sum;
            for (int sy = 0; sy < grid; ++sy)
                for (int sx = 0; sx < grid; ++sx) {
                    // Samples sit at the centres of a 4 x 4 split, at 0.125, 0.375, 0.625 and
                    // 0.875 of a pixel. They are averaged as linear light, before toByte bends the
                    // scale.
                    const V d = camera.ray(x + (sx + 0.5) / grid, y + (sy + 0.5) / grid);
                    sum = sum + trace(scene, camera.eye, d, 4, true);
                }
            V c = sum * (1.0 / (grid * grid));
            // Darken towards the lower right corner, down to black where the
            // credit line appears.
            const double dx = std::max(0.0, credit.left() - 6.0 - x);
            const double dy = std::max(0.0, credit.top() - 6.0 - y);
            const double away = std::sqrt(dx * dx + dy * dy);
            c = c * smoothstep(0.0, 70.0, away);
            // A soft vignette so the frame's edges sink into the dark.
            const double vx = (x + 0.5) / kEndingWidth - 0.5, vy = (y + 0.5) / kEndingHeight - 0.42;
            c = c * (1.0 - 0.6 * smoothstep(0.28, 0.62, std::sqrt(vx * vx + vy * vy * 1.4)));
            image.setPixel(x, y, qRgb(toByte(c.x), toByte(c.y), toByte(c.z)));
        }

    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Glints on the blue gem's lit upper-left facet and on the red gem.
    {
        const Solid& blue = scene.solids[0];
        // The yaw and the size 0.74 repeat the blue gem's values from buildScene, so a change
        // there has to be made here too or the glint drifts off its facet.
        const QPointF at = camera.project(
            blue.centre + rotate(V{-0.30, 0.32, -0.47} * 0.74, 13 * std::numbers::pi / 180, 0));
        drawSparkle(p, at, 30.0, 1.0);
        const Solid& red = scene.solids[1];
        drawSparkle(p, camera.project(red.centre + V{-0.16, 0.18, -0.25}), 12.0, 0.8);
    }
    drawTitle(p, "THANK YOU FOR PLAYING", kEndingWidth / 2.0, 9.0, 2.55, 3.6);
    drawTitle(p, "MILTOKA2 !!", kEndingWidth / 2.0, 36.0, 3.6, 5.0);
    // Painting has to be finished before quantize reads the image.
    p.end();

    // Runs last so that sparkles and letters share the 256 colours with the scene. Inside the
    // credit box only colours with every channel below 24 may be used.
    return quantize(
        image, 256, [credit](int x, int y) { return credit.contains(x, y); }, 24);
}

}  // namespace artgen
