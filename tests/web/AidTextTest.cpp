// The play aid's messages between the page's two modules: what the worker answers reads back
// as it was, and a text that is no answer (cut short, a number out of its range) is refused
// whole.
#include <gtest/gtest.h>

#include <string>

#include "game/PlayAids.h"
#include "game/Solver.h"
#include "support/StageText.h"
#include "web/src/AidText.h"

namespace vantrel2::web {
namespace {

using vantrel2::testing::Draw;

// The red gem at 55 passes the -1 coin at 56 on its way right, lowering the red limit.
const vantrel2::testing::Rows kCoinPass = {
    "...........", "...........", "...........", "...........", "r..........", "R-.R.......",
    "...r.......", "...........", "...........", "...........", "..........."};

void ExpectSame(const PositionAnswers& a, const PositionAnswers& b) {
    EXPECT_EQ(a.pos.cells, b.pos.cells);
    EXPECT_EQ(a.pos.limits, b.pos.limits);
    EXPECT_EQ(a.status, b.status);
    EXPECT_EQ(a.hint.kind, b.hint.kind);
    EXPECT_EQ(a.hint.cell, b.hint.cell);
    EXPECT_EQ(a.hint.direction, b.hint.direction);
    EXPECT_EQ(a.hint.moves, b.hint.moves);
    EXPECT_EQ(a.par.kind, b.par.kind);
    EXPECT_EQ(a.par.moves, b.par.moves);
    // ASSERT, not EXPECT: with lists of different lengths the loop below could read past the end
    // of b.moves.
    ASSERT_EQ(a.moves.size(), b.moves.size());
    for (std::size_t i = 0; i < a.moves.size(); ++i) {
        EXPECT_EQ(a.moves[i].cell, b.moves[i].cell) << i;
        EXPECT_EQ(a.moves[i].direction, b.moves[i].direction) << i;
        EXPECT_EQ(a.moves[i].kind, b.moves[i].kind) << i;
        EXPECT_EQ(a.moves[i].moves, b.moves[i].moves) << i;
    }
}

TEST(AidText, AnswersReadBackAsTheAnalysisGaveThem) {
    const Position start = Draw(kCoinPass, {"0", "0", "0", "0", "5"});
    const StageAnalysis analysis(start, start.limits);
    ASSERT_EQ(analysis.status(), AnalysisStatus::Complete);
    Position passed = start;
    ASSERT_TRUE(PlayOneMove(passed, 55, Right).changed);
    // The red limit goes from 5 to 4, so a reader that mixed up the two positions' limits would be
    // caught.
    ASSERT_NE(passed.limits, start.limits);  // the coin lowered the red limit
    const StageAnalysis bounded(start, start.limits, {1, nullptr});
    for (const PositionAnswers& answers :
         {AnswersFor(analysis, start), AnswersFor(analysis, passed), AnswersFor(bounded, start)}) {
        const auto read = ParseAnswers(AnswersText(answers));
        ASSERT_TRUE(read);
        ExpectSame(*read, answers);
    }
    // Every kind of verdict and hint goes across: a ruinous move, the スタート advice.
    const Position ruinous = Draw(kCoinPass, {"0", "0", "0", "0", "1"});
    // With a red limit of 1, the coin at 56 takes the last of it and the gem stops there. Moving
    // 55 right is therefore a ruinous move, and the position after it has only the reload advice
    // left.
    const StageAnalysis tight(ruinous, ruinous.limits);
    Position after = ruinous;
    ASSERT_TRUE(PlayOneMove(after, 55, Right).changed);
    const auto read = ParseAnswers(AnswersText(AnswersFor(tight, ruinous)));
    ASSERT_TRUE(read);
    bool ruins = false;
    for (const MoveVerdict& v : read->moves) ruins |= v.kind == MoveVerdict::Kind::Ruins;
    EXPECT_TRUE(ruins);
    EXPECT_EQ(ParseAnswers(AnswersText(AnswersFor(tight, after)))->hint.kind,
              Hint::Kind::ReloadStage);

    const auto pos = ParsePosition(PositionText(passed));
    ASSERT_TRUE(pos);
    EXPECT_EQ(pos->cells, passed.cells);
    EXPECT_EQ(pos->limits, passed.limits);
}

TEST(AidText, ATextThatIsNoAnswerIsRefused) {
    const Position start = Draw(kCoinPass, {"0", "0", "0", "0", "5"});
    const std::string position = PositionText(start);
    const std::string map(kCellCount, '0');
    // After the position come a status line, a hint (kind, cell, direction, moves), a par (kind,
    // moves) and then one line for each verdict (cell, direction, kind, moves). The out-of-range
    // cases use the first value past the end: cells run from 0 to 120, so 121 is refused, and
    // directions from 0 to 3, so 4 is. A new status or kind in these enums moves its limit, and
    // the case here has to move with it.
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"nothing", ""},
        {"a map cut short", map.substr(1) + "\n" + map + "\n0\n0\n0\n0\n5\n0\n0 55 3 2\n0 2\n"},
        {"a limit missing", map + "\n" + map + "\n0\n0\n0\n0\n"},
        {"no status", position},
        {"no par", position + "0\n0 55 3 2\n"},
        {"a status past the last", position + "4\n0 55 3 2\n0 2\n"},
        {"a hint's kind past the last", position + "0\n5 55 3 2\n0 2\n"},
        {"a hint off the board", position + "0\n0 121 3 2\n0 2\n"},
        {"a direction past right", position + "0\n0 55 4 2\n0 2\n"},
        {"a par's kind past the last", position + "0\n0 55 3 2\n3 2\n"},
        {"a verdict of three numbers", position + "0\n0 55 3 2\n0 2\n55 3 0\n"},
        {"a verdict's kind past the last", position + "0\n0 55 3 2\n0 2\n55 3 3 2\n"},
        {"a verdict off the board", position + "0\n0 55 3 2\n0 2\n-1 3 0 2\n"},
        {"words after the numbers", position + "0\n0 55 3 2 x\n0 2\n"},
    };
    // EXPECT lets the loop go on after a failure, so each text wrongly accepted is reported by its
    // name.
    for (const auto& c : cases) EXPECT_FALSE(ParseAnswers(c.text)) << c.what;
    // The same, whole, is an answer.
    EXPECT_TRUE(ParseAnswers(position + "0\n0 55 3 2\n0 2\n55 3 0 2\n"));
    // Here the second map is two characters short, where the case above shortens the first, so
    // both lengths are seen to be checked.
    EXPECT_FALSE(ParsePosition(map + "\n" + map.substr(2) + "\n0\n0\n0\n0\n5\n"));
}

}  // namespace
}  // namespace vantrel2::web
