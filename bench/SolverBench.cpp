// How fast the solver and the first-move analysis run on each stage of the built-in series,
// measured beside the solver as it was before it was made fast (bench/LegacySolver.h), in the
// same run. After the usual output it prints a table: per stage the time of each, their ratio
// and the positions kept.
//
//   vantrel2-bench --benchmark_filter='BM_Solve'       the solver only
//   vantrel2-bench --benchmark_filter='BM_FirstMoves'  the first-move analysis only
//   vantrel2-bench --benchmark_filter='BM_Cancel'      how soon a running search stops
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "bench/LegacySolver.h"
#include "files/StageFile.h"
#include "game/Board.h"
#include "game/Series.h"
#include "game/Solver.h"

namespace {

using namespace vantrel2;

const std::string kStageFile = std::string(VANTREL2_SOURCE_DIR) + "/stages/Vantrel2.stg";

const std::vector<Position>& SeriesPositions() {
    static const std::vector<Position> stages = [] {
        std::vector<Position> out;
        for (int n = 1; n <= kSeriesLength; ++n) {
            auto record = ReadStageRecord(kStageFile, n);
            if (!record) break;
            out.push_back(PositionOf(record->values));
        }
        return out;
    }();
    return stages;
}

void BM_SolveSeries(benchmark::State& state) {
    const std::vector<Position>& stages = SeriesPositions();
    if (stages.size() != static_cast<std::size_t>(kSeriesLength)) {
        state.SkipWithError("stages/Vantrel2.stg does not hold the whole series, readable");
        return;
    }
    std::size_t positions = 0;
    for (auto _ : state) {
        for (const Position& pos : stages) {
            SolveResult result = Solve(pos);
            positions += result.positionsExplored;
            benchmark::DoNotOptimize(result.moves.data());
        }
    }
    state.counters["positions/s"] =
        benchmark::Counter(static_cast<double>(positions), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SolveSeries)->Unit(benchmark::kMillisecond);

// One stage solved by the solver or by the reference; "positions" is what one solve kept.
template <class Solver>
void SolveStage(benchmark::State& state, int n, Solver solve) {
    const std::vector<Position>& stages = SeriesPositions();
    if (stages.size() < static_cast<std::size_t>(n)) {
        state.SkipWithError("stage not readable");
        return;
    }
    std::size_t positions = 0;
    for (auto _ : state) {
        positions = solve(stages[static_cast<std::size_t>(n - 1)]);
        benchmark::ClobberMemory();
    }
    state.counters["positions"] = static_cast<double>(positions);
}

std::size_t SolveNew(const Position& pos) {
    const SolveResult result = Solve(pos);
    benchmark::DoNotOptimize(result.moves.data());
    return result.positionsExplored;
}

std::size_t SolveLegacy(const Position& pos) {
    const legacy::SolveResult result = legacy::Solve(pos);
    benchmark::DoNotOptimize(result.moves.data());
    return result.positionsExplored;
}

std::size_t FirstMovesNew(const Position& pos) {
    const FirstMovesResult result = AnalyseFirstMoves(pos);
    benchmark::DoNotOptimize(result.moves.data());
    return result.positionsExplored;
}

// What the stage tool did before the analysis moved into the core: solve again after each
// first move that changes the position.
std::size_t FirstMovesLegacy(const Position& start) {
    std::size_t positions = 0;
    for (int cell = 0; cell < kCellCount; ++cell) {
        if (!IsMovable(start.at(cell))) continue;
        for (int dir = Up; dir <= Right; ++dir) {
            Position next = start;
            const legacy::MoveOutcome outcome = legacy::PlayOneMove(next, cell, dir);
            if (!outcome.changed || outcome.cleared) continue;
            positions += legacy::Solve(next).positionsExplored;
        }
    }
    return positions;
}

// A search that runs for seconds: four gems and a plate that slide one cell a move on an open
// board, where the shortest clear lies very deep.
Position WideOpen() {
    Position pos;
    const auto put = [&](int row, int column, TileKind k) { pos.set(row * kColumns + column, k); };
    put(1, 1, TileKind::SilverGem);
    put(1, 9, TileKind::GreenGem);
    put(5, 5, TileKind::Plate);
    put(9, 1, TileKind::GreenGem);
    put(9, 9, TileKind::SilverGem);
    pos.limits = {"0", "1", "1", "0", "0"};
    return pos;
}

// How long a running search takes to stop once its cancel flag is set, the flag set the given
// number of milliseconds after the search began (later, the table is bigger and grows slower).
template <class Run>
void CancelLatency(benchmark::State& state, Run run) {
    const Position pos = WideOpen();
    for (auto _ : state) {
        std::atomic<bool> cancel{false};
        SolveOptions options;
        options.cancel = &cancel;
        std::thread worker([&] { run(pos, options); });
        std::this_thread::sleep_for(std::chrono::milliseconds(state.range(0)));
        const auto set = std::chrono::steady_clock::now();
        cancel = true;
        worker.join();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - set).count());
    }
}

