// How a header of texts is made from its one list of entries X(name, Japanese, English): the
// texts themselves, and a table of them by name that the catalogue's tests walk, so that no
// text can be left out of the table.
#pragma once

#include <string_view>

#include "game/Language.h"

namespace vantrel2 {

struct NamedText {
    std::string_view name;
    Text text;
};

}  // namespace vantrel2

#define VANTREL2_TEXT_DEFINE(name, japanese, english) \
    inline constexpr ::vantrel2::Text name{japanese, english};
#define VANTREL2_TEXT_NAMED(name, japanese, english) ::vantrel2::NamedText{#name, name},
