// A whole stage file as the tests look at it: every record, read in one pass.
#pragma once

#include <string>
#include <vector>

#include "files/StageFile.h"

namespace vantrel2 {

// Every complete record of a stage file, read in one pass, and why the reading ended (empty
// when the file ended cleanly after a whole record).
struct StageFileContents {
    std::vector<StageRecord> records;
    std::string endReason;
    int itemsAfterLastRecord = 0;
};
Result<StageFileContents> ReadAllStageRecords(const std::string& path);

}  // namespace vantrel2
