// vantrel2-stage: checks, shows, solves, builds and generates the game's stage files.
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "files/Number.h"
#include "files/SafeFile.h"
#include "files/StageFile.h"
#include "game/Board.h"
#include "game/Generator.h"
#include "game/Language.h"
#include "game/Series.h"
#include "game/Solver.h"
#include "game/StageCheck.h"
#include "game/Texts.h"
#include "game/ToolTexts.h"
#include "tools/stage/StageSource.h"

namespace {

using namespace vantrel2;
using vantrel2::stage::BoardText;
using vantrel2::stage::LegendText;
using vantrel2::stage::LimitsText;

// Turns one command line into a check, print, solve, build or generate run over stage files, and
// gives its outcome as the exit status. After the language is settled, main hands the remaining
// arguments to a command function, which answers a help request first, then parses, then works,
// returning one of the four codes below. Show and solve share one argument parser, one loader and
// one board printer. Build and generate end by running the check over what they wrote, so their
// status is the check's once the writing succeeded. Results go to standard output; errors and
// progress go to standard error.
constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;
constexpr int kWarned = 3;           // the files load, but a stage can never be cleared
constexpr int kMostProblems = 1000;  // printed for one file

const char* const kMainHelp =
    "usage: vantrel2-stage COMMAND [ARGS]\n"
    "\n"
    "Commands:\n"
    "  check FILE...                    report every problem of stage files (.stg) and user\n"
    "                                   stage files (.mt2)\n"
    "  show FILE [--stage N]            print a stage's board and limits\n"
    "  solve FILE [--stage N] [--max-positions N] [--first-moves]\n"
    "                                   find a shortest solution, or show there is none\n"
    "  build SOURCE OUTPUT              write a stage file (.stg) or a user stage file (.mt2)\n"
    "                                   from a stage source\n"
    "  generate [--moves MIN-MAX] [--kinds LIST] [--seed N] [--count K] OUT\n"
    "                                   make new stages, each proved clearable, as chained\n"
    "                                   user stage files (.mt2) or a series of 30 (.stg)\n"
    "\n"
    "Run 'vantrel2-stage COMMAND --help' for the details of a command.\n"
    "\n"
    "What the tool says of stages is Japanese, as the game's own words; with --lang en before or\n"
    "after the command, or VANTREL2_LANG=en in the environment, it is English.\n";

// The words of the check's lines, which follow the language, come between these two.
const char* const kCheckHelpStart =
    "usage: vantrel2-stage check FILE...\n"
    "\n";
// The 1000 in this text is typed out, as are the 30 records and the exit codes, so a change to
// kMostProblems, the series length or the status constants has to be made here as well.
const char* const kCheckHelpEnd =
    "A stage file needs 30 records of eight items (label, TileMap, OverlayMap, five limits);\n"
    "a user stage file eight items (TileMap, OverlayMap, StageMessage, five limits). Maps need\n"
    "121 digits (the overlay 0 to 2), limits whole numbers from 0 to 32767, the text Shift JIS,\n"
    "and a \"CONNECT:\" message a next file that exists beside the file that names it.\n"
    "\n"
    "A file is read no further once 1000 problems of it are printed.\n"
    "\n"
    "Exit status: 0 when every file is in order, 1 when a problem was found, 3 when only\n"
    "warnings were found, 2 for usage errors.\n";

// Ends with a colon because Show prints the legend line straight after it.
const char* const kShowHelp =
    "usage: vantrel2-stage show FILE [--stage N]\n"
    "\n"
    "Prints the board of stage N of a stage file (default 1), or of a user stage file, one\n"
    "character per cell, followed by the limits and the legend:\n";

// The default of 5000000 is plain text here, while StageArgs takes the working default from
// SolveOptions. If the solver's default changes, this sentence does not follow by itself.
const char* const kSolveHelp =
    "usage: vantrel2-stage solve FILE [--stage N] [--max-positions N] [--first-moves]\n"
    "\n"
    "Prints the board, then a shortest solution as numbered moves, each the piece's cell and\n"
    "the arrow pressed, with the figures (moves, positions explored, seconds); or why there is\n"
    "none: proved unsolvable, or the bound on positions (default 5000000) was reached.\n"
    "Every move is played by the game's own slide engine. With --first-moves it also solves\n"
    "the stage again after each possible first move, to show which first moves ruin it.\n"
    "\n"
    "Exit status: 0 solved, 1 unsolvable, bound reached or unreadable stage, 2 usage errors.\n";

// {label}: a stage's label in the language chosen.
const char* const kBuildHelp =
    "usage: vantrel2-stage build SOURCE OUTPUT\n"
    "\n"
    "Writes OUTPUT from a stage source, Shift JIS with CR LF line ends, one item a line.\n"
    "An OUTPUT ending in .mt2 takes a source of exactly one stage with a message line; any\n"
    "other OUTPUT is a stage file of every stage in the source. The written file is then\n"
    "checked as 'check' does. A source holds blocks like this one:\n"
    "\n"
    "  # a comment\n"
    "  stage {label}\n"
    "  message CONNECT:chain2.mt2        (user stages only)\n"
    "  limits 3 0 0 0 0                  (blue silver green magenta red)\n"
    "  ...........\n"
    "  (eleven rows of eleven characters in all)\n"
    "\n"
    "Legend:\n";

// Has to stay above kGenerateHelp: both are built when the program starts, in the order they stand
// in this file, and the help text is joined together from this string.
const std::string kMost = std::to_string(kMostGeneratedMoves);
const std::string kGenerateHelp =
    "usage: vantrel2-stage generate [--moves MIN-MAX] [--kinds LIST] [--seed N] [--count K] OUT\n"
    "\n"
    "Makes new stages, each proved clearable by the solver, and writes them:\n"
    "  OUT ending in .mt2: K user stage files, OUT and then NAME-2.mt2, NAME-3.mt2, ... beside\n"
    "      it, each naming the next with \"CONNECT:\", the last with a message;\n"
    "  OUT ending in .stg: a stage file of 30 stages in rising difficulty, from MIN moves for\n"
    "      the first up to MAX for the last.\n"
    "\n"
    "  --moves MIN-MAX  the shortest solution of each stage has MIN to MAX moves, no fewer and\n"
    "                   no more, MAX at most " +
    kMost +
    "; N alone means N-N (default 12-15, for a series\n"
    "                   2-16). Past " +
    std::to_string(kMostSureMoves) +
    " moves a stage is found for some seeds only, which\n"
    "                   is said before the search starts\n"
    "  --kinds LIST     what the stages are made of, comma separated, each of them needed by the\n"
    "                   shortest solution: blue, silver, green, magenta, red (the gems), plates,\n"
    "                   sockets (the red and blue targets), walls, bombs, coins (default: the\n"
    "                   generator's mixes, walls with a colour or two and most with a helper,\n"
    "                   which the stages of a run take in turn, so that each comes up about as\n"
    "                   often as the others; a mix not met within a quarter of the work allowed\n"
    "                   gives way to the next)\n"
    "{seed}"
    "  --count K        how many chained user stages, 1 to 100 (default 1)\n"
    "\n"
    "{told}"
    "\n"
    "No two stages of a run share a board, and a stage of 8 moves or more has a legal first\n"
    "move that ruins it. A kind is needed when the shortest solution depends on it: gems and\n"
    "sockets are what a stage is cleared of; without its plates or bombs, or with its coins\n"
    "walled up, a stage cannot be cleared in as few moves; without its walls the same moves no\n"
    "longer clear it, or a shorter way opens. Nothing is written unless every stage was made,\n"
    "and a run stopped while it writes (Ctrl+C, SIGTERM, SIGHUP) leaves every file as it was\n"
    "or all of them new.\n"
    "\n"
    "Exit status: 0 written, 1 no stage found in time or a file not written, 2 usage errors\n"
    "(an empty range, MIN above MAX, MAX above " +
    kMost + ", an unknown kind, an OUT that cannot be written, ...).\n";

// The help of generate, with its lines that follow the language.
std::string GenerateHelp() {
    // Works on a copy, so the template keeps its placeholders. The 6 is the length of "{seed}" and
    // of "{told}"; a renamed placeholder needs its new length here, and one missing from the
    // template would make replace throw, since find would give npos. The words are put in at call
    // time because they depend on the language, which is chosen after the template was built.
    std::string help = kGenerateHelp;
    help.replace(help.find("{seed}"), 6, tool_text::kGenerateSeedHelp.get());
    help.replace(help.find("{told}"), 6, tool_text::kGenerateToldHelp.get());
    return help;
}

// Looks at the whole list before any parsing is done, so a help request wins over other mistakes
// on the line. It also wins where a value was expected: "generate --seed --help" prints the help
// instead of complaining about the seed.
bool WantsHelp(const std::vector<std::string>& args) {
    for (const std::string& a : args)
        if (a == "--help" || a == "-h") return true;
    return false;
}

// A usage error: the reason, and where the usage is told (the command's --help), so that the
// reason stays on the screen.
int Usage(const std::string& what, const std::string& command) {
    // An empty command points to the tool's general help, as main needs when no valid command is
    // known. Returning the status lets callers write "return Usage(...)" in one step.
    std::cerr << "vantrel2-stage: " << what << "\n"
              << "Run 'vantrel2-stage " << (command.empty() ? "" : command + " ")
              << "--help' for the usage.\n";
    return kUsage;
}

using LoadedStage = stage::ShownStage;

// The stage exactly as the game loads it: the record of stage N, or the user stage.
std::optional<LoadedStage> Load(const std::string& path, std::int64_t N) {
    // The reason for a failure is printed here with the path in front, so a caller that gets
    // nullopt just returns kFailed and adds no message of its own.
    auto stage = stage::LoadShownStage(path, N);
    if (!stage) {
        std::cerr << path << ": " << stage.error() << "\n";
        return std::nullopt;
    }
    return stage.value();
}

// The stored digit maps are turned into cells first, so the board is drawn from the same two maps
// that the solver's position is made from.
void PrintBoard(const LoadedStage& stage) {
    std::cout << stage.title << "\n"
              << BoardText(CellsFromMaps(stage.values.TileMap, stage.values.OverlayMap))
              << "limits: " << LimitsText(stage.values.limits) << "\n"
              << "legend: " << LegendText() << "\n";
}

// Filled by ParseStageArgs for both show and solve. The initial values are the defaults for
// options that were not given; an empty file means no FILE has been seen yet.
struct StageArgs {
    std::string file;
    std::int64_t stage = 1;
    std::size_t maxPositions = SolveOptions{}.maxPositions;
    bool firstMoves = false;
};

// Parses FILE [--stage N] [--max-positions N]; gives an error text on failure.
std::optional<std::string> ParseStageArgs(const std::vector<std::string>& args, bool allowBound,
                                          StageArgs& out) {
    // Options and FILE may come in any order, and a repeated option simply overwrites the earlier
    // value. With allowBound false, the two solver options fall through to the unknown option
    // branch, which is how show refuses them. A lone "-" is not taken for an option but for a file
    // name.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--stage" || (allowBound && a == "--max-positions")) {
            if (i + 1 >= args.size()) return a + " needs a number";
            // The increment consumes the value, so "--stage -5" is reported as a bad number and
            // not as an unknown option. The reference a still names the option after the step,
            // while args[i] is now the value; the error text below relies on both.
            auto n = ParseExactWhole(args[++i], 1, std::numeric_limits<std::int64_t>::max());
            if (!n) return a + " needs a whole number of at least 1, not \"" + args[i] + "\"";
            if (a == "--stage")
                out.stage = *n;
            else
                out.maxPositions = static_cast<std::size_t>(*n);
        } else if (allowBound && a == "--first-moves") {
            out.firstMoves = true;
        } else if (a.size() > 1 && a[0] == '-') {
            return "unknown option " + a;
        } else if (out.file.empty()) {
            out.file = a;
        } else {
            return "only one FILE is taken, not \"" + a + "\" as well";
        }
    }
    // Tested after the loop because FILE may follow the options. An empty argument ends here too,
    // since it leaves the file name empty.
    if (out.file.empty()) return std::string("a FILE is needed");
    return std::nullopt;
}

