// The settings file "Vantrel2.ini": the highest stage reached, disguised, and the background path.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "files/Result.h"
#include "files/SafeFile.h"

namespace vantrel2 {

inline constexpr const char* kSettingsFileName = "Vantrel2.ini";

// The disguise keeps a casual editor from guessing the number on line 1. Writer and reader
// share these three numbers; every stage the writer is given lands inside 16 bits.
struct StageDisguise {
    static constexpr std::int16_t kFirstOffset = 17;
    static constexpr std::int16_t kFactor = 37;
    static constexpr std::int16_t kSecondOffset = 1000;
};

// The highest stage whose disguised form still fits 16 bits.
constexpr std::int16_t kMostDisguisedStage =
    (32767 + StageDisguise::kSecondOffset) / StageDisguise::kFactor - StageDisguise::kFirstOffset;

// A stage outside 1..kMostDisguisedStage is brought into it first, so the 16-bit arithmetic
// never overflows.
std::int16_t DisguiseStage(std::int16_t highestStage);

// Undoes the disguise; fails for text that is not a number and for a result outside 16 bits.
std::optional<std::int16_t> UndisguiseStage(std::string_view item);

// The stage that the first line of a settings file gives, when it gives one.
std::optional<std::int16_t> StageInSettingsFile(const std::string& path);

// Writes both lines (Shift JIS, CR LF) through the writer, so a failed write leaves the old
// file whole. A background path that would not read back as itself is written as no path.
// The stage written is never lower than the one the file holds already: another copy of the
// game playing in the same folder may have got further, and its progress stays.
Status WriteSettings(const std::string& folder, std::int16_t highestStage,
                     const std::string& backgroundPath, FileWriter& writer = SystemWriter());

}  // namespace vantrel2
