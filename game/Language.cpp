/*
 * Holds the process-wide language in one atomic, works out a language from the command line or
 * environment, and fills numbered places in text patterns. TakeLanguageChoice removes the language
 * arguments from argv and returns the result without storing it; SetLanguage does that.
 */
#include "game/Language.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>

namespace vantrel2 {

namespace {
std::atomic<Language> gLanguage{Language::Japanese};

bool IsEnglish(const char* value) {
    if (value == nullptr) return false;
    return (value[0] == 'e' || value[0] == 'E') && (value[1] == 'n' || value[1] == 'N') &&
           value[2] == '\0';
}
}  // namespace

Language CurrentLanguage() { return gLanguage.load(std::memory_order_relaxed); }

void SetLanguage(Language language) { gLanguage.store(language, std::memory_order_relaxed); }

Language LanguageFromChoice(const char* commandLine, const char* environment) {
    // A command-line value wins even when unrecognised: "fr" there with "en" in the environment
    // gives Japanese.
    const char* choice = commandLine != nullptr ? commandLine : environment;
    return IsEnglish(choice) ? Language::English : Language::Japanese;
}

const char* TakeLanguageArgument(int& argc, char** argv) {
    const char* chosen = nullptr;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        // A trailing --lang without a value stays in argv. When the option is repeated, the last
        // one wins.
        if (std::strcmp(arg, "--lang") == 0 && i + 1 < argc) {
            chosen = argv[++i];
            continue;
        }
        if (std::strncmp(arg, "--lang=", 7) == 0) {
            chosen = arg + 7;
            continue;
        }
        // kept never passes i, so compacting in place overwrites no unread argument.
        argv[kept++] = argv[i];
    }
    if (kept < argc) argv[kept] = nullptr;
    argc = kept;
    return chosen;
}

Language TakeLanguageChoice(int& argc, char** argv) {
    const char* chosen = TakeLanguageArgument(argc, argv);
    return LanguageFromChoice(chosen, std::getenv("VANTREL2_LANG"));
}

std::string FillIn(std::string_view pattern, std::initializer_list<std::string> pieces) {
    std::string out;
    out.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        // %1 takes the first piece; with two pieces, "%3" stays as written. Inserted text is not
        // scanned again.
        if (c == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
            const auto n = static_cast<std::size_t>(pattern[i + 1] - '1');
            if (n < pieces.size()) {
                out += pieces.begin()[n];
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

}  // namespace vantrel2
