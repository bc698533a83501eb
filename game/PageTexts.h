// The browser page's own texts, in the language the player chose (game/PageTexts.inc lists
// them), and the names of the languages the page offers.
#pragma once

#include "game/CommonTexts.h"
#include "game/Language.h"

namespace vantrel2::page_text {

#define VANTREL2_TEXT(name, japanese, english) inline constexpr Text name{japanese, english};
#include "game/PageTexts.inc"
#undef VANTREL2_TEXT

// Each language by its own name, as the page's choice offers it, whichever is chosen: the code
// of the address (?lang=) and of the browser's storage, and the name.
struct LanguageName {
    Language language;
    const char* code;
    const char* name;
};
inline constexpr LanguageName kLanguageNames[] = {{Language::Japanese, "ja", "日本語"},
                                                  {Language::English, "en", "English"}};

}  // namespace vantrel2::page_text
