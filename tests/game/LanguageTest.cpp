/*
 * Checks the pairs of Japanese and English texts against each other, and how the command line and
 * the environment choose between the two languages. The catalogue tests walk the whole table and
 * read both languages of an entry directly, without touching the language in force. The tests of
 * shown texts do depend on that shared setting, so they call SetLanguage before each group of
 * reads. The choice tests build an argv like the one main receives, because the language argument
 * is removed from it in place.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/Language.h"
#include "game/TextCatalogue.h"
#include "support/Japanese.h"

namespace vantrel2 {
namespace {

using testing::CodePoints;
using testing::IsJapanese;

// The placeholders of a text in order of their numbers: "%2 ... %1" gives "%1%2".
std::string Placeholders(std::string_view s) {
    std::vector<std::string> found;
    // Searching on from at + 1 finds the "%1" inside "%%1" as well; a "%" at the end, or before
    // anything but 1 to 9, is skipped.
    for (std::size_t at = s.find('%'); at != std::string_view::npos; at = s.find('%', at + 1))
        if (at + 1 < s.size() && s[at + 1] >= '1' && s[at + 1] <= '9')
            found.emplace_back(s.substr(at, 2));
    // Sorted because the two languages may order their words differently. Repeats are kept, so "%1
    // %1" does not match a single "%1".
    std::sort(found.begin(), found.end());
    std::string joined;
    for (const std::string& p : found) joined += p;
    return joined;
}

// How many access keys a caption marks: the "&" of "ゲーム(&G)" or of "&Game".
int AccessKeys(std::string_view s) { return static_cast<int>(std::count(s.begin(), s.end(), '&')); }

TEST(TextCatalogue, EveryEnglishTextIsWholeAndFreeOfJapanese) {
    // Without this, a table that had become empty would pass, as the loop would check nothing.
    ASSERT_GT(std::size(kTextCatalogue), 50u);
    for (const CatalogueEntry& entry : kTextCatalogue) {
        SCOPED_TRACE(std::string(entry.name));
        const std::string_view ja = entry.text->In(Language::Japanese);
        const std::string_view en = entry.text->In(Language::English);
        EXPECT_FALSE(ja.empty());
        EXPECT_FALSE(en.empty());
        for (long c : CodePoints(en)) {
            EXPECT_NE(c, -1) << "not UTF-8: " << en;
            EXPECT_FALSE(IsJapanese(c)) << "U+" << std::hex << c << " in: " << en;
        }
        for (long c : CodePoints(ja)) EXPECT_NE(c, -1) << "not UTF-8: " << ja;
        EXPECT_EQ(Placeholders(ja), Placeholders(en)) << ja << " / " << en;
        // A menu caption keeps one access key in English too, before a letter.
        EXPECT_EQ(AccessKeys(ja), AccessKeys(en)) << ja << " / " << en;
        const auto amp = en.find('&');
        // The cast is needed because a UTF-8 byte above 0x7F can be a negative char, for which
        // isalpha is undefined.
        if (amp != std::string_view::npos) {
            EXPECT_TRUE(amp + 1 < en.size() &&
                        std::isalpha(static_cast<unsigned char>(en[amp + 1])))
                << en;
        }
    }
}

TEST(TextCatalogue, EveryNameIsListedOnce) {
    std::vector<std::string_view> names;
    for (const CatalogueEntry& entry : kTextCatalogue) names.push_back(entry.name);
    // Sorting brings equal names side by side, the only place adjacent_find looks for them.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
}

TEST(TextCatalogue, ATextReadsTheLanguageChosenWhenItIsShown) {
    SetLanguage(Language::English);
    // Copied into a std::string at once, so the words stay English after the language changes
    // below; the same constant then gives the Japanese ones.
    const std::string english = text::kStartButton;
    SetLanguage(Language::Japanese);
    const std::string japanese = text::kStartButton;
    EXPECT_EQ(english, "Start");
    EXPECT_EQ(japanese, "スタート");
    EXPECT_EQ(std::string("[") + text::kStartButton + "]", "[スタート]");
}

TEST(TextCatalogue, OneMoveIsSaidInTheSingular) {
    SetLanguage(Language::English);
    EXPECT_EQ(text::MovesText(1), "1 move");
    EXPECT_EQ(text::MovesText(12), "12 moves");
    SetLanguage(Language::Japanese);
    EXPECT_EQ(text::MovesText(1), "1 手");
    EXPECT_EQ(text::MovesText(12), "12 手");
}

TEST(Language, TheCommandLineOrTheEnvironmentChoosesEnglishAndNothingElseDoes) {
    struct Case {
        const char* commandLine;
        const char* environment;
        Language expected;
    };
    // A command line value that is present decides alone, even when it is empty or unknown: ""
    // beside "en" in the environment gives Japanese. Only the whole word counts, so "english" and
    // "en_US.UTF-8" do not choose English.
    const Case cases[] = {
        {nullptr, nullptr, Language::Japanese},
        {"en", nullptr, Language::English},
        {"EN", nullptr, Language::English},
        {nullptr, "en", Language::English},
        {"ja", "en", Language::Japanese},
        {"en", "ja", Language::English},
        {"english", nullptr, Language::Japanese},
        {"", "en", Language::Japanese},
        {nullptr, "en_US.UTF-8", Language::Japanese},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LanguageFromChoice(c.commandLine, c.environment), c.expected)
            << (c.commandLine ? c.commandLine : "(none)") << " / "
            << (c.environment ? c.environment : "(none)");
}

TEST(Language, TheArgumentIsTakenOutOfTheCommandLine) {
    struct Case {
        std::vector<std::string> args;
        const char* chosen;
        std::vector<std::string> left;
    };
    const Case cases[] = {
        {{"game", "--lang", "en", "stage.mt2"}, "en", {"game", "stage.mt2"}},
        {{"game", "--lang=en"}, "en", {"game"}},
        {{"game", "-style", "fusion"}, nullptr, {"game", "-style", "fusion"}},
        {{"game", "--lang"}, nullptr, {"game", "--lang"}},  // no value: left for the front end
    };
    for (const Case& c : cases) {
        std::vector<std::string> storage = c.args;
        std::vector<char*> argv;
        // These pointers lead into the strings of storage, which must stay alive and unchanged
        // while argv is in use.
        for (std::string& a : storage) argv.push_back(a.data());
        argv.push_back(nullptr);
        int argc = static_cast<int>(c.args.size());
        // Lowers argc and closes the gap in argv: in the first case argc goes from 4 to 2,
        // "stage.mt2" moves up to index 1 and argv[2] is null.
        const char* chosen = TakeLanguageArgument(argc, argv.data());
        // A std::string cannot be made from a null pointer, so null is compared as an empty text.
        EXPECT_EQ(chosen ? std::string(chosen) : "", c.chosen ? std::string(c.chosen) : "");
        std::vector<std::string> left(argv.begin(), argv.begin() + argc);
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(argv[argc], nullptr);
    }
}

// The desktop programs' whole choice: the argument first, else the environment.
TEST(Language, TheArgumentWinsOverTheEnvironment) {
    struct Case {
        std::vector<std::string> args;
        const char* environment;  // null: unset
        Language expected;
    };
    const Case cases[] = {
        {{"game"}, nullptr, Language::Japanese},
        {{"game"}, "en", Language::English},
        {{"game", "--lang", "ja"}, "en", Language::Japanese},
        {{"game", "--lang=en"}, "ja", Language::English},
    };
    for (const Case& c : cases) {
        // Each case sets or removes the variable itself, so neither the caller's environment nor
        // the case before can decide the result.
        if (c.environment)
            ::setenv("VANTREL2_LANG", c.environment, 1);
        else
            ::unsetenv("VANTREL2_LANG");
        std::vector<std::string> storage = c.args;
        std::vector<char*> argv;
        for (std::string& a : storage) argv.push_back(a.data());
        argv.push_back(nullptr);
        int argc = static_cast<int>(c.args.size());
        EXPECT_EQ(TakeLanguageChoice(argc, argv.data()), c.expected) << c.args.back();
        // Every case holds nothing but the program's name and the language argument, so one entry
        // must remain.
        EXPECT_EQ(argc, 1);
    }
    ::unsetenv("VANTREL2_LANG");
}

}  // namespace
}  // namespace vantrel2
