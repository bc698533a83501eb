#include "game/Generator.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace vantrel2 {

// How a generated stage is made:
//
// 1. A wall shape from one of a few designed families (mazes, rooms with doors, pillars, rings,
//    combs, serpentines, diamonds, symmetric scatter), always symmetric, its open cells joined.
// 2. Pieces placed with intent: sockets in alcoves, bombs against walls, no two pieces side by
//    side, the two gems of a pair apart and often each other's mirror image.
// 3. A walk over placements and limits: each candidate is solved (with a bound on positions, so
//    hopeless ones cost little) and kept when its shortest solution comes no further from the
//    asked range. A shape that leads nowhere is dropped for a new one.
// 4. A candidate in the range becomes the stage when it passes the checks: neither its board
//    nor its walls made before in the same run, every kind needed (below), and from
//    kTrapFromMoves moves on a first move that the solver proves to ruin it.
//
// A kind is needed when the stage's shortest solution depends on it, as the solver shows:
// - gems and sockets are what the stage asks to clear: every colour on the board is moved by the
//   solution and every socket takes its gem, so they are needed as soon as they are there;
// - plates, bombs and coins, the helpers, are needed when no solution as short as the shortest
//   one gets by without them: with every plate and bomb taken away (their cells left empty) and
//   every coin walled up (so that nothing passes where a coin lay), the solver proves that the
//   stage cannot be cleared in as few moves;
// - walls are needed when they shape the shortest solution: with every wall taken away, the
//   same moves no longer clear the stage (a piece stopped against a wall, or a bomb blasted
//   one), or the solver finds a shorter way. A board without walls that plays the same is not
//   a stage of walls.
//
// Determinism: one small generator of random numbers with its own arithmetic (xoshiro256**
// seeded through splitmix64), no library distributions or shuffles, no clocks, no threads, and
// the solver's breadth-first search, which is itself deterministic.

