// Checks stage files and user stage files as the game reads them, reporting every problem.
#pragma once

#include <string>
#include <vector>

namespace vantrel2::stage {

constexpr int kSeriesLength = 30;

struct Problem {
    std::string file;
    int record = 0;        // 1.. in a stage file; 0 for a user stage file or the whole file
    int item = 0;          // 1..8 within the record or user stage; 0 for the whole file
    std::string itemName;  // "TileMap", "BlueGem limit", ...
    std::string what;
};

// "FILE: record N: item K (name): what", with the parts that do not apply left out.
std::string FormatProblem(const Problem& problem);

// The built-in stage file: every record's items, and a series of exactly 30 records.
std::vector<Problem> CheckStageFile(const std::string& path);

// A user stage file: its eight items, and the file a "CONNECT:" message names, looked for in
// the folder of the file that names it.
std::vector<Problem> CheckUserStageFile(const std::string& path);

// Chooses by the extension: ".mt2" is a user stage file, anything else a stage file.
std::vector<Problem> CheckFile(const std::string& path);
bool IsUserStagePath(const std::string& path);

}  // namespace vantrel2::stage
