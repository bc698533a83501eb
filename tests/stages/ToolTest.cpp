// The stage tool as a player runs it: what `check` prints and the exit status it ends with;
// a `build` that cannot read its source or write its output leaves the output as it was; what
// the tool holds and reads stays bounded, whatever the size of the file; `generate` refuses
// bad arguments before it makes anything, and writes chains and series that the same seed
// writes again.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "game/Board.h"
#include "game/Generator.h"
#include "game/Solver.h"
#include "game/StageCheck.h"
#include "support/BytesRead.h"
#include "support/Japanese.h"
#include "support/TempFolder.h"
#include "tools/stage/StageSource.h"

extern char** environ;

namespace {

using vantrel2::testing::FileNames;

const std::string kTool = VANTREL2_STAGE_TOOL;
const std::string kFixtures = VANTREL2_STAGE_FIXTURES;

struct ToolRun {
    int status;
    std::string out;
};

// Runs the tool with the arguments, or a whole shell command line when one is given.
ToolRun Tool(const std::string& args, const std::string& commandLine = "") {
    ToolRun run{-1, {}};
    const std::string line = commandLine.empty() ? kTool + " " + args : commandLine;
    std::FILE* p = ::popen(("{ " + line + "; } 2>&1").c_str(), "r");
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

void PrintTo(const CheckCase& c, std::ostream* os) { *os << "check " << c.files; }

class StageToolCheck : public ::testing::TestWithParam<CheckCase> {};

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
    ::testing::Values(CheckCase{"good.mt2", 0, "good.mt2: 問題はありません\n"},
                      CheckCase{"face-warnings.mt2", 3, "face-warnings.mt2: 警告: 銀の宝石が 1 個"},
                      // A problem outweighs a warning, and each file gets its own lines.
                      CheckCase{"face-warnings.mt2 bad-limit.mt2 good.mt2", 1,
                                "good.mt2: 問題はありません\n"},
                      CheckCase{"", 2, "check needs at least one FILE"}));

// --- Argument errors: status 2, the reason and where the usage is told, and nothing else -----

// What a usage error prints: its reason, then one line that points to the command's --help (the
// whole help would push the reason off the screen).
void ExpectUsageError(const ToolRun& run, const std::string& said, const std::string& command) {
    EXPECT_EQ(run.status, 2) << run.out;
    const std::string pointer = "Run 'vantrel2-stage " + (command.empty() ? "" : command + " ") +
                                "--help' for the usage.\n";
    EXPECT_EQ(run.out.find("vantrel2-stage: "), 0u) << run.out;
    EXPECT_NE(run.out.find(said), std::string::npos) << run.out;
    ASSERT_GE(run.out.size(), pointer.size()) << run.out;
    EXPECT_EQ(run.out.substr(run.out.size() - pointer.size()), pointer) << run.out;
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 2) << run.out;
}

struct ArgumentCase {
    const char* args;  // after the tool's name; {dir} is a folder of the test's own
    const char* said;
    const char* command;  // whose --help is pointed to; empty for the tool's
};

void PrintTo(const ArgumentCase& c, std::ostream* os) { *os << "'" << c.args << "'"; }

class StageToolArgumentError : public ::testing::TestWithParam<ArgumentCase> {};

TEST_P(StageToolArgumentError, EndsWithStatus2AndAShortReason) {
    vantrel2::testing::TempFolder dir;
    std::string args = GetParam().args;
    for (std::size_t at; (at = args.find("{dir}")) != std::string::npos;)
        args.replace(at, 5, dir.path().string());
    const ToolRun run = Tool(args);
    ExpectUsageError(run, GetParam().said, GetParam().command);
    EXPECT_TRUE(FileNames(dir.path()).empty()) << run.out;
}

