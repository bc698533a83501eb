// A text of the catalogue with its "%1", "%2", ... filled in, in whichever language it reads.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace vantrel2 {

// Each "%N" (N from 1 to 9) becomes the N-th value; a mark without its value stays as it is.
// The values are put in once: a "%1" inside a value is not filled again.
std::string FillText(std::string_view pattern, std::initializer_list<std::string_view> values);

}  // namespace vantrel2
