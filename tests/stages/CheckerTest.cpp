// The stage checker's reports for small broken files: each fault named at its item.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "game/StageCheck.h"

namespace vantrel2 {
namespace {

// The build has to define this macro as a string literal. File names in the cases are relative to
// this folder, subfolder included, as in "windows/chain.mt2".
const std::string kFixtures = VANTREL2_STAGE_FIXTURES;

// One problem the checker has to report. Record 0 means no stage number is given, and item 0 with
// an empty name means the problem belongs to no single item.
struct Expected {
    int record;
    int item;
    const char* itemName;
    const char* fragment;  // a piece of the reason
    bool warning = false;
};

// An empty problem list is a claim too: the file has to come through without even a warning.
struct CheckerCase {
    const char* file;
    std::vector<Expected> problems;  // all of them, in order
};

// Named by its file, so the test's name stays the same from one build to the next.
void PrintTo(const CheckerCase& c, std::ostream* os) { *os << c.file; }

class CheckerReports : public ::testing::TestWithParam<CheckerCase> {};

TEST_P(CheckerReports, EveryProblemAtItsItem) {
    const CheckerCase& c = GetParam();
    const std::vector<Problem> found = CheckFile(kFixtures + "/" + c.file);
    // The count is fatal because the loop below uses one index for both lists. The lambda runs
    // only on failure, when it prints every problem found, so that a missing or extra one can be
    // told by sight.
    ASSERT_EQ(found.size(), c.problems.size()) << [&] {
        std::string all;
        for (const Problem& p : found) all += FormatProblem(p) + "\n";
        return all;
    }();
    for (std::size_t i = 0; i < found.size(); ++i) {
        EXPECT_EQ(found[i].record, c.problems[i].record) << i;
        EXPECT_EQ(found[i].item, c.problems[i].item) << i;
        EXPECT_EQ(found[i].itemName, c.problems[i].itemName) << i;
        EXPECT_EQ(found[i].warning, c.problems[i].warning) << i;
        // Only a fragment is looked for, so the wording around it may change, while the offending
        // value or count still has to be in the reason.
        EXPECT_NE(found[i].what.find(c.problems[i].fragment), std::string::npos)
            << FormatProblem(found[i]);
    }
}

// A record that stops early is reported at its first missing item: seven items in the file give a
// problem at item 8. In the last case the 13 items are eight of record 1 and five of record 2, so
// item 6 of record 2 is missing. Problems of the file as a whole come after those of its records.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, CheckerReports,
    ::testing::Values(
        CheckerCase{"good.mt2", {}}, CheckerCase{"connect-good.mt2", {}},
        CheckerCase{"short-map.mt2", {{0, 1, "マップ", "120 文字"}}},
        CheckerCase{"bad-digit.mt2",
                    {{0, 1, "マップ", "3 文字目「x」"}, {0, 2, "爆弾と -1 のマップ", "「3」"}}},
        CheckerCase{"bad-limit.mt2",
                    {{0, 4, "青い宝石の制限", "「-1」"},
                     {0, 6, "緑の宝石の制限", "「abc」"},
                     {0, 8, "赤い宝石の制限", "「2.5」"}}},
        CheckerCase{"too-few-items.mt2", {{0, 8, "赤い宝石の制限", "7 項目で終わって"}}},
        CheckerCase{"bad-shift-jis.mt2", {{0, 3, "メッセージ", "Shift JIS"}}},
        CheckerCase{"missing-connect.mt2", {{0, 3, "メッセージ", "「nowhere.mt2」"}}},
        // Made on Windows: "sub\NEXT.MT2" is the file Sub/next.mt2 beside it.
        CheckerCase{"windows/chain.mt2", {}},
        CheckerCase{"two-records.stg",
                    {{2, 7, "紫の宝石の制限", "「99999」"}, {0, 0, "", "記録が 2 ステージ分"}}},
        // Loads, but never clears: each reason on its own line, after the problems (none here).
        CheckerCase{"face-warnings.mt2",
                    {{0, 0, "", "青い宝石と青いソケットが合わせて 3 個", true},
                     {0, 0, "", "青いソケットが 2 個あるのに、青い宝石は 1 個", true},
                     {0, 0, "", "銀の宝石が 1 個", true},
                     {0, 0, "", "赤い宝石の制限が 0", true},
                     {0, 0, "", "赤い宝石が 1 個", true}}},
        CheckerCase{"bad-label-short-record.stg",
                    {{1, 1, "ラベル", "Shift JIS"},
                     {2, 2, "マップ", "103 文字"},
                     {2, 6, "緑の宝石の制限", "13 項目で終わって"},
                     {0, 0, "", "記録が 1 ステージ分"}}}),
    [](const ::testing::TestParamInfo<CheckerCase>& info) {
        // A test name may hold only letters, digits and underscores, so "windows/chain.mt2"
        // becomes "windows_chain_mt2". Two files that differ only in punctuation would get the
        // same name, which the test library refuses.
        std::string name;
        for (const char* p = info.param.file; *p; ++p)
            name += (std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_');
        return name;
    });

TEST(Checker, MissingFileIsOneProblem) {
    const std::vector<Problem> found = CheckFile(kFixtures + "/no-such-file.stg");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_NE(found[0].what.find("読めません"), std::string::npos);
}

// A zero record drops the stage part and a zero item drops the item part together with its name.
// The warning word stands just before the reason.
TEST(Checker, FormatsScriptReadableLines) {
    EXPECT_EQ(FormatProblem({"a.stg", 3, 2, "マップ", "短い"}),
              "a.stg: ステージ 3: 項目 2 (マップ): 短い");
    EXPECT_EQ(FormatProblem({"b.mt2", 0, 5, "銀の宝石の制限", "だめ"}),
              "b.mt2: 項目 5 (銀の宝石の制限): だめ");
    EXPECT_EQ(FormatProblem({"c.stg", 0, 0, "", "2 ステージ"}), "c.stg: 2 ステージ");
    EXPECT_EQ(FormatProblem({"d.stg", 4, 0, "", "残ります", true}),
              "d.stg: ステージ 4: 警告: 残ります");
}

}  // namespace
}  // namespace vantrel2
