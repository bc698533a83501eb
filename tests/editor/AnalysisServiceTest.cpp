// What the editor asks the solver and keeps of its answers, with a solver that only notes the
// requests: the stage on the board first, the other records when nothing runs, answers kept by
// board and limits up to a bound that lets the one used longest ago go.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/AnalysisService.h"
#include "editor/LruCache.h"
#include "support/StageText.h"

namespace vantrel2::editor {
namespace {

TEST(LruCache, TheOneUsedLongestAgoGoesPastTheBound) {
    struct Row {
        std::vector<int> put;    // keys put in order (value: the key times ten)
        std::vector<int> found;  // then looked up, in order
        std::vector<int> kept;   // keys kept at the end
        std::vector<int> gone;
    };
    const Row rows[] = {
        {{1, 2, 3}, {}, {1, 2, 3}, {}},
        {{1, 2, 3, 4}, {}, {2, 3, 4}, {1}},
        {{1, 2, 3}, {1}, {1, 2, 3}, {}},
        // A look-up is a use, and so is putting again: 1 stays, 2 goes.
        {{1, 2, 3, 4}, {1}, {1, 3, 4}, {2}},
        {{1, 2, 3, 1, 4}, {}, {1, 3, 4}, {2}},
        {{1, 2, 3}, {1, 5}, {1, 2, 3}, {}},
    };
    for (const Row& row : rows) {
        LruCache<int, int> cache(3);
        for (std::size_t i = 0; i < row.put.size(); ++i) {
            // Looked up after the third put, as a window looks at what it shows.
            cache.Put(row.put[i], row.put[i] * 10);
            if (i == 2)
                for (int k : row.found) cache.Find(k);
        }
        EXPECT_LE(cache.size(), 3u);
        for (int k : row.kept) {
            ASSERT_NE(cache.Find(k), nullptr) << k;
            EXPECT_EQ(*cache.Find(k), k * 10);
        }
        for (int k : row.gone) EXPECT_EQ(cache.Find(k), nullptr) << k;
    }
}

// Notes each request; answers only when a test says so.
struct NotingSolver : SolverRunner {
    struct Request {
        std::uint64_t id;
        StageValues stage;
        bool firstMoves;
    };
    std::vector<Request> requests;
    int cancels = 0;
    bool running = false;

    void Request(std::uint64_t id, const StageValues& stage, bool firstMoves) override {
        requests.push_back({id, stage, firstMoves});
        running = true;
    }
    void Cancel() override {
        ++cancels;
        running = false;
    }
    bool busy() const override { return running; }
    const struct Request& last() const { return requests.back(); }
};

StageValues StageWithWallAt(int cell) {
    testing::Maps maps;
    maps.put(cell, TileKind::Wall);
    return {maps.tile, maps.overlay, {"5", "5", "5", "5", "5"}};
}

Verdict SolvedIn(int moves) {
    Verdict v;
    v.kind = Verdict::Solved;
    v.moves.resize(static_cast<std::size_t>(moves));
    return v;
}

TEST(AnalysisService, TheBoardIsAskedOnceAndItsAnswersKept) {
    NotingSolver solver;
    AnalysisService service(solver);
    const StageValues a = StageWithWallAt(1);
    service.Want(a);
    ASSERT_EQ(solver.requests.size(), 1u);
    EXPECT_TRUE(solver.last().firstMoves);
    service.Want(a);  // being sought: not asked again
    EXPECT_EQ(solver.requests.size(), 1u);
    EXPECT_TRUE(service.Solved(solver.last().id, SolvedIn(3)));
    EXPECT_TRUE(service.Counted(solver.last().id, FirstMoveCount{1, 0, 4}));
    solver.running = false;
    ASSERT_NE(service.VerdictOf(a), nullptr);
    EXPECT_EQ(service.VerdictOf(a)->moves.size(), 3u);
    EXPECT_EQ(service.FirstMovesOf(a)->ruinous, 1);
    // Another board, and back: the first is known and not asked again.
    service.Want(StageWithWallAt(2));
    EXPECT_EQ(solver.requests.size(), 2u);
    service.Want(a);
    EXPECT_EQ(solver.requests.size(), 2u);
    // A message changes nothing the solver reads; a limit does.
    StageValues lowered = a;
    lowered.limits[0] = "4";
    service.Want(lowered);
    EXPECT_EQ(solver.requests.size(), 3u);
    // A board that cannot be analysed cancels what runs.
    service.Want(std::nullopt);
    EXPECT_EQ(solver.cancels, 1);
}

TEST(AnalysisService, OnlyTheLatestRequestIsAnswered) {
    NotingSolver solver;
    AnalysisService service(solver);
    service.Want(StageWithWallAt(1));
    const std::uint64_t first = solver.last().id;
    service.Want(StageWithWallAt(2));
    EXPECT_FALSE(service.Solved(first, SolvedIn(1)));
    EXPECT_EQ(service.VerdictOf(StageWithWallAt(1)), nullptr);
    EXPECT_TRUE(service.Solved(solver.last().id, SolvedIn(2)));
    service.Stop();
    service.Want(StageWithWallAt(3));
    EXPECT_EQ(solver.requests.size(), 2u);  // nothing asked once stopped
}

TEST(AnalysisService, IdleSolvesTheOtherRecordsInTurnAndTheBoundEvicts) {
    NotingSolver solver;
    AnalysisService service(solver, 2);
    const StageValues current = StageWithWallAt(0);
    const std::vector<StageValues> others = {StageWithWallAt(1), StageWithWallAt(2),
                                             StageWithWallAt(3)};
    // Each idle asks the next one without a verdict, without its first moves; an unsolvable
    // current stage has no first moves to count.
    service.Want(current);
    Verdict none;
    EXPECT_TRUE(service.Solved(solver.last().id, none));
    solver.running = false;
    for (int i = 1; i <= 2; ++i) {
        service.Idle(current, others);
        ASSERT_EQ(solver.requests.size(), static_cast<std::size_t>(i + 1));
        EXPECT_EQ(solver.last().stage.TileMap, StageWithWallAt(i).TileMap);
        EXPECT_FALSE(solver.last().firstMoves);
        service.Solved(solver.last().id, SolvedIn(i));
        solver.running = false;
    }
    // Two are kept: the current stage's, looked at on each idle, and the last one; the first of
    // the others, used longest ago, went and is asked again.
    EXPECT_EQ(service.keptVerdicts(), 2u);
    EXPECT_NE(service.VerdictOf(current), nullptr);
    EXPECT_NE(service.VerdictOf(others[1]), nullptr);
    EXPECT_EQ(service.VerdictOf(others[0]), nullptr);
    service.Idle(current, others);
    EXPECT_EQ(solver.last().stage.TileMap, others[0].TileMap);
    // While the solver runs, idle asks nothing.
    const std::size_t asked = solver.requests.size();
    service.Idle(current, others);
    EXPECT_EQ(solver.requests.size(), asked);
}

}  // namespace
}  // namespace vantrel2::editor
