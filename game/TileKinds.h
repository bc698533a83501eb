// The twelve tile kinds and every fact of each, in one table that the rules, the stage files,
// the stage tool, the editor and the front ends all read.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "game/Texts.h"

namespace vantrel2 {

// What a cell holds; the number is the palette entry whose picture the cell shows.
enum class TileKind : std::uint8_t {
    Empty = 0,
    BlueGem = 1,
    SilverGem = 2,
    GreenGem = 3,
    MagentaGem = 4,
    RedGem = 5,
    Plate = 6,
    RedTarget = 7,
    BlueTarget = 8,
    Wall = 9,
    Bomb = 10,
    MinusOne = 11,
};

// The map whose digit puts a kind on the board: the TileMap, or the OverlayMap over it.
enum class MapLayer : std::uint8_t { Tile, Overlay };

struct TileKindInfo {
    TileKind kind;
    MapLayer layer;       // where a stage file places it
    char digit;           // its digit in that map ('0' on the overlay places nothing)
    char legend;          // its character on the stage tool's text boards
    const char* name;     // in words, for the stage tool's output
    Text label;           // in the game's words, for the editor and the game's messages
    const char* picture;  // the picture's file name without ".png"; none for Empty
    bool movable;         // a left press selects it and the slide engine moves it
    bool counted;         // the clear check waits until none is left
    int limit;            // the Limiter label its slides read and its coins lower; -1: none
    TileKind socket;      // the socket a gem vanishes into; Empty for none
};

inline constexpr std::array<TileKindInfo, 12> kTileKinds = {{
    {TileKind::Empty, MapLayer::Tile, '0', '.', "empty cell", text::kEmptyLabel, nullptr, false,
     false, -1, TileKind::Empty},
    {TileKind::BlueGem, MapLayer::Tile, '1', 'B', "blue gem", text::kBlueGemLabel, "blue-gem", true,
     true, 0, TileKind::BlueTarget},
    {TileKind::SilverGem, MapLayer::Tile, '2', 'S', "silver gem", text::kSilverGemLabel,
     "silver-gem", true, true, 1, TileKind::Empty},
    {TileKind::GreenGem, MapLayer::Tile, '3', 'G', "green gem", text::kGreenGemLabel, "green-gem",
     true, true, 2, TileKind::Empty},
    {TileKind::MagentaGem, MapLayer::Tile, '4', 'M', "magenta gem", text::kMagentaGemLabel,
     "magenta-gem", true, true, 3, TileKind::Empty},
    {TileKind::RedGem, MapLayer::Tile, '5', 'R', "red gem", text::kRedGemLabel, "red-gem", true,
     true, 4, TileKind::RedTarget},
    {TileKind::Plate, MapLayer::Tile, '6', 'P', "plate", text::kPlateLabel, "plate", true, false,
     -1, TileKind::Empty},
    {TileKind::RedTarget, MapLayer::Tile, '7', 'r', "red target", text::kRedTargetLabel,
     "red-target", false, true, -1, TileKind::Empty},
    {TileKind::BlueTarget, MapLayer::Tile, '8', 'b', "blue target", text::kBlueTargetLabel,
     "blue-target", false, true, -1, TileKind::Empty},
    {TileKind::Wall, MapLayer::Tile, '9', '#', "wall", text::kWallLabel, "wall", false, false, -1,
     TileKind::Empty},
    {TileKind::Bomb, MapLayer::Overlay, '1', '*', "bomb", text::kBombLabel, "bomb", true, false, -1,
     TileKind::Empty},
    {TileKind::MinusOne, MapLayer::Overlay, '2', '-', "-1 coin", text::kMinusOneLabel, "minus-one",
     false, false, -1, TileKind::Empty},
}};
constexpr int kTileKindCount = static_cast<int>(kTileKinds.size());

// Directions, as the arrows are numbered.
enum Direction : int { Up = 0, Left = 1, Down = 2, Right = 3 };

// The four directions and every fact of each: one step's change of row and column, the move
// arrow's picture (a file name without ".png"), and the direction in words and in the game's words.
struct DirectionInfo {
    Direction direction;
    int rowStep, columnStep;
    const char* picture;
    const char* name;  // for the stage tool's output: "up"
    Text label;        // in the game's words: "上"
};
inline constexpr std::array<DirectionInfo, 4> kDirections = {{
    {Up, -1, 0, "arrow-up", "up", text::kUpLabel},
    {Left, 0, -1, "arrow-left", "left", text::kLeftLabel},
    {Down, 1, 0, "arrow-down", "down", text::kDownLabel},
    {Right, 0, 1, "arrow-right", "right", text::kRightLabel},
}};

// The move arrows' pictures beside the tiles', by direction.
inline constexpr std::array<const char*, kDirections.size()> kArrowPictures = [] {
    std::array<const char*, kDirections.size()> pictures{};
    for (std::size_t d = 0; d < pictures.size(); ++d) pictures[d] = kDirections[d].picture;
    return pictures;
}();

// The direction in words ("up") and in the game's words ("上"); "?" for none.
inline constexpr const char* DirectionName(int direction) {
    return direction >= Up && direction <= Right ? kDirections[direction].name : "?";
}
inline const char* DirectionLabel(int direction) {
    return direction >= Up && direction <= Right ? kDirections[direction].label : "?";
}

constexpr const TileKindInfo& Info(TileKind k) { return kTileKinds[static_cast<std::size_t>(k)]; }

inline constexpr bool IsMovable(TileKind k) { return Info(k).movable; }
inline constexpr bool IsCounted(TileKind k) { return Info(k).counted; }
// A gem: a movable kind whose slides are bounded by a limit of its own.
inline constexpr bool IsGem(TileKind k) { return Info(k).limit >= 0; }

// The kind whose slides read Limiter(limit), or nothing.
constexpr std::optional<TileKind> GemOfLimit(int limit) {
    for (const TileKindInfo& info : kTileKinds)
        if (info.limit == limit && limit >= 0) return info.kind;
    return std::nullopt;
}

// The gem colours, in the order of their limits.
inline constexpr int kGemCount = [] {
    int n = 0;
    for (const TileKindInfo& info : kTileKinds) n += info.limit >= 0 ? 1 : 0;
    return n;
}();
inline constexpr std::array<TileKind, kGemCount> kGems = [] {
    std::array<TileKind, kGemCount> gems{};
    for (const TileKindInfo& info : kTileKinds)
        if (info.limit >= 0) gems[static_cast<std::size_t>(info.limit)] = info.kind;
    return gems;
}();

// The kind a map's digit places; nothing for a digit without a palette entry (and for the
// overlay's '0', which leaves the tile as it is).
constexpr std::optional<TileKind> KindOfDigit(MapLayer layer, char digit) {
    if (layer == MapLayer::Overlay && digit == '0') return std::nullopt;
    for (const TileKindInfo& info : kTileKinds)
        if (info.layer == layer && info.digit == digit) return info.kind;
    return std::nullopt;
}

// The highest digit a map may hold.
constexpr char HighestDigit(MapLayer layer) {
    char highest = '0';
    for (const TileKindInfo& info : kTileKinds)
        if (info.layer == layer && info.digit > highest) highest = info.digit;
    return highest;
}

constexpr std::optional<TileKind> KindOfLegend(char c) {
    for (const TileKindInfo& info : kTileKinds)
        if (info.legend == c) return info.kind;
    return std::nullopt;
}

constexpr bool InKindOrder() {
    for (std::size_t i = 0; i < kTileKinds.size(); ++i)
        if (static_cast<std::size_t>(kTileKinds[i].kind) != i) return false;
    return true;
}
static_assert(InKindOrder(), "the table is indexed by the kind's number");
// Every limit belongs to one gem and every gem has a limit; the digits of each map are the
// unbroken run from '0'.
static_assert(GemOfLimit(0) && GemOfLimit(4) && !GemOfLimit(5));
static_assert(HighestDigit(MapLayer::Tile) == '9' && HighestDigit(MapLayer::Overlay) == '2');

}  // namespace vantrel2
