// Long random play: thousands of random presses, ticks, loads and option changes on every stage
// of the built-in series, with the game's invariants checked after each one.
//
// The run is seeded: the suite always plays the same run, so it passes or fails the same way
// every time; VANTREL2_SEED=N plays another (VANTREL2_SEED=random a fresh one each time), and
// the seed printed replays it exactly. The run is bounded by its number of events, never by
// the clock.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "files/Number.h"
#include "files/SettingsFile.h"
#include "files/StageFile.h"
#include "game/Game.h"
#include "game/GameFixture.h"
#include "game/ScriptedPlatform.h"
#include "game/StageCheck.h"
#include "support/StageFiles.h"
#include "support/TempFolder.h"

namespace vantrel2::testing {
namespace {

namespace fs = std::filesystem;

// A seeded generator picks one event at a time and plays it on a real Game driven by a scripted
// platform, and the state is judged after it. For each stage GoToStage sets up the board, then
// RandomEvent and Check take turns; Check compares against the piece count and highest stage
// remembered from before. Good and damaged files are laid out once in a temporary home folder that
// outlives the games, so a game that closes is followed by a new one on the same saved settings.
// Draws made inside an open message box use the same generator, so the order of calls is part of
// what a seed replays.
constexpr int kEventsPerStage = 3000;
constexpr int kLongestMove = 33000;  // ticks: a budget is at most 32767 steps

// An unset or empty variable gives the fixed seed. Base 0 lets the number be decimal, hexadecimal
// or octal: 16 and 0x10 play the same run, while 010 is seed 8. Text that does not begin with a
// number gives seed 0.
std::uint64_t ChosenSeed() {
    const char* s = std::getenv("VANTREL2_SEED");
    if (!s || !*s) return 20261220;
    if (std::string(s) != "random") return std::strtoull(s, nullptr, 0);
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

std::string SeriesPath() { return std::string(VANTREL2_STAGES) + "/Vantrel2.stg"; }

// A user stage with every kind on it, small limits and coins in the gems' way.
Maps RichMaps() {
    // The MinusOne tiles lie between partners: 13 between the blue gems at 12 and 14, 25 between
    // the red gem at 23 and its target at 27, 35 between the silver gems at 34 and 37. The limits
    // are not part of the maps; MakeFiles passes them along with the text.
    Maps m;
    m.put(12, TileKind::BlueGem).put(14, TileKind::BlueGem).put(16, TileKind::BlueTarget);
    m.put(23, TileKind::RedGem).put(27, TileKind::RedTarget).put(25, TileKind::MinusOne);
    m.put(34, TileKind::SilverGem).put(37, TileKind::SilverGem).put(35, TileKind::MinusOne);
    m.put(45, TileKind::GreenGem).put(49, TileKind::GreenGem);
    m.put(56, TileKind::MagentaGem).put(58, TileKind::MagentaGem);
    m.put(67, TileKind::Plate).put(69, TileKind::Plate);
    for (int c = 78; c <= 82; ++c) m.put(c, TileKind::Wall);
    m.put(90, TileKind::Bomb).put(92, TileKind::Bomb).put(101, TileKind::MinusOne);
    m.put(103, TileKind::Bomb).put(13, TileKind::MinusOne).put(110, TileKind::RedGem);
    return m;
}

class RandomPlay : public ::testing::Test {
  protected:
    RandomPlay() : seed_(ChosenSeed()), rng_(seed_) {
        // Printed and flushed before the first event, so the seed is known even when the run
        // crashes.
        std::cout << "random play: VANTREL2_SEED=" << seed_ << " replays this run" << std::endl;
        RecordProperty("seed", std::to_string(seed_));
    }

    void Write(const std::string& name, const std::string& bytes) { folder_.Write(name, bytes); }
    std::string Home(const std::string& name) const { return (home_ / name).string(); }

    // The assertions here end only this method, so the caller wraps it in ASSERT_NO_FATAL_FAILURE
    // to stop the test as well.
    void MakeFiles() {
        fs::copy_file(SeriesPath(), home_ / "Vantrel2.stg");
        // Progress starts at stage 30, and Check then accepts nothing lower for the rest of the
        // run.
        ASSERT_TRUE(WriteSettings(home_.string(), 30, ""));
        Write("files/good.mt2", UserStageText(PairMaps(), "よくできました"));
        Write("files/rich.mt2", UserStageText(RichMaps(), "rich", {"3", "2", "1", "0", "2"}));
        Write("files/chain1.mt2", UserStageText(PairMaps(), "CONNECT:sub/chain2.mt2"));
        // This link says chain3.mt2 without sub/, though that file lies in sub: it is found only
        // when a link is taken relative to the file that holds it, not to the first file of the
        // chain.
        Write("files/sub/chain2.mt2", UserStageText(PairMaps(), "CONNECT:chain3.mt2"));
        Write("files/sub/chain3.mt2", UserStageText(RichMaps(), "end of the chain"));
        Write("files/broken-chain.mt2", UserStageText(PairMaps(), "CONNECT:nowhere.mt2"));
        Write("files/empty-chain.mt2", UserStageText(PairMaps(), "CONNECT:"));
        Write("files/to-a-folder.mt2", UserStageText(PairMaps(), "CONNECT:folder.mt2"));
        std::string seven = UserStageText(PairMaps(), "seven");
        // Cuts the last three bytes off an otherwise good text, so the file ends early.
        Write("files/seven.mt2", seven.substr(0, seven.size() - 3));
        Maps bad = PairMaps();
        bad.tile[40] = 'A';
        Write("files/bad-digit.mt2", UserStageText(bad, "bad"));
        Write("files/bad-limit.mt2", UserStageText(PairMaps(), "bad", {"1", "2.5", "3", "4", "5"}));
        // In Shift-JIS the byte 0x83 opens a two-byte character, and here the message ends before
        // the second byte.
        Write("files/bad-sjis.mt2", UserStageText(PairMaps(), "\x83"));
        fs::create_directories(home_ / "files/folder.mt2");
        // A plain blocking open of a named pipe for reading waits until a writer comes, and none
        // does here, so a loader that opened it that way would hang the run.
        ASSERT_EQ(::mkfifo(Home("files/pipe.mt2").c_str(), 0600), 0);
        Write("pics/good.bmp", "BM a picture");
        Write("pics/bad.bmp", "not a picture");
        // The names LoadAFile draws from. missing.mt2 is never written, and sub/chain2.mt2 is left
        // out because it is met through chain1.mt2.
        stageFiles_ = {"good.mt2",         "rich.mt2",        "chain1.mt2",      "sub/chain3.mt2",
                       "broken-chain.mt2", "empty-chain.mt2", "to-a-folder.mt2", "seven.mt2",
                       "bad-digit.mt2",    "bad-limit.mt2",   "bad-sjis.mt2",    "folder.mt2",
                       "pipe.mt2",         "missing.mt2"};
    }

    // A fresh start of the program in the home folder.
    void NewGame() {
        // The old game goes before the platform it was built on is replaced; the other order would
        // leave it holding a destroyed platform.
        game_.reset();
        platform_ = std::make_unique<ScriptedPlatform>();
        game_ = std::make_unique<Game>(*platform_, home_.string());
        platform_->game = game_.get();
        // The game must stay sound on a platform whose modal box lets the move timer tick while
        // it is open (Qt's does not), so random play sometimes ticks there.
        platform_->whileMessageOpen = [this](const ScriptedPlatform::Message&) {
            // A tick may itself open a message and so come back here. Ticks run under the first
            // and the second open message, and a third gets none, which bounds the recursion.
            if (nesting_ >= 2) return;
            ++nesting_;
            for (int i = Pick(0, 3); i > 0; --i) game_->Timer1_Timer();
            --nesting_;
        };
        ASSERT_TRUE(game_->Form_Load()) << platform_->messages.back().text;
        // The baselines for Check: from here on the highest stage may not fall, and the counted
        // pieces may grow only with a new board.
        highest_ = game_->form1.HighestStage;
        counted_ = game_->form1.board.CountCounted();
    }

    // Both ends are included and lo must not exceed hi, so callers test for an empty list before
    // picking from it. Each call advances the generator: adding or removing one changes the events
    // that follow under the same seed.
    int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    MouseButton AnyButton() {
        // Left is listed twice, so it comes up half the time and the other two a quarter each.
        static const MouseButton buttons[] = {MouseButton::Left, MouseButton::Left,
                                              MouseButton::Right, MouseButton::Middle};
        return buttons[Pick(0, 3)];
    }

    // Aims at what can really be pressed, since blind presses seldom start a move. The arrows are
    // looked up after the piece is pressed because that press can change which are shown; when all
    // are parked, no arrow is pressed.
    void PressAPiece() {
        std::vector<int> pieces;
        for (int c = 0; c < kCellCount; ++c)
            if (IsMovable(game_->form1.board.at(c))) pieces.push_back(c);
        if (!pieces.empty())
            game_->Block_MouseDown(pieces[Pick(0, int(pieces.size()) - 1)], MouseButton::Left);
        std::vector<int> arrows;
        for (int a = 0; a < 4; ++a)
            if (game_->form1.move.arrowLeft[a] != kParked) arrows.push_back(a);
        if (!arrows.empty())
            game_->Arrow_MouseDown(arrows[Pick(0, int(arrows.size()) - 1)], MouseButton::Left);
    }

    void PressAPoint() {
        // The points reach past the board on all sides. Both draws are made in separate
        // declarators, which fixes their order; as two arguments of one call the compiler could
        // choose the order, and a seed would not replay everywhere.
        const int x = Pick(-100, kBoardSize + 200), y = Pick(-100, kBoardSize + 200);
        const BoardHit hit = game_->HitTest(x, y);
        if (hit.kind == BoardHit::Cell) {
            EXPECT_TRUE(hit.index >= 0 && hit.index < kCellCount) << hit.index;
            game_->Block_MouseDown(hit.index, AnyButton());
        } else if (hit.kind == BoardHit::Arrow) {
            EXPECT_TRUE(hit.index >= 0 && hit.index < 4) << hit.index;
            // A parked arrow is off the board, so a hit on one would mean HitTest and the move
            // state disagree.
            EXPECT_NE(game_->form1.move.arrowLeft[hit.index], kParked);
            game_->Arrow_MouseDown(hit.index, AnyButton());
        }
    }

    void LoadAFile() {
        const int i = Pick(-1, int(stageFiles_.size()) - 1);  // -1: the player cancels
        // The answer is queued before the command because the dialog is answered during the click.
        // On a user stage the same command goes back to the series instead; the answer then stays
        // unused and the main loop drops it.
        if (i >= 0) platform_->dialogAnswers.push_back(Home("files/" + stageFiles_[i]));
        game_->MenuGame_Click(3);
    }

    void ChooseABackground() {
        // 0 queues no answer, which is the player cancelling; missing.bmp is never written.
        const int i = Pick(0, 3);
        if (i == 1) platform_->dialogAnswers.push_back(Home("pics/good.bmp"));
        if (i == 2) platform_->dialogAnswers.push_back(Home("pics/bad.bmp"));
        if (i == 3) platform_->dialogAnswers.push_back(Home("pics/missing.bmp"));
        game_->MenuOption_Click(2);
    }

    void RunTheMove() {
        // The cap turns an endless move into a failure instead of a hang: a full budget of 32767
        // steps still leaves 233 ticks to spare. A window that closes during the move also ends
        // the loop and is no failure.
        for (int t = 0; t < kLongestMove && game_->form1.open && game_->form1.move.timerEnabled;
             ++t)
            game_->Timer1_Timer();
        EXPECT_FALSE(game_->form1.open && game_->form1.move.timerEnabled)
            << "a move that never ends";
    }

    // One random event; its name for the report.
    std::string RandomEvent() {
        // The roll is in thousandths, so the gap between two bounds is an event's share: ticks get
        // 300, or 30%, and quitting only the roll 999, about three times in a stage's 3000 events.
        // The comma form plays the event first and then returns its name.
        const int roll = Pick(0, 999);
        if (roll < 300) return game_->Timer1_Timer(), "tick";
        if (roll < 450) return PressAPiece(), "press a piece and an arrow";
        if (roll < 530) {
            // Reaches two cells beyond either end of the board, so handlers must cope with indexes
            // that name no cell.
            const int cell = Pick(-2, kCellCount + 1);
            game_->Block_MouseDown(cell, AnyButton());
            return "press cell " + std::to_string(cell);
        }
        if (roll < 590) {
            const int arrow = Pick(-1, 4);
            game_->Arrow_MouseDown(arrow, AnyButton());
            return "press arrow " + std::to_string(arrow);
        }
        if (roll < 670) return PressAPoint(), "press a point";
        if (roll < 720) return RunTheMove(), "run the move";
        if (roll < 760) return game_->StartB_Click(), "start";
        if (roll < 800) return LoadAFile(), "load command";
        if (roll < 830) {
            game_->MenuOption_Click(Pick(0, 1));
            return "open options";
        }
        if (roll < 880) {
            // The dialog's handlers are called whether or not it is open, here and in the apply
            // and cancel events below.
            const int bar = Pick(-1, 2), value = Pick(-5, 140);
            game_->SetChangeBarValue(bar, value);
            return "move bar " + std::to_string(bar) + " to " + std::to_string(value);
        }
        if (roll < 905) return game_->Changes_Click(Pick(0, 1)), "apply options";
        if (roll < 920) return game_->Command1_Click(), "cancel options";
        if (roll < 935) return ChooseABackground(), "background command";
        if (roll < 945) return game_->MenuHelp_Click(), "help";
        if (roll < 960) return game_->Form3_Timer1_Timer(), "ending tick";
        if (roll < 999) {
            // Items 1 and 3 are left out: 3 is the load command above, which needs an answer
            // prepared, and 1 quits, which has to stay rare.
            static const int items[] = {-1, 0, 2, 4};
            const int item = items[Pick(0, 3)];
            game_->MenuGame_Click(item);
            return "game menu " + std::to_string(item);
        }
        game_->MenuGame_Click(1);
        return "quit";
    }

    // The invariants; false (with the failure reported) when one does not hold.
    bool Check(const std::string& event, int number) {
        const Form1State& f = game_->form1;
        std::ostringstream where;
        where << "after event " << number << " (" << event << "), VANTREL2_SEED=" << seed_;
        // Tile kinds are tested first, so a stray value is reported as itself and not as trouble
        // with a move or a count.
        for (int c = 0; c < kCellCount; ++c) {
            const int kind = static_cast<int>(f.board.at(c));
            if (kind < 0 || kind >= kTileKindCount) {
                ADD_FAILURE() << "cell " << c << " holds kind " << kind << " " << where.str();
                return false;
            }
        }
        // A closed window's move state no longer counts: its timer went with it.
        const bool moving = f.move.MoveDirection >= 0 && f.move.MoveDirection <= 3;
        if (f.open && f.move.timerEnabled != moving) {
            ADD_FAILURE() << "timer " << f.move.timerEnabled << " with direction "
                          << f.move.MoveDirection << " " << where.str();
            return false;
        }
        // The range tests come before the board is read, so a bad cell number is reported and
        // never used as an index.
        if (f.move.timerEnabled && (f.move.SelectedCell < 0 || f.move.SelectedCell >= kCellCount ||
                                    !IsMovable(f.board.at(f.move.SelectedCell)))) {
            ADD_FAILURE() << "a move runs without a piece at cell " << f.move.SelectedCell << " "
                          << where.str();
            return false;
        }
        for (int k = 0; k < kLimitCount; ++k) {
            auto value = ParseNumber(f.board.limits[k]);
            // A limit must be a whole number from 0 up: "3" passes, while "2.5" fails because its
            // floor is 2, and text that does not parse fails before the value is read.
            if (!value || *value < 0 || std::floor(*value) != *value) {
                ADD_FAILURE() << "limit " << k << " is \"" << f.board.limits[k] << "\" "
                              << where.str();
                return false;
            }
        }
        const int counted = f.board.CountCounted();
        // Play may only use pieces up. A count going from 4 to 6 is accepted only if the board
        // equals the one its maps describe, as it does just after a stage is set up.
        if (counted > counted_ && f.board.cells != CellsFromMaps(f.Stagetext, f.BMText)) {
            ADD_FAILURE() << "the counted pieces grew from " << counted_ << " to " << counted
                          << " without a new board " << where.str();
            return false;
        }
        counted_ = counted;
        // Exactly one of the two must hold: the main window is enabled, or the options dialog is
        // open. Equal values mean both or neither.
        if (f.open && f.enabled == game_->form2.has_value()) {
            ADD_FAILURE() << "the main window is " << (f.enabled ? "enabled" : "disabled")
                          << " with the options dialog " << (game_->form2 ? "open " : "closed ")
                          << where.str();
            return false;
        }
        if (f.HighestStage < highest_ || f.HighestStage < 1 || f.HighestStage > kSeriesLength) {
            ADD_FAILURE() << "the highest stage went from " << highest_ << " to " << f.HighestStage
                          << " " << where.str();
            return false;
        }
        highest_ = f.HighestStage;
        for (const auto& m : platform_->messages) {
            // Counts only the standard clear text, so a user stage that ends with a message of its
            // own is not in the total. An empty text is allowed only under the clear title.
            if (m.text == text::kClearMessage) ++clears_;
            if (m.text.empty() && m.title != text::kClearTitle) {
                ADD_FAILURE() << "an empty message " << where.str();
                return false;
            }
        }
        // Emptied so that the next check counts and judges new messages only.
        platform_->messages.clear();
        return true;
    }

    // Brings the series to stage n through the options dialog and a user stage's return.
    void GoToStage(int n) {
        // A dialog left open by the random events is cancelled first, so that the options open
        // afresh.
        if (game_->form2) game_->Command1_Click();
        game_->MenuOption_Click(1);
        game_->SetChangeBarValue(1, n);
        game_->Changes_Click(1);
        platform_->dialogAnswers.push_back(Home("files/good.mt2"));
        // From the series this loads good.mt2, and the click below returns to stage n. From a user
        // stage this click already returns, the queued answer is dropped, and the click below is
        // skipped.
        game_->MenuGame_Click(3);  // in the series: load a user stage
        platform_->dialogAnswers.clear();
        if (game_->form1.Label2 == text::kModeUser) game_->MenuGame_Click(3);  // back to stage n
        counted_ = game_->form1.board.CountCounted();
    }

    // The order of these members matters: seed_ is set before rng_ uses it and folder_ exists
    // before home_ asks for its path, while at the end game_ is destroyed before platform_.
    const std::uint64_t seed_;
    std::mt19937_64 rng_;
    TempFolder folder_;
    fs::path home_ = folder_.path();
    std::vector<std::string> stageFiles_;
    std::unique_ptr<ScriptedPlatform> platform_;
    std::unique_ptr<Game> game_;
    int nesting_ = 0;
    int counted_ = 0;
    int clears_ = 0;
    std::int16_t highest_ = 1;
};

TEST_F(RandomPlay, EveryStageOfTheSeriesSurvivesThousandsOfRandomEvents) {
    ASSERT_NO_FATAL_FAILURE(MakeFiles());
    auto series = ReadAllStageRecords(SeriesPath());
    ASSERT_TRUE(series) << series.error();
    const int stages = std::min<int>(static_cast<int>(series->records.size()), kSeriesLength);
    ASSERT_GT(stages, 0) << "the series holds no whole record";
    ASSERT_NO_FATAL_FAILURE(NewGame());

    int number = 0, restarts = 0;
    for (int n = 1; n <= stages; ++n) {
        GoToStage(n);
        // Only a record without problems must come up exactly as stored; one with problems is
        // still played, but what GoToStage reached is not asserted.
        if (StageProblems(series->records[n - 1].values).empty()) {
            ASSERT_EQ(game_->form1.Label2, text::kModeSeries) << "stage " << n;
            ASSERT_EQ(game_->form1.StageLabel, std::to_string(n));
            ASSERT_EQ(game_->form1.Stagetext, series->records[n - 1].values.TileMap)
                << "stage " << n;
        }
        for (int e = 0; e < kEventsPerStage; ++e, ++number) {
            const std::string event = RandomEvent();
            // Drops an answer the event did not use, which a later dialog would otherwise take as
            // its own.
            platform_->dialogAnswers.clear();
            // Check has already recorded the failure, so a plain return ends the test at the first
            // broken invariant.
            if (!Check(event, number)) return;
            if (!game_->form1.open) {
                // Quit or the ending: the next start finds the progress that was saved.
                const std::int16_t reached = game_->form1.HighestStage;
                ASSERT_NO_FATAL_FAILURE(NewGame());
                // Compares what the closed game had reached with what the new one read from the
                // settings file, so progress lost in saving shows up here.
                ASSERT_EQ(game_->form1.HighestStage, reached)
                    << "after event " << number << " (" << event << "), VANTREL2_SEED=" << seed_;
                ++restarts;
                GoToStage(n);
            }
        }
    }
    std::cout << "random play: " << number << " events on " << stages << " stages, " << clears_
              << " stages cleared, " << restarts << " restarts" << std::endl;
}

}  // namespace
}  // namespace vantrel2::testing
