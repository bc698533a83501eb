/*
 * Reads a stage file item by item into records, keeping the whole ones when a later item fails.
 */
#include "support/StageFiles.h"

#include "files/ItemReader.h"
#include "files/RecordLayout.h"

namespace vantrel2 {

Result<StageFileContents> ReadAllStageRecords(const std::string& path) {
    auto opened = ItemReader::Open(path);
    // Only a failed open fails the Result; a later read error still returns contents.
    if (!opened) return Result<StageFileContents>::Fail(opened.error());
    ItemReader& reader = opened.value();
    StageFileContents contents;
    for (;;) {
        // Running out exactly at a record's start is the clean end of the file.
        if (reader.AtEnd()) return contents;
        StageRecord record;
        for (int i = 0; i < kItemsPerRecord; ++i) {
            auto item = reader.Next();
            if (!item) {
                contents.endReason = item.error();
                // The failing item is not counted: failing on the third gives 2, and the partly
                // filled record is dropped.
                contents.itemsAfterLastRecord = i;
                return contents;
            }
            ItemText(record, kStageRecordItems[i]) = item.value();
        }
        contents.records.push_back(std::move(record));
    }
}

}  // namespace vantrel2
