/*
 * Converts stages between drawn text and the values the game loads. ReadSource parses a source
 * line by line into SourceStage blocks, checking limits and legend characters as it goes and
 * stopping at the first error. RecordsOf and UserStageOf then turn those blocks into writable
 * stages, both through ValuesOf. The other functions go the opposite way, loading a stage and
 * printing its board and limits.
 */
#include "tools/stage/StageSource.h"

#include <sstream>

#include "files/SafeFile.h"
#include "game/StageCheck.h"
#include "game/Texts.h"

namespace vantrel2::stage {

std::string LegendText() {
    std::string out;
    for (const TileKindInfo& info : kTileKinds) {
        if (!out.empty()) out += "  ";
        out += std::string(1, info.legend) + " " + info.name;
    }
    return out;
}

std::string BoardText(const Cells& cells) {
    std::string out;
    for (int row = 0; row < kRows; ++row) {
        // Cells lie row by row: with eleven columns, row 2, column 3 is cell 25.
        for (int col = 0; col < kColumns; ++col) out += Info(cells[row * kColumns + col]).legend;
        out += '\n';
    }
    return out;
}

std::string LimitsText(const std::array<std::string, kLimitCount>& limits) {
    std::string out;
    for (int k = 0; k < kLimitCount; ++k)
        out += std::string(Info(*GemOfLimit(k)).name) + " " + limits[k] + ", ";
    // The plate has no entry in limits, so its fixed text is added after the loop, whose last ", "
    // already separates it.
    return out + Info(TileKind::Plate).name + " " + text::kPlateLimit;
}

Result<ShownStage> LoadShownStage(const std::string& path, std::int64_t N) {
    using R = Result<ShownStage>;
    // The extension alone decides; for a .mt2 path N is ignored.
    if (IsUserStagePath(path)) {
        auto stage = LoadUserStage(path);
        if (!stage) return R::Fail(stage.error());
        return ShownStage{path + ": message \"" + stage->StageMessage + "\"", stage->values};
    }
    auto record = LoadStageRecord(path, N);
    if (!record) return R::Fail(record.error());
    return ShownStage{path + ", stage " + std::to_string(N) + ": " + record->label, record->values};
}

// Needs kRows rows of kColumns characters each, as ReadSource guarantees; a default SourceStage
// has empty rows and must not be passed.
StageValues ValuesOf(const SourceStage& stage) {
    Position pos;
    for (int row = 0; row < kRows; ++row)
        for (int col = 0; col < kColumns; ++col)
            pos.set(row * kColumns + col,
                    KindOfLegend(stage.rows[row][col]).value_or(TileKind::Empty));
    for (int k = 0; k < kLimitCount; ++k) pos.limits[k] = std::to_string(stage.limits[k]);
    return vantrel2::ValuesOf(pos);
}

std::vector<StageRecord> RecordsOf(const std::vector<SourceStage>& stages) {
    std::vector<StageRecord> records;
    for (const SourceStage& stage : stages) records.push_back({stage.label, ValuesOf(stage)});
    return records;
}

UserStage UserStageOf(const SourceStage& stage) { return {ValuesOf(stage), stage.message}; }

Result<std::vector<SourceStage>> ReadSource(const std::string& path) {
    using R = Result<std::vector<SourceStage>>;
    // Only a regular file of reasonable size: a folder, a pipe or a device is no source.
    auto bytes = ReadRegularFile(path, kMaxSourceBytes);
    if (!bytes) return R::Fail(path + ": cannot read: " + bytes.error());
    std::istringstream in(bytes.value());
    std::vector<SourceStage> stages;
    std::string line;
    int number = 0;
    // Captures number by reference, so each message names the line being read at that moment.
    auto fail = [&](const std::string& what) {
        return R::Fail(path + ":" + std::to_string(number) + ": " + what);
    };
    // Points into stages, whose elements may move when it grows, so it is taken anew after each
    // emplace_back.
    SourceStage* open = nullptr;  // the block being read
    int rowsRead = 0;
    bool limitsRead = false;
    while (std::getline(in, line)) {
        ++number;
        // getline leaves the '\r' of a CRLF ending, which would make an eleven-character row count
        // as twelve.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // True before the first block and after a block's last row. Only here are blank lines and
        // comments skipped; inside a block a blank line is an error.
        if (open == nullptr || (limitsRead && rowsRead == kRows)) {
            if (line.empty() || line[0] == '#') continue;
            if (line.rfind("stage ", 0) != 0 && line != "stage")
                return fail("expected \"stage LABEL\" to start a stage");
            stages.emplace_back();
            open = &stages.back();
            open->line = number;
            open->label = line.size() > 6 ? line.substr(6) : "";
            rowsRead = 0;
            limitsRead = false;
            continue;
        }
        if (!limitsRead) {
            // Accepted only before the limits line; later it would be taken for a row. A second
            // message replaces the first.
            if (line.rfind("message ", 0) == 0 || line == "message") {
                open->message = line.size() > 8 ? line.substr(8) : "";
                open->hasMessage = true;
                continue;
            }
            std::istringstream words(line);
            std::string keyword;
            words >> keyword;
            if (keyword != "limits")
                return fail("expected \"limits B S G M R\" after the stage line");
            for (int k = 0; k < kLimitCount; ++k) {
                // Reading fails on a missing number, a word or a value too big for int, so "limits
                // 3 0 0 0" stops at k = 4.
                if (!(words >> open->limits[k]) || open->limits[k] < 0 ||
                    open->limits[k] > kMaxLimit)
                    return fail("limits need five whole numbers from 0 to 32767");
            }
            std::string rest;
            if (words >> rest) return fail("limits need exactly five numbers");
            limitsRead = true;
            continue;
        }
        // Counts bytes, so a character that takes several bytes also makes the row too long.
        if (line.size() != static_cast<std::size_t>(kColumns))
            return fail("a row needs exactly 11 characters, this one has " +
                        std::to_string(line.size()));
        for (char c : line)
            if (!KindOfLegend(c)) return fail(std::string("'") + c + "' is not in the legend");
        open->rows[rowsRead++] = line;
    }
    // Catches a file that ends inside its last block, and points to the line where that block
    // starts rather than to the end.
    if (open != nullptr && (!limitsRead || rowsRead != kRows))
        return R::Fail(path + ":" + std::to_string(open->line) +
                       ": the stage ends before its 11 rows");
    // An empty stage file written from it would replace a good one with nothing.
    if (stages.empty()) return R::Fail(path + ": holds no stage");
    return stages;
}

}  // namespace vantrel2::stage
