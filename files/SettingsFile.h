// The settings file "Vantrel2.ini": the highest stage reached, disguised, and the background path.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "files/Result.h"

namespace vantrel2 {

inline constexpr const char* kSettingsFileName = "Vantrel2.ini";

// The disguise keeps a casual editor from guessing the number on line 1. Writer and reader
// share these three numbers; every stage the writer is given lands inside 16 bits.
struct StageDisguise {
    static constexpr std::int16_t kFirstOffset = 17;
    static constexpr std::int16_t kFactor = 37;
    static constexpr std::int16_t kSecondOffset = 1000;
};

// Stages 1 to 30 are the only ones the writer disguises; others are brought to that range
// first, so the 16-bit arithmetic never overflows.
std::int16_t DisguiseStage(std::int16_t highestStage);

// Undoes the disguise; fails for text that is not a number and for a result outside 16 bits.
std::optional<std::int16_t> UndisguiseStage(std::string_view item);

// Test seam: lets a test make the settings write fail after this many bytes.
struct WriteFault {
    static inline long failAfterBytes = -1;  // -1: no fault
};

// Writes both lines (Shift JIS, CR LF) to a temporary file beside the settings file and renames
// it over the old one, so a failed write leaves the old file whole.
Status WriteSettings(const std::string& folder, std::int16_t highestStage,
                     const std::string& backgroundPath);

}  // namespace vantrel2
