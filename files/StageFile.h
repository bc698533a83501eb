// The built-in stage file ("Vantrel2.stg", records of eight items) and user stage files (.mt2):
// reading their items as they stand, and writing them. What the items must hold to be played is
// the game's to check.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "files/ItemReader.h"
#include "files/RecordLayout.h"
#include "files/Result.h"
#include "files/SafeFile.h"

namespace vantrel2 {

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

// The text that an item of the layout stands for.
std::string& ItemText(StageRecord& record, const ItemSpec& item);
const std::string& ItemText(const StageRecord& record, const ItemSpec& item);
std::string& ItemText(UserStage& stage, const ItemSpec& item);
const std::string& ItemText(const UserStage& stage, const ItemSpec& item);

// The items of one record as they were read: each item's text, or why it could not be read.
struct ItemRead {
    std::optional<std::string> text;
    std::string error;  // when there is no text
};
struct RecordRead {
    std::vector<ItemRead> items;  // as many as could be read, up to eight
    bool atEnd = false;           // the file ended where the record would begin
    bool endedEarly = false;      // the file ended inside the record
    bool stuck = false;           // an item could not be passed over; nothing after it is read
};
// Reads the next record's items. An item that is not Shift JIS is reported and passed over, so
// the items behind it can still be read; the end of the file or an item that is too long ends
// the record.
RecordRead ReadRecordItems(ItemReader& reader);

// The record of stage N, all or nothing: N counts from 1, and N below 1 reads from the
// file's first item on, as the drop count has nothing to drop then. Nothing behind the record
// is read; its label is empty when it is not Shift JIS.
Result<StageRecord> ReadStageRecord(const std::string& path, std::int64_t N);

// A user stage file, all or nothing; items after the eighth are never read.
Result<UserStage> ReadUserStage(const std::string& path);

// The bytes of a stage file or a user stage file as the game reads them back: one item a line,
// Shift JIS, CR LF. Fails, naming the record and item, when an item cannot be written so that
// it reads back the same.
Result<std::string> StageFileBytes(const std::vector<StageRecord>& records);
Result<std::string> UserStageBytes(const UserStage& stage);

// Writes them through the writer, replacing the file only once all is written.
Status WriteStageFile(const std::string& path, const std::vector<StageRecord>& records,
                      FileWriter& writer = SystemWriter());
Status WriteUserStageFile(const std::string& path, const UserStage& stage,
                          FileWriter& writer = SystemWriter());

}  // namespace vantrel2
