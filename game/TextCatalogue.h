// Every text of the game's catalogue, by its name: the same lists game/Texts.h, the stage
// editor's game/EditorTexts.h, the stage tool's game/ToolTexts.h, the page's game/PageTexts.h and
// the words the editor and the page share, game/CommonTexts.h, are made from, for what looks at
// all of them at once (the checks that each one is whole in both languages).
#pragma once

#include <string_view>

#include "game/CommonTexts.h"
#include "game/EditorTexts.h"
#include "game/PageTexts.h"
#include "game/Texts.h"
#include "game/ToolTexts.h"

namespace vantrel2 {

struct CatalogueEntry {
    std::string_view name;
    const Text* text;
};

inline constexpr CatalogueEntry kTextCatalogue[] = {
#define VANTREL2_TEXT(name, japanese, english) {#name, &text::name},
#include "game/Texts.inc"
#undef VANTREL2_TEXT
#define VANTREL2_TEXT(name, japanese, english) {"editor_text::" #name, &editor_text::name},
#include "game/EditorTexts.inc"
#undef VANTREL2_TEXT
#define VANTREL2_TEXT(name, japanese, english) {"tool_text::" #name, &tool_text::name},
#include "game/ToolTexts.inc"
#undef VANTREL2_TEXT
#define VANTREL2_TEXT(name, japanese, english) {"common_text::" #name, &common_text::name},
#include "game/CommonTexts.inc"
#undef VANTREL2_TEXT
#define VANTREL2_TEXT(name, japanese, english) {"page_text::" #name, &page_text::name},
#include "game/PageTexts.inc"
#undef VANTREL2_TEXT
};

}  // namespace vantrel2