// Prints the problems of the files as they are found, and a line for each file that has none;
// the exit status says whether a problem or only warnings were found. A file with more than
// kMostProblems is not read further: what follows is the same fault again.
int PrintProblems(const std::vector<std::string>& files) {
    // These two flags gather over the whole list of files, while the count of problems starts
    // again for each file. One bad file is therefore enough to decide the status, however many
    // good ones come after it.
    bool problem = false, warning = false;
    for (const std::string& file : files) {
        int found = 0;
        // Returning false from the callback stops the reading. The test comes before the printing,
        // so it takes problem number 1001 to stop: a file with exactly 1000 problems has them all
        // printed and gets no line about too many.
        const bool whole = CheckFile(file, [&](const Problem& p) {
            if (found == kMostProblems) return false;
            std::cout << FormatProblem(p) << "\n";
            (p.warning ? warning : problem) = true;
            ++found;
            return true;
        });
        if (!whole) std::cout << Fill(tool_text::kTooManyProblems, file, kMostProblems) << "\n";
        // Warnings count as found too, so a file that has nothing but warnings does not get the
        // line for files without problems.
        if (found == 0) std::cout << Fill(tool_text::kNoProblems, file) << "\n";
    }
    // A problem outranks a warning: with one file that has a warning and another that has a
    // problem, the status is 1 and not 3.
    return problem ? kFailed : warning ? kWarned : kOk;
}

