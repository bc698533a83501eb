// Fuzz target: the stage file reader on any bytes. Reading one record and reading every record
// must agree: a record that the one-pass reader finds whole and within the rules is what the
// game loads for its stage number, and whatever the game loads follows the board's rules.
#include <cstdint>
#include <limits>
#include <string>

#include "files/StageFile.h"
#include "game/Board.h"
#include "game/StageCheck.h"
#include "support/StageFiles.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace vantrel2;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzz::WriteInput("Vantrel2.stg", data, size);

    auto all = ReadAllStageRecords(path);
    FUZZ_CHECK(all.ok());
    for (const StageRecord& record : all->records) (void)StageProblems(record.values);
    FUZZ_CHECK(all->itemsAfterLastRecord >= 0 && all->itemsAfterLastRecord < kItemsPerRecord);
    FUZZ_CHECK(all->itemsAfterLastRecord == 0 || !all->endReason.empty());

    const std::int64_t numbers[] = {1, 2, 30, 0, -5, 31, std::numeric_limits<std::int64_t>::max()};
    for (std::int64_t N : numbers) {
        auto record = LoadStageRecord(path, N);
        if (record) {
            // A loaded record always follows the rules, so the board is drawn from digits only.
            FUZZ_CHECK(StageProblems(record->values).empty());
            FUZZ_CHECK(
                fuzz::ValidKinds(CellsFromMaps(record->values.TileMap, record->values.OverlayMap)));
        } else {
            FUZZ_CHECK(!record.error().empty());
        }
        if (N < 1 || static_cast<std::uint64_t>(N) > all->records.size()) continue;
        const StageValues& whole = all->records[static_cast<std::size_t>(N - 1)].values;
        if (record) {
            FUZZ_CHECK(record->values.TileMap == whole.TileMap);
            FUZZ_CHECK(record->values.OverlayMap == whole.OverlayMap);
            FUZZ_CHECK(record->values.limits == whole.limits);
        } else {
            FUZZ_CHECK(!StageProblems(whole).empty());
        }
    }
    return 0;
}
