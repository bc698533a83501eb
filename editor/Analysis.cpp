/*
 * Turns the solver's results into what the editor shows: two functions search a stage and reduce
 * the result to a small struct, and the text functions put such structs into Japanese. Both
 * searches take their bound and cancel flag through OptionsFor and hold the caller until they
 * finish or are stopped. An empty optional means cancelled and nothing else; a search that reaches
 * its bound still yields an answer. The text functions keep no state and start no search.
 */
#include "editor/Analysis.h"

#include <cstdio>

#include "game/Board.h"

namespace vantrel2::editor {
namespace {

// The editor's bound, and the flag another thread sets to stop the search at once.
SolveOptions OptionsFor(std::size_t bound, const std::atomic<bool>& cancel) {
    SolveOptions options;
    options.maxPositions = bound;
    // The solver gets a pointer to the caller's flag, so the flag must live as long as the search;
    // both callers below wait for the search to return.
    options.cancel = &cancel;
    return options;
}

const char* DirectionWord(int direction) {
    switch (direction) {
        case Up:
            return "上";
        case Left:
            return "左";
        case Down:
            return "下";
        case Right:
            return "右";
    }
    // The direction is a plain int, so a value outside the four ends up here.
    return "?";
}

}  // namespace

std::optional<Verdict> SolveStage(const StageValues& stage, std::size_t bound,
                                  const std::atomic<bool>& cancel) {
    const SolveResult result = Solve(PositionOf(stage), OptionsFor(bound, cancel));
    // Cancelled late, after the search had its answer: that answer is not wanted either.
    if (cancel.load()) return std::nullopt;
    // A new verdict starts as Unsolvable, which claims a proof, so each status that yields an
    // answer sets the kind itself and a cancelled search returns nothing.
    Verdict verdict;
    switch (result.status) {
        case SolveStatus::Solved:
            verdict.kind = Verdict::Solved;
            break;
        case SolveStatus::Unsolvable:
            verdict.kind = Verdict::Unsolvable;
            break;
        case SolveStatus::BoundReached:
            verdict.kind = Verdict::TooLarge;
            break;
        case SolveStatus::Cancelled:
            return std::nullopt;
    }
    verdict.moves = result.moves;
    // Copied whatever the status, because VerdictText quotes positions and depth for a stage that
    // is too large.
    verdict.positions = result.positionsExplored;
    verdict.depth = result.depthReached;
    return verdict;
}

std::optional<FirstMoveCount> CountFirstMoves(const StageValues& stage, std::size_t bound,
                                              const std::atomic<bool>& cancel) {
    const FirstMovesResult result = AnalyseFirstMoves(PositionOf(stage), OptionsFor(bound, cancel));
    if (result.cancelled || cancel.load()) return std::nullopt;
    FirstMoveCount count;
    count.total = static_cast<int>(result.moves.size());
    count.ruinous = result.ruinous;
    // The ruinous count comes ready from the solver, but the undecided moves are counted here, so
    // that FirstMovesText can say when the ruinous count may be incomplete.
    for (const FirstMove& m : result.moves)
        if (m.verdict == FirstMoveVerdict::Unknown) ++count.unknown;
    return count;
}

std::string VerdictText(const Verdict& v) {
    switch (v.kind) {
        case Verdict::Solved:
            return "最短 " + std::to_string(v.moves.size()) + " 手でクリアできます";
        case Verdict::Unsolvable:
            return "クリアできません (すべての手順を調べて確かめました)";
        case Verdict::TooLarge:
            // Claims no more than the search showed: there is no solution within this many moves,
            // while a longer one may still exist.
            return "大きすぎて調べきれません (" + std::to_string(v.positions) + " 局面を調べ、" +
                   std::to_string(v.depth) + " 手以内にはクリアする手順がありません)";
    }
    return {};
}

std::string FirstMovesText(const FirstMoveCount& c) {
    // Without this case a stage with no moves would read as 0 ruinous moves out of 0, which sounds
    // like good news.
    if (c.total == 0) return "動かせる手がありません";
    std::string out = "最初の一手 " + std::to_string(c.total) + " 通りのうち、" +
                      std::to_string(c.ruinous) + " 通りでクリアできなくなります";
    if (c.unknown > 0) out += " (" + std::to_string(c.unknown) + " 通りは調べきれません)";
    return out;
}

std::string VerdictShort(const Verdict& v) {
    switch (v.kind) {
        case Verdict::Solved:
            return std::to_string(v.moves.size()) + " 手";
        case Verdict::Unsolvable:
            return "解なし";
        case Verdict::TooLarge:
            return "不明";
    }
    return {};
}

std::string MoveText(const SolverMove& m) {
    // Rows and columns count from 0 in the code and from 1 in the text, so row 0, column 0 reads 行
    // 1, 列 1.
    return std::string(Info(m.piece).label) + " (行 " + std::to_string(RowOf(m.cell) + 1) +
           ", 列 " + std::to_string(ColumnOf(m.cell) + 1) + ") を" + DirectionWord(m.direction) +
           "へ";
}

}  // namespace vantrel2::editor
