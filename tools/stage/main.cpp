// vantrel2-stage: checks, shows, solves and builds the game's stage files.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "files/Number.h"
#include "files/StageFile.h"
#include "game/Board.h"
#include "game/Solver.h"
#include "game/StageCheck.h"
#include "tools/stage/StageSource.h"

namespace {

using namespace vantrel2;
using vantrel2::stage::BoardText;
using vantrel2::stage::LegendText;
using vantrel2::stage::LimitsText;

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
    "\n"
    "Run 'vantrel2-stage COMMAND --help' for the details of a command.\n";

const char* const kCheckHelp =
    "usage: vantrel2-stage check FILE...\n"
    "\n"
    "Reads each file as the game does and prints one line per problem, in Japanese as the game\n"
    "and the stage editor word it:\n"
    "  FILE: ステージ N: 項目 K (NAME): WHAT      (stage files, .stg)\n"
    "  FILE: 項目 K (NAME): WHAT                  (user stage files, .mt2)\n"
    "  FILE: WHAT                                 (the file as a whole)\n"
    "Warnings (\"警告\") name what makes a stage that loads impossible to clear on its face: a\n"
    "socket without a gem of its colour, an odd number of a colour that leaves in pairs, gems\n"
    "whose limit is 0. A file without problems gets the line \"FILE: 問題はありません\".\n"
    "A stage file needs 30 records of eight items (label, TileMap, OverlayMap, five limits);\n"
    "a user stage file eight items (TileMap, OverlayMap, StageMessage, five limits). Maps need\n"
    "121 digits (the overlay 0 to 2), limits whole numbers from 0 to 32767, the text Shift JIS,\n"
    "and a \"CONNECT:\" message a next file that exists beside the file that names it.\n"
    "\n"
    "A file is read no further once 1000 problems of it are printed.\n"
    "\n"
    "Exit status: 0 when every file is in order, 1 when a problem was found, 3 when only\n"
    "warnings were found, 2 for usage errors.\n";

const char* const kShowHelp =
    "usage: vantrel2-stage show FILE [--stage N]\n"
    "\n"
    "Prints the board of stage N of a stage file (default 1), or of a user stage file, one\n"
    "character per cell, followed by the limits and the legend:\n";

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

const char* const kBuildHelp =
    "usage: vantrel2-stage build SOURCE OUTPUT\n"
    "\n"
    "Writes OUTPUT from a stage source, Shift JIS with CR LF line ends, one item a line.\n"
    "An OUTPUT ending in .mt2 takes a source of exactly one stage with a message line; any\n"
    "other OUTPUT is a stage file of every stage in the source. The written file is then\n"
    "checked as 'check' does. A source holds blocks like this one:\n"
    "\n"
    "  # a comment\n"
    "  stage ステージ1 はじめの一歩\n"
    "  message CONNECT:chain2.mt2        (user stages only)\n"
    "  limits 3 0 0 0 0                  (blue silver green magenta red)\n"
    "  ...........\n"
    "  (eleven rows of eleven characters in all)\n"
    "\n"
    "Legend:\n";

bool WantsHelp(const std::vector<std::string>& args) {
    for (const std::string& a : args)
        if (a == "--help" || a == "-h") return true;
    return false;
}

int Usage(const std::string& what, const char* help) {
    std::cerr << "vantrel2-stage: " << what << "\n\n" << help;
    return kUsage;
}

using LoadedStage = stage::ShownStage;

// The stage exactly as the game loads it: the record of stage N, or the user stage.
std::optional<LoadedStage> Load(const std::string& path, std::int64_t N) {
    auto stage = stage::LoadShownStage(path, N);
    if (!stage) {
        std::cerr << path << ": " << stage.error() << "\n";
        return std::nullopt;
    }
    return stage.value();
}

void PrintBoard(const LoadedStage& stage) {
    std::cout << stage.title << "\n"
              << BoardText(CellsFromMaps(stage.values.TileMap, stage.values.OverlayMap))
              << "limits: " << LimitsText(stage.values.limits) << "\n"
              << "legend: " << LegendText() << "\n";
}

struct StageArgs {
    std::string file;
    std::int64_t stage = 1;
    std::size_t maxPositions = SolveOptions{}.maxPositions;
    bool firstMoves = false;
};

// Parses FILE [--stage N] [--max-positions N]; gives an error text on failure.
std::optional<std::string> ParseStageArgs(const std::vector<std::string>& args, bool allowBound,
                                          StageArgs& out) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--stage" || (allowBound && a == "--max-positions")) {
            if (i + 1 >= args.size()) return a + " needs a number";
            auto n = ParseWhole(args[++i]);
            auto exact = ParseNumber(args[i]);
            if (!n || !exact || static_cast<double>(*n) != *exact || *n < 1)
                return a + " needs a whole number of at least 1, not \"" + args[i] + "\"";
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
    if (out.file.empty()) return std::string("a FILE is needed");
    return std::nullopt;
}

