#include "tools/stage/StageSource.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "files/ShiftJis.h"

namespace vantrel2::stage {
namespace {

constexpr char kChars[kTileKindCount] = {'.', 'B', 'S', 'G', 'M', 'R',
                                         'P', 'r', 'b', '#', '*', '-'};

// An item that holds a comma or starts with a quote would not read back as one item.
bool SafeItem(const std::string& text) {
    return text.find(',') == std::string::npos && text.find('\r') == std::string::npos &&
           text.find('\n') == std::string::npos && (text.empty() || text[0] != '"');
}

Status WriteLines(const std::string& path, const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    auto bytes = EncodeCp932(text);
    if (!bytes) return Status::Fail(path + ": " + bytes.error());
    // Written beside the file and renamed over it, so an interrupted build loses nothing.
    const std::string temporary = path + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return Status::Fail(path + ": cannot write " + temporary);
        out.write(bytes->data(), static_cast<std::streamsize>(bytes->size()));
        if (!out) return Status::Fail(path + ": write failed");
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        std::filesystem::remove(temporary, ec);
        return Status::Fail(path + ": cannot replace the file (" + ec.message() + ")");
    }
    return Ok();
}

}  // namespace

char KindChar(TileKind k) { return kChars[static_cast<int>(k)]; }

std::optional<TileKind> KindFromChar(char c) {
    for (int k = 0; k < kTileKindCount; ++k)
        if (kChars[k] == c) return static_cast<TileKind>(k);
    return std::nullopt;
}

std::string LegendText() {
    return ". empty  B blue gem  S silver gem  G green gem  M magenta gem  R red gem  P plate  "
           "r red target  b blue target  # wall  * bomb  - minus-one coin";
}

std::string BoardText(const Cells& cells) {
    std::string out;
    for (int row = 0; row < kRows; ++row) {
        for (int col = 0; col < kColumns; ++col) out += KindChar(cells[row * kColumns + col]);
        out += '\n';
    }
    return out;
}

std::string LimitsText(const std::array<std::string, kLimitCount>& limits) {
    static const char* const names[kLimitCount] = {"blue", "silver", "green", "magenta", "red"};
    std::string out;
    for (int k = 0; k < kLimitCount; ++k) out += std::string(names[k]) + " " + limits[k] + ", ";
    return out + "plate \u221E";
}

StageValues ValuesOf(const SourceStage& stage) {
    StageValues values;
    for (int row = 0; row < kRows; ++row) {
        for (char c : stage.rows[row]) {
            TileKind k = KindFromChar(c).value_or(TileKind::Empty);
            // Bombs and coins live on the overlay map, over an empty tile.
            if (k == TileKind::Bomb || k == TileKind::MinusOne) {
                values.TileMap += '0';
                values.OverlayMap += k == TileKind::Bomb ? '1' : '2';
            } else {
                values.TileMap += static_cast<char>('0' + static_cast<int>(k));
                values.OverlayMap += '0';
            }
        }
    }
    for (int k = 0; k < kLimitCount; ++k) values.limits[k] = std::to_string(stage.limits[k]);
    return values;
}

Result<std::vector<SourceStage>> ReadSource(const std::string& path) {
    using R = Result<std::vector<SourceStage>>;
    std::ifstream in(path, std::ios::binary);
    if (!in) return R::Fail(path + ": cannot open");
    std::vector<SourceStage> stages;
    std::string line;
    int number = 0;
    auto fail = [&](const std::string& what) {
        return R::Fail(path + ":" + std::to_string(number) + ": " + what);
    };
    SourceStage* open = nullptr;  // the block being read
    int rowsRead = 0;
    bool limitsRead = false;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (open == nullptr || (limitsRead && rowsRead == kRows)) {
            if (line.empty() || line[0] == '#') continue;
            if (line.rfind("stage ", 0) != 0 && line != "stage")
                return fail("expected \"stage LABEL\" to start a stage");
            stages.emplace_back();
            open = &stages.back();
            open->line = number;
            open->label = line.size() > 6 ? line.substr(6) : "";
            if (!SafeItem(open->label))
                return fail("a label may hold no comma and start with no quote");
            rowsRead = 0;
            limitsRead = false;
            continue;
        }
        if (!limitsRead) {
            if (line.rfind("message ", 0) == 0 || line == "message") {
                open->message = line.size() > 8 ? line.substr(8) : "";
                open->hasMessage = true;
                if (!SafeItem(open->message))
                    return fail("a message may hold no comma and start with no quote");
                continue;
            }
            std::istringstream words(line);
            std::string keyword;
            words >> keyword;
            if (keyword != "limits")
                return fail("expected \"limits B S G M R\" after the stage line");
            for (int k = 0; k < kLimitCount; ++k) {
                if (!(words >> open->limits[k]) || open->limits[k] < 0 ||
                    open->limits[k] > kMaxLimit)
                    return fail("limits need five whole numbers from 0 to 32767");
            }
            std::string rest;
            if (words >> rest) return fail("limits need exactly five numbers");
            limitsRead = true;
            continue;
        }
        if (line.size() != static_cast<std::size_t>(kColumns))
            return fail("a row needs exactly 11 characters, this one has " +
                        std::to_string(line.size()));
        for (char c : line)
            if (!KindFromChar(c)) return fail(std::string("'") + c + "' is not in the legend");
        open->rows[rowsRead++] = line;
    }
    if (open != nullptr && (!limitsRead || rowsRead != kRows))
        return R::Fail(path + ":" + std::to_string(open->line) +
                       ": the stage ends before its 11 rows");
    return stages;
}

Status WriteStageFile(const std::string& path, const std::vector<SourceStage>& stages) {
    std::vector<std::string> lines;
    for (const SourceStage& stage : stages) {
        StageValues values = ValuesOf(stage);
        lines.push_back(stage.label);
        lines.push_back(values.TileMap);
        lines.push_back(values.OverlayMap);
        for (const std::string& limit : values.limits) lines.push_back(limit);
    }
    return WriteLines(path, lines);
}

Status WriteUserStageFile(const std::string& path, const SourceStage& stage) {
    StageValues values = ValuesOf(stage);
    std::vector<std::string> lines{values.TileMap, values.OverlayMap, stage.message};
    for (const std::string& limit : values.limits) lines.push_back(limit);
    return WriteLines(path, lines);
}

}  // namespace vantrel2::stage