namespace {

// ---------------------------------------------------------------------------------------------
// Random numbers

std::uint64_t SplitMix64(std::uint64_t& state) {
    state += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

class Rng {
  public:
    explicit Rng(std::uint64_t seed) {
        for (std::uint64_t& word : s_) word = SplitMix64(seed);
    }

    std::uint64_t Next() {
        const std::uint64_t result = Rotl(s_[1] * 5, 7) * 9;
        const std::uint64_t t = s_[1] << 17;
        s_[2] ^= s_[0];
        s_[3] ^= s_[1];
        s_[1] ^= s_[2];
        s_[0] ^= s_[3];
        s_[2] ^= t;
        s_[3] = Rotl(s_[3], 45);
        return result;
    }

    // 0 to n - 1, each equally likely: draws below the threshold would favour small values.
    int Below(int n) {
        const auto bound = static_cast<std::uint64_t>(n);
        const std::uint64_t threshold = (0 - bound) % bound;
        for (;;) {
            const std::uint64_t r = Next();
            if (r >= threshold) return static_cast<int>(r % bound);
        }
    }
    bool Percent(int p) { return Below(100) < p; }
    template <typename T>
    const T& Pick(const std::vector<T>& v) {
        return v[static_cast<std::size_t>(Below(static_cast<int>(v.size())))];
    }
    template <typename T>
    void Shuffle(std::vector<T>& v) {
        for (std::size_t i = v.size(); i > 1; --i)
            std::swap(v[i - 1], v[static_cast<std::size_t>(Below(static_cast<int>(i)))]);
    }

  private:
    static std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    std::array<std::uint64_t, 4> s_{};
};

// ---------------------------------------------------------------------------------------------
// Wall shapes

constexpr int At(int row, int column) { return row * kColumns + column; }
constexpr int kLast = kColumns - 1;  // the last row and the last column

enum class Symmetry { MirrorColumns, MirrorRows, Both, Rotate180, Rotate90 };

// The cell and its images under the symmetry, each once.
std::vector<int> Orbit(int cell, Symmetry s) {
    const int r = RowOf(cell), c = ColumnOf(cell);
    std::vector<int> out{cell};
    auto add = [&](int rr, int cc) {
        const int x = At(rr, cc);
        if (std::find(out.begin(), out.end(), x) == out.end()) out.push_back(x);
    };
    switch (s) {
        case Symmetry::MirrorColumns:
            add(r, kLast - c);
            break;
        case Symmetry::MirrorRows:
            add(kLast - r, c);
            break;
        case Symmetry::Both:
            add(r, kLast - c);
            add(kLast - r, c);
            add(kLast - r, kLast - c);
            break;
        case Symmetry::Rotate180:
            add(kLast - r, kLast - c);
            break;
        case Symmetry::Rotate90:
            add(c, kLast - r);
            add(kLast - r, kLast - c);
            add(kLast - c, r);
            break;
    }
    return out;
}

// The image a mirrored pair of pieces uses.
int Partner(int cell, Symmetry s) {
    const int r = RowOf(cell), c = ColumnOf(cell);
    switch (s) {
        case Symmetry::MirrorColumns:
            return At(r, kLast - c);
        case Symmetry::MirrorRows:
            return At(kLast - r, c);
        default:
            return At(kLast - r, kLast - c);
    }
}

struct Shape {
    std::array<bool, kCellCount> wall{};
    Symmetry symmetry = Symmetry::Both;
    bool hasWalls = false;
};

void SetOrbit(Shape& s, int cell, bool wall) {
    for (int x : Orbit(cell, s.symmetry)) s.wall[static_cast<std::size_t>(x)] = wall;
}

bool IsWall(const Shape& s, int cell) { return s.wall[static_cast<std::size_t>(cell)]; }

void Frame(Shape& s) {
    for (int i = 0; i < kColumns; ++i) {
        s.wall[At(0, i)] = s.wall[At(kLast, i)] = true;
        s.wall[At(i, 0)] = s.wall[At(i, kLast)] = true;
    }
}

// The neighbours of a cell on the board, each once.
int Neighbours(int cell, std::array<int, 4>& out) {
    int n = 0;
    const int r = RowOf(cell), c = ColumnOf(cell);
    if (r > 0) out[n++] = cell - kColumns;
    if (c > 0) out[n++] = cell - 1;
    if (r < kLast) out[n++] = cell + kColumns;
    if (c < kLast) out[n++] = cell + 1;
    return n;
}

// Labels the open cells by connected region; returns the number of regions.
int Regions(const Shape& s, std::array<int, kCellCount>& region) {
    region.fill(-1);
    int count = 0;
    std::vector<int> stack;
    for (int start = 0; start < kCellCount; ++start) {
        if (IsWall(s, start) || region[start] >= 0) continue;
        region[start] = count;
        stack.assign(1, start);
        while (!stack.empty()) {
            const int cell = stack.back();
            stack.pop_back();
            std::array<int, 4> next{};
            const int n = Neighbours(cell, next);
            for (int i = 0; i < n; ++i) {
                if (IsWall(s, next[i]) || region[next[i]] >= 0) continue;
                region[next[i]] = count;
                stack.push_back(next[i]);
            }
        }
        ++count;
    }
    return count;
}

bool IsSymmetric(const Shape& s) {
    for (int cell = 0; cell < kCellCount; ++cell)
        for (int x : Orbit(cell, s.symmetry))
            if (IsWall(s, x) != IsWall(s, cell)) return false;
    return true;
}

// Walls up the pockets that cannot be reached from the largest open region. The shape is kept
// only when that leaves it symmetric, with one open region of a fair size.
bool SealPockets(Shape& s) {
    std::array<int, kCellCount> region{};
    const int count = Regions(s, region);
    if (count == 0) return false;
    std::vector<int> size(static_cast<std::size_t>(count), 0);
    for (int cell = 0; cell < kCellCount; ++cell)
        if (region[cell] >= 0) ++size[static_cast<std::size_t>(region[cell])];
    const int largest = static_cast<int>(std::max_element(size.begin(), size.end()) - size.begin());
    if (size[static_cast<std::size_t>(largest)] < 36) return false;
    for (int cell = 0; cell < kCellCount; ++cell)
        if (region[cell] >= 0 && region[cell] != largest) s.wall[cell] = true;
    return IsSymmetric(s);
}

Symmetry PickSymmetry(Rng& rng, std::vector<Symmetry> from) { return rng.Pick(from); }

// Corridors one cell wide between rooms on the odd cells, the walls opened in symmetric sets
// until every room is reached, then a few more for loops.
Shape Maze(Rng& rng) {
    Shape s;
    s.symmetry = PickSymmetry(
        rng, {Symmetry::MirrorColumns, Symmetry::Rotate180, Symmetry::Rotate90, Symmetry::Both});
    for (int cell = 0; cell < kCellCount; ++cell)
        s.wall[cell] = !(RowOf(cell) % 2 == 1 && ColumnOf(cell) % 2 == 1);
    std::vector<int> doors;
    for (int r = 1; r < kLast; ++r)
        for (int c = 1; c < kLast; ++c)
            if ((r + c) % 2 == 1) doors.push_back(At(r, c));
    rng.Shuffle(doors);
    std::array<int, kCellCount> parent{};
    for (int i = 0; i < kCellCount; ++i) parent[i] = i;
    auto find = [&](int x) {
        while (parent[x] != x) x = parent[x] = parent[parent[x]];
        return x;
    };
    auto rooms = [](int door) {
        return RowOf(door) % 2 == 1 ? std::pair{door - 1, door + 1}
                                    : std::pair{door - kColumns, door + kColumns};
    };
    std::vector<int> closed;
    for (int door : doors) {
        if (!IsWall(s, door)) continue;
        const std::vector<int> orbit = Orbit(door, s.symmetry);
        bool joins = false;
        for (int d : orbit) {
            auto [a, b] = rooms(d);
            if (find(a) != find(b)) joins = true;
        }
        if (!joins) {
            closed.push_back(door);
            continue;
        }
        for (int d : orbit) {
            s.wall[d] = false;
            auto [a, b] = rooms(d);
            parent[find(a)] = find(b);
        }
    }
    const int loops = 1 + rng.Below(3);
    for (int i = 0; i < loops && !closed.empty(); ++i) {
        const int door =
            closed[static_cast<std::size_t>(rng.Below(static_cast<int>(closed.size())))];
        SetOrbit(s, door, false);
    }
    return s;
}

// A frame split into rooms by walls across the board, with doors in symmetric places and a
// pillar or two inside.
Shape Rooms(Rng& rng) {
    Shape s;
    s.symmetry = PickSymmetry(rng, {Symmetry::Rotate90, Symmetry::Rotate180, Symmetry::Both});
    Frame(s);
    const std::vector<int> dividers =
        rng.Percent(50) ? std::vector<int>{5} : std::vector<int>{3, 7};
    for (int d : dividers)
        for (int i = 1; i < kLast; ++i) s.wall[At(d, i)] = s.wall[At(i, d)] = true;
    auto isDivider = [&](int i) {
        return std::find(dividers.begin(), dividers.end(), i) != dividers.end();
    };
    std::vector<int> doorCells;
    for (int d : dividers)
        for (int i = 1; i < kLast; ++i)
            if (!isDivider(i)) doorCells.push_back(At(d, i));
    std::array<int, kCellCount> region{};
    for (int tries = 0; tries < 40 && Regions(s, region) > 1; ++tries)
        SetOrbit(s, rng.Pick(doorCells), false);
    const int pillars = rng.Below(3);
    for (int i = 0; i < pillars; ++i) {
        const int cell = At(1 + rng.Below(9), 1 + rng.Below(9));
        if (!IsWall(s, cell)) SetOrbit(s, cell, true);
    }
    return s;
}

// Pillars on a lattice, some left out, some grown into short bars.
Shape Pillars(Rng& rng) {
    Shape s;
    s.symmetry = PickSymmetry(rng, {Symmetry::Both, Symmetry::Rotate90, Symmetry::Rotate180});
    const bool framed = rng.Percent(60);
    if (framed) Frame(s);
    const std::vector<std::vector<int>> lattices = {{2, 4, 6, 8}, {2, 5, 8}, {1, 3, 5, 7, 9}};
    const std::vector<int>& at = lattices[static_cast<std::size_t>(rng.Below(framed ? 2 : 3))];
    const int keep = 60 + rng.Below(35);
    for (int r : at)
        for (int c : at) {
            const int cell = At(r, c);
            const std::vector<int> orbit = Orbit(cell, s.symmetry);
            if (*std::min_element(orbit.begin(), orbit.end()) != cell) continue;
            if (rng.Percent(keep)) {
                SetOrbit(s, cell, true);
                if (rng.Percent(20) && c + 1 < kLast) SetOrbit(s, cell + 1, true);
            }
        }
    return s;
}

// Square rings around the middle, each with a gap or two.
Shape Rings(Rng& rng) {
    Shape s;
    s.symmetry = PickSymmetry(rng, {Symmetry::Rotate90, Symmetry::Rotate180, Symmetry::Both});
    const bool framed = rng.Percent(50);
    std::vector<int> radii = framed ? std::vector<int>{5, 3} : std::vector<int>{4, 2};
    if (framed && rng.Percent(40)) radii.push_back(1);
    for (int radius : radii) {
        std::vector<int> ring;
        for (int cell = 0; cell < kCellCount; ++cell) {
            const int dr = std::abs(RowOf(cell) - 5), dc = std::abs(ColumnOf(cell) - 5);
            if (std::max(dr, dc) == radius) {
                s.wall[cell] = true;
                if (dr != dc) ring.push_back(cell);  // no gap in a corner
            }
        }
        if (radius == 5) continue;  // the frame stays shut
        const int gaps = 1 + (rng.Percent(40) ? 1 : 0);
        for (int i = 0; i < gaps; ++i) SetOrbit(s, rng.Pick(ring), false);
    }
    return s;
}

// Walls of a symmetric scatter, thin enough to leave room.
Shape Scatter(Rng& rng) {
    Shape s;
    // Only the fourfold symmetries: a scatter mirrored once still looks like noise.
    s.symmetry = PickSymmetry(rng, {Symmetry::Both, Symmetry::Rotate90});
    if (rng.Percent(60)) Frame(s);
    const int density = 8 + rng.Below(10);
    for (int cell = 0; cell < kCellCount; ++cell) {
        const std::vector<int> orbit = Orbit(cell, s.symmetry);
        if (*std::min_element(orbit.begin(), orbit.end()) != cell || IsWall(s, cell)) continue;
        if (rng.Percent(density)) SetOrbit(s, cell, true);
    }
    return s;
}

// Teeth that hang from the top and stand on the bottom of a frame, mirrored.
Shape Comb(Rng& rng) {
    Shape s;
    s.symmetry = Symmetry::MirrorColumns;
    Frame(s);
    const int first = 2 + rng.Below(2);
    for (int c = first; c <= 5; c += 2) {
        const int top = rng.Below(6);
        const int bottom = rng.Below(std::max(1, 8 - top - 1));
        for (int r = 1; r <= top; ++r) SetOrbit(s, At(r, c), true);
        for (int r = kLast - 1; r > kLast - 1 - bottom; --r) SetOrbit(s, At(r, c), true);
    }
    return s;
}

// Bars across a frame with a gap at alternate ends: one long winding corridor.
Shape Serpentine(Rng& rng) {
    Shape s;
    s.symmetry = Symmetry::Rotate180;
    Frame(s);
    const std::vector<int> bars =
        rng.Percent(50) ? std::vector<int>{2, 4, 6, 8} : std::vector<int>{3, 5, 7};
    const int gap = 1 + rng.Below(2);
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const bool gapRight = i % 2 == 0;
        for (int c = 1; c < kLast; ++c) {
            const bool inGap = gapRight ? c >= kLast - gap : c <= gap;
            if (!inGap) s.wall[At(bars[i], c)] = true;
        }
    }
    const int stubs = rng.Below(3);
    for (int i = 0; i < stubs; ++i) {
        const int cell = At(1 + rng.Below(9), 1 + rng.Below(9));
        if (!IsWall(s, cell)) SetOrbit(s, cell, true);
    }
    if (rng.Percent(50)) {  // turned on its side
        Shape turned = s;
        for (int cell = 0; cell < kCellCount; ++cell)
            turned.wall[At(ColumnOf(cell), RowOf(cell))] = s.wall[cell];
        s = turned;
    }
    return s;
}

// Diamond rings and crossing diagonals.
Shape Diamond(Rng& rng) {
    Shape s;
    s.symmetry = PickSymmetry(rng, {Symmetry::Both, Symmetry::Rotate90});
    if (rng.Percent(40)) Frame(s);
    const bool cross = rng.Percent(40);
    std::vector<int> line;
    for (int cell = 0; cell < kCellCount; ++cell) {
        const int dr = std::abs(RowOf(cell) - 5), dc = std::abs(ColumnOf(cell) - 5);
        const bool on = cross ? (dr == dc && dr >= 2 && dr <= 4) : (dr + dc == 5 || dr + dc == 2);
        if (on) {
            s.wall[cell] = true;
            line.push_back(cell);
        }
    }
    const int gaps = 1 + rng.Below(2);
    for (int i = 0; i < gaps; ++i) SetOrbit(s, rng.Pick(line), false);
    return s;
}

Shape MakeShape(Rng& rng) {
    // Each family with its weight: the more regular ones come up more often.
    using Family = Shape (*)(Rng&);
    static const std::vector<Family> families = {
        Maze, Maze, Rooms, Rooms, Pillars, Pillars, Rings, Scatter, Comb, Serpentine, Diamond};
    for (int tries = 0; tries < 100; ++tries) {
        Shape s = rng.Pick(families)(rng);
        s.hasWalls = true;
        if (SealPockets(s)) return s;
    }
    Shape frame;  // every family failing a hundred times over does not happen; a frame will do
    Frame(frame);
    frame.hasWalls = true;
    return frame;
}

// ---------------------------------------------------------------------------------------------
// Pieces

struct Piece {
    int cell = 0;
    TileKind kind = TileKind::Empty;
    int mirror = -1;  // the piece placed as this one's image, moved together with it
};

struct Candidate {
    Shape shape;
    std::vector<Piece> pieces;
    std::array<int, kLimitCount> limits{};
    KindSet kinds;

