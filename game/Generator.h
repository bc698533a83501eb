// Makes new stages of a chosen difficulty, each proved clearable by the solver: the stages that
// come after the series.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "files/Result.h"
#include "files/StageFile.h"
#include "game/Board.h"
#include "game/Solver.h"
#include "game/TileKinds.h"

namespace vantrel2 {

// What a generated stage may be made of: gems by colour, and the other things on a board.
// Sockets are the red and blue targets.
enum class StageKind : std::uint8_t {
    Blue,
    Silver,
    Green,
    Magenta,
    Red,
    Plates,
    Sockets,
    Walls,
    Bombs,
    Coins,
};
constexpr int kStageKindCount = 10;

// A set of stage kinds.
class KindSet {
  public:
    constexpr KindSet() = default;
    constexpr bool has(StageKind k) const { return (bits_ >> static_cast<int>(k)) & 1u; }
    constexpr void add(StageKind k) {
        bits_ |= static_cast<std::uint16_t>(1u << static_cast<int>(k));
    }
    constexpr bool empty() const { return bits_ == 0; }
    constexpr bool operator==(const KindSet&) const = default;
    std::vector<StageKind> list() const;  // in the order of StageKind

  private:
    std::uint16_t bits_ = 0;
};

// Each kind once: its name in --kinds lists and messages, and the tile it stands for (the
// sockets stand for both targets, and the blue one shows them). The colours come first, in the
// order of the gems' limits.
struct StageKindInfo {
    StageKind kind;
    const char* name;
    TileKind piece;
};
inline constexpr std::array<StageKindInfo, kStageKindCount> kStageKinds{{
    {StageKind::Blue, "blue", TileKind::BlueGem},
    {StageKind::Silver, "silver", TileKind::SilverGem},
    {StageKind::Green, "green", TileKind::GreenGem},
    {StageKind::Magenta, "magenta", TileKind::MagentaGem},
    {StageKind::Red, "red", TileKind::RedGem},
    {StageKind::Plates, "plates", TileKind::Plate},
    {StageKind::Sockets, "sockets", TileKind::BlueTarget},
    {StageKind::Walls, "walls", TileKind::Wall},
    {StageKind::Bombs, "bombs", TileKind::Bomb},
    {StageKind::Coins, "coins", TileKind::MinusOne},
}};
constexpr const StageKindInfo& InfoOf(StageKind k) {
    return kStageKinds[static_cast<std::size_t>(k)];
}

// The kind's name in --kinds lists and messages: "blue", "plates", "sockets", ...
constexpr const char* StageKindName(StageKind k) { return InfoOf(k).name; }
// The tile the kind stands for, as a picture shows it: a colour's gem, the blue socket, ...
constexpr TileKind PieceOf(StageKind k) { return InfoOf(k).piece; }
// Whether the tile is one of the kind's: both targets are sockets.
bool IsOfKind(TileKind t, StageKind k);
// The kind in the game's words, as the stage tool tells what a stage is made of: a tile's label
// ("青い宝石", "かべ", ...), and "ソケット" for both targets.
const char* StageKindLabel(StageKind k);
// The names of all kinds, comma separated, for help texts and messages.
std::string StageKindNames();
// A comma-separated list of names ("blue,red,sockets,walls"; a trailing s may be left off).
// Fails for an empty list, an unknown name or a name given twice.
Result<KindSet> ParseKindList(const std::string& list);
std::string KindListText(KindSet kinds);
// The kinds a position holds.
KindSet KindsOnBoard(const Cells& cells);

struct GeneratorOptions {
    int minMoves = 12;  // the shortest solution has at least this many moves
    int maxMoves = 15;  // and at most this many
    // What the stage is made of, all of it needed. Empty: one of the generator's mixes, which
    // the stages of a run take in turn (see GenerateStages).
    KindSet kinds;
    std::uint64_t seed = 1;
    // The work allowed before giving up: positions the solver may keep, summed over all its
    // runs (a measure of time that is the same on every machine).
    std::size_t maxPositions = 100'000'000;
};

// The longest shortest solution that can be asked for. Some seeds make longer stages still
// (winding corridors walked in short slides), but by then most seeds search until they give up.
constexpr int kMostGeneratedMoves = 40;
// Up to this length every seed tried was met within the work allowed; past it about half of
// them were (a stage of 12 to 15 moves takes a second or two, one that is not met a minute
// or more of searching before the generator gives up).
constexpr int kMostSureMoves = 34;

// Said before the work starts when a stage as long as `shortest` moves may well not be found.
std::optional<std::string> LongStageNote(int shortest);

// Why these options cannot be generated (an empty or reversed range, sockets without a blue
// or red gem, ...); nothing when they can.
std::optional<std::string> GeneratorOptionsProblem(const GeneratorOptions& options);

// From this length of the shortest solution on, a generated stage also has a first move that
// ruins it, as the later stages of the series do.
constexpr int kTrapFromMoves = 8;

struct GeneratedStage {
    Position start;      // the board and limits
    StageValues values;  // the same as a stage file holds it
    KindSet kinds;       // what the board is made of; every kind is needed (see Generator.cpp)
    std::vector<SolverMove> solution;  // a shortest solution
    // What each first move leaves of the stage; at least one ruins it when the shortest
    // solution has kTrapFromMoves moves or more.
    FirstMovesResult firstMoves;
    std::size_t solverRuns = 0;  // searches on the way to this stage, proofs included
    std::size_t positions = 0;   // positions they kept, all together
};

// The stage in the game's words: the length of its shortest solution, what it is made of and a
// first move that ruins it, if any: "13 手 (青い宝石、ソケット、かべ、爆弾)、マス 17 の爆弾を左へ
// 動かすと解けなくなります".
std::string StageSummary(const GeneratedStage& stage);

enum class GenerateStatus {
    Generated,
    Cancelled,  // the cancel flag was raised
    GaveUp,     // maxPositions were searched without a stage that passes
    BadOptions,
};

struct GenerateResult {
    GenerateStatus status = GenerateStatus::BadOptions;
    GeneratedStage stage;  // when Generated
    std::string message;   // why not, otherwise
};

// One stage. The same options give the same stage on every machine. The cancel flag, when
// given, goes to every solver run, which looks at it within a millisecond: raising it from
// another thread ends the generator soon after. Neither the boards listed in avoid nor boards
// with the same walls are made again.
GenerateResult GenerateStage(const GeneratorOptions& options,
                             const std::atomic<bool>* cancel = nullptr,
                             const std::vector<Cells>& avoid = {});

// Told of each stage of a run as soon as it is made: its number from 1 and the stage.
using StageMade = std::function<void(int, const GeneratedStage&)>;
// Told while a stage of a run is being made, after each board tried: the stage's number from 1
// and the boards tried for it so far.
using StageWork = std::function<void(int, std::size_t)>;

// count stages with boards of their own, each from a seed derived from options.seed (the
// first from options.seed itself, so it is the stage GenerateStage gives). Without kinds asked
// for, stage after stage takes the next of the generator's mixes, from one the seed picks, so
// each mix comes up about as often as the others; a mix that is not met within its share of
// maxPositions (a quarter) gives way to the next.
Result<std::vector<GeneratedStage>> GenerateStages(const GeneratorOptions& options, int count,
                                                   const std::atomic<bool>* cancel = nullptr,
                                                   const StageMade& made = {},
                                                   const StageWork& working = {});

// A series of stages in rising difficulty: stage by stage a narrow range that climbs from the low
// end of the options' range to its high end, the stages then ordered by their shortest solution
// so that it never falls from one stage to the next. Boards as with GenerateStages.
Result<std::vector<GeneratedStage>> GenerateSeries(const GeneratorOptions& options, int count,
                                                   const std::atomic<bool>* cancel = nullptr,
                                                   const StageMade& made = {},
                                                   const StageWork& working = {});

}  // namespace vantrel2
