// The language the player reads the game in. Japanese is the game's own and the default; English
// is a translation the player chooses (--lang en, VANTREL2_LANG=en, or the page's choice). The
// system's locale alone never switches it.
//
// Every text the player sees is a Text: its Japanese and its English side by side, so that no
// text can be added in one language only. A Text reads as the chosen language wherever a
// const char* is wanted.
#pragma once

#include <concepts>
#include <initializer_list>
#include <string>
#include <string_view>

namespace vantrel2 {

enum class Language { Japanese, English };

// The language chosen for this run; Japanese until SetLanguage is called. Set it once at start,
// before any window is made (the page sets it again before it builds its window).
Language CurrentLanguage();
void SetLanguage(Language language);

// The player's choice: the value of --lang when given, else of VANTREL2_LANG. "en" (any case)
// is English; anything else, or nothing (null), is Japanese.
Language LanguageFromChoice(const char* commandLine, const char* environment);
// "--lang en" or "--lang=en" among the arguments, taken out of them so the front end's own
// parsing does not see it; null when the arguments do not choose. `argc` is updated.
const char* TakeLanguageArgument(int& argc, char** argv);
// The whole choice of a desktop program, made before its front end reads the arguments:
// --lang taken out of them, else the environment's VANTREL2_LANG.
Language TakeLanguageChoice(int& argc, char** argv);

struct Text {
    const char* ja;
    const char* en;

    // Both languages, always: a text missing its translation does not compile.
    consteval Text(const char* japanese, const char* english) : ja(japanese), en(english) {
        if (japanese == nullptr || english == nullptr) throw "a text needs both languages";
        if (*japanese != '\0' && *english == '\0') throw "a text needs its English";
    }

    const char* In(Language language) const { return language == Language::English ? en : ja; }
    const char* get() const { return In(CurrentLanguage()); }
    operator const char*() const { return get(); }
    operator std::string() const { return get(); }
    std::string_view view() const { return get(); }
    std::string str() const { return get(); }

    // A shown text compares with, and joins onto, the game's strings in the chosen language.
    friend bool operator==(std::string_view shown, const Text& text) {
        return shown == text.view();
    }
    friend std::string operator+(std::string left, const Text& text) { return left += text.get(); }
    friend std::string operator+(const Text& text, std::string_view right) {
        return text.str().append(right);
    }
    friend std::string& operator+=(std::string& left, const Text& text) {
        return left += text.get();
    }
};

// The pattern with "%1", "%2", ... put in place of the pieces, each once, in one pass (a piece
// that itself holds "%2" stays as it is). A placeholder without its piece stays too.
std::string FillIn(std::string_view pattern, std::initializer_list<std::string> pieces);

namespace detail {
inline std::string Piece(std::string_view s) { return std::string(s); }
inline std::string Piece(const Text& t) { return t.str(); }
inline std::string Piece(char c) { return std::string(1, c); }
template <std::integral Number>
requires(!std::same_as<Number, char> && !std::same_as<Number, bool>) std::string Piece(Number n) {
    return std::to_string(n);
}
}  // namespace detail

// A text of the catalogue, in the chosen language, with its "%1", "%2", ... filled in by the
// values (texts, strings or numbers) in order: Fill(text::kMapTooShort, name, 120, n).
template <typename... Values>
std::string Fill(const Text& text, const Values&... values) {
    return FillIn(text.view(), {detail::Piece(values)...});
}

}  // namespace vantrel2
