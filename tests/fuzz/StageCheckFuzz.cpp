// Fuzz target: the stage checker of vantrel2-stage, the editor's reading and the game's loaders on
// any bytes, as a stage file and as a user stage file. A file the checker passes is one the game
// loads at every stage number; a file the game cannot load is never passed, by the checker or by
// the editor; and the editor opens a file without problems exactly when the checker passes it.
#include <cstdint>
#include <string>
#include <vector>

#include "editor/StageDocument.h"
#include "files/ItemReader.h"
#include "files/RecordLayout.h"
#include "files/StageFile.h"
#include "game/Series.h"
#include "game/StageCheck.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace vantrel2;

namespace {

// Problems only: a warning is about a stage that loads.
bool Clean(const std::vector<Problem>& problems) {
    for (const Problem& p : problems)
        if (!p.warning) return false;
    return true;
}

struct EditorReading {
    bool opened = false;
    bool clean = false;
};

EditorReading OpenInEditor(const std::string& path) {
    auto doc = editor::StageDocument::Open(path);
    if (!doc) {
        FUZZ_CHECK(!doc.error().empty());
        return {};
    }
    return {true, Clean(doc->Problems(path))};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string series = fuzz::WriteInput("Vantrel2.stg", data, size);
    const auto seriesProblems = CheckFile(series);
    for (const auto& p : seriesProblems) FUZZ_CHECK(!FormatProblem(p).empty());
    const bool seriesClean = Clean(seriesProblems);
    if (seriesClean)
        for (int N = 1; N <= kSeriesLength; ++N) FUZZ_CHECK(LoadStageRecord(series, N).ok());
    // The editor reads a stage file to its end, as the checker does.
    const EditorReading seriesInEditor = OpenInEditor(series);
    FUZZ_CHECK(seriesInEditor.clean == seriesClean);
    for (int N : {1, 2, kSeriesLength})
        if (!LoadStageRecord(series, N).ok()) FUZZ_CHECK(!seriesClean && !seriesInEditor.clean);

    const std::string user = fuzz::WriteInput("stage.mt2", data, size);
    const auto userProblems = CheckFile(user);
    const bool loads = LoadUserStage(user).ok();
    if (Clean(userProblems)) FUZZ_CHECK(loads);
    if (loads) {
        // Only the next file of a chain can be wrong in a stage that loads; warnings may stand.
        const int message = *ItemIndex(kUserStageItems, ItemRole::Message) + 1;
        for (const auto& p : userProblems) FUZZ_CHECK(p.warning || p.item == message);
    }
    const EditorReading userInEditor = OpenInEditor(user);
    if (userInEditor.opened) FUZZ_CHECK(userInEditor.clean == Clean(userProblems));
    if (userInEditor.clean) FUZZ_CHECK(loads);
    if (!userInEditor.opened && Clean(userProblems)) {
        // The editor keeps what follows the eighth item to write it back, so it refuses a stage
        // the game plays only when something stands after it that cannot be read.
        ItemReader reader =
            ItemReader::FromBytes(std::string(reinterpret_cast<const char*>(data), size));
        for (int i = 0; i < kItemsPerRecord; ++i) FUZZ_CHECK(reader.Next().ok());
        FUZZ_CHECK(!reader.AtEnd());
    }
    return 0;
}
