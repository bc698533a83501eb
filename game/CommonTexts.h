// The words the stage editor and the browser page both have, in the language the player chose
// (game/CommonTexts.inc lists them).
#pragma once

#include "game/Language.h"

namespace vantrel2::common_text {

#define VANTREL2_TEXT(name, japanese, english) inline constexpr Text name{japanese, english};
#include "game/CommonTexts.inc"
#undef VANTREL2_TEXT

}  // namespace vantrel2::common_text