int Check(const std::vector<std::string>& args) {
    if (WantsHelp(args)) {
        std::cout << kCheckHelpStart << tool_text::kCheckHelpWords.get() << kCheckHelpEnd;
        return kOk;
    }
    // The options are looked at in a separate pass before the first file is opened, so a mistyped
    // option after ten file names is a usage error with nothing checked yet.
    if (args.empty()) return Usage("check needs at least one FILE", "check");
    for (const std::string& a : args)
        if (a.size() > 1 && a[0] == '-') return Usage("unknown option " + a, "check");
    return PrintProblems(args);
}

int Show(const std::vector<std::string>& args) {
    if (WantsHelp(args)) {
        std::cout << kShowHelp << "  " << LegendText() << "\n";
        return kOk;
    }
    StageArgs parsed;
    // Passes false for allowBound, since nothing is searched here. A wrong command line gives
    // status 2, while a stage that cannot be loaded gives 1.
    if (auto error = ParseStageArgs(args, false, parsed)) return Usage(*error, "show");
    auto stage = Load(parsed.file, parsed.stage);
    if (!stage) return kFailed;
    PrintBoard(*stage);
    return kOk;
}

// Every first move that changes the board, and what is left of the stage after it.
void PrintFirstMoves(const Position& start, std::size_t maxPositions) {
    std::cout << "\nafter each first move:\n";
    // The caller's bound on positions is handed on, so an entry can come out as unknown even
    // though the stage itself was solved within the same bound.
    const FirstMovesResult analysis = AnalyseFirstMoves(start, {maxPositions});
    for (const FirstMove& first : analysis.moves) {
        std::cout << "  cell " << first.move.cell << " " << KindName(first.move.piece) << " "
                  << DirectionName(first.move.direction) << ": ";
        switch (first.verdict) {
            case FirstMoveVerdict::Clears:
                std::cout << "clears the stage\n";
                break;
            case FirstMoveVerdict::Solvable:
                // The count leaves out the first move itself: "4 more moves" means a way of five
                // moves in all when it starts with this one.
                std::cout << first.movesAfter << " more moves\n";
                break;
            case FirstMoveVerdict::Ruins:
                std::cout << "ruins the stage\n";
                break;
            case FirstMoveVerdict::Unknown:
                std::cout << "unknown (bound reached)\n";
                break;
        }
    }
}