    Position ToPosition() const {
        Position pos;
        for (int cell = 0; cell < kCellCount; ++cell)
            pos.cells[cell] = IsWall(shape, cell) ? TileKind::Wall : TileKind::Empty;
        for (const Piece& p : pieces) pos.set(p.cell, p.kind);
        for (int c = 0; c < kLimitCount; ++c) pos.limits[c] = std::to_string(limits[c]);
        return pos;
    }
};

// A socket: the kind some gem vanishes into.
bool IsTarget(TileKind k) {
    for (TileKind gem : kGems)
        if (Info(gem).socket == k && k != TileKind::Empty) return true;
    return false;
}

static_assert(
    [] {
        for (std::size_t i = 0; i < kStageKinds.size(); ++i)
            if (kStageKinds[i].kind != static_cast<StageKind>(i)) return false;
        for (std::size_t i = 0; i < kGems.size(); ++i)
            if (kStageKinds[i].piece != kGems[i]) return false;
        return true;
    }(),
    "the stage kinds stand in their order, the colours first in the order of the limits");

int BlockedSides(const Shape& s, int cell) {
    std::array<int, 4> next{};
    const int n = Neighbours(cell, next);
    int blocked = 4 - n;
    for (int i = 0; i < n; ++i) blocked += IsWall(s, next[i]) ? 1 : 0;
    return blocked;
}

int Distance(int a, int b) {
    return std::abs(RowOf(a) - RowOf(b)) + std::abs(ColumnOf(a) - ColumnOf(b));
}

// Whether the piece may stand in the cell, the pieces listed in ignore aside: an open cell, no
// piece on it or beside it, a socket in an alcove, a bomb against a wall, a gem away from the
// other gems of its colour.
bool Fits(const Candidate& c, int cell, TileKind kind, std::pair<int, int> ignore) {
    if (IsWall(c.shape, cell)) return false;
    for (int i = 0; i < static_cast<int>(c.pieces.size()); ++i) {
        if (i == ignore.first || i == ignore.second) continue;
        const Piece& p = c.pieces[static_cast<std::size_t>(i)];
        const int d = Distance(p.cell, cell);
        if (d <= 1) return false;
        if (p.kind == kind && IsGem(kind) && d < 3) return false;
    }
    if (IsTarget(kind)) return BlockedSides(c.shape, cell) >= (c.shape.hasWalls ? 2 : 1);
    if (kind == TileKind::Bomb && c.shape.hasWalls) {
        std::array<int, 4> next{};
        const int n = Neighbours(cell, next);
        for (int i = 0; i < n; ++i)
            if (IsWall(c.shape, next[i])) return true;
        return false;
    }
    return true;
}

std::vector<int> FittingCells(const Candidate& c, TileKind kind, std::pair<int, int> ignore) {
    std::vector<int> out;
    for (int cell = 0; cell < kCellCount; ++cell)
        if (Fits(c, cell, kind, ignore)) out.push_back(cell);
    return out;
}

const std::vector<int> kLimitChoices = {2, 2, 2, 3, 3, 3, 4, 4, 5, 10, 10, 10};

// What goes on the board for these kinds, in the order it is placed: sockets first (they need
// alcoves), then bombs and coins, then the gems in pairs, then plates.
std::vector<TileKind> PlanPieces(KindSet kinds, Rng& rng) {
    std::vector<TileKind> targets, tools, gems, plates;
    const bool sockets = kinds.has(StageKind::Sockets);
    bool anyTarget = false;
    // The last colour that can have sockets takes them if the others did not.
    const StageKind lastSocketed = kinds.has(StageKind::Red) ? StageKind::Red : StageKind::Blue;
    for (StageKind colour : {StageKind::Blue, StageKind::Red}) {
        if (!kinds.has(colour)) continue;
        const TileKind gem = PieceOf(colour);
        const TileKind target = Info(gem).socket;
        int nGems = 2, nTargets = 0;
        if (sockets) {
            const int roll = rng.Below(100);
            const bool must = !anyTarget && colour == lastSocketed;
            if (roll < 65) {
                nGems = 1;
                nTargets = 1;
            } else if (roll < 80 || must) {
                nTargets = 2;
            }
        }
        anyTarget = anyTarget || nTargets > 0;
        for (int i = 0; i < nTargets; ++i) targets.push_back(target);
        for (int i = 0; i < nGems; ++i) gems.push_back(gem);
    }
    for (StageKind colour : {StageKind::Silver, StageKind::Green, StageKind::Magenta}) {
        if (!kinds.has(colour)) continue;
        const int n = rng.Percent(15) ? 4 : 2;
        for (int i = 0; i < n; ++i) gems.push_back(PieceOf(colour));
    }
    if (kinds.has(StageKind::Bombs)) {
        const int n = 1 + (rng.Percent(30) ? 1 : 0);
        for (int i = 0; i < n; ++i) tools.push_back(TileKind::Bomb);
    }
    if (kinds.has(StageKind::Coins)) {
        const int n = 1 + rng.Below(3);
        for (int i = 0; i < n; ++i) tools.push_back(TileKind::MinusOne);
    }
    if (kinds.has(StageKind::Plates)) {
        const int n = 1 + (rng.Percent(35) ? 1 : 0);
        for (int i = 0; i < n; ++i) plates.push_back(TileKind::Plate);
    }
    std::vector<TileKind> out = targets;
    out.insert(out.end(), tools.begin(), tools.end());
    out.insert(out.end(), gems.begin(), gems.end());
    out.insert(out.end(), plates.begin(), plates.end());
    return out;
}

constexpr std::pair<int, int> kNone{-1, -1};

// Places the planned pieces on the shape; false when they do not fit.
bool Place(const std::vector<TileKind>& plan, Rng& rng, Candidate& c) {
    c.pieces.clear();
    int ofKind = 0;  // pieces of this kind placed just before
    for (std::size_t i = 0; i < plan.size(); ++i) {
        const TileKind kind = plan[i];
        ofKind = i > 0 && plan[i - 1] == kind ? ofKind + 1 : 0;
        // The second gem of a pair often takes the first one's mirror image.
        if (IsGem(kind) && ofKind % 2 == 1 && rng.Percent(55)) {
            const int image = Partner(c.pieces.back().cell, c.shape.symmetry);
            if (Fits(c, image, kind, kNone)) {
                c.pieces.back().mirror = static_cast<int>(c.pieces.size());
                c.pieces.push_back({image, kind, static_cast<int>(c.pieces.size()) - 1});
                continue;
            }
        }
        const std::vector<int> cells = FittingCells(c, kind, kNone);
        if (cells.empty()) return false;
        c.pieces.push_back({rng.Pick(cells), kind, -1});
    }
    for (int colour = 0; colour < kLimitCount; ++colour) {
        const bool present = std::any_of(c.pieces.begin(), c.pieces.end(), [&](const Piece& p) {
            return p.kind == PieceOf(static_cast<StageKind>(colour));
        });
        c.limits[colour] = present ? rng.Pick(kLimitChoices) : 0;
    }
    return true;
}

// A neighbouring candidate: one piece (or a mirrored pair) moved, or one limit changed.
Candidate Mutate(const Candidate& c, Rng& rng) {
    Candidate n = c;
    std::vector<int> colours;
    for (int colour = 0; colour < kLimitCount; ++colour)
        if (n.limits[colour] > 0) colours.push_back(colour);
    if (!colours.empty() && rng.Percent(20)) {
        const int colour = rng.Pick(colours);
        n.limits[colour] = rng.Pick(kLimitChoices);
        return n;
    }
    const int i = rng.Below(static_cast<int>(n.pieces.size()));
    Piece& p = n.pieces[static_cast<std::size_t>(i)];
    if (p.mirror >= 0 && rng.Percent(70)) {
        Piece& q = n.pieces[static_cast<std::size_t>(p.mirror)];
        std::vector<int> cells;
        for (int cell : FittingCells(n, p.kind, {i, p.mirror})) {
            const int image = Partner(cell, n.shape.symmetry);
            if (image != cell && Distance(cell, image) >= 3 &&
                Fits(n, image, q.kind, {i, p.mirror}))
                cells.push_back(cell);
        }
        if (!cells.empty()) {
            p.cell = rng.Pick(cells);
            q.cell = Partner(p.cell, n.shape.symmetry);
        }
        return n;
    }
    const std::vector<int> cells = FittingCells(n, p.kind, {i, -1});
    if (cells.empty()) return n;
    if (p.mirror >= 0) {
        n.pieces[static_cast<std::size_t>(p.mirror)].mirror = -1;
        p.mirror = -1;
    }
    p.cell = rng.Pick(cells);
    return n;
}

// The mixes a stage is made of when no kinds are asked for: a colour or two, most with a helper,
// all of them quick to generate. (Two colours without sockets take the walk far longer to find
// a trap in.) Short stages, the first of a series, keep to the mixes of three kinds at most.
// The stages of a run take them in turn, so that each comes up about as often as the others,
// whatever it costs to make (a mix drawn afresh for every shape left the run to the quickest).
std::vector<KindSet> MixesFor(const GeneratorOptions& options) {
    using K = StageKind;
    static const std::vector<std::vector<StageKind>> mixes = {
        {K::Walls, K::Silver},
        {K::Walls, K::Blue, K::Sockets},
        {K::Walls, K::Red, K::Sockets},
        {K::Walls, K::Silver, K::Plates},
        {K::Walls, K::Silver, K::Bombs},
        {K::Walls, K::Green, K::Coins},
        {K::Walls, K::Green, K::Plates},
        {K::Walls, K::Magenta, K::Bombs},
        {K::Walls, K::Magenta, K::Coins},
        {K::Walls, K::Blue, K::Sockets, K::Bombs},
        {K::Walls, K::Blue, K::Sockets, K::Coins},
        {K::Walls, K::Red, K::Sockets, K::Coins},
        {K::Walls, K::Red, K::Sockets, K::Plates},
        {K::Walls, K::Blue, K::Red, K::Sockets},
        {K::Walls, K::Blue, K::Silver, K::Sockets},
        {K::Walls, K::Green, K::Red, K::Sockets},
    };
    constexpr int kShort = 5;
    std::vector<KindSet> out;
    for (const auto& mix : mixes) {
        if (options.maxMoves <= kShort && mix.size() > 3) continue;
        KindSet kinds;
        for (StageKind k : mix)
            // In one move nothing but the gems and sockets can be needed (see the option checks).
            if (options.maxMoves > 1 || k == StageKind::Sockets || static_cast<int>(k) < kGemCount)
                kinds.add(k);
        out.push_back(kinds);
    }
    return out;
}

// The mixes in the order a stage tries them: from the one whose turn it is, then each of the
// others, should the work given to one run out before it is met.
std::vector<KindSet> MixesFrom(const GeneratorOptions& options, std::uint64_t turn) {
    const std::vector<KindSet> mixes = MixesFor(options);
    std::vector<KindSet> out;
    for (std::size_t k = 0; k < mixes.size(); ++k) out.push_back(mixes[(turn + k) % mixes.size()]);
    return out;
}

// The share of the work a mix has before the next one takes over.
constexpr std::size_t kMixTurns = 4;

// ---------------------------------------------------------------------------------------------
// Proofs

// Bounds on the positions one solver run keeps: while walking, and for the proofs of a trap or
// of a needed kind, which go through every position left. Candidates past them are dropped as
// too costly to prove. The walk's bound lets a stage of up to 15 moves keep about as many
// positions as the later stages of the series (a narrower one makes stages that leave a player
// few choices); longer stages are let search further.
std::size_t WalkBound(const GeneratorOptions& options) {
    double bound = 15'000;
    for (int moves = 15; moves < options.maxMoves && bound < 100'000; ++moves) bound *= 1.3;
    return static_cast<std::size_t>(bound);
}
std::size_t ProofBound(const GeneratorOptions& options) { return 5 * WalkBound(options); }

constexpr int kFar = 1000;  // distance from the range of a stage that is not solved

int DistanceFromRange(const SolveResult& r, int lo, int hi) {
    if (r.status != SolveStatus::Solved) return kFar;
    const int length = static_cast<int>(r.moves.size());
    if (length < lo) return lo - length;
    if (length > hi) return length - hi;
    return 0;
}

// The asked range in words: "12〜15 手", or "40 手" alone.
std::string RangeText(const GeneratorOptions& options) {
    return options.minMoves == options.maxMoves
               ? text::MovesText(options.minMoves)
               : Fill(text::kMovesRange, options.minMoves, options.maxMoves);
}

bool Cancelled(const std::atomic<bool>* cancel) {
    return cancel != nullptr && cancel->load(std::memory_order_relaxed);
}

}  // namespace

bool IsOfKind(TileKind t, StageKind k) {
    return k == StageKind::Sockets ? IsTarget(t) : t == PieceOf(k);
}

namespace {

// The board with every piece of the kind taken away: coins are walled up, everything else
// leaves an empty cell.
Position Without(const Position& pos, StageKind k) {
    Position out = pos;
    const TileKind instead = k == StageKind::Coins ? TileKind::Wall : TileKind::Empty;
    for (TileKind& t : out.cells)
        if (IsOfKind(t, k)) t = instead;
    return out;
}

bool IsHelper(StageKind k) {
    return k == StageKind::Plates || k == StageKind::Bombs || k == StageKind::Coins;
}

// The same board as one of the others, or even the same walls.
bool SharesBoard(const Cells& cells, const std::vector<Cells>& others) {
    auto walls = [](const Cells& c) {
        std::array<bool, kCellCount> w{};
        for (int i = 0; i < kCellCount; ++i) w[i] = c[i] == TileKind::Wall;
        return w;
    };
    const auto mine = walls(cells);
    const bool walled = std::find(mine.begin(), mine.end(), true) != mine.end();
    for (const Cells& other : others)
        if (other == cells || (walled && walls(other) == mine)) return true;
    return false;
}

struct Search {
    const GeneratorOptions& options;
    const std::atomic<bool>* cancel;
    const std::vector<Cells>& avoid;
    const std::vector<KindSet> mixes;  // when no kinds are asked for, in the order tried
    const std::function<void(std::size_t)>& tried;  // told of the boards tried so far
    const std::size_t mixShare = std::max<std::size_t>(1, options.maxPositions / kMixTurns);
    const std::size_t walkBound = WalkBound(options);
    const std::size_t proofBound = ProofBound(options);
    std::size_t solverRuns = 0;
    std::size_t positions = 0;
    std::size_t boards = 0;  // candidate boards the walk solved

