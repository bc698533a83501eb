// Share links: a user stage through a link's fragment and back through the game's own reader.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/StageFile.h"
#include "files/StageLink.h"
#include "support/TempFolder.h"

namespace vantrel2::testing {
namespace {

UserStage Stage(const std::string& message) {
    UserStage s;
    s.values.TileMap = "1" + std::string(119, '0') + "8";
    s.values.OverlayMap = std::string(60, '0') + "2" + std::string(60, '0');
    s.values.limits = {"3", "0", "12", "0", "32767"};
    s.StageMessage = message;
    return s;
}

// What the game reads from the bytes a link carries, written to a file as the page does it.
Result<UserStage> ReadBack(const std::string& link) {
    auto bytes = StageLinkBytes(link);
    if (!bytes) return Result<UserStage>::Fail("link: " + bytes.error());
    TempFolder dir;
    return ReadUserStage(dir.Write("shared.mt2", bytes.value()));
}

TEST(StageLinkTest, EveryMessageAnItemCanCarryComesBackAsItWas) {
    const std::vector<std::string> messages = {"よくできました！",
                                               "CONNECT:next.mt2",
                                               "",
                                               "CONNECT: name with spaces.mt2",
                                               "comma, inside",
                                               "  leading spaces",
                                               "two\r\nlines",
                                               "a quote \" inside",
                                               "trailing spaces  ",
                                               "ｶﾀｶﾅ と ∞ と ★"};
    for (const std::string& message : messages) {
        auto link = MakeStageLink("http://localhost:8020/", Stage(message));
        ASSERT_TRUE(link) << message << ": " << link.error();
        EXPECT_EQ(link->rfind("http://localhost:8020/#mt2=", 0), 0u) << *link;
        EXPECT_EQ(link->find_first_of("+/=", 27), std::string::npos) << *link;
        auto back = ReadBack(*link);
        ASSERT_TRUE(back) << message << ": " << back.error();
        EXPECT_EQ(back->StageMessage, message);
        EXPECT_EQ(back->values.TileMap, Stage(message).values.TileMap);
        EXPECT_EQ(back->values.OverlayMap, Stage(message).values.OverlayMap);
        EXPECT_EQ(back->values.limits, Stage(message).values.limits);
    }
}

TEST(StageLinkTest, ALinkCarriesTheBytesOfTheStagesFile) {
    // What the editor saves and what it shares are the same file.
    auto link = MakeStageLink("http://localhost:8020/", Stage("ステージくりあ！！"));
    ASSERT_TRUE(link) << link.error();
    auto bytes = StageLinkBytes(*link);
    ASSERT_TRUE(bytes) << bytes.error();
    EXPECT_EQ(bytes.value(), UserStageBytes(Stage("ステージくりあ！！")).value());
}

TEST(StageLinkTest, AStageNoFileCanHoldMakesNoLink) {
    struct Case {
        UserStage stage;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {Stage("smile \xF0\x9F\x98\x80"), "Shift JIS で書けない"},
        {Stage("\"quoted\", and a comma"), "一緒には書けません"},
        {Stage(std::string(kMaxStageLinkBytes, 'a')), "大きすぎて"},
    };
    for (const Case& c : cases) {
        auto link = MakeStageLink("http://localhost:8020/", c.stage);
        ASSERT_FALSE(link) << c.reason;
        EXPECT_NE(link.error().find(c.reason), std::string::npos) << link.error();
    }
}

// The bound of a link's bytes is one for the maker and the reader: a stage file of exactly
// kMaxStageLinkBytes makes a link that reads back; one byte more makes none, and a link that
// carries more is refused however it is padded.
TEST(StageLinkTest, MakerAndReaderKeepToTheSameBound) {
    const std::size_t around = UserStageBytes(Stage("")).value().size();
    auto most = MakeStageLink("http://localhost:8020/",
                              Stage(std::string(kMaxStageLinkBytes - around, 'a')));
    ASSERT_TRUE(most) << most.error();
    auto back = StageLinkBytes(*most);
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(back->size(), kMaxStageLinkBytes);

    auto over = MakeStageLink("http://localhost:8020/",
                              Stage(std::string(kMaxStageLinkBytes + 1 - around, 'a')));
    ASSERT_FALSE(over);
    EXPECT_NE(over.error().find("大きすぎて"), std::string::npos) << over.error();

    // "A" is six zero bits: n bytes are n / 3 groups of four characters and two or three more
    // for the bytes left over.
    struct Case {
        std::size_t bytes;
        std::size_t characters;
    };
    for (const Case& c : {Case{kMaxStageLinkBytes, 87382}, Case{kMaxStageLinkBytes + 1, 87383},
                          Case{kMaxStageLinkBytes + 2, 87384}}) {
        std::string fragment = "#mt2=" + std::string(c.characters, 'A');
        for (int padded = 0; padded < 2; ++padded, fragment += "==") {
            auto got = StageLinkBytes(fragment);
            if (c.bytes <= kMaxStageLinkBytes) {
                ASSERT_TRUE(got) << c.bytes << ": " << got.error();
                EXPECT_EQ(got->size(), c.bytes);
            } else {
                ASSERT_FALSE(got) << c.bytes << " bytes, padded " << padded;
                EXPECT_NE(got.error().find("長すぎます"), std::string::npos) << got.error();
            }
        }
    }
}

TEST(StageLinkTest, TheAddressIsTheOneGivenWithoutAFragment) {
    auto link = MakeStageLink("https://example.org/game/index.html#mt2=old", Stage("x"));
    ASSERT_TRUE(link);
    EXPECT_EQ(link->rfind("https://example.org/game/index.html#mt2=", 0), 0u);
    EXPECT_EQ(link->find("old"), std::string::npos);
}

TEST(StageLinkTest, TheFragmentAloneWithOrWithoutHashOrPaddingIsEnough) {
    auto link = MakeStageLink("http://localhost:8020/", Stage("ab"));
    ASSERT_TRUE(link);
    const std::string fragment = link->substr(link->find('#') + 1);
    auto bytes = UserStageBytes(Stage("ab"));
    std::string padded = fragment;
    while ((padded.size() - kStageLinkKey.size()) % 4 != 0) padded += '=';
    for (const std::string& form : {*link, fragment, "#" + fragment, padded}) {
        auto got = StageLinkBytes(form);
        ASSERT_TRUE(got) << form << ": " << got.error();
        EXPECT_EQ(got.value(), bytes.value());
    }
    // Two bytes end in a group of three characters whose spare bits are zero.
    auto two = StageLinkBytes("#mt2=QUI");
    ASSERT_TRUE(two) << two.error();
    EXPECT_EQ(two.value(), "AB");
}

TEST(StageLinkTest, AnythingElseIsRefusedWithItsReason) {
    struct Case {
        std::string link;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"", "共有リンクではありません"},
        {"http://localhost:8020/", "共有リンクではありません"},
        {"http://localhost:8020/#stage=QUJD", "共有リンクではありません"},
        {"#mt2=", "ステージがありません"},
        {"#mt2=QU$D", "使えない文字があります (ステージの部分の 3 文字目)"},
        {"#mt2=QUJD+w", "使えない文字"},  // plain base64, not base64url
        {"#mt2=QUJDR", "途中で切れています"},
        {"#mt2=QUJ", "途中で切れています"},  // spare bits set, which no writer does
        {"#mt2=" + std::string(kMaxStageLinkBytes * 2, 'Q'), "長すぎます"},
    };
    for (const Case& c : cases) {
        auto got = StageLinkBytes(c.link);
        ASSERT_FALSE(got) << c.link;
        EXPECT_NE(got.error().find(c.reason), std::string::npos) << c.link << ": " << got.error();
    }
}

TEST(StageLinkTest, ALinkToABrokenFileIsRefusedByTheGamesReader) {
    // Bytes that are no user stage file travel in a link like any others; reading them says
    // what is wrong, as it would for a file opened from the menu.
    const std::string fragment = "#mt2=" + std::string("MTIz");  // "123": one item, no more
    auto back = ReadBack(fragment);
    ASSERT_FALSE(back);
    EXPECT_NE(back.error().find("を読めません"), std::string::npos) << back.error();
}

}  // namespace
}  // namespace vantrel2::testing
