// The built-in stage file ("Vantrel2.stg", eight items a record) and user stage files (.mt2).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "files/Result.h"

namespace vantrel2 {

constexpr int kMapLength = 121;
constexpr int kLimitCount = 5;
constexpr int kItemsPerRecord = 8;
constexpr int kMaxLimit = 32767;

// What a stage puts on the board: the two maps and the limits of the five gem colours.
struct StageValues {
    std::string TileMap;
    std::string OverlayMap;
    std::array<std::string, kLimitCount> limits;  // as read, shown as they stand
};

struct StageRecord {
    std::string label;
    StageValues values;
};

struct UserStage {
    StageValues values;
    std::string StageMessage;
};

// Every way the values break the board's rules, one line each; empty when all is well.
// Maps need 121 digits (0 to 9, the overlay 0 to 2; later characters are not read) and
// limits whole numbers from 0 to 32767.
std::vector<std::string> StageProblems(const StageValues& values);

// The record of stage N, all or nothing: N counts from 1, and N below 1 reads from the
// file's first item on, as the drop count has nothing to drop then.
Result<StageRecord> ReadStageRecord(const std::string& path, std::int64_t N);

// A user stage file, all or nothing; items after the eighth are never read.
Result<UserStage> ReadUserStage(const std::string& path);

// For the stage checker: every complete record of a stage file, read in one pass, and why the
// reading ended (empty when the file ended cleanly after a whole record).
struct StageFileContents {
    std::vector<StageRecord> records;
    std::string endReason;
    int itemsAfterLastRecord = 0;
};
Result<StageFileContents> ReadAllStageRecords(const std::string& path);

// Names of the items, for messages.
const char* StageItemName(int itemInRecord);  // 1..8 of a stage record
const char* UserItemName(int item);           // 1..8 of a user stage file

}  // namespace vantrel2