    bool WorkLeft() const { return positions < options.maxPositions; }

    // The mix whose share of the work this is.
    KindSet MixNow() const { return mixes[(positions / mixShare) % mixes.size()]; }

    // A candidate of the walk, solved within the walk's bound.
    SolveResult Walk(const Candidate& c) {
        ++boards;
        if (tried) tried(boards);
        return Run(c.ToPosition(), walkBound);
    }

    SolveResult Run(const Position& pos, std::size_t bound) {
        ++solverRuns;
        SolveResult r = Solve(pos, {bound, cancel});
        positions += r.positionsExplored;
        return r;
    }

    // Every kind of the stage is needed by its shortest solution (see the top of the file).
    bool KindsNeeded(const Position& start, KindSet kinds, const SolveResult& solved) {
        const int length = static_cast<int>(solved.moves.size());
        // The cheap half first: a helper whose removal the same moves survive is not needed.
        for (StageKind k : kinds.list())
            if (IsHelper(k) && SolutionClears(Without(start, k), solved.moves)) return false;
        for (StageKind k : kinds.list()) {
            if (Cancelled(cancel)) return false;
            const Position without = Without(start, k);
            if (IsHelper(k)) {
                const SolveResult r = Run(without, proofBound);
                const bool asShort =
                    (r.status == SolveStatus::Solved &&
                     static_cast<int>(r.moves.size()) <= length) ||
                    (r.status == SolveStatus::BoundReached && r.depthReached < length);
                if (asShort) return false;
            } else if (k == StageKind::Walls && SolutionClears(without, solved.moves)) {
                const SolveResult r = Run(without, proofBound);
                const bool shorter =
                    r.status == SolveStatus::Solved && static_cast<int>(r.moves.size()) < length;
                if (!shorter) return false;
            }
        }
        return true;
    }

