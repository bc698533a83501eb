// Fuzz target: the user stage reader on any bytes. It gives a stage within the board's rules
// or a reason, and reading stops at the eighth item whatever follows.
#include <cstdint>
#include <string>

#include "files/ItemReader.h"
#include "files/StageFile.h"
#include "game/Board.h"
#include "game/StageCheck.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace vantrel2;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzz::WriteInput("stage.mt2", data, size);
    auto stage = LoadUserStage(path);
    if (!stage) {
        FUZZ_CHECK(!stage.error().empty());
        return 0;
    }
    FUZZ_CHECK(StageProblems(stage->values).empty());
    FUZZ_CHECK(fuzz::ValidKinds(CellsFromMaps(stage->values.TileMap, stage->values.OverlayMap)));
    FUZZ_CHECK(fuzz::IsUtf8(stage->StageMessage));

    // The same eight items read one by one: what was loaded is exactly them.
    ItemReader reader =
        ItemReader::FromBytes(std::string(reinterpret_cast<const char*>(data), size));
    std::string items[8];
    for (std::string& item : items) {
        auto next = reader.Next();
        FUZZ_CHECK(next.ok());
        item = next.value();
    }
    FUZZ_CHECK(items[0] == stage->values.TileMap && items[1] == stage->values.OverlayMap);
    FUZZ_CHECK(items[2] == stage->StageMessage);
    for (int k = 0; k < kLimitCount; ++k) FUZZ_CHECK(items[3 + k] == stage->values.limits[k]);
    return 0;
}