// Loads and prints the stage, then searches from the position made of the same values. Solved is
// the one outcome that gives status 0; a proof that there is no solution and a search that hit its
// bound both give 1, and the text tells them apart.
int SolveCommand(const std::vector<std::string>& args) {
    if (WantsHelp(args)) {
        std::cout << kSolveHelp;
        return kOk;
    }
    StageArgs parsed;
    if (auto error = ParseStageArgs(args, true, parsed)) return Usage(*error, "solve");
    auto stage = Load(parsed.file, parsed.stage);
    if (!stage) return kFailed;
    PrintBoard(*stage);
    const SolveResult result = Solve(PositionOf(stage->values), {parsed.maxPositions});
    // The figures are formatted once, ahead of the switch, because three of the outcomes print
    // them. snprintf is given the buffer's size, so a longer text would be cut off and not overrun
    // it.
    char figures[160];
    std::snprintf(figures, sizeof figures, "moves: %zu, positions explored: %zu, seconds: %.3f",
                  result.moves.size(), result.positionsExplored, result.seconds);
    switch (result.status) {
        case SolveStatus::Solved:
            std::cout << "\nshortest solution:\n";
            for (std::size_t i = 0; i < result.moves.size(); ++i) {
                const SolverMove& m = result.moves[i];
                std::cout << i + 1 << ". cell " << m.cell << " (row " << RowOf(m.cell)
                          << ", column " << ColumnOf(m.cell) << ") " << KindName(m.piece) << " "
                          << DirectionName(m.direction) << "\n";
            }
            std::cout << "\nsolved: " << figures << "\n";
            // Done only for a solved stage, and after its solution is printed. The position is
            // made afresh from the loaded values, so the analysis starts from the stage's opening
            // board.
            if (parsed.firstMoves) PrintFirstMoves(PositionOf(stage->values), parsed.maxPositions);
            return kOk;
        case SolveStatus::Unsolvable:
            std::cout << "\nunsolvable: proved, no sequence of moves clears the stage (" << figures
                      << ")\n";
            return kFailed;
        case SolveStatus::BoundReached:
            std::cout << "\nbound reached: " << parsed.maxPositions
                      << " positions kept without an answer; no solution of " << result.depthReached
                      << " moves or fewer (" << figures << ")\n";
            return kFailed;
        case SolveStatus::Cancelled:  // nothing here cancels
            break;
    }
    // Reached by the cancelled case, and it also gives a value to a status outside the listed
    // ones.
    return kFailed;
}

