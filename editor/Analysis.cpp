/*
 * Runs the solver on one stage and reduces what it finds to small structures, then puts those into
 * words for the editor. SolveStage and CountFirstMoves build the position and the options in the
 * same way, and both give nothing once the cancel flag is set. The text functions work from the
 * finished results alone, so they need neither the solver nor the flag.
 */
#include "editor/Analysis.h"

#include <cstdio>

#include "game/Board.h"
#include "game/EditorTexts.h"

namespace vantrel2::editor {
namespace {

// The editor's bound, and the flag another thread sets to stop the search at once.
SolveOptions OptionsFor(std::size_t bound, const std::atomic<bool>& cancel) {
    // The options keep the flag's address, not its value, so the flag must outlive the search that
    // uses them.
    SolveOptions options;
    options.maxPositions = bound;
    options.cancel = &cancel;
    return options;
}

}  // namespace

std::optional<Verdict> SolveStage(const StageValues& stage, std::size_t bound,
                                  const std::atomic<bool>& cancel) {
    const SolveResult result = Solve(PositionOf(stage), OptionsFor(bound, cancel));
    // Cancelled late, after the search had its answer: that answer is not wanted either.
    if (cancel.load()) return std::nullopt;
    Verdict verdict;
    // BoundReached proves nothing either way; the positions and depth copied below then tell how
    // far the search came.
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
    verdict.positions = result.positionsExplored;
    verdict.depth = result.depthReached;
    return verdict;
}

std::optional<FirstMoveCount> CountFirstMoves(const StageValues& stage, std::size_t bound,
                                              const std::atomic<bool>& cancel) {
    const FirstMovesResult result = AnalyseFirstMoves(PositionOf(stage), OptionsFor(bound, cancel));
    if (result.cancelled || cancel.load()) return std::nullopt;
    FirstMoveCount count;
    // The total includes the undecided moves, so total minus ruinous is not the number of harmless
    // moves while unknown is above 0.
    count.total = static_cast<int>(result.moves.size());
    count.ruinous = result.ruinous;
    for (const FirstMove& m : result.moves)
        if (m.verdict == FirstMoveVerdict::Unknown) ++count.unknown;
    return count;
}

std::string VerdictText(const Verdict& v) {
    switch (v.kind) {
        case Verdict::Solved:
            return Fill(editor_text::kVerdictSolved, v.moves.size());
        case Verdict::Unsolvable:
            return editor_text::kVerdictUnsolvable.get();
        case Verdict::TooLarge:
            return Fill(editor_text::kVerdictTooLarge, v.positions, v.depth);
    }
    return {};
}

std::string FirstMovesText(const FirstMoveCount& c) {
    if (c.total == 0) return editor_text::kNoFirstMoves.get();
    std::string out = Fill(editor_text::kFirstMoves, c.total, c.ruinous);
    // Undecided moves may prove ruinous too, so their number is added whenever there are any.
    if (c.unknown > 0) out += Fill(editor_text::kFirstMovesUnknown, c.unknown);
    return out;
}

std::string VerdictShort(const Verdict& v) {
    switch (v.kind) {
        case Verdict::Solved:
            return text::MovesText(static_cast<long long>(v.moves.size()));
        case Verdict::Unsolvable:
            return editor_text::kShortUnsolvable.get();
        case Verdict::TooLarge:
            return editor_text::kShortUnknown.get();
    }
    return {};
}

std::string MoveText(const SolverMove& m) {
    // Row and column are shown one higher than RowOf and ColumnOf give them: 2 and 4 read as 3 and
    // 5.
    return Fill(editor_text::kMoveWords, Info(m.piece).label, RowOf(m.cell) + 1,
                ColumnOf(m.cell) + 1, DirectionLabel(m.direction));
}

}  // namespace vantrel2::editor
