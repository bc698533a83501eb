// The stage tool as a player runs it: what `check` prints and the exit status it ends with.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace {

const std::string kTool = VANTREL2_STAGE_TOOL;
const std::string kFixtures = VANTREL2_STAGE_FIXTURES;

struct ToolRun {
    int status;
    std::string out;
};

ToolRun Tool(const std::string& args) {
    ToolRun run{-1, {}};
    std::FILE* p = ::popen((kTool + " " + args + " 2>&1").c_str(), "r");
    if (!p) return run;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, p)) run.out.append(buffer, n);
    const int raw = ::pclose(p);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

struct CheckCase {
    const char* files;
    int status;
    const char* line;  // a line the output holds
};

class StageToolCheck : public testing::TestWithParam<CheckCase> {};

TEST_P(StageToolCheck, EndsWithItsStatus) {
    const CheckCase& c = GetParam();
    std::string files;
    for (std::string rest = c.files; !rest.empty();) {
        const std::size_t space = rest.find(' ');
        files += " " + kFixtures + "/" + rest.substr(0, space);
        rest = space == std::string::npos ? "" : rest.substr(space + 1);
    }
    const ToolRun run = Tool("check" + files);
    EXPECT_EQ(run.status, c.status) << run.out;
    EXPECT_NE(run.out.find(c.line), std::string::npos) << run.out;
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, StageToolCheck,
    testing::Values(CheckCase{"good.mt2", 0, "good.mt2: 問題はありません\n"},
                    CheckCase{"face-warnings.mt2", 3, "face-warnings.mt2: 警告: 銀の宝石が 1 個"},
                    // A problem outweighs a warning, and each file gets its own lines.
                    CheckCase{"face-warnings.mt2 bad-limit.mt2 good.mt2", 1,
                              "good.mt2: 問題はありません\n"},
                    CheckCase{"", 2, "check needs at least one FILE"}));

}  // namespace
