#include "files/SettingsFile.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "files/Folders.h"
#include "files/ItemReader.h"
#include "files/ItemWriter.h"
#include "files/Number.h"

namespace vantrel2 {

// Stage 1 becomes (1 + 17) * 37 - 1000 = -334. The top stage, 895, becomes 32744; 896 would give
// 32781, past 32767.
std::int16_t DisguiseStage(std::int16_t highestStage) {
    const int stage = highestStage < 1                     ? 1
                      : highestStage > kMostDisguisedStage ? kMostDisguisedStage
                                                           : highestStage;
    return static_cast<std::int16_t>((stage + StageDisguise::kFirstOffset) *
                                         StageDisguise::kFactor -
                                     StageDisguise::kSecondOffset);
}

std::optional<std::int16_t> UndisguiseStage(std::string_view item) {
    auto value = ParseNumber(item);
    if (!value) return std::nullopt;
    // Floor takes a number between two disguised stages to the lower one: -334 and -300 both give
    // stage 1.
    double stage = std::floor((*value + StageDisguise::kSecondOffset) / StageDisguise::kFactor) -
                   StageDisguise::kFirstOffset;
    if (stage < std::numeric_limits<std::int16_t>::min() ||
        stage > std::numeric_limits<std::int16_t>::max())
        return std::nullopt;
    return static_cast<std::int16_t>(stage);
}

std::optional<std::int16_t> StageInSettingsFile(const std::string& path) {
    auto opened = ItemReader::Open(path);
    if (!opened) return std::nullopt;
    auto first = opened.value().Next();
    if (!first) return std::nullopt;
    return UndisguiseStage(first.value());
}

Status WriteSettings(const std::string& folder, std::int16_t highestStage,
                     const std::string& backgroundPath, FileWriter& writer) {
    const std::string path = JoinPath(folder, kSettingsFileName);
    // Must be read before Replace overwrites it; a file that gives no stage counts as holding the
    // one passed in.
    const std::int16_t held = StageInSettingsFile(path).value_or(highestStage);
    auto background = ItemLine(backgroundPath);
    const std::string line = background ? background.value() : std::string();
    const std::string bytes =
        std::to_string(DisguiseStage(std::max(held, highestStage))) + "\r\n" + line + "\r\n";
    return writer.Replace(path, bytes);
}

}  // namespace vantrel2
