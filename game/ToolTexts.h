// The stage tool's own texts, in the language the player chose (game/ToolTexts.inc lists them).
#pragma once

#include "game/Language.h"

namespace vantrel2::tool_text {

#define VANTREL2_TEXT(name, japanese, english) inline constexpr Text name{japanese, english};
#include "game/ToolTexts.inc"
#undef VANTREL2_TEXT

}  // namespace vantrel2::tool_text
