#include "game/MessageText.h"

#include <cstddef>
#include <vector>

#include "game/Layout.h"
#include "game/Texts.h"

namespace vantrel2 {
namespace {

// The classes of the line-breaking rules that the game's texts meet: Japanese, paths and file
// names, numbers and plain words. Everything else breaks as a letter does.
enum class Class {
    Letter,      // Latin letters, digits, and anything not named below
    Number,      // ASCII digits
    Ideograph,   // kanji, kana, fullwidth letters, emoji: a line may break on either side
    Space,       // a line breaks after it
    Newline,     // a line must break after it
    Open,        // 「 ( [ and their like: no break after
    Close,       // 」 ) 。 、 and their like: no break before
    CloseParen,  // ) ]: as Close, and no break before a letter after it either
    Exclam,      // ! ? ！ ？: no break before
    Infix,       // . , : ;: no break before, none after before a letter or digit
    Slash,       // /: no break before, none after before a digit
    Hyphen,      // -: no break before, none after before a digit
    Glue,        // no break on either side (quotes, the no-break space, joiners)
    NoStart,     // small kana, the long vowel mark, 々: no break before
    Combining,   // belongs to the character before it
};

Class ClassOf(char32_t c) {
    if (c == U'\n' || c == U'\r' || c == 0x0B || c == 0x0C || c == 0x85 || c == 0x2028 ||
        c == 0x2029)
        return Class::Newline;
    if (c == U' ' || c == U'\t' || c == 0x3000) return Class::Space;
    if (c >= U'0' && c <= U'9') return Class::Number;
    switch (c) {
        case U'(':
        case U'[':
        case U'{':
        case 0x300C:  // 「
        case 0x300E:  // 『
        case 0x3008:  // 〈
        case 0x300A:  // 《
        case 0x3010:  // 【
        case 0x3014:  // 〔
        case 0xFF08:  // （
        case 0xFF3B:  // ［
        case 0xFF5B:  // ｛
            return Class::Open;
        case U')':
        case U']':
            return Class::CloseParen;
        case U'}':
        case 0x300D:  // 」
        case 0x300F:  // 』
        case 0x3009:  // 〉
        case 0x300B:  // 》
        case 0x3011:  // 】
        case 0x3015:  // 〕
        case 0x3001:  // 、
        case 0x3002:  // 。
        case 0xFF09:  // ）
        case 0xFF3D:  // ］
        case 0xFF5D:  // ｝
        case 0xFF0C:  // ，
        case 0xFF0E:  // ．
            return Class::Close;
        case U'!':
        case U'?':
        case 0xFF01:  // ！
        case 0xFF1F:  // ？
            return Class::Exclam;
        case U'.':
        case U',':
        case U':':
        case U';':
            return Class::Infix;
        case U'/':
            return Class::Slash;
        case U'-':
            return Class::Hyphen;
        case U'"':
        case U'\'':
        case 0x00A0:  // no-break space
        case 0x2018:
        case 0x2019:
        case 0x201C:
        case 0x201D:
        case 0x2060:  // word joiner
        case 0xFEFF:
            return Class::Glue;
        case 0x30FC:  // ー
        case 0x30FB:  // ・
        case 0x3005:  // 々
        case 0x309D:  // ゝ
        case 0x309E:  // ゞ
        case 0x30FD:  // ヽ
        case 0x30FE:  // ヾ
        case 0xFF1A:  // ：
        case 0xFF1B:  // ；
            return Class::NoStart;
        default:
            break;
    }
    // The small kana.
    for (char32_t small :
         {0x3041, 0x3043, 0x3045, 0x3047, 0x3049, 0x3063, 0x3083, 0x3085, 0x3087, 0x308E, 0x30A1,
          0x30A3, 0x30A5, 0x30A7, 0x30A9, 0x30C3, 0x30E3, 0x30E5, 0x30E7, 0x30EE, 0x30F5, 0x30F6})
        if (c == small) return Class::NoStart;
    if ((c >= 0x0300 && c <= 0x036F) || (c >= 0x3099 && c <= 0x309A) ||
        (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0x20D0 && c <= 0x20FF) || c == 0x200D ||
        (c >= 0xE0100 && c <= 0xE01EF))
        return Class::Combining;
    if ((c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
        (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF01 && c <= 0xFF60) ||
        (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F000 && c <= 0x1FAFF) ||
        (c >= 0x20000 && c <= 0x3FFFF))
        return Class::Ideograph;
    return Class::Letter;
}

// Whether a line may break between two characters; lastSeen is the class of the last character
// before the spaces that end the text so far (spaces after an opening bracket do not break), and
// earlier that of the character before `before` (a slash or a point inside a number keeps it
// whole).
bool BreakBetween(Class before, Class after, Class lastSeen, Class earlier) {
    if (before == Class::Newline) return true;
    if (after == Class::Newline || after == Class::Space || after == Class::Combining) return false;
    if (before == Class::Space) return lastSeen != Class::Open && lastSeen != Class::Glue;
    if (before == Class::Open || before == Class::Glue || after == Class::Glue) return false;
    switch (after) {
        case Class::Close:
        case Class::CloseParen:
        case Class::Exclam:
        case Class::Infix:
        case Class::Slash:
        case Class::Hyphen:
        case Class::NoStart:
            return false;
        default:
            break;
    }
    const bool word = after == Class::Letter || after == Class::Number;
    if (before == Class::Hyphen && after == Class::Number) return false;
    if ((before == Class::Slash || before == Class::Infix) && after == Class::Number)
        return earlier != Class::Number;
    if (before == Class::Infix && after == Class::Letter) return false;
    if (before == Class::CloseParen && word) return false;
    if ((before == Class::Letter || before == Class::Number) && word) return false;
    return true;
}

std::vector<char32_t> Decode(const std::string& text) {
    std::vector<char32_t> out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        const int length = b < 0x80         ? 1
                           : (b >> 5) == 6  ? 2
                           : (b >> 4) == 14 ? 3
                           : (b >> 3) == 30 ? 4
                                            : 0;
        bool whole = length > 0 && i + length <= text.size();
        char32_t c = length == 1 ? b : length == 2 ? b & 0x1F : length == 3 ? b & 0x0F : b & 0x07;
        for (int k = 1; whole && k < length; ++k) {
            const unsigned char next = static_cast<unsigned char>(text[i + k]);
            whole = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        // The game's texts are valid UTF-8; a stray byte shows as the replacement character.
        out.push_back(whole ? c : 0xFFFD);
        i += whole ? length : 1;
    }
    return out;
}

void Append(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

int Units(char32_t c) { return c >= 0x10000 ? 2 : 1; }

}  // namespace

std::string BoundedText(const std::string& text) {
    const std::vector<char32_t> chars = Decode(text);
    std::string out;
    int shown = 0;  // UTF-16 units in out
    auto put = [&](char32_t c) {
        Append(out, c);
        shown += Units(c);
    };
    auto cutMark = [&] {
        out += text::kCutMark;
        shown += 1;
    };
    const int keep = layout::kBoxMaxRun / 2;
    std::size_t from = 0;
    Class lastSeen = Class::Letter, before = Class::Space;
    while (from < chars.size()) {
        // The run up to the next place where the line may break.
        std::size_t to = from + 1;
        int units = Units(chars[from]);
        Class earlier = before;
        for (before = ClassOf(chars[from]); to < chars.size(); ++to) {
            if (before != Class::Space) lastSeen = before;
            const Class after = ClassOf(chars[to]);
            if (after != Class::Combining && BreakBetween(before, after, lastSeen, earlier)) break;
            if (after != Class::Combining) {
                earlier = before;
                before = after;
            }
            units += Units(chars[to]);
        }
        if (units > layout::kBoxMaxRun) {
            // A run without a place to break (a long path, say) is slow to wrap; its middle goes,
            // since its start and its end ("….mt2") tell the most.
            std::size_t head = from;
            for (int n = 0; n + Units(chars[head]) <= keep; ++head) n += Units(chars[head]);
            std::size_t tail = to;
            for (int n = 0; n + Units(chars[tail - 1]) <= keep - 1; --tail)
                n += Units(chars[tail - 1]);
            for (std::size_t i = from; i < head; ++i) put(chars[i]);
            cutMark();
            for (std::size_t i = tail; i < to; ++i) put(chars[i]);
        } else {
            for (std::size_t i = from; i < to; ++i) put(chars[i]);
        }
        from = to;
        if (shown > layout::kBoxMaxText) {
            // Back to the last whole character within the bound.
            std::vector<char32_t> kept = Decode(out);
            out.clear();
            shown = 0;
            for (char32_t c : kept) {
                if (shown + Units(c) > layout::kBoxMaxText) break;
                put(c);
            }
            cutMark();
            break;
        }
    }
    return out;
}

}  // namespace vantrel2
