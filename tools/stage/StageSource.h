// Stages drawn as text: the one-character legend, boards printed as grids, and the readable
// stage source from which the built-in stage file and the sample user stages are written.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "files/Result.h"
#include "files/StageFile.h"
#include "game/Board.h"

namespace vantrel2::stage {

// The legend (each kind's character and name) as one line, for help texts and under boards.
std::string LegendText();

// The board as 11 lines of 11 characters, each line ended by '\n'.
std::string BoardText(const Cells& cells);
// The limits as the side panel shows them: "blue 3, silver 0, ..., plate ∞".
std::string LimitsText(const std::array<std::string, kLimitCount>& limits);

// One stage of a source file.
struct SourceStage {
    int line = 0;         // where its block starts, for messages
    std::string label;    // built-in stages: the record's label
    std::string message;  // user stages: the StageMessage ("CONNECT:next.mt2" or a text)
    bool hasMessage = false;
    std::array<int, kLimitCount> limits{};
    std::array<std::string, kRows> rows;  // drawn in the legend characters
};

// A stage exactly as the game loads it, with the title printed over its board: the record of
// stage N of a stage file, with its label, or the stage of a user stage file (.mt2), with its
// message. Nothing behind the record is read, however long the file.
struct ShownStage {
    std::string title;
    StageValues values;
};
Result<ShownStage> LoadShownStage(const std::string& path, std::int64_t N);

// The maps and limit texts a stage file holds for this stage.
StageValues ValuesOf(const SourceStage& stage);

// The stage file's records and a user stage, as the core's writers take them.
std::vector<StageRecord> RecordsOf(const std::vector<SourceStage>& stages);
UserStage UserStageOf(const SourceStage& stage);

// Far more than any series needs; a longer source is refused rather than held.
constexpr std::size_t kMaxSourceBytes = 4 * 1024 * 1024;

// Reads a stage source, a regular file of at most kMaxSourceBytes that holds at least one stage.
// Its blocks look like this, with blank lines and lines starting with '#' between them:
//   stage ステージ1 はじめの一歩        (or: stage <name> for a user stage)
//   message CONNECT:chain2.mt2         (user stages only; optional)
//   limits 3 0 0 0 0                   (blue silver green magenta red)
//   ...........                        (eleven rows of eleven legend characters)
Result<std::vector<SourceStage>> ReadSource(const std::string& path);

}  // namespace vantrel2::stage
