// The play aid on every stage of the built-in series: how long the stage analysis takes, how
// much memory it holds, and how long one answer (the hint and every move's verdict) takes for
// positions the player can reach. After Google Benchmark's own output it prints a table per
// stage and the figures over all stages.
//
//   vantrel2-aid-bench                                   everything
//   vantrel2-aid-bench --benchmark_filter='BM_Analyse'   the stage analyses only
//   vantrel2-aid-bench --benchmark_filter='BM_Cancel'    how soon a running analysis stops
//   vantrel2-aid-bench --benchmark_filter='BM_Follow'    a player who thinks a second a move
//   vantrel2-aid-bench --benchmark_filter='BM_FollowThinking'   ... more walks, on stage 13
//
// The positions asked about are those of random walks from each stage's start: at each step a
// move taken at random from those that change the position, and now and then スタート; a walk
// ends at a clear or after 60 steps. The seed is fixed, so every run asks the same positions.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "files/StageFile.h"
#include "game/Board.h"
#include "game/PlayAid.h"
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

// Positions of random walks from the start, as a player might reach them.
std::vector<Position> RandomPositions(const Position& start, std::size_t count, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<Position> out;
    while (out.size() < count) {
        Position pos = start;
        for (int step = 0; step < 60 && out.size() < count; ++step) {
            if (random() % 25 == 0) {
                pos.cells = start.cells;  // スタート: the pieces back, the limits as they stand
                out.push_back(pos);
                continue;
            }
            std::vector<std::pair<int, int>> moves;
            for (int cell = 0; cell < kCellCount; ++cell)
                for (int dir = Up; dir <= Right; ++dir) {
                    Position next = pos;
                    if (PlayOneMove(next, cell, dir).changed) moves.emplace_back(cell, dir);
                }
            if (moves.empty()) break;
            const auto [cell, dir] = moves[random() % moves.size()];
            if (PlayOneMove(pos, cell, dir).cleared) break;
            out.push_back(pos);
        }
    }
    return out;
}

struct StageFigures {
    double analyseSeconds = 0;
    std::size_t positions = 0;
    std::size_t peakBytes = 0;
    AnalysisStatus status = AnalysisStatus::Complete;
    std::vector<double> queryMs;
    std::size_t peakAfterQueries = 0;  // the analysis's peak once every position was asked
    int unknownHints = 0;
    int unknownMoves = 0;
    int moves = 0;
    std::vector<double> followMs;  // BM_Follow: from a move's end until its answers are ready
};
std::vector<StageFigures> figures(kSeriesLength);

void BM_Analyse(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::vector<Position>& stages = SeriesPositions();
    if (stages.size() != static_cast<std::size_t>(kSeriesLength)) {
        state.SkipWithError("stages/Vantrel2.stg does not hold the whole series, readable");
        return;
    }
    const Position& start = stages[static_cast<std::size_t>(n - 1)];
    StageFigures& f = figures[static_cast<std::size_t>(n - 1)];
    for (auto _ : state) {
        StageAnalysis analysis(start, start.limits);
        f.analyseSeconds = analysis.seconds();
        f.positions = analysis.positions();
        f.peakBytes = analysis.peakBytes();
        f.status = analysis.status();
        benchmark::DoNotOptimize(&analysis);
    }
    state.counters["positions"] = static_cast<double>(f.positions);
    state.counters["peak_MB"] = static_cast<double>(f.peakBytes) / (1 << 20);
}
BENCHMARK(BM_Analyse)->DenseRange(1, kSeriesLength)->Unit(benchmark::kMillisecond);

