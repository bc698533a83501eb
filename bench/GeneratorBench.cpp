// How long the generator takes to make one stage of 12 to 15 moves, seed by seed, and the
// spread over 20 seeds: the median, the quartiles and the slowest. Times are the CPU time of
// the one thread that generates (the generator never runs threads of its own), so other work
// on the machine does not count; the wall time is printed beside it.
//
//   vantrel2-bench --benchmark_filter='BM_Generate'
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "game/Generator.h"

namespace {

using namespace vantrel2;

constexpr int kSeeds = 20;

double Seconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct SeedRun {
    std::uint64_t seed;
    double cpu, wall;
    std::size_t moves, solverRuns, positions;
};

SeedRun GenerateOne(std::uint64_t seed) {
    GeneratorOptions options;
    options.minMoves = 12;
    options.maxMoves = 15;
    options.seed = seed;
    const double cpu = Seconds(CLOCK_THREAD_CPUTIME_ID), wall = Seconds(CLOCK_MONOTONIC);
    const GenerateResult result = GenerateStage(options);
    SeedRun run{seed,
                Seconds(CLOCK_THREAD_CPUTIME_ID) - cpu,
                Seconds(CLOCK_MONOTONIC) - wall,
                result.stage.solution.size(),
                result.stage.solverRuns,
                result.stage.positions};
    if (result.status != GenerateStatus::Generated) run.moves = 0;
    return run;
}

// The value below which the given share of the sorted values lies, between neighbours.
double Quantile(const std::vector<double>& sorted, double share) {
    const double at = share * static_cast<double>(sorted.size() - 1);
    const auto low = static_cast<std::size_t>(at);
    const std::size_t high = std::min(low + 1, sorted.size() - 1);
    return sorted[low] + (sorted[high] - sorted[low]) * (at - static_cast<double>(low));
}

// One stage for each of the seeds 1 to 20; the counters give the spread of the CPU seconds.
void BM_Generate12To15(benchmark::State& state) {
    std::vector<SeedRun> runs;
    for (auto _ : state) {
        runs.clear();
        for (int seed = 1; seed <= kSeeds; ++seed) runs.push_back(GenerateOne(seed));
    }
    std::vector<double> cpu;
    bool allMade = true;
    for (const SeedRun& r : runs) {
        cpu.push_back(r.cpu);
        allMade = allMade && r.moves > 0;
    }
    if (!allMade) state.SkipWithError("a seed made no stage");
    std::sort(cpu.begin(), cpu.end());
    state.counters["median_s"] = Quantile(cpu, 0.5);
    state.counters["q1_s"] = Quantile(cpu, 0.25);
    state.counters["q3_s"] = Quantile(cpu, 0.75);
    state.counters["min_s"] = cpu.front();
    state.counters["max_s"] = cpu.back();
    std::printf("\n%-6s %10s %10s %6s %11s %11s\n", "seed", "cpu s", "wall s", "moves",
                "solver runs", "positions");
    for (const SeedRun& r : runs)
        std::printf("%-6llu %10.3f %10.3f %6zu %11zu %11zu\n",
                    static_cast<unsigned long long>(r.seed), r.cpu, r.wall, r.moves, r.solverRuns,
                    r.positions);
    std::printf("median %.3f s, quartiles %.3f to %.3f s, fastest %.3f s, slowest %.3f s\n\n",
                Quantile(cpu, 0.5), Quantile(cpu, 0.25), Quantile(cpu, 0.75), cpu.front(),
                cpu.back());
}
BENCHMARK(BM_Generate12To15)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
