// The message box's text, as the desktop's box and the page's show it: bounded so that a box
// stays quick to lay out, never splitting a character.
#include <gtest/gtest.h>

#include <string>

#include "game/MessageText.h"

namespace vantrel2::testing {
namespace {

std::string Repeat(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

// Texts the game shows come out whole; a long run loses its middle, and a text past the most a
// box shows loses its end, each cut marked.
TEST(MessageTextTest, ShortTextsComeOutWhole) {
    for (const std::string& text :
         {std::string("ステージくりあ！！"), std::string(), Repeat("あ", 32767),
          Repeat("word ", 7000), "x" + Repeat("y", 998) + "z", Repeat(Repeat("c", 900) + "\n", 40)})
        EXPECT_EQ(BoundedText(text), text) << text.substr(0, 40);
}

TEST(MessageTextTest, CutsAreMarkedAndKeepBothEndsOfALongRun) {
    const std::string path = "「/picked/" + Repeat("a", 60000) + ".mt2」を読めません。";
    const std::string shown = BoundedText(path);
    EXPECT_LT(shown.size(), 1100u);
    EXPECT_EQ(shown.rfind("「/picked/aaa", 0), 0u);
    EXPECT_NE(shown.find("a…a"), std::string::npos);
    EXPECT_EQ(shown.substr(shown.size() - std::string("aaa.mt2」を読めません。").size()),
              "aaa.mt2」を読めません。");
    // No character is split: 20 000 emoji fill the 40 000 units, then the mark; a letter of
    // two units where the kept start of a run ends is left out whole.
    EXPECT_EQ(BoundedText(Repeat("😀", 30000)), Repeat("😀", 20000) + "…");
    EXPECT_EQ(BoundedText(Repeat("d", 499) + "𝐀" + Repeat("e", 800)),
              Repeat("d", 499) + "…" + Repeat("e", 499));
}

}  // namespace
}  // namespace vantrel2::testing