    // The checks a candidate in the range must pass to become the stage.
    bool Accept(const Candidate& c, const SolveResult& solved, GeneratedStage& out) {
        const Position start = c.ToPosition();
        if (SharesBoard(start.cells, avoid)) return false;
        if (KindsOnBoard(start.cells) != c.kinds) return false;
        if (!KindsNeeded(start, c.kinds, solved)) return false;
        FirstMovesResult firstMoves = AnalyseFirstMoves(start, {proofBound, cancel});
        if (firstMoves.cancelled) return false;
        if (static_cast<int>(solved.moves.size()) >= kTrapFromMoves && firstMoves.ruinous == 0)
            return false;
        out.start = start;
        out.values = ValuesOf(start);
        out.kinds = c.kinds;
        out.solution = solved.moves;
        out.firstMoves = std::move(firstMoves);
        return true;
    }

    GenerateResult Go() {
        Rng rng(options.seed);
        // Steps of the walk on one shape before a fresh shape is drawn.
        constexpr int kStepsPerShape = 60;
        // Placements tried on a fresh shape, the walk starting from the best of them.
        constexpr int kStarts = 10;
        // A walk that has come no closer for this many steps is given up.
        constexpr int kStepsWithoutProgress = 20;
        while (WorkLeft()) {
            if (Cancelled(cancel)) return {GenerateStatus::Cancelled, {}, "cancelled"};
            Candidate current;
            current.kinds = options.kinds.empty() ? MixNow() : options.kinds;
            if (current.kinds.has(StageKind::Walls)) current.shape = MakeShape(rng);
            const std::vector<TileKind> plan = PlanPieces(current.kinds, rng);
            if (!Place(plan, rng, current)) {
                ++positions;  // a shape without room for the pieces counts as work
                continue;
            }
            SolveResult solved = Walk(current);
            int distance = DistanceFromRange(solved, options.minMoves, options.maxMoves);
            for (int i = 1; i < kStarts; ++i) {
                Candidate other = current;
                if (!Place(plan, rng, other)) continue;
                SolveResult otherSolved = Walk(other);
                const int d = DistanceFromRange(otherSolved, options.minMoves, options.maxMoves);
                if (d < distance) {
                    current = std::move(other);
                    solved = std::move(otherSolved);
                    distance = d;
                }
            }
            bool checked = false;
            int sinceBetter = 0;
            for (int step = 0;
                 step < kStepsPerShape && WorkLeft() && sinceBetter < kStepsWithoutProgress;
                 ++step, ++sinceBetter) {
                if (Cancelled(cancel)) return {GenerateStatus::Cancelled, {}, "cancelled"};
                if (distance == 0 && !checked) {
                    GenerateResult result{GenerateStatus::Generated, {}, {}};
                    if (Accept(current, solved, result.stage)) {
                        // A proof cut short by the cancel flag proves nothing.
                        if (Cancelled(cancel)) return {GenerateStatus::Cancelled, {}, "cancelled"};
                        result.stage.solverRuns = solverRuns;
                        result.stage.positions = positions;
                        return result;
                    }
                    checked = true;
                }
                Candidate next = Mutate(current, rng);
                SolveResult nextSolved = Walk(next);
                const int nextDistance =
                    DistanceFromRange(nextSolved, options.minMoves, options.maxMoves);
                if (nextDistance < distance) sinceBetter = 0;
                if (nextDistance <= distance) {
                    current = std::move(next);
                    solved = std::move(nextSolved);
                    distance = nextDistance;
                    checked = false;
                }
            }
        }
        return {
            GenerateStatus::GaveUp, {}, Fill(text::kGeneratorGaveUp, boards, RangeText(options))};
    }
};

std::uint64_t DerivedSeed(std::uint64_t seed, int index) {
    if (index == 0) return seed;
    std::uint64_t state = seed ^ (0xD1B54A32D192ED03ull * static_cast<std::uint64_t>(index));
    return SplitMix64(state);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Kinds

std::vector<StageKind> KindSet::list() const {
    std::vector<StageKind> out;
    for (int i = 0; i < kStageKindCount; ++i)
        if (has(static_cast<StageKind>(i))) out.push_back(static_cast<StageKind>(i));
    return out;
}

const char* StageKindLabel(StageKind k) {
    return k == StageKind::Sockets ? text::kSocketsLabel : Info(PieceOf(k)).label;
}

std::string StageSummary(const GeneratedStage& stage) {
    std::string kinds;
    for (StageKind kind : stage.kinds.list())
        kinds += (kinds.empty() ? "" : text::kListSeparator.str()) + StageKindLabel(kind);
    std::string summary = Fill(text::kStageSummary, stage.solution.size(), kinds);
    for (const FirstMove& first : stage.firstMoves.moves)
        if (first.verdict == FirstMoveVerdict::Ruins) {
            summary += Fill(text::kRuinousFirstMove, first.move.cell, Info(first.move.piece).label,
                            DirectionLabel(first.move.direction));
            break;
        }
    return summary;
}

std::string StageKindNames() {
    std::string out;
    for (int i = 0; i < kStageKindCount; ++i) {
        if (i > 0) out += ",";
        out += StageKindName(static_cast<StageKind>(i));
    }
    return out;
}

Result<KindSet> ParseKindList(const std::string& list) {
    if (list.empty()) return Result<KindSet>::Fail("the list of kinds is empty");
    KindSet kinds;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = list.find(',', start);
        const std::string name =
            list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (name.empty())
            return Result<KindSet>::Fail("empty name in the list of kinds \"" + list + "\"");
        bool known = false;
        for (int i = 0; i < kStageKindCount && !known; ++i) {
            const auto k = static_cast<StageKind>(i);
            const std::string full = StageKindName(k);
            if (name == full || (full.back() == 's' && name == full.substr(0, full.size() - 1))) {
                if (kinds.has(k))
                    return Result<KindSet>::Fail("kind \"" + name + "\" is named twice");
                kinds.add(k);
                known = true;
            }
        }
        if (!known)
            return Result<KindSet>::Fail("unknown kind \"" + name +
                                         "\" (known: " + StageKindNames() + ")");
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return kinds;
}

std::string KindListText(KindSet kinds) {
    std::string out;
    for (StageKind k : kinds.list()) {
        if (!out.empty()) out += ",";
        out += StageKindName(k);
    }
    return out;
}

KindSet KindsOnBoard(const Cells& cells) {
    KindSet kinds;
    for (TileKind t : cells)
        for (int i = 0; i < kStageKindCount; ++i)
            if (IsOfKind(t, static_cast<StageKind>(i))) kinds.add(static_cast<StageKind>(i));
    return kinds;
}

// ---------------------------------------------------------------------------------------------
// Generating

std::optional<std::string> GeneratorOptionsProblem(const GeneratorOptions& options) {
    if (options.minMoves < 1) return Fill(text::kRangeBelowOne, RangeText(options));
    if (options.minMoves > options.maxMoves) return Fill(text::kRangeEmpty, RangeText(options));
    if (options.maxMoves > kMostGeneratedMoves)
        return Fill(text::kRangeTooLong, kMostGeneratedMoves);
    if (options.maxPositions == 0) return text::kNoPositions.str();
    const KindSet& k = options.kinds;
    if (!k.empty()) {
        bool gem = false;
        for (StageKind colour : {StageKind::Blue, StageKind::Silver, StageKind::Green,
                                 StageKind::Magenta, StageKind::Red})
            gem = gem || k.has(colour);
        if (!gem) return text::kNoGemColour.str();
        if (k.has(StageKind::Sockets) && !k.has(StageKind::Blue) && !k.has(StageKind::Red))
            return Fill(text::kSocketsNeedGem, StageKindLabel(StageKind::Sockets),
                        StageKindLabel(StageKind::Blue), StageKindLabel(StageKind::Red));
        // One move stops at the pair it removes: nothing stops it, and a coin it crosses only
        // lowers the next move's limit.
        if (options.maxMoves == 1)
            for (StageKind helper :
                 {StageKind::Plates, StageKind::Walls, StageKind::Bombs, StageKind::Coins})
                if (k.has(helper)) return Fill(text::kOneMoveHelper, StageKindLabel(helper));
    }
    return std::nullopt;
}

namespace {

// Where a run's turns through the mixes start, so that runs of other seeds start elsewhere.
std::uint64_t FirstTurn(std::uint64_t seed) { return SplitMix64(seed); }

// One stage, the mixes tried from the one of the given turn.
GenerateResult MakeStage(const GeneratorOptions& options, const std::atomic<bool>* cancel,
                         const std::vector<Cells>& avoid, std::uint64_t turn,
                         const std::function<void(std::size_t)>& tried) {
    if (auto problem = GeneratorOptionsProblem(options))
        return {GenerateStatus::BadOptions, {}, *problem};
    Search search{options, cancel, avoid, MixesFrom(options, turn), tried};
    return search.Go();
}

}  // namespace

std::optional<std::string> LongStageNote(int shortest) {
    if (shortest <= kMostSureMoves) return std::nullopt;
    return Fill(text::kLongStageNote, kMostSureMoves);
}

GenerateResult GenerateStage(const GeneratorOptions& options, const std::atomic<bool>* cancel,
                             const std::vector<Cells>& avoid) {
    return MakeStage(options, cancel, avoid, FirstTurn(options.seed), {});
}

namespace {

// The stages of a run, stage i made with the options optionsOf(i) gives.
Result<std::vector<GeneratedStage>> GenerateRun(
    const GeneratorOptions& options, int count, const std::atomic<bool>* cancel,
    const StageMade& made, const StageWork& working,
    const std::function<GeneratorOptions(int)>& optionsOf) {
    using R = Result<std::vector<GeneratedStage>>;
    if (count < 1) return R::Fail(text::kNoStages);
    if (auto problem = GeneratorOptionsProblem(options)) return R::Fail(*problem);
    std::vector<GeneratedStage> out;
    std::vector<Cells> boards;
    for (int i = 0; i < count; ++i) {
        GeneratorOptions one = optionsOf(i);
        one.seed = DerivedSeed(options.seed, i);
        // Stage i takes the i-th turn after the run's first: the mixes in turn.
        const std::function<void(std::size_t)> tried = [&](std::size_t n) {
            if (working) working(i + 1, n);
        };
        GenerateResult r =
            MakeStage(one, cancel, boards, FirstTurn(options.seed) + static_cast<std::uint64_t>(i),
                      working ? tried : std::function<void(std::size_t)>());
        if (r.status != GenerateStatus::Generated)
            return R::Fail(Fill(text::kStageAt, i + 1) + r.message);
        boards.push_back(r.stage.start.cells);
        if (made) made(i + 1, r.stage);
        out.push_back(std::move(r.stage));
    }
    return out;
}

}  // namespace

Result<std::vector<GeneratedStage>> GenerateStages(const GeneratorOptions& options, int count,
                                                   const std::atomic<bool>* cancel,
                                                   const StageMade& made,
                                                   const StageWork& working) {
    return GenerateRun(options, count, cancel, made, working, [&](int) { return options; });
}

Result<std::vector<GeneratedStage>> GenerateSeries(const GeneratorOptions& options, int count,
                                                   const std::atomic<bool>* cancel,
                                                   const StageMade& made,
                                                   const StageWork& working) {
    // Stage i asks for a narrow range that climbs from the low end to the high end: one move
    // wide for short stages, two from the length on where the stages have traps.
    const int span = options.maxMoves - options.minMoves;
    auto run = GenerateRun(options, count, cancel, made, working, [&](int i) {
        GeneratorOptions one = options;
        one.minMoves = options.minMoves + (count > 1 ? span * i / (count - 1) : 0);
        one.maxMoves =
            std::min(options.maxMoves, one.minMoves + (one.minMoves >= kTrapFromMoves ? 2 : 1));
        return one;
    });
    if (!run) return run;
    // The ranges overlap, so order by length to make the difficulty rise.
    std::vector<GeneratedStage> out = std::move(run.value());
    std::stable_sort(out.begin(), out.end(), [](const GeneratedStage& a, const GeneratedStage& b) {
        return a.solution.size() < b.solution.size();
    });
    return out;
}

}  // namespace vantrel2