// Prints the problems of the files as they are found, and a line for each file that has none;
// the exit status says whether a problem or only warnings were found. A file with more than
// kMostProblems is not read further: what follows is the same fault again.
int PrintProblems(const std::vector<std::string>& files) {
    bool problem = false, warning = false;
    for (const std::string& file : files) {
        int found = 0;
        const bool whole = CheckFile(file, [&](const Problem& p) {
            if (found == kMostProblems) return false;
            std::cout << FormatProblem(p) << "\n";
            (p.warning ? warning : problem) = true;
            ++found;
            return true;
        });
        if (!whole)
            std::cout << file << ": 問題が " << kMostProblems
                      << " 件を超えたので、ここで読むのをやめます\n";
        if (found == 0) std::cout << file << ": 問題はありません\n";
    }
    return problem ? kFailed : warning ? kWarned : kOk;
}

int Check(const std::vector<std::string>& args) {
    if (WantsHelp(args)) {
        std::cout << kCheckHelp;
        return kOk;
    }
    if (args.empty()) return Usage("check needs at least one FILE", kCheckHelp);
    for (const std::string& a : args)
        if (a.size() > 1 && a[0] == '-') return Usage("unknown option " + a, kCheckHelp);
    return PrintProblems(args);
}

int Show(const std::vector<std::string>& args) {
    if (WantsHelp(args)) {
        std::cout << kShowHelp << "  " << LegendText() << "\n";
        return kOk;
    }
    StageArgs parsed;
    if (auto error = ParseStageArgs(args, false, parsed)) return Usage(*error, kShowHelp);
    auto stage = Load(parsed.file, parsed.stage);
    if (!stage) return kFailed;
    PrintBoard(*stage);
    return kOk;
}

// Every first move that changes the board, and what is left of the stage after it.
void PrintFirstMoves(const Position& start, std::size_t maxPositions) {
    std::cout << "\nafter each first move:\n";
    const FirstMovesResult analysis = AnalyseFirstMoves(start, {maxPositions});
    for (const FirstMove& first : analysis.moves) {
        std::cout << "  cell " << first.move.cell << " " << KindName(first.move.piece) << " "
                  << DirectionName(first.move.direction) << ": ";
        switch (first.verdict) {
            case FirstMoveVerdict::Clears:
                std::cout << "clears the stage\n";
                break;
            case FirstMoveVerdict::Solvable:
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

int SolveCommand(const std::vector<std::string>& args) {
    if (WantsHelp(args)) {
        std::cout << kSolveHelp;
        return kOk;
    }
    StageArgs parsed;
    if (auto error = ParseStageArgs(args, true, parsed)) return Usage(*error, kSolveHelp);
    auto stage = Load(parsed.file, parsed.stage);
    if (!stage) return kFailed;
    PrintBoard(*stage);
    const SolveResult result = Solve(PositionOf(stage->values), {parsed.maxPositions});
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
    return kFailed;
}

int Build(const std::vector<std::string>& args) {
    if (WantsHelp(args)) {
        std::cout << kBuildHelp << "  " << LegendText() << "\n";
        return kOk;
    }
    if (args.size() != 2) return Usage("build needs SOURCE and OUTPUT", kBuildHelp);
    auto stages = stage::ReadSource(args[0]);
    if (!stages) {
        std::cerr << stages.error() << "\n";
        return kFailed;
    }
    const std::string& output = args[1];
    Status written = Ok();
    if (IsUserStagePath(output)) {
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
    return PrintProblems({output});
}

}  // namespace

int main(int argc, char** argv) {
#ifdef SIGXFSZ
    // Past a file size limit a write fails and is reported, instead of ending the tool.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        std::cerr << kMainHelp;
        return kUsage;
    }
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
    return Usage("unknown command \"" + command + "\"", kMainHelp);
}