// One answer for a position: the hint and the verdict of every move, as a front end asks them
// after a move ends.
void BM_Query(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::vector<Position>& stages = SeriesPositions();
    if (stages.size() != static_cast<std::size_t>(kSeriesLength)) {
        state.SkipWithError("stages/Vantrel2.stg does not hold the whole series, readable");
        return;
    }
    const Position& start = stages[static_cast<std::size_t>(n - 1)];
    const StageAnalysis analysis(start, start.limits);
    const std::vector<Position> positions = RandomPositions(start, 200, 1000u + n);
    StageFigures& f = figures[static_cast<std::size_t>(n - 1)];
    f.queryMs.clear();
    f.unknownHints = f.unknownMoves = f.moves = 0;
    bool first = true;
    for (auto _ : state) {
        for (const Position& pos : positions) {
            const auto began = std::chrono::steady_clock::now();
            const Hint hint = analysis.HintFor(pos);
            const std::vector<MoveVerdict> verdicts = analysis.MovesFrom(pos);
            f.queryMs.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began)
                    .count());
            if (first) {
                f.unknownHints += hint.kind == Hint::Kind::Unknown;
                for (const MoveVerdict& v : verdicts) {
                    ++f.moves;
                    f.unknownMoves += v.kind == MoveVerdict::Kind::Unknown;
                }
            }
            benchmark::DoNotOptimize(hint);
            benchmark::DoNotOptimize(verdicts.data());
        }
        first = false;
    }
    f.peakAfterQueries = analysis.peakBytes();
}
BENCHMARK(BM_Query)->DenseRange(1, kSeriesLength)->Unit(benchmark::kMillisecond);

// How soon an analysis stops once cancelled: stage 23, whose analysis takes most of a second, is
// cancelled after the given milliseconds; the time is from the cancel to the constructor's
// return, the memory given back included.
void BM_Cancel(benchmark::State& state) {
    const std::vector<Position>& stages = SeriesPositions();
    if (stages.size() != static_cast<std::size_t>(kSeriesLength)) {
        state.SkipWithError("stages/Vantrel2.stg does not hold the whole series, readable");
        return;
    }
    const Position& start = stages[22];
    for (auto _ : state) {
        std::atomic<bool> cancel{false};
        std::chrono::steady_clock::time_point returned;
        std::thread worker([&] {
            {
                const StageAnalysis analysis(start, start.limits,
                                             {AidOptions{}.memoryBytes, &cancel});
                benchmark::DoNotOptimize(&analysis);
            }
            returned = std::chrono::steady_clock::now();
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(state.range(0)));
        const auto cancelled = std::chrono::steady_clock::now();
        cancel = true;
        worker.join();
        // An analysis that ended before the flag was set waited for nothing.
        state.SetIterationTime(
            std::max(0.0, std::chrono::duration<double>(returned - cancelled).count()));
    }
}
BENCHMARK(BM_Cancel)->Arg(5)->Arg(100)->Arg(200)->UseManualTime()->Iterations(3)->Unit(
    benchmark::kMillisecond);

// A player who thinks a second before each move, with the runner following the position on
// screen as the game does: the time from each move's end until its answers are ready. The moves
// are those of a random walk from the start (at most 12), on the stages answered position by
// position.
void BM_Follow(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::vector<Position>& stages = SeriesPositions();
    if (stages.size() != static_cast<std::size_t>(kSeriesLength)) {
        state.SkipWithError("stages/Vantrel2.stg does not hold the whole series, readable");
        return;
    }
    const Position& start = stages[static_cast<std::size_t>(n - 1)];
    StageFigures& f = figures[static_cast<std::size_t>(n - 1)];
    for (auto _ : state) {
        AnalysisRunner runner;
        runner.Start(start, start.limits);
        std::shared_ptr<const StageAnalysis> analysis;
        while (!(analysis = runner.Result()))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (analysis->status() != AnalysisStatus::BoundReached) continue;
        const std::vector<Position> walk = RandomPositions(start, 12, 2000u + n);
        runner.Follow(start);
        for (const Position& pos : walk) {
            std::this_thread::sleep_for(std::chrono::seconds(1));  // the player thinks
            const auto ended = std::chrono::steady_clock::now();
            runner.Follow(pos);
            while (!analysis->Answered(pos))
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            f.followMs.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - ended)
                    .count());
        }
    }
}
BENCHMARK(BM_Follow)->DenseRange(1, kSeriesLength)->Iterations(1)->Unit(benchmark::kMillisecond);

