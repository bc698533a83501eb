// Text to a double in the manner of std::from_chars (chars_format::general), for the browser
// build: the C++ library Emscripten brings has from_chars for whole numbers only, and the game
// reads its numbers with the floating-point one. The browser build includes this header before
// every source, so the game's own code compiles unchanged.
#pragma once

#include <charconv>
#include <system_error>

namespace vantrel2::web {

// As the standard has it for chars_format::general: an optional minus sign, digits with an
// optional point, an optional exponent; no plus sign, no spaces, no hexadecimal. A value too
// large, or too small to be anything but zero, is result_out_of_range and leaves value as it was.
std::from_chars_result ParseDouble(const char* first, const char* last, double& value);

}  // namespace vantrel2::web

#if defined(__EMSCRIPTEN__) && defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 200000
_LIBCPP_BEGIN_NAMESPACE_STD
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
    return vantrel2::web::ParseDouble(first, last, value);
}
_LIBCPP_END_NAMESPACE_STD
#endif