INSTANTIATE_TEST_SUITE_P(
    Commands, StageToolArgumentError,
    ::testing::Values(
        ArgumentCase{"", "a COMMAND is needed", ""},
        ArgumentCase{"frobnicate", "unknown command \"frobnicate\"", ""},
        ArgumentCase{"check", "check needs at least one FILE", "check"},
        ArgumentCase{"check --all {dir}/a.mt2", "unknown option --all", "check"},
        ArgumentCase{"show", "a FILE is needed", "show"},
        ArgumentCase{"show {dir}/a.stg --stage 0", "at least 1, not \"0\"", "show"},
        ArgumentCase{"show {dir}/a.stg --first-moves", "unknown option --first-moves", "show"},
        ArgumentCase{"solve {dir}/a.stg --max-positions", "--max-positions needs a number",
                     "solve"},
        ArgumentCase{"solve {dir}/a.stg {dir}/b.stg", "only one FILE", "solve"},
        ArgumentCase{"build {dir}/source.txt", "build needs SOURCE and OUTPUT", "build"},
        ArgumentCase{"generate", "an OUT file is needed", "generate"},
        ArgumentCase{"generate --seed 1", "an OUT file is needed", "generate"},
        ArgumentCase{"generate --bogus {dir}/a.mt2", "unknown option --bogus", "generate"},
        ArgumentCase{"generate {dir}/a.mt2 --moves", "--moves needs a value", "generate"},
        ArgumentCase{"generate --seed 1 --seed 2 {dir}/a.mt2", "--seed is given twice", "generate"},
        ArgumentCase{"generate {dir}/a.mt2 {dir}/b.mt2", "only one OUT", "generate"},
        ArgumentCase{"generate --moves 4-x {dir}/a.mt2", "range of whole numbers", "generate"},
        ArgumentCase{"generate --count 0 {dir}/a.mt2", "--count needs a whole number from 1 to 100",
                     "generate"},
        ArgumentCase{"generate --count 101 {dir}/a.mt2", "from 1 to 100", "generate"},
        ArgumentCase{"generate --seed -3 {dir}/a.mt2", "--seed needs a whole number", "generate"},
        ArgumentCase{"generate --kinds walls,bombs {dir}/a.mt2", "宝石の色がありません",
                     "generate"}));

// --- build: the output is replaced only when everything succeeded ------------------------

// A source of three stages: its stage file is longer than a 512-byte file size limit, and
// short enough to stay in a stream's buffer until the file is closed.
std::string ThreeStageSource() {
    std::string out;
    for (int k = 1; k <= 3; ++k) {
        out += "stage stage " + std::to_string(k) + "\nlimits 1 0 0 0 0\nBb.........\n";
        for (int row = 1; row < 11; ++row) out += "...........\n";
    }
    return out;
}

struct BuildCase {
    const char* name;
    // Prepares the folder; gives the command line's start and the SOURCE to build from.
    std::function<std::string(vantrel2::testing::TempFolder&, std::string& source)> make;
    const char* said;  // a piece of what the tool says
};

void PrintTo(const BuildCase& c, std::ostream* os) { *os << c.name; }

class StageToolBuildFails : public testing::TestWithParam<BuildCase> {};

TEST_P(StageToolBuildFails, LeavesTheOutputAsItWas) {
    vantrel2::testing::TempFolder dir;
    const std::string good = "a good stage file, kept\r\n";
    const std::string output = dir.Write("out.stg", good);
    std::string source;
    const std::string prefix = GetParam().make(dir, source);
    const std::vector<std::string> before = FileNames(dir.path());
    // A pipe must not block the tool; the time limit only ends a tool that would.
    const ToolRun run =
        Tool("", prefix + "timeout 20 " + kTool + " build '" + source + "' '" + output + "'");
    EXPECT_EQ(run.status, 1) << run.out;
    EXPECT_NE(run.out.find(GetParam().said), std::string::npos) << run.out;
    EXPECT_EQ(dir.Read("out.stg"), good);
    EXPECT_EQ(FileNames(dir.path()), before);  // and no temporary file is left
}