int Build(const std::vector<std::string>& args) {
    if (WantsHelp(args)) {
        std::string help = kBuildHelp;
        // The 7 is the length of "{label}". The example label is put into a copy of the text at
        // this point because it depends on the language chosen at the start.
        help.replace(help.find("{label}"), 7, tool_text::kSourceLabel.get());
        std::cout << help << "  " << LegendText() << "\n";
        return kOk;
    }
    // Reads the source completely before the output is touched, so a source that cannot be read
    // leaves an existing OUTPUT as it was. The ending of OUTPUT then decides which of the two
    // formats is written.
    if (args.size() != 2) return Usage("build needs SOURCE and OUTPUT", "build");
    auto stages = stage::ReadSource(args[0]);
    if (!stages) {
        std::cerr << stages.error() << "\n";
        return kFailed;
    }
    const std::string& output = args[1];
    Status written = Ok();
    if (IsUserStagePath(output)) {
        // A user stage file has room for one stage and needs its message item, so a source of two
        // stages, or of one without a message line, is refused before anything is written. The
        // size is tested first, which keeps front() to a source that has a stage.
        if (stages->size() != 1 || !stages->front().hasMessage) {
            std::cerr << args[0]
                      << ": a user stage source holds exactly one stage with a message\n";
            return kFailed;
        }
        written = WriteUserStageFile(output, stage::UserStageOf(stages->front()));
    } else {
        written = WriteStageFile(output, stage::RecordsOf(*stages));
    }
    if (!written) {
        std::cerr << output << ": " << written.error() << "\n";
        return kFailed;
    }
    // The file just written is read back and checked, so the command can return 1 or 3 although
    // the writing itself succeeded.
    return PrintProblems({output});
}

// --- generate ------------------------------------------------------------------------------

constexpr int kMostChained = 100;
// What the last stage of a generated chain says when it is cleared.
struct GenerateArgs {
    // These stay as text until Generate reads them, because their meaning depends on OUT, which
    // may come last. An unset optional means the option was not given, which is different from an
    // empty value and lets the defaults stand.
    std::optional<std::string> moves;
    std::optional<std::string> kinds;
    std::optional<std::string> seed;
    std::optional<std::string> count;
    std::string out;
};

std::optional<std::string> ParseGenerateArgs(const std::vector<std::string>& args,
                                             GenerateArgs& out) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Points at the field that belongs to the option, or is null for anything else, so the
        // four options share the checks below. Since the fields start unset, one that already
        // holds a value shows a repeat: "--count 3 --count 4" is refused, where show and solve
        // would take the last value.
        std::optional<std::string>* value = a == "--moves"   ? &out.moves
                                            : a == "--kinds" ? &out.kinds
                                            : a == "--seed"  ? &out.seed
                                            : a == "--count" ? &out.count
                                                             : nullptr;
        if (value) {
            if (i + 1 >= args.size()) return a + " needs a value";
            if (*value) return a + " is given twice";
            *value = args[++i];
        } else if (a.size() > 1 && a[0] == '-') {
            return "unknown option " + a;
        } else if (out.out.empty()) {
            out.out = a;
        } else {
            return "only one OUT is taken, not \"" + a + "\" as well";
        }
    }
    if (out.out.empty()) return std::string("an OUT file is needed");
    return std::nullopt;
}

// "MIN-MAX" or a single number.
std::optional<std::string> ParseMoves(const std::string& text, int& lo, int& hi) {
    if (text.empty()) return std::string("--moves needs a range MIN-MAX, not an empty text");
    // "2-16" splits at the dash into 2 and 16. "5" has no dash, so find gives npos, substr takes
    // the whole text and the upper end copies the lower: 5 to 5. The order of the two ends is not
    // looked at here but left to GeneratorOptionsProblem.
    const std::size_t dash = text.find('-');
    const std::string low = text.substr(0, dash);
    const std::string high = dash == std::string::npos ? low : text.substr(dash + 1);
    auto a = ParseUnsigned(low), b = ParseUnsigned(high);
    // The limit of 1000 keeps the casts to int within range; the tighter limits on moves are
    // tested later. lo and hi are not changed when this fails.
    if (!a || !b || *a > 1000 || *b > 1000)
        return "--moves needs a range of whole numbers MIN-MAX, not \"" + text + "\"";
    lo = static_cast<int>(*a);
    hi = static_cast<int>(*b);
    return std::nullopt;
}

