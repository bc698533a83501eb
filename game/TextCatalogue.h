// Every text of the game's catalogue, by its name: the same list game/Texts.h is made from, for
// what looks at all of them at once (the checks that each one is whole in both languages).
#pragma once

#include <string_view>

#include "game/Texts.h"

namespace vantrel2 {

struct CatalogueEntry {
    std::string_view name;
    const Text* text;
};

inline constexpr CatalogueEntry kTextCatalogue[] = {
#define VANTREL2_TEXT(name, japanese, english) {#name, &text::name},
#include "game/Texts.inc"
#undef VANTREL2_TEXT
};

}  // namespace vantrel2