void BM_CancelSolve(benchmark::State& state) {
    CancelLatency(state, [](const Position& pos, const SolveOptions& options) {
        benchmark::DoNotOptimize(Solve(pos, options).status);
    });
}
BENCHMARK(BM_CancelSolve)
    ->Arg(5)
    ->Arg(100)
    ->Arg(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_CancelFirstMoves(benchmark::State& state) {
    CancelLatency(state, [](const Position& pos, const SolveOptions& options) {
        benchmark::DoNotOptimize(AnalyseFirstMoves(pos, options).cancelled);
    });
}
BENCHMARK(BM_CancelFirstMoves)
    ->Arg(5)
    ->Arg(100)
    ->Arg(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Collects every run beside the console output and prints the side-by-side table at the end.
class TableReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // With --benchmark_repetitions the median stands in the table, else the one run.
            if (run.error_occurred) continue;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
            // Names are "BM_Solve/legacy/7": the measure, the solver, the stage.
            const std::string name = run.benchmark_name();
            if (name.rfind("BM_Solve/", 0) != 0 && name.rfind("BM_FirstMoves/", 0) != 0) continue;
            const auto first = name.find('/');
            const auto second = name.find('/', first + 1);
            if (first == std::string::npos || second == std::string::npos) continue;
            Entry& e = entries_[{name.substr(0, first), std::stoi(name.substr(second + 1))}];
            const double ms = run.GetAdjustedRealTime();  // in the unit set below: ms
            auto positions = run.counters.find("positions");
            const double p = positions == run.counters.end() ? 0 : positions->second.value;
            if (name.compare(first + 1, second - first - 1, "legacy") == 0) {
                e.legacyMs = ms;
                e.legacyPositions = p;
            } else {
                e.newMs = ms;
                e.newPositions = p;
            }
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::string measure;
        for (const auto& [key, e] : entries_) {
            if (key.first != measure) {
                measure = key.first;
                std::printf("\n%s, ms per run (wall clock):\n\n", measure.c_str());
                std::printf(
                    "| Stage | Before ms | Now ms | Ratio | Positions before | Positions now |\n");
                std::printf("|---:|---:|---:|---:|---:|---:|\n");
            }
            std::printf("| %d | %.3f | %.3f | %.1f | %.0f | %.0f |\n", key.second, e.legacyMs,
                        e.newMs, e.newMs > 0 ? e.legacyMs / e.newMs : 0.0, e.legacyPositions,
                        e.newPositions);
        }
        std::fflush(stdout);
    }

  private:
    struct Entry {
        double legacyMs = 0, newMs = 0, legacyPositions = 0, newPositions = 0;
    };
    std::map<std::pair<std::string, int>, Entry> entries_;
};

std::string Name(const char* measure, const char* solver, int n) {
    std::string name = measure;
    name.append("/").append(solver).append("/").append(std::to_string(n));
    return name;
}

void RegisterStages() {
    for (int n = 1; n <= kSeriesLength; ++n) {
        benchmark::RegisterBenchmark(Name("BM_Solve", "legacy", n).c_str(),
                                     [n](benchmark::State& s) { SolveStage(s, n, SolveLegacy); })
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(Name("BM_Solve", "new", n).c_str(), [n](benchmark::State& s) {
            SolveStage(s, n, SolveNew);
        })->Unit(benchmark::kMillisecond);
    }
    for (int n = 1; n <= kSeriesLength; ++n) {
        benchmark::RegisterBenchmark(
            Name("BM_FirstMoves", "legacy", n).c_str(),
            [n](benchmark::State& s) { SolveStage(s, n, FirstMovesLegacy); })
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(Name("BM_FirstMoves", "new", n).c_str(),
                                     [n](benchmark::State& s) { SolveStage(s, n, FirstMovesNew); })
            ->Unit(benchmark::kMillisecond);
    }
}

}  // namespace

// The engine benchmarks register themselves; this main adds the stages and the table.
int main(int argc, char** argv) {
    // The table goes with the console output only; JSON (read by vantrel2-perf) stays pure.
    bool console = true;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--benchmark_format=", 0) == 0 && arg != "--benchmark_format=console")
            console = false;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RegisterStages();
    if (console) {
        TableReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
    } else {
        benchmark::RunSpecifiedBenchmarks();
    }
    benchmark::Shutdown();
    return 0;
}
