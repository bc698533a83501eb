/*
 * Converts text between code page 932 and UTF-8 through iconv. Input made up of ASCII bytes alone
 * is returned as a copy, so it succeeds even where iconv has no converter; other input goes
 * through one shared loop that stops at the first bad byte.
 */
#include "files/ShiftJis.h"

#include <iconv.h>

#include <cerrno>
#include <memory>

#include "game/Texts.h"

namespace vantrel2 {
namespace {

struct IconvCloser {
    void operator()(void* cd) const { iconv_close(static_cast<iconv_t>(cd)); }
};

// Converts the whole input; on failure gives the offset of the byte that could not be taken.
Result<std::string> Convert(const char* to, const char* from, std::string_view in,
                            const Text& badByte, std::size_t* badOffset) {
    iconv_t cd = iconv_open(to, from);
    // Checked before the guard takes cd: the failure value is not null, so the guard would close
    // it.
    if (cd == reinterpret_cast<iconv_t>(-1)) return Result<std::string>::Fail(text::kNoConversion);
    std::unique_ptr<void, IconvCloser> guard(cd);
    std::string out;
    // A one-byte half-width kana becomes three UTF-8 bytes; 10 bytes of input get 46.
    out.resize(in.size() * 3 + 16);
    char* inPtr = const_cast<char*>(in.data());
    size_t inLeft = in.size();
    char* outPtr = out.data();
    size_t outLeft = out.size();
    while (inLeft > 0) {
        size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        if (r != static_cast<size_t>(-1)) break;
        if (errno == E2BIG) {
            // Resizing may move the buffer, so outPtr is rebuilt from the count already written.
            size_t used = out.size() - outLeft;
            out.resize(out.size() * 2);
            outPtr = out.data() + used;
            outLeft = out.size() - used;
            continue;
        }
        // iconv leaves inPtr at the start of the bad or cut-off character; badOffset counts from
        // 0, the message from 1.
        size_t offset = static_cast<size_t>(inPtr - in.data());
        if (badOffset) *badOffset = offset;
        return Result<std::string>::Fail(Fill(badByte, offset + 1));
    }
    out.resize(out.size() - outLeft);
    return out;
}

bool IsAscii(std::string_view s) {
    for (unsigned char c : s)
        if (c >= 0x80) return false;
    return true;
}

}  // namespace

Result<std::string> DecodeCp932(std::string_view bytes, std::size_t* badOffset) {
    // Nearly every item is plain ASCII (maps, limits), which code page 932 leaves as it is.
    if (IsAscii(bytes)) return std::string(bytes);
    return Convert("UTF-8", "CP932", bytes, text::kBadShiftJisByte, badOffset);
}

Result<std::string> EncodeCp932(std::string_view utf8) {
    if (IsAscii(utf8)) return std::string(utf8);
    return Convert("CP932", "UTF-8", utf8, text::kBadUtf8Byte, nullptr);
}

}  // namespace vantrel2
