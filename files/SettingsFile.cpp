#include "files/SettingsFile.h"

#include <cmath>
#include <limits>

#include "files/Folders.h"
#include "files/ItemWriter.h"
#include "files/Number.h"

namespace vantrel2 {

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
    double stage = std::floor((*value + StageDisguise::kSecondOffset) / StageDisguise::kFactor) -
                   StageDisguise::kFirstOffset;
    if (stage < std::numeric_limits<std::int16_t>::min() ||
        stage > std::numeric_limits<std::int16_t>::max())
        return std::nullopt;
    return static_cast<std::int16_t>(stage);
}

Status WriteSettings(const std::string& folder, std::int16_t highestStage,
                     const std::string& backgroundPath, FileWriter& writer) {
    auto background = ItemLine(backgroundPath);
    const std::string line = background ? background.value() : std::string();
    const std::string bytes = std::to_string(DisguiseStage(highestStage)) + "\r\n" + line + "\r\n";
    return writer.Replace(JoinPath(folder, kSettingsFileName), bytes);
}

}  // namespace vantrel2
