// Stage records and user stage files: which items a stage reads, and the values refused at load.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "files/StageFile.h"
#include "game/StageCheck.h"
#include "support/StageText.h"
#include "support/TempFolder.h"

namespace vantrel2::testing {
namespace {

std::string Fixture(const std::string& name) { return std::string(VANTREL2_FIXTURES) + "/" + name; }

// Each record of the fixture says which stage it is: its tile map starts with the stage number
// in two digits, its overlay has a coin in the cell of that number, its limits are 10N+1..10N+5.
class ThirtyStages : public ::testing::TestWithParam<int> {};

TEST_P(ThirtyStages, RecordNReadsItsOwnSevenItems) {
    const int n = GetParam();
    auto record = LoadStageRecord(Fixture("thirty-stages.stg"), n);
    ASSERT_TRUE(record) << record.error();
    char number[3];
    std::snprintf(number, sizeof number, "%02d", n);
    EXPECT_EQ(record->values.TileMap, std::string(number) + std::string(119, '0'));
    std::string overlay = kZeroMap;
    overlay[n] = '2';
    EXPECT_EQ(record->values.OverlayMap, overlay);
    for (int k = 0; k < 5; ++k) EXPECT_EQ(record->values.limits[k], std::to_string(10 * n + k + 1));
}

INSTANTIATE_TEST_SUITE_P(FirstSecondLast, ThirtyStages, ::testing::Values(1, 2, 30));

TEST(StageRecordTest, PastTheLastRecordThereIsNoStage) {
    for (std::int64_t n :
         {std::int64_t{31}, std::int64_t{1000}, std::numeric_limits<std::int64_t>::max()}) {
        auto record = LoadStageRecord(Fixture("thirty-stages.stg"), n);
        EXPECT_FALSE(record) << n;
        EXPECT_NE(record.error().find("記録がありません"), std::string::npos) << record.error();
    }
}

TEST(StageRecordTest, BelowOneNothingIsDroppedAndTheFirstItemIsTheMap) {
    // With no drop at all, item 1 (a label in a real stage file) is taken as the tile map.
    TempFolder dir;
    std::string tile = std::string("9").append(120, '0');
    std::string path = dir.Write("odd.stg", Lines({tile, kZeroMap, "1", "2", "3", "4", "5", "x"}));
    for (std::int64_t n : {0, -1, -40}) {
        auto record = LoadStageRecord(path, n);
        ASSERT_TRUE(record) << n << ": " << record.error();
        EXPECT_EQ(record->values.TileMap, tile);
        EXPECT_EQ(record->values.limits[4], "5");
    }
    // The file as a real stage file: stage 1's label is item 1, so its map is "0000...".
    auto label = LoadStageRecord(Fixture("thirty-stages.stg"), 0);
    EXPECT_FALSE(label);
}

TEST(StageRecordTest, ACommaInALabelCountsOnlyOutsideQuotes) {
    // Stage 1's label is quoted and holds a comma; stage 2's holds one unquoted and so shifts
    // its record by an item, which leaves it with a map that is not one.
    const std::string path = Fixture("labels-with-commas.stg");
    auto first = LoadStageRecord(path, 1);
    ASSERT_TRUE(first) << first.error();
    EXPECT_EQ(first->values.TileMap, kZeroMap);
    auto second = LoadStageRecord(path, 2);
    ASSERT_FALSE(second);
    EXPECT_NE(second.error().find("ステージ 2"), std::string::npos) << second.error();
    EXPECT_NE(second.error().find("マップ"), std::string::npos) << second.error();
}

TEST(UserStageTest, ReadsTheEightItemsAndNothingAfter) {
    TempFolder dir;
    std::string tile = std::string("1").append(119, '0').append("8");
    std::string path = dir.Write("a.mt2", Lines({tile, kZeroMap, "CONNECT:b.mt2", "1", "2", "3",
                                                 "4", "5", "\"never closed"}));
    auto stage = LoadUserStage(path);
    ASSERT_TRUE(stage) << stage.error();
    EXPECT_EQ(stage->values.TileMap, tile);
    EXPECT_EQ(stage->StageMessage, "CONNECT:b.mt2");
    EXPECT_EQ(stage->values.limits[0], "1");
    EXPECT_EQ(stage->values.limits[4], "5");
}

TEST(UserStageTest, SevenItemsFailNamingTheMissingOne) {
    auto stage = LoadUserStage(Fixture("seven-items.mt2"));
    ASSERT_FALSE(stage);
    EXPECT_NE(stage.error().find("赤い宝石の制限"), std::string::npos) << stage.error();
}

TEST(UserStageTest, ShiftJisMessageIsDecoded) {
    auto stage = LoadUserStage(Fixture("sjis-message.mt2"));
    ASSERT_TRUE(stage) << stage.error();
    EXPECT_EQ(stage->StageMessage, "よくできました！");
}

// One item of an otherwise good user stage replaced; refused values name the item and the fault.
struct ValueCase {
    const char* name;
    int item;  // 1..8 of the user stage file
    std::string text;
    std::vector<std::string> reasonHas;  // empty: the stage loads
};

void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.name; }

class LoadedValues : public ::testing::TestWithParam<ValueCase> {};

TEST_P(LoadedValues, AreRefusedOutsideTheBoardsRules) {
    const ValueCase& c = GetParam();
    std::vector<std::string> items{kZeroMap, kZeroMap, "message", "1", "2", "3", "4", "5"};
    items[c.item - 1] = c.text;
    TempFolder dir;
    auto stage = LoadUserStage(dir.Write("case.mt2", Lines(items)));
    if (c.reasonHas.empty()) {
        EXPECT_TRUE(stage) << stage.error();
        return;
    }
    ASSERT_FALSE(stage);
    for (const std::string& part : c.reasonHas)
        EXPECT_NE(stage.error().find(part), std::string::npos) << stage.error();
}

std::string With(std::string map, int at, const std::string& what) {
    return map.replace(static_cast<std::size_t>(at - 1), 1, what);
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, LoadedValues,
    ::testing::Values(
        ValueCase{"MapOf121Digits", 1, std::string("9876543210").append(111, '1'), {}},
        ValueCase{"MapLongerThan121", 1, kZeroMap + "xyz", {}},
        ValueCase{"MapOf120", 1, std::string(120, '0'), {"マップ", "120"}},
        ValueCase{"EmptyMap", 1, "", {"マップ", "短すぎ"}},
        ValueCase{"LetterInMap", 1, With(kZeroMap, 50, "x"), {"マップ", "50 文字目", "「x」"}},
        ValueCase{"SpaceInMap", 1, With(kZeroMap, 121, " "), {"マップ", "121 文字目"}},
        ValueCase{
            "WideDigitInMap", 1, With(kZeroMap, 3, "\x82\x52"), {"マップ", "3 文字目", "「３」"}},
        ValueCase{"OverlayCoin", 2, With(kZeroMap, 1, "2"), {}},
        ValueCase{"OverlayDigit3",
                  2,
                  With(kZeroMap, 7, "3"),
                  {"爆弾と -1 のマップ", "7 文字目", "「3」"}},
        ValueCase{"OverlayOf100", 2, std::string(100, '0'), {"爆弾と -1 のマップ", "100"}},
        ValueCase{"LimitZero", 4, "0", {}}, ValueCase{"LimitTop", 8, "32767", {}},
        ValueCase{"LimitPastTop", 8, "32768", {"赤い宝石の制限", "32768"}},
        ValueCase{"NegativeLimit", 4, "-1", {"青い宝石の制限", "「-1」"}},
        ValueCase{"FractionLimit", 5, "2.5", {"銀の宝石の制限", "2.5"}},
        ValueCase{"WordLimit", 6, "many", {"緑の宝石の制限", "many"}},
        ValueCase{"EmptyLimit", 7, "", {"紫の宝石の制限"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StageRecordTest, ARecordWithABadValueIsRefusedWhole) {
    TempFolder dir;
    std::string path =
        dir.Write("bad.stg", Lines({"one", kZeroMap, kZeroMap, "1", "1", "1", "1", "1",  //
                                    "two", kZeroMap, kZeroMap, "1", "1", "1", "1", "1.5"}));
    EXPECT_TRUE(LoadStageRecord(path, 1));
    auto second = LoadStageRecord(path, 2);
    ASSERT_FALSE(second);
    EXPECT_NE(second.error().find("赤い宝石の制限"), std::string::npos) << second.error();
}

}  // namespace
}  // namespace vantrel2::testing
