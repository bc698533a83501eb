// What a stage must hold to be played, checked item by item: the game refuses a stage that
// breaks it, and the stage tool and the editor report every problem in the same words.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "files/RecordLayout.h"
#include "files/StageFile.h"

namespace vantrel2 {

// A map's text split into its characters, one UTF-8 string each: a map's cells are counted by
// the characters the player sees, so a character of several bytes stands in one cell.
std::vector<std::string> MapCharacters(const std::string& map);

// What is wrong with a file of stages that ends after this many items, short of a whole user
// stage or record: "ファイルが N 項目で終わっています (8 項目ずつ必要です)".
std::string EndedEarlyText(std::size_t items);

// Every way one item's text breaks the board's rules, one line each; empty when it is fine.
// Maps need 121 digits of their layer's kinds (later characters are not read), limits whole
// numbers from 0 to 32767; labels and messages may hold anything.
std::vector<std::string> ItemProblems(const ItemSpec& item, const std::string& text);

// The same problems, each with the cell it stands at when it is a map character (-1 otherwise),
// so that an editor can mark the cell.
struct ItemProblem {
    std::string what;
    int cell = -1;
};
std::vector<ItemProblem> ItemProblemsAt(const ItemSpec& item, const std::string& text);

// The problems of all the stage's items, in item order.
std::vector<std::string> StageProblems(const StageValues& values);

// What makes a stage that the game loads impossible to clear on its face (a socket without a gem
// of its colour, an odd number of a colour that leaves in pairs, gems whose limit is 0), one
// line each. Empty when the values themselves have problems.
std::vector<std::string> FaceProblems(const StageValues& values);

// Reads a stage as the game loads it, all or nothing: the record or file is read whole and
// refused with its first problem.
Result<StageRecord> LoadStageRecord(const std::string& path, std::int64_t N);
Result<UserStage> LoadUserStage(const std::string& path);

// The file name behind "CONNECT:" when the message names the next stage of a chain (the name
// may be empty); nothing when the message is one to show.
std::optional<std::string> ChainedName(const std::string& StageMessage);

// The file a chained name stands for: a bare or relative name lies beside the file that names
// it, an absolute one stays as it is; "\" parts folders, and a name that does not exist as
// written finds the one file that differs from it only in the case of its letters.
std::string ChainTarget(const std::string& namingFile, const std::string& name);

// One problem of a stage file or a user stage file, where it stands.
struct Problem {
    std::string file;
    int record = 0;        // 1.. in a stage file; 0 for a user stage file or the whole file
    int item = 0;          // 1..8 within the record or user stage; 0 for the whole file
    std::string itemName;  // the layout's name of the item
    std::string what;
    bool warning = false;  // the stage loads, but can never be cleared
    int cell = -1;         // the cell of a map character that is wrong; -1 when there is none
};

// "FILE: ステージ N: 項目 K (NAME): WHAT", with the parts that do not apply left out; a warning
// reads "FILE: ステージ N: 警告: WHAT".
std::string FormatProblem(const Problem& problem);

// Takes each problem as soon as it is found; returning false stops the check.
using ProblemSink = std::function<bool(const Problem&)>;

// The built-in stage file: every record's items, and a series of exactly kSeriesLength records;
// warnings follow the problems of each record. The sink form holds one record's problems at a
// time, whatever the file's size; false when the sink stopped it.
std::vector<Problem> CheckStageFile(const std::string& path);
bool CheckStageFile(const std::string& path, const ProblemSink& sink);

// A user stage file: its eight items, and the file a "CONNECT:" message names.
std::vector<Problem> CheckUserStageFile(const std::string& path);

// The problems of a file that would hold exactly these items, one after another (a stage held in
// an editor), found by the same checks and reported in the same words as those of the file at
// path: a user stage's chain is looked for beside path.
std::vector<Problem> CheckUserStageItems(const std::string& path,
                                         const std::vector<std::string>& items);
std::vector<Problem> CheckStageFileItems(const std::string& path,
                                         const std::vector<std::string>& items);

// Chooses by the extension: ".mt2" is a user stage file, anything else a stage file.
std::vector<Problem> CheckFile(const std::string& path);
bool CheckFile(const std::string& path, const ProblemSink& sink);
bool IsUserStagePath(const std::string& path);

}  // namespace vantrel2