// Why a file cannot be written at this path, checked before anything is made: its folder must
// be there and take new files, and the path must not be a folder, a pipe or a device.
std::optional<std::string> OutputProblem(const std::string& path) {
    namespace fs = std::filesystem;
    const fs::path file(path);
    // A bare name such as "new.mt2" has an empty parent path, which stands for the current folder.
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    auto cannot = [&](const std::string& why) { return Fill(tool_text::kCannotWrite, path, why); };
    // With an error_code the status calls report a failure through their result and do not throw,
    // so an unreachable path becomes a message like the others.
    std::error_code ec;
    const fs::file_status folderStatus = fs::status(folder, ec);
    if (!fs::exists(folderStatus)) return cannot(Fill(tool_text::kNoFolder, folder.string()));
    if (!fs::is_directory(folderStatus))
        return cannot(Fill(tool_text::kNotAFolder, folder.string()));
    // Putting a new file into a folder takes both write and search permission on it. This is
    // needed even when the target exists, because its replacement is made as a temporary file
    // first and then renamed.
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return cannot(Fill(tool_text::kFolderShut, folder.string(), std::strerror(errno)));
    // A path where nothing exists yet passes, and so does a regular file, which will be replaced.
    const fs::file_status fileStatus = fs::status(file, ec);
    if (fs::exists(fileStatus) && !fs::is_regular_file(fileStatus))
        return cannot(std::string(kNotRegularFile));
    return std::nullopt;
}

// OUT, then NAME-2.mt2, NAME-3.mt2, ... beside it.
std::vector<std::string> ChainNames(const std::string& out, int count) {
    namespace fs = std::filesystem;
    // For "out/run.mt2" and a count of 3 this gives "out/run.mt2", "out/run-2.mt2" and
    // "out/run-3.mt2". The first name is kept exactly as typed, and the order is the order of the
    // chain, so names[i] belongs to stage i.
    const fs::path first(out);
    std::vector<std::string> names{out};
    for (int k = 2; k <= count; ++k) {
        fs::path next = first;
        next.replace_filename(first.stem().string() + "-" + std::to_string(k) +
                              first.extension().string());
        names.push_back(next.string());
    }
    return names;
}

// On a terminal, one line of stderr written over and over: the stage being made and the boards
// tried for it so far. Nothing when stderr goes to a file or a pipe.
class ProgressLine {
  public:
    // Whether to show the line is decided once, here. The destructor clears it, so leaving the
    // scope early does not leave a half-finished line on the terminal.
    explicit ProgressLine(int total) : total_(total), shown_(::isatty(STDERR_FILENO) == 1) {}
    ~ProgressLine() { Clear(); }

    void Working(int stage, std::size_t boards) {
        if (!shown_) return;
        const auto now = std::chrono::steady_clock::now();
        // Redraws at most once in 100 ms while the stage stays the same, since this is called
        // again and again during a search. A new stage number is shown at once, even inside that
        // interval.
        if (stage == stage_ && now < next_) return;
        stage_ = stage;
        next_ = now + std::chrono::milliseconds(100);
        std::cerr << "\r\033[K" << Fill(tool_text::kMaking, stage, total_, boards) << std::flush;
        visible_ = true;
    }

    // Takes the line away before anything else is written to stderr.
    void Clear() {
        // Does nothing unless a line is showing, so it can be called repeatedly, and it writes no
        // escape codes when stderr is not a terminal.
        if (!visible_) return;
        std::cerr << "\r\033[K" << std::flush;
        visible_ = false;
    }

  private:
    int total_;
    bool shown_;
    bool visible_ = false;
    int stage_ = 0;
    std::chrono::steady_clock::time_point next_{};
};

// Writes the files as one: each into its temporary file first, then all put in place from the
// last to the first, so the first, where a chain is entered, is the last to change. While this
// runs, a signal that asks the tool to stop (Ctrl+C, a terminal closed, a kill) waits: one that
// came while the temporary files were written takes them away and then ends the tool, with
// every file as it was; the renames, each at once and whole, are all done before one can end
// it. A kill that cannot wait (SIGKILL) leaves temporary files that the next write of the
// same files clears.
Status WriteAllOrNone(const std::vector<std::pair<std::string, std::string>>& files) {
    // The old mask is kept in before and put back at the end, so signals that the caller had
    // already blocked stay blocked.
    sigset_t stops, before;
    sigemptyset(&stops);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&stops, signal);
    ::sigprocmask(SIG_BLOCK, &stops, &before);
    // A blocked signal is not delivered but stays pending, so asking for the pending set shows
    // that a stop was requested without acting on it. No handler is needed for this.
    auto stopAsked = [] {
        sigset_t pending;
        sigemptyset(&pending);
        ::sigpending(&pending);
        for (int signal : {SIGINT, SIGTERM, SIGHUP})
            if (sigismember(&pending, signal) == 1) return true;
        return false;
    };
    Status status = Ok();
    {
        // Lives in a block of its own so that its entries are destroyed, and their leftover
        // temporary files removed, before the signal mask is restored. If it outlived that call, a
        // waiting signal could end the tool with those files still there.
        std::vector<PendingFile> pending;
        for (const auto& [path, bytes] : files) {
            auto prepared = SystemWriter().Prepare(path, bytes);
            if (!prepared) {
                status = Status::Fail(path + ": " + prepared.error());
                break;
            }
            pending.push_back(std::move(prepared.value()));
            // Asked after each prepared file, the last one included, which is the final chance to
            // turn back. A stop that arrives later waits until the renames are over.
            if (stopAsked()) {
                status = Status::Fail(tool_text::kStopAsked.get());
                break;
            }
        }
        // Runs only if every file was prepared, so pending[i] and files[i] belong together. The
        // loop counts down: for three files it commits 2, 1, 0. A failed commit ends it, leaving
        // the files with lower numbers, and with them the chain's entry, as they were.
        if (status)
            for (std::size_t i = pending.size(); i-- > 0 && status;) {
                Status put = pending[i].Commit();
                if (!put) status = Status::Fail(files[i].first + ": " + put.error());
            }
        // Whatever was not put in place is taken away here.
    }
    // A signal that waited ends the tool now, as it would have.
    ::sigprocmask(SIG_SETMASK, &before, nullptr);
    return status;
}

