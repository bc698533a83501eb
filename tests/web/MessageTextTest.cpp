// The page's boxes bound their text as the desktop's message box does: the same text comes out
// of both for the texts the game shows (paths, Japanese, numbers, words, emoji), and the cuts
// fall where the desktop's fall.
#include <gtest/gtest.h>

#include <QString>
#include <string>
#include <vector>

#include "ui/MessageDialog.h"
#include "web/src/MessageText.h"

namespace vantrel2::testing {
namespace {

std::string Repeat(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

std::string Desktop(const std::string& text) {
    return ui::BoundedText(QString::fromStdString(text)).toStdString();
}

TEST(MessageTextTest, TheSameTextAsTheDesktopsBox) {
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"a short message", "ステージくりあ！！"},
        {"an empty message", ""},
        {"a path of 60 000 letters",
         "「/home/player/" + Repeat("a", 60000) + ".mt2」を読めません。\nファイルがありません"},
        {"32 767 hiragana: Japanese breaks between its characters", Repeat("あ", 32767)},
        {"50 000 kanji: the end is cut", Repeat("漢", 50000)},
        {"a run of exactly 1000 letters", "x" + Repeat("y", 998) + "z"},
        {"a run of 1001 letters", Repeat("y", 1001)},
        {"digits after a slash and a hyphen", "/" + Repeat("1", 600) + "-" + Repeat("2", 600)},
        {"words and spaces", Repeat("word ", 12000)},
        {"spaces after an opening bracket", "「   " + Repeat("b", 1200)},
        {"a file name with dots and commas", Repeat("x.y,z", 300)},
        {"a version number", Repeat("v1.2/3", 300)},
        {"brackets and closing marks", Repeat("(a)", 400) + Repeat("「い」、", 300)},
        {"lines", Repeat(Repeat("c", 900) + "\n", 50)},
        {"emoji, two units each", Repeat("😀", 30000)},
        {"long vowel marks and small kana", Repeat("ー", 1200) + Repeat("ッ", 1200)},
    };
    for (const Case& c : cases) EXPECT_EQ(web::BoundedText(c.text), Desktop(c.text)) << c.name;
}

TEST(MessageTextTest, CutsAreMarkedAndKeepBothEndsOfALongRun) {
    const std::string path = "「/picked/" + Repeat("a", 60000) + ".mt2」を読めません。";
    const std::string shown = web::BoundedText(path);
    EXPECT_LT(shown.size(), 1100u);
    EXPECT_EQ(shown.rfind("「/picked/aaa", 0), 0u);
    EXPECT_NE(shown.find("a…a"), std::string::npos);
    EXPECT_EQ(shown.substr(shown.size() - std::string("aaa.mt2」を読めません。").size()),
              "aaa.mt2」を読めません。");
    // No character is split: 20 000 emoji fill the 40 000 units, then the mark; a letter of
    // two units where the kept start of a run ends is left out whole.
    EXPECT_EQ(web::BoundedText(Repeat("😀", 30000)), Repeat("😀", 20000) + "…");
    EXPECT_EQ(web::BoundedText(Repeat("d", 499) + "𝐀" + Repeat("e", 800)),
              Repeat("d", 499) + "…" + Repeat("e", 499));
}

}  // namespace
}  // namespace vantrel2::testing
