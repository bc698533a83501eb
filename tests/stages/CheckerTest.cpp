// The stage checker's reports for small broken files: each fault named at its item.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "tools/stage/Checker.h"

namespace vantrel2::stage {
namespace {

const std::string kFixtures = VANTREL2_STAGE_FIXTURES;

struct Expected {
    int record;
    int item;
    const char* itemName;
    const char* fragment;  // a piece of the reason
};

struct CheckerCase {
    const char* file;
    std::vector<Expected> problems;  // all of them, in order
};

class CheckerReports : public testing::TestWithParam<CheckerCase> {};

TEST_P(CheckerReports, EveryProblemAtItsItem) {
    const CheckerCase& c = GetParam();
    const std::vector<Problem> found = CheckFile(kFixtures + "/" + c.file);
    ASSERT_EQ(found.size(), c.problems.size()) << [&] {
        std::string all;
        for (const Problem& p : found) all += FormatProblem(p) + "\n";
        return all;
    }();
    for (std::size_t i = 0; i < found.size(); ++i) {
        EXPECT_EQ(found[i].record, c.problems[i].record) << i;
        EXPECT_EQ(found[i].item, c.problems[i].item) << i;
        EXPECT_EQ(found[i].itemName, c.problems[i].itemName) << i;
        EXPECT_NE(found[i].what.find(c.problems[i].fragment), std::string::npos)
            << FormatProblem(found[i]);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, CheckerReports,
    testing::Values(
        CheckerCase{"good.mt2", {}}, CheckerCase{"connect-good.mt2", {}},
        CheckerCase{"short-map.mt2", {{0, 1, "TileMap", "120"}}},
        CheckerCase{"bad-digit.mt2", {{0, 1, "TileMap", "「x」"}, {0, 2, "OverlayMap", "「3」"}}},
        CheckerCase{"bad-limit.mt2",
                    {{0, 4, "BlueGem limit", "-1"},
                     {0, 6, "GreenGem limit", "abc"},
                     {0, 8, "RedGem limit", "2.5"}}},
        CheckerCase{"too-few-items.mt2", {{0, 8, "RedGem limit", "too few items"}}},
        CheckerCase{"bad-shift-jis.mt2", {{0, 3, "StageMessage", "Shift JIS"}}},
        CheckerCase{"missing-connect.mt2", {{0, 3, "StageMessage", "nowhere.mt2"}}},
        CheckerCase{"two-records.stg",
                    {{2, 7, "MagentaGem limit", "99999"}, {0, 0, "", "2 complete records"}}},
        CheckerCase{"bad-label-short-record.stg",
                    {{1, 1, "label", "Shift JIS"},
                     {2, 2, "TileMap", "103"},
                     {2, 6, "GreenGem limit", "too few items"},
                     {0, 0, "", "1 complete records"}}}),
    [](const testing::TestParamInfo<CheckerCase>& info) {
        std::string name;
        for (const char* p = info.param.file; *p; ++p)
            name += (std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_');
        return name;
    });

TEST(Checker, MissingFileIsOneProblem) {
    const std::vector<Problem> found = CheckFile(kFixtures + "/no-such-file.stg");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_NE(found[0].what.find("cannot be read"), std::string::npos);
}

TEST(Checker, FormatsScriptReadableLines) {
    EXPECT_EQ(FormatProblem({"a.stg", 3, 2, "TileMap", "short"}),
              "a.stg: record 3: item 2 (TileMap): short");
    EXPECT_EQ(FormatProblem({"b.mt2", 0, 5, "SilverGem limit", "bad"}),
              "b.mt2: item 5 (SilverGem limit): bad");
    EXPECT_EQ(FormatProblem({"c.stg", 0, 0, "", "holds 2"}), "c.stg: holds 2");
}

}  // namespace
}  // namespace vantrel2::stage