// The same with a player who thinks longer or shorter, on the stage whose positions take the
// longest to answer: BM_FollowThinking/stage/ms/walks (the first walk BM_Follow's, then seeds 1,
// 2, ...), the worst and the median time from a move's end until its answers are ready in the
// counters.
void BM_FollowThinking(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const auto think = std::chrono::milliseconds(state.range(1));
    const std::vector<Position>& stages = SeriesPositions();
    if (stages.size() != static_cast<std::size_t>(kSeriesLength)) {
        state.SkipWithError("stages/Vantrel2.stg does not hold the whole series, readable");
        return;
    }
    const Position& start = stages[static_cast<std::size_t>(n - 1)];
    std::vector<double> ms;
    for (auto _ : state) {
        for (unsigned walk = 0; walk < static_cast<unsigned>(state.range(2)); ++walk) {
            const unsigned walkSeed = walk == 0 ? 2000u + n : walk;
            AnalysisRunner runner;
            runner.Start(start, start.limits);
            std::shared_ptr<const StageAnalysis> analysis;
            while (!(analysis = runner.Result()))
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            runner.Follow(start);
            for (const Position& pos : RandomPositions(start, 12, walkSeed)) {
                std::this_thread::sleep_for(think);
                const auto ended = std::chrono::steady_clock::now();
                runner.Follow(pos);
                while (!analysis->Answered(pos))
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
                ms.push_back(std::chrono::duration<double, std::milli>(
                                 std::chrono::steady_clock::now() - ended)
                                 .count());
            }
        }
    }
    state.counters["worst_ms"] = ms.empty() ? 0.0 : *std::max_element(ms.begin(), ms.end());
    std::sort(ms.begin(), ms.end());
    state.counters["p50_ms"] = ms.empty() ? 0.0 : ms[ms.size() / 2];
}
BENCHMARK(BM_FollowThinking)
    ->Args({13, 500, 4})
    ->Args({13, 1000, 12})
    ->Args({13, 2000, 4})
    ->Args({13, 3000, 4})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

double Quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(q * static_cast<double>(v.size())))];
}

const char* StatusName(AnalysisStatus s) {
    switch (s) {
        case AnalysisStatus::Complete:
            return "complete";
        case AnalysisStatus::BoundReached:
            return "bound";
        case AnalysisStatus::Cancelled:
            return "cancelled";
        case AnalysisStatus::TooLarge:
            return "too large";
    }
    return "?";
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf(
        "\n| Stage | Analysis ms | Positions | Peak MB | Status | Query p50 ms | p99 ms | "
        "worst ms | Peak MB after | Unknown hints | Unknown moves | Followed p50 ms | p99 ms | "
        "worst ms |\n|---:|---:|---:|---:|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n");
    std::vector<double> all;
    std::vector<double> followed;
    double worstAnalysis = 0;
    std::size_t worstBytes = 0;
    for (int n = 1; n <= kSeriesLength; ++n) {
        const StageFigures& f = figures[static_cast<std::size_t>(n - 1)];
        all.insert(all.end(), f.queryMs.begin(), f.queryMs.end());
        followed.insert(followed.end(), f.followMs.begin(), f.followMs.end());
        worstAnalysis = std::max(worstAnalysis, f.analyseSeconds);
        worstBytes = std::max({worstBytes, f.peakBytes, f.peakAfterQueries});
        auto worst = [](const std::vector<double>& v) {
            return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end());
        };
        std::printf(
            "| %d | %.1f | %zu | %.1f | %s | %.4f | %.4f | %.4f | %.1f | %d/200 | %d/%d | %.1f | "
            "%.1f | %.1f |\n",
            n, f.analyseSeconds * 1000, f.positions, static_cast<double>(f.peakBytes) / (1 << 20),
            StatusName(f.status), Quantile(f.queryMs, 0.5), Quantile(f.queryMs, 0.99),
            worst(f.queryMs), static_cast<double>(f.peakAfterQueries) / (1 << 20), f.unknownHints,
            f.unknownMoves, f.moves, Quantile(f.followMs, 0.5), Quantile(f.followMs, 0.99),
            worst(f.followMs));
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf(
        "\nAll stages: slowest analysis %.1f ms, largest peak %.1f MB (counted by the "
        "analysis); queries %zu, p50 %.4f ms, p99 %.4f ms, worst %.4f ms; followed %zu, p50 "
        "%.1f ms, p99 %.1f ms, worst %.1f ms; process peak resident %.1f MB\n",
        worstAnalysis * 1000, static_cast<double>(worstBytes) / (1 << 20), all.size(),
        Quantile(all, 0.5), Quantile(all, 0.99),
        all.empty() ? 0.0 : *std::max_element(all.begin(), all.end()), followed.size(),
        Quantile(followed, 0.5), Quantile(followed, 0.99),
        followed.empty() ? 0.0 : *std::max_element(followed.begin(), followed.end()),
        static_cast<double>(usage.ru_maxrss) / 1024);
    return 0;
}