// Works in stages that depend on their order: the arguments are parsed and judged, the output
// paths tested, the stages made, their bytes built in memory, the files put in place, and the
// result checked. Mistakes found in the first two give status 2 before the search begins.
int Generate(const std::vector<std::string>& args) {
    if (WantsHelp(args)) {
        std::cout << GenerateHelp();
        return kOk;
    }
    GenerateArgs parsed;
    if (auto error = ParseGenerateArgs(args, parsed)) return Usage(*error, "generate");
    const bool chain = IsUserStagePath(parsed.out);
    const std::string extension = std::filesystem::path(parsed.out).extension().string();
    if (!chain && extension != ".stg")
        return Usage(
            "OUT must end in .mt2 (user stages) or .stg (a series), not \"" + parsed.out + "\"",
            "generate");
    // A series has a fixed length, so a count is refused here and not ignored, even if it happens
    // to be the right number.
    if (!chain && parsed.count)
        return Usage("--count is for user stages; a series always has " +
                         std::to_string(kSeriesLength) + " stages",
                     "generate");

    GeneratorOptions options;
    // These replace the generator's own range for a series and must come before --moves is parsed,
    // which overwrites them if it was given.
    if (!chain) {
        options.minMoves = 2;
        options.maxMoves = 16;
    }
    if (parsed.moves)
        if (auto error = ParseMoves(*parsed.moves, options.minMoves, options.maxMoves))
            return Usage(*error, "generate");
    if (parsed.kinds) {
        auto kinds = ParseKindList(*parsed.kinds);
        if (!kinds) return Usage(kinds.error(), "generate");
        options.kinds = *kinds;
    }
    // Judges the options as a whole, once the range and the kinds are both in place, because
    // ParseMoves and ParseKindList each see only their own text.
    if (auto problem = GeneratorOptionsProblem(options)) return Usage(*problem, "generate");
    int count = 1;
    if (parsed.count) {
        auto n = ParseUnsigned(*parsed.count);
        if (!n || *n < 1 || *n > kMostChained)
            return Usage("--count needs a whole number from 1 to " + std::to_string(kMostChained) +
                             ", not \"" + *parsed.count + "\"",
                         "generate");
        count = static_cast<int>(*n);
    }
    if (parsed.seed) {
        auto n = ParseUnsigned(*parsed.seed);
        if (!n)
            return Usage("--seed needs a whole number from 0 up, not \"" + *parsed.seed + "\"",
                         "generate");
        options.seed = *n;
    } else {
        // Two draws of 32 bits fill the upper and lower halves of the 64-bit seed. It is stored in
        // the options like a seed given by hand and printed before the search, so the same run can
        // be asked for again with --seed.
        std::random_device device;
        options.seed = (static_cast<std::uint64_t>(device()) << 32) ^ device();
    }
    // One name per chained stage, or just OUT for a series. They are all tested before the search,
    // so a path that cannot be written is found before time is spent making stages.
    const std::vector<std::string> names =
        chain ? ChainNames(parsed.out, count) : std::vector<std::string>{parsed.out};
    for (const std::string& name : names)
        if (auto problem = OutputProblem(name)) return Usage(*problem, "generate");

    // Everything is made before the first file is written, so a failure writes nothing.
    std::cout << Fill(tool_text::kSeedLine, options.seed) << "\n" << std::flush;
    // A chain's stages may be as short as MIN; a series climbs to MAX.
    if (auto note = LongStageNote(chain ? options.minMoves : options.maxMoves))
        std::cerr << "vantrel2-stage: " << *note << "\n";
    const int total = chain ? count : kSeriesLength;
    // Declared before the two callbacks, which hold it by reference. Both write to stderr, so the
    // report of a finished stage clears the line first, or its text would be appended to the
    // progress.
    ProgressLine line(total);
    auto made = [&](int n, const GeneratedStage& stage) {
        line.Clear();
        std::cerr << Fill(tool_text::kStageMade, n, total, StageSummary(stage)) << "\n";
    };
    auto working = [&](int n, std::size_t boards) { line.Working(n, boards); };
    auto stages = chain ? GenerateStages(options, count, nullptr, made, working)
                        : GenerateSeries(options, kSeriesLength, nullptr, made, working);
    // The last progress may still be showing, whether the search succeeded or failed, and has to
    // go before the next message.
    line.Clear();
    if (!stages) {
        std::cerr << "vantrel2-stage: " << Fill(tool_text::kNothingWritten, stages.error()) << "\n";
        return kFailed;
    }
    // Every file's bytes are made before any is written, so an item that cannot be written
    // writes nothing.
    std::vector<std::pair<std::string, std::string>> files;
    Status written = Ok();
    if (chain) {
        // A message names the next file without its folder, because a chained file is looked for
        // beside the file that names it. With three files, the first stage names "run-2.mt2", the
        // second "run-3.mt2", and the last gets the closing text. The loop stops at the first
        // stage whose bytes cannot be made.
        for (std::size_t i = 0; i < names.size() && written; ++i) {
            const std::string message =
                i + 1 < names.size()
                    ? text::kChainPrefix + std::filesystem::path(names[i + 1]).filename().string()
                    : std::string(tool_text::kChainEndMessage.get());
            auto bytes = UserStageBytes(UserStage{(*stages)[i].values, message});
            if (bytes)
                files.emplace_back(names[i], std::move(bytes.value()));
            else
                written = Status::Fail(names[i] + ": " + bytes.error());
        }
    } else {
        // Labels count from 1, so the record at index 0 is labelled as stage 1. The 30 stages go
        // into a single file, and files then has one entry.
        std::vector<StageRecord> records;
        for (std::size_t i = 0; i < stages->size(); ++i)
            records.push_back({Fill(tool_text::kGeneratedLabel, i + 1), (*stages)[i].values});
        auto bytes = StageFileBytes(records);
        if (bytes)
            files.emplace_back(parsed.out, std::move(bytes.value()));
        else
            written = Status::Fail(parsed.out + ": " + bytes.error());
    }
    // Skipped when a conversion failed, so the disk is untouched in that case. The summaries below
    // are printed only after the files are in place.
    if (written) written = WriteAllOrNone(files);
    if (written) {
        if (chain)
            for (std::size_t i = 0; i < names.size(); ++i)
                std::cout << names[i] << ": " << StageSummary((*stages)[i]) << "\n";
        else
            for (std::size_t i = 0; i < stages->size(); ++i)
                std::cout << Fill(tool_text::kSeriesStageWritten, parsed.out, i + 1,
                                  StageSummary((*stages)[i]))
                          << "\n";
    }
    if (!written) {
        std::cerr << "vantrel2-stage: " << written.error() << "\n";
        return kFailed;
    }
    // Reads the new files back from disk and reports on them as check does, so the exit status
    // comes from what was really written.
    return PrintProblems(names);
}

}  // namespace

