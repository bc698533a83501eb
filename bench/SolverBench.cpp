// How fast the solver clears the built-in series, and how many positions it gets through a second.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "files/StageFile.h"
#include "game/Solver.h"

namespace {

using namespace vantrel2;

const std::string kStageFile = std::string(VANTREL2_SOURCE_DIR) + "/stages/Vantrel2.stg";

std::vector<Position> SeriesPositions() {
    std::vector<Position> out;
    for (int n = 1; n <= 30; ++n) {
        auto record = ReadStageRecord(kStageFile, n);
        if (!record) break;
        Position pos;
        pos.cells = CellsFromMaps(record->values.TileMap, record->values.OverlayMap);
        pos.limits = record->values.limits;
        out.push_back(pos);
    }
    return out;
}

void BM_SolveSeries(benchmark::State& state) {
    const std::vector<Position> stages = SeriesPositions();
    if (stages.size() != 30) {
        state.SkipWithError("stages/Vantrel2.stg does not hold 30 readable stages");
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

void BM_SolveStage(benchmark::State& state) {
    const std::vector<Position> stages = SeriesPositions();
    const auto n = static_cast<std::size_t>(state.range(0));
    if (stages.size() < n) {
        state.SkipWithError("stage not readable");
        return;
    }
    std::size_t positions = 0;
    for (auto _ : state) {
        SolveResult result = Solve(stages[n - 1]);
        positions += result.positionsExplored;
        benchmark::DoNotOptimize(result.moves.data());
    }
    state.counters["positions/s"] =
        benchmark::Counter(static_cast<double>(positions), benchmark::Counter::kIsRate);
}
// The stages that keep the most positions.
BENCHMARK(BM_SolveStage)->Arg(24)->Arg(26)->Arg(28)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