INSTANTIATE_TEST_SUITE_P(
    Sources, StageToolBuildFails,
    testing::Values(
        BuildCase{"SourceIsAFolder",
                  [](vantrel2::testing::TempFolder& d, std::string& source) {
                      std::filesystem::create_directory(d.path() / "folder");
                      source = d.file("folder");
                      return std::string();
                  },
                  "フォルダー"},
        BuildCase{"SourceIsDevZero",
                  [](vantrel2::testing::TempFolder&, std::string& source) {
                      source = "/dev/zero";
                      return std::string();
                  },
                  "普通のファイルではありません"},
        BuildCase{"SourceIsAPipe",
                  [](vantrel2::testing::TempFolder& d, std::string& source) {
                      source = d.file("pipe");
                      ::mkfifo(source.c_str(), 0600);
                      return std::string();
                  },
                  "普通のファイルではありません"},
        BuildCase{"SourceIsEmpty",
                  [](vantrel2::testing::TempFolder& d, std::string& source) {
                      source = d.Write("empty.txt", "# nothing but a comment\n");
                      return std::string();
                  },
                  "holds no stage"},
        // A disk that takes 512 bytes and no more; a full disk sends no signal, so the limit's
        // signal is ignored too, and each write past it fails as one onto a full disk.
        BuildCase{"AFullDisk",
                  [](vantrel2::testing::TempFolder& d, std::string& source) {
                      source = d.Write("three.txt", ThreeStageSource());
                      return std::string("ulimit -f 1; trap '' XFSZ; ");
                  },
                  "書き込みに失敗しました"},
        // A label longer than the game's reader reads an item is never written.
        BuildCase{"ALabelTooLongToRead",
                  [](vantrel2::testing::TempFolder& d, std::string& source) {
                      std::string text = ThreeStageSource();
                      text.replace(0, text.find('\n'), "stage " + std::string(70000, 'x'));
                      source = d.Write("long.txt", text);
                      return std::string();
                  },
                  "長すぎます"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StageToolBuild, AMessageTooLongToReadWritesNoFile) {
    vantrel2::testing::TempFolder dir;
    std::string text = ThreeStageSource();
    text = text.substr(0, text.find("stage stage 2"));
    text.insert(text.find('\n') + 1, "message " + std::string(70000, 'm') + "\n");
    const std::string source = dir.Write("long.txt", text);
    const ToolRun run = Tool("build " + source + " " + dir.file("out.mt2"));
    EXPECT_EQ(run.status, 1) << run.out;
    EXPECT_NE(run.out.find("長すぎます"), std::string::npos) << run.out;
    EXPECT_FALSE(std::filesystem::exists(dir.file("out.mt2")));
}

TEST(StageToolBuild, WritesTheStageFileWhenAllIsWell) {
    vantrel2::testing::TempFolder dir;
    const std::string source = dir.Write("three.txt", ThreeStageSource());
    const ToolRun run = Tool("build " + source + " " + dir.file("out.stg"));
    EXPECT_EQ(run.status, 1) << run.out;  // three stages are no series of thirty
    EXPECT_NE(run.out.find("記録が 3 ステージ分"), std::string::npos) << run.out;
    auto first = vantrel2::LoadStageRecord(dir.file("out.stg"), 1);
    ASSERT_TRUE(first) << first.error();
    EXPECT_EQ(first->label, "stage 1");
}

// --- Bounded: check streams what it finds, show reads only the record it shows --------------

TEST(StageToolCheckHuge, StopsAfterAThousandProblems) {
    vantrel2::testing::TempFolder dir;
    // Every eight commas are a record of empty items, seven problems each.
    const std::string path = dir.Write("commas.stg", std::string(4 * 1024 * 1024, ','));
    const ToolRun run = Tool("check " + path);
    EXPECT_EQ(run.status, 1);
    std::size_t lines = 0;
    for (char c : run.out) lines += c == '\n';
    EXPECT_EQ(lines, 1001u);
    EXPECT_NE(run.out.find("1000 件を超えたので、ここで読むのをやめます"), std::string::npos)
        << run.out.substr(run.out.size() > 500 ? run.out.size() - 500 : 0);
}

TEST(StageToolShow, ReadsNoFurtherThanTheRecordItShows) {
    vantrel2::testing::TempFolder dir;
    const std::string path = dir.file("long.stg");
    {
        std::ofstream out(path, std::ios::binary);
        std::string tile(121, '0'), overlay(121, '0');
        tile[12] = '1';
        tile[13] = '8';
        for (int n = 1; n <= 2; ++n)
            out << "label " << n << "\r\n"
                << tile << "\r\n"
                << overlay << "\r\n5\r\n5\r\n5\r\n5\r\n5\r\n";
        // Then eight megabytes of records of short items, which a full read would hold.
        const std::string item = "a\r\n";
        std::string block;
        for (int i = 0; i < 4096; ++i) block += item;
        for (int i = 0; i < 8 * 1024 * 1024 / static_cast<int>(block.size()); ++i) out << block;
    }
    std::optional<vantrel2::Result<vantrel2::stage::ShownStage>> shown;
    const long long read = vantrel2::testing::BytesReadBy(
        [&] { shown.emplace(vantrel2::stage::LoadShownStage(path, 2)); });
    ASSERT_TRUE(*shown) << (*shown).error();
    EXPECT_EQ((*shown)->title, path + ", stage 2: label 2");
    ASSERT_GE(read, 0) << "bytes read cannot be measured";
    EXPECT_LT(read, 1024 * 1024);
}

// --- generate: proved stages written only when all of them were made -------------------------

namespace generate {

struct BadCase {
    const char* name;
    // Prepares the folder; gives the arguments after "generate".
    std::function<std::string(vantrel2::testing::TempFolder&)> args;
    const char* said;
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class StageToolGenerateRefuses : public testing::TestWithParam<BadCase> {};

TEST_P(StageToolGenerateRefuses, WithAClearMessageAndNothingWritten) {
    vantrel2::testing::TempFolder dir;
    const std::string args = GetParam().args(dir);
    const std::vector<std::string> before = FileNames(dir.path());
    const ToolRun run = Tool("generate --seed 1 " + args);
    ExpectUsageError(run, GetParam().said, "generate");
    EXPECT_EQ(FileNames(dir.path()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, StageToolGenerateRefuses,
    testing::Values(
        BadCase{"EmptyRange", [](auto& d) { return "--moves '' " + d.file("out.mt2"); },
                "not an empty text"},
        BadCase{"MinAboveMax", [](auto& d) { return "--moves 9-5 " + d.file("out.mt2"); },
                "下限が上限を超えています"},
        // Past what the walk reaches it is refused at once, not searched for a minute.
        BadCase{"BeyondReach",
                [](auto& d) {
                    return "--moves " + std::to_string(vantrel2::kMostGeneratedMoves + 1) + " " +
                           d.file("out.mt2");
                },
                "手までのステージです"},
        BadCase{"ASeriesBeyondReach",
                [](auto& d) {
                    return "--moves 2-" + std::to_string(vantrel2::kMostGeneratedMoves + 1) + " " +
                           d.file("out.stg");
                },
                "手までのステージです"},
        BadCase{"UnknownKind", [](auto& d) { return "--kinds blue,lava " + d.file("out.mt2"); },
                "unknown kind \"lava\""},
        BadCase{"FolderMissing", [](auto& d) { return d.file("missing/out.mt2"); }, "がありません"},
        BadCase{"FolderIsAFile",
                [](auto& d) { return d.Write("plain.txt", "text\n") + "/out.mt2"; },
                "はフォルダーではありません"},
        BadCase{"OutIsAFolder",
                [](auto& d) {
                    std::filesystem::create_directory(d.path() / "out.mt2");
                    return d.file("out.mt2");
                },
                "普通のファイルではありません"},
        // The second file of the chain cannot be written, so the first is not written either.
        BadCase{"ALaterFileIsAFolder",
                [](auto& d) {
                    std::filesystem::create_directory(d.path() / "out-2.mt2");
                    return "--count 2 " + d.file("out.mt2");
                },
                "out-2.mt2: 書き込めません"},
        BadCase{"CountForASeries", [](auto& d) { return "--count 3 " + d.file("out.stg"); },
                "--count is for user stages"},
        BadCase{"NeitherMt2NorStg", [](auto& d) { return d.file("out.txt"); }, "must end in .mt2"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StageToolGenerate, WritesAChainThatTheSameSeedWritesAgain) {
    vantrel2::testing::TempFolder one, two;
    const std::string args = "generate --seed 5 --moves 4-6 --count 3 ";
    const ToolRun run = Tool(args + one.file("run.mt2"));
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("シード 5\n"), std::string::npos) << run.out;
    EXPECT_EQ(FileNames(one.path()),
              (std::vector<std::string>{"run-2.mt2", "run-3.mt2", "run.mt2"}));
    const char* const next[] = {"CONNECT:run-2.mt2", "CONNECT:run-3.mt2"};
    const char* const files[] = {"run.mt2", "run-2.mt2", "run-3.mt2"};
    for (int i = 0; i < 3; ++i) {
        auto stage = vantrel2::LoadUserStage(one.file(files[i]));
        ASSERT_TRUE(stage) << stage.error();
        if (i < 2) {
            EXPECT_EQ(stage->StageMessage, next[i]);
        } else {
            EXPECT_FALSE(stage->StageMessage.empty());
            EXPECT_FALSE(vantrel2::ChainedName(stage->StageMessage));
        }
    }
    ASSERT_EQ(Tool(args + two.file("run.mt2")).status, 0);
    for (const char* file : files) EXPECT_EQ(one.Read(file), two.Read(file)) << file;
}

TEST(StageToolGenerate, ShowsItsProgressOnATerminalOnly) {
    // script(1) gives the tool a terminal: a line written over itself tells the stage being made
    // and the boards tried. Into a pipe, as in the other tests, no such line is written.
    vantrel2::testing::TempFolder dir;
    const std::string args = "generate --seed 5 --moves 4-6 --count 2 ";
    const ToolRun shown =
        Tool("", "script -qec '" + kTool + " " + args + dir.file("a.mt2") + "' /dev/null");
    EXPECT_EQ(shown.status, 0) << shown.out;
    for (const char* line : {"\r\033[Kステージ 1/2 を作っています: 盤を ",
                             "\r\033[Kステージ 2/2 を作っています: 盤を "})
        EXPECT_NE(shown.out.find(line), std::string::npos) << shown.out;
    const ToolRun piped = Tool(args + dir.file("b.mt2"));
    EXPECT_EQ(piped.status, 0) << piped.out;
    EXPECT_EQ(piped.out.find("を作っています"), std::string::npos) << piped.out;
    EXPECT_EQ(piped.out.find('\r'), std::string::npos) << piped.out;
}

TEST(StageToolGenerate, SaysAtOnceWhenALongStageMayNotBeFound) {
    // The note comes before the search, which the time limit then ends: nothing is written.
    vantrel2::testing::TempFolder dir;
    const std::string moves = std::to_string(vantrel2::kMostSureMoves + 1);
    const ToolRun run = Tool("", "timeout 3 " + kTool + " generate --seed 1 --moves " + moves +
                                     " " + dir.file("long.mt2"));
    EXPECT_NE(run.out.find("手を超えるステージは、シードによっては見つかりません"),
              std::string::npos)
        << run.out;
    EXPECT_TRUE(FileNames(dir.path()).empty());
    // Stages as short as the sure length are not doubted.
    const ToolRun chain = Tool("generate --seed 5 --moves 4-6 --count 2 " + dir.file("a.mt2"));
    EXPECT_EQ(chain.status, 0) << chain.out;
    EXPECT_EQ(chain.out.find("見つかりません"), std::string::npos) << chain.out;
}

TEST(StageToolGenerate, WritesASeriesOfThirtyInRisingDifficulty) {
    vantrel2::testing::TempFolder dir;
    const ToolRun run = Tool("generate --seed 2 --moves 2-5 " + dir.file("series.stg"));
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("series.stg: 問題はありません"), std::string::npos) << run.out;
    std::size_t shortest = 0;
    for (int n = 1; n <= 30; ++n) {
        auto record = vantrel2::LoadStageRecord(dir.file("series.stg"), n);
        ASSERT_TRUE(record) << record.error();
        EXPECT_EQ(record->label, "生成 " + std::to_string(n));
        const auto solved = vantrel2::Solve(vantrel2::PositionOf(record->values));
        ASSERT_EQ(solved.status, vantrel2::SolveStatus::Solved) << "stage " << n;
        EXPECT_GE(solved.moves.size(), shortest) << "stage " << n;
        EXPECT_LE(solved.moves.size(), 5u) << "stage " << n;
        shortest = solved.moves.size();
    }
    EXPECT_GE(shortest, 4u);
}

// A run stopped by a signal at any moment leaves no temporary file and either the whole new
// chain or none of it: where an old chain of the same names was, it stays as it was, every
// file of it.
TEST(StageToolGenerate, AStoppedRunWritesTheWholeChainOrNoneOfIt) {
    constexpr int kFiles = 20;
    std::vector<std::string> names;
    for (int k = 1; k <= kFiles; ++k)
        names.push_back(k == 1 ? "run.mt2" : "run-" + std::to_string(k) + ".mt2");
    // Small stages, found in a moment, so that the writing is a good part of a run.
    auto words = [&](const char* seed, const std::string& out) {
        return std::vector<std::string>{
            kTool, "generate", "--seed",     seed,      "--moves",
            "4-8", "--kinds",  "walls,blue", "--count", std::to_string(kFiles),
            out};
    };
    auto commandLine = [](const std::vector<std::string>& w) {
        std::string line;
        for (const std::string& word : w) line += (line.empty() ? "" : " ") + word;
        return line;
    };
    // The chain each trial writes, and an old one of the same names.
    vantrel2::testing::TempFolder fresh, older;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(Tool("", commandLine(words("11", fresh.file("run.mt2")))).status, 0);
    const auto whole = std::chrono::steady_clock::now() - start;
    ASSERT_EQ(Tool("", commandLine(words("12", older.file("run.mt2")))).status, 0);
    auto chain = [&](const vantrel2::testing::TempFolder& folder) {
        std::vector<std::string> bytes;
        for (const std::string& name : names) bytes.push_back(folder.Read(name));
        return bytes;
    };
    const std::vector<std::string> newChain = chain(fresh), oldChain = chain(older);
    ASSERT_NE(newChain, oldChain);

    // Seeded, so a failing trial can be repeated; the delays span the whole run.
    constexpr unsigned kSeed = 20270102;
    std::mt19937 random(kSeed);
    const auto wholeUs = std::chrono::duration_cast<std::chrono::microseconds>(whole).count();
    std::uniform_int_distribution<long> delay(0, wholeUs + wholeUs / 4);
    const int signals[] = {SIGINT, SIGTERM, SIGHUP};
    int stopped = 0, wroteNew = 0;
    for (int trial = 0; trial < 90; ++trial) {
        const bool oldThere = trial % 2 == 1;
        vantrel2::testing::TempFolder dir;
        if (oldThere)
            for (std::size_t k = 0; k < names.size(); ++k) dir.Write(names[k], oldChain[k]);
        std::vector<std::string> run = words("11", dir.file("run.mt2"));
        std::vector<char*> argv;
        for (std::string& w : run) argv.push_back(w.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        // The tool meets the signals as a player's shell leaves them: not ignored, not blocked.
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t none, all;
        sigemptyset(&none);
        sigemptyset(&all);
        for (int signal : signals) sigaddset(&all, signal);
        posix_spawnattr_setsigmask(&attributes, &none);
        posix_spawnattr_setsigdefault(&attributes, &all);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
        pid_t pid = -1;
        ASSERT_EQ(posix_spawn(&pid, argv[0], &quiet, &attributes, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&quiet);
        posix_spawnattr_destroy(&attributes);
        const long us = delay(random);
        std::this_thread::sleep_for(std::chrono::microseconds(us));
        const int signal = signals[trial % 3];
        ::kill(pid, signal);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        if (WIFSIGNALED(status)) ++stopped;

        const std::string when = "trial " + std::to_string(trial) + ", signal " +
                                 std::to_string(signal) + " after " + std::to_string(us) +
                                 " us (seed " + std::to_string(kSeed) + ")";
        const std::vector<std::string> left = FileNames(dir.path());
        for (const std::string& name : left)
            ASSERT_EQ(name.find(".vantrel2-tmp-"), std::string::npos) << when << ": " << name;
        if (left.empty() && !oldThere) continue;
        ASSERT_EQ(left.size(), names.size()) << when;
        std::vector<std::string> now;
        for (const std::string& name : names) now.push_back(dir.Read(name));
        if (now == newChain) {
            ++wroteNew;
            continue;
        }
        ASSERT_TRUE(oldThere) << when << ": a chain that is not the one written";
        for (int k = 0; k < kFiles; ++k)
            ASSERT_EQ(now[static_cast<std::size_t>(k)], oldChain[static_cast<std::size_t>(k)])
                << when << ": " << names[static_cast<std::size_t>(k)]
                << " is neither the old chain's nor the new one's";
    }
    RecordProperty("runs stopped by the signal", stopped);
    RecordProperty("runs that wrote the new chain", wroteNew);
    // The signals came while the tool was at work, not only after it had ended.
    EXPECT_GT(stopped, 0);
}

}  // namespace generate

}  // namespace

// --- The language: what the tool says of the stages, chosen by --lang or VANTREL2_LANG -----

struct LanguageCase {
    const char* environment;  // VANTREL2_LANG, or null for none
    const char* args;         // {fixtures} and {dir} are filled in
    int status;
    const char* said;  // a line the output holds
    bool english;      // the output holds no Japanese; otherwise it is the Japanese one
};

void PrintTo(const LanguageCase& c, std::ostream* os) {
    *os << (c.environment ? std::string("VANTREL2_LANG=") + c.environment + " " : "") << c.args;
}

class StageToolLanguage : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(StageToolLanguage, SaysItInTheLanguageChosen) {
    const LanguageCase& c = GetParam();
    vantrel2::testing::TempFolder dir;
    std::string args = c.args;
    for (const auto& [mark, value] : {std::pair<std::string, std::string>{"{fixtures}", kFixtures},
                                      {"{dir}", dir.path().string()}})
        for (std::size_t at; (at = args.find(mark)) != std::string::npos;)
            args.replace(at, mark.size(), value);
    // Whatever the test itself runs under, only the case's choice is in the tool's environment.
    const std::string line = std::string("env -u VANTREL2_LANG ") +
                             (c.environment ? std::string("VANTREL2_LANG=") + c.environment : "") +
                             " " + kTool + " " + args;
    const ToolRun run = Tool("", line);
    EXPECT_EQ(run.status, c.status) << run.out;
    EXPECT_NE(run.out.find(c.said), std::string::npos) << run.out;
    if (c.english) {
        EXPECT_FALSE(vantrel2::testing::HoldsJapanese(run.out)) << run.out;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Choices, StageToolLanguage,
    ::testing::Values(
        // English, chosen on the command line before or after the command, or by the
        // environment; the command line outweighs the environment.
        LanguageCase{nullptr, "--lang en check {fixtures}/good.mt2", 0, "good.mt2: no problems\n",
                     true},
        LanguageCase{nullptr, "check {fixtures}/good.mt2 --lang=en", 0, "good.mt2: no problems\n",
                     true},
        LanguageCase{"en", "check {fixtures}/good.mt2", 0, "good.mt2: no problems\n", true},
        LanguageCase{nullptr, "--lang en check {fixtures}/face-warnings.mt2 {fixtures}/good.mt2", 3,
                     "face-warnings.mt2: Warning: ", true},
        LanguageCase{nullptr, "--lang en check {fixtures}/two-records.stg", 1,
                     "two-records.stg: Stage 2: Item 7 (magenta gem limit): ", true},
        LanguageCase{nullptr, "--lang en generate --seed 7 --moves 3 {dir}/made.mt2", 0,
                     "made.mt2: no problems\n", true},
        LanguageCase{"en", "--lang ja check {fixtures}/good.mt2", 0, "good.mt2: 問題はありません\n",
                     false},
        LanguageCase{nullptr, "--lang en --help", 0, "--lang en", true},
        LanguageCase{nullptr, "--lang en check --help", 0, "\"FILE: no problems\"", true},
        LanguageCase{nullptr, "--lang en build --help", 0, "stage Stage1 First steps", true},
        LanguageCase{nullptr, "--lang en generate --help", 0, "in the same\n", true},
        // A usage error is one still, and ends with 2.
        LanguageCase{nullptr, "--lang en show", 2, "a FILE is needed", true},
        LanguageCase{nullptr, "--lang en generate --moves 3 {dir}/none/x.mt2", 2,
                     "x.mt2: cannot be written: there is no folder ", true},
        LanguageCase{nullptr, "check {fixtures}/good.mt2 --lang", 2, "--lang needs a language",
                     true},
        // Anything else, or nothing, is Japanese as it always was.
        LanguageCase{nullptr, "check {fixtures}/good.mt2", 0, "good.mt2: 問題はありません\n",
                     false},
        LanguageCase{"fr", "check {fixtures}/good.mt2", 0, "good.mt2: 問題はありません\n", false},
        LanguageCase{nullptr, "generate --moves 3 {dir}/none/x.mt2", 2,
                     "x.mt2: 書き込めません: フォルダー ", false},
        LanguageCase{nullptr, "check --help", 0, "\"FILE: 問題はありません\"", false}));