int main(int argc, char** argv) {
#ifdef SIGXFSZ
    // Past a file size limit a write fails and is reported, instead of ending the tool.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    // The language is chosen before anything is said; --lang is no argument of a command.
    SetLanguage(TakeLanguageChoice(argc, argv));
    // Built after the language call, which takes the language option out of argc and argv: "--lang
    // en check a.stg" leaves "check" and "a.stg". The program's own name is skipped.
    std::vector<std::string> args(argv + 1, argv + argc);
    // Only a --lang without its value is left.
    if (std::find(args.begin(), args.end(), "--lang") != args.end())
        return Usage("--lang needs a language: en (English) or ja (Japanese)", "");
    if (args.empty())
        return Usage("a COMMAND is needed: check, show, solve, build or generate", "");
    // The empty list was turned away above, so there is a first element. It is copied before the
    // erase, which leaves the command functions with their own arguments only.
    const std::string command = args.front();
    args.erase(args.begin());
    if (command == "--help" || command == "-h" || command == "help") {
        std::cout << kMainHelp;
        return kOk;
    }
    if (command == "check") return Check(args);
    if (command == "show") return Show(args);
    if (command == "solve") return SolveCommand(args);
    if (command == "build") return Build(args);
    if (command == "generate") return Generate(args);
    // The second argument is empty because there is no such command whose help could be named, so
    // the message points to the general help.
    return Usage("unknown command \"" + command + "\"", "");
}
