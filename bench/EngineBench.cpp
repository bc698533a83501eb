// How fast the slide engine runs: single ticks, and whole moves played to their stop.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "files/StageFile.h"
#include "game/SlideEngine.h"

namespace {

using namespace vantrel2;

// A full board: every cell holds something, with lanes of empty cells for plates to run down.
Position FullBoard() {
    Position pos;
    for (int i = 0; i < kCellCount; ++i) {
        const int row = RowOf(i), column = ColumnOf(i);
        if (row % 2 == 0)
            pos.cells[i] = column == 0 ? TileKind::Plate : TileKind::Empty;
        else
            pos.cells[i] = static_cast<TileKind>(1 + (i % 9));
    }
    pos.limits = {"10", "10", "10", "10", "10"};
    return pos;
}

// Ticks of plates sliding the length of a lane: ten steps and the tick that ends the move.
void BM_TickSteps(benchmark::State& state) {
    const Position start = FullBoard();
    std::int64_t ticks = 0;
    for (auto _ : state) {
        Position pos = start;
        for (int row = 0; row < kRows; row += 2) {
            MoveState move;
            ArrowMoving(move, row * kColumns);
            StartMove(pos, move, Right);
            while (move.timerEnabled) {
                MoveTick(pos, move, nullptr);
                ++ticks;
            }
        }
        benchmark::DoNotOptimize(pos.cells.data());
    }
    state.counters["ticks/s"] =
        benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TickSteps);

// Every move the arrows allow from the start of a late stage of the series, each played whole.
void BM_WholeMoves(benchmark::State& state) {
    auto record = ReadStageRecord(std::string(VANTREL2_SOURCE_DIR) + "/stages/Vantrel2.stg", 26);
    if (!record) {
        state.SkipWithError(record.error().c_str());
        return;
    }
    const Position start = PositionOf(record->values);
    std::int64_t moves = 0;
    for (auto _ : state) {
        for (int cell = 0; cell < kCellCount; ++cell) {
            if (!IsMovable(start.at(cell))) continue;
            for (int direction = 0; direction < 4; ++direction) {
                if (IsEdgeCell(cell, direction)) continue;
                Position pos = start;
                MoveState move;
                ArrowMoving(move, cell);
                StartMove(pos, move, direction);
                benchmark::DoNotOptimize(PlayMove(pos, move, [] { return true; }));
                ++moves;
            }
        }
    }
    state.counters["moves/s"] =
        benchmark::Counter(static_cast<double>(moves), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WholeMoves);

}  // namespace
