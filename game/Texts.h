// The game's own texts, in the language the player chose (game/Texts.inc lists them).
#pragma once

#include <string>

#include "game/Language.h"

namespace vantrel2::text {

#define VANTREL2_TEXT(name, japanese, english) inline constexpr Text name{japanese, english};
#include "game/Texts.inc"
#undef VANTREL2_TEXT

// The Option menu's items in order.
inline constexpr const Text* kOptionItems[3] = {&kSpeedItem, &kStageItem, &kBackgroundItem};

// The letters of the Game menu's Ctrl shortcuts, the same in every language.
inline constexpr char kStartKey = 'G', kQuitKey = 'E', kLoadKey = 'S';

// A number of moves in words: "12 手", "12 moves", "1 move".
inline std::string MovesText(long long moves) {
    return Fill(moves == 1 ? kOneMove : kMovesExact, moves);
}

// Not texts: words of the files, the same in every language.
inline constexpr const char* kChainPrefix = "CONNECT:";
inline constexpr const char* kStageFile = "Vantrel2.stg";

// The sample stage the map holders carry before the first load.
inline constexpr const char* kSampleTileMap =
    "6000000000009999999090090000990900909909909009095009090090909090900909000909009099099090090"
    "990000900909999999000000000005";
inline constexpr const char* kSampleOverlayMap =
    "0000100020000000000000000000000000000000000000000000000000000000000000000000000000000000000"
    "000000000000000000000000100000";

}  // namespace vantrel2::text
