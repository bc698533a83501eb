// The stage editor's own texts, in the language the player chose (game/EditorTexts.inc lists
// them).
#pragma once

#include "game/Language.h"

namespace vantrel2::editor_text {

#define VANTREL2_TEXT(name, japanese, english) inline constexpr Text name{japanese, english};
#include "game/EditorTexts.inc"
#undef VANTREL2_TEXT

}  // namespace vantrel2::editor_text
