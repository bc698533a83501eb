// Fuzz target: the stage checker of vantrel2-stage on any bytes, as a stage file and as a user
// stage file. A file the checker passes is one the game loads at every stage number; a file the
// game cannot load is never passed.
#include <cstdint>
#include <string>

#include "files/StageFile.h"
#include "game/Series.h"
#include "game/StageCheck.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace vantrel2;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string series = fuzz::WriteInput("Vantrel2.stg", data, size);
    const auto seriesProblems = CheckFile(series);
    for (const auto& p : seriesProblems) FUZZ_CHECK(!FormatProblem(p).empty());
    if (seriesProblems.empty())
        for (int N = 1; N <= kSeriesLength; ++N) FUZZ_CHECK(LoadStageRecord(series, N).ok());
    for (int N : {1, 2, 30})
        if (!LoadStageRecord(series, N).ok()) FUZZ_CHECK(!seriesProblems.empty());

    const std::string user = fuzz::WriteInput("stage.mt2", data, size);
    const auto userProblems = CheckFile(user);
    const bool loads = LoadUserStage(user).ok();
    if (userProblems.empty()) FUZZ_CHECK(loads);
    if (loads) {
        // Only the next file of a chain can be wrong in a stage that loads.
        for (const auto& p : userProblems) FUZZ_CHECK(p.item == 3);
    }
    return 0;
}
