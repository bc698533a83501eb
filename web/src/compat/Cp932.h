// Code page 932 to and from UTF-8 in the manner of iconv, for the browser build, whose C library
// has no code page 932. The tables are read off the desktop's C library when the page is built.
#pragma once

#include <cstddef>

namespace vantrel2::web {

enum class Cp932Direction { Decode, Encode };  // Decode: code page 932 to UTF-8

// Converts as iconv() does: advances the four counters past what was converted and returns 0,
// or returns (size_t)-1 with errno set: EILSEQ at a sequence that cannot be converted, EINVAL at
// an incomplete one at the end of the input, E2BIG when the output is full. The input pointer
// then stands at the sequence that stopped it.
std::size_t Cp932Convert(Cp932Direction direction, char** in, std::size_t* inLeft, char** out,
                         std::size_t* outLeft);

// The direction iconv_open() names, by its two encoding names (case and punctuation ignored):
// 0 for Decode, 1 for Encode, -1 for any other pair.
int Cp932Pair(const char* to, const char* from);

}  // namespace vantrel2::web
