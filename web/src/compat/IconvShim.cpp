// iconv for the browser build. Emscripten's C library has no code page 932 (its iconv_open
// refuses "CP932"), which the game's Shift JIS reading and writing asks for; this takes its
// place, so the game's own code runs unchanged. Only the two directions the game uses exist.
#include <iconv.h>

#include <cerrno>

#include "web/src/compat/Cp932.h"

namespace {
// iconv_t is a pointer; these two addresses stand for the two directions.
char decoder, encoder;
}  // namespace

extern "C" iconv_t iconv_open(const char* to, const char* from) {
    switch (vantrel2::web::Cp932Pair(to, from)) {
        case 0:
            return &decoder;
        case 1:
            return &encoder;
        default:
            errno = EINVAL;
            return reinterpret_cast<iconv_t>(-1);
    }
}

extern "C" size_t iconv(iconv_t cd, char** in, size_t* inLeft, char** out, size_t* outLeft) {
    if (cd != &decoder && cd != &encoder) {
        errno = EBADF;
        return static_cast<size_t>(-1);
    }
    return vantrel2::web::Cp932Convert(cd == &decoder ? vantrel2::web::Cp932Direction::Decode
                                                      : vantrel2::web::Cp932Direction::Encode,
                                       in, inLeft, out, outLeft);
}

extern "C" int iconv_close(iconv_t cd) {
    if (cd != &decoder && cd != &encoder) {
        errno = EBADF;
        return -1;
    }
    return 0;
}
