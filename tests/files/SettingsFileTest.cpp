// The settings file: the disguised stage number survives a round trip, and a write that fails
// leaves the old file whole.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "files/ItemReader.h"
#include "files/SettingsFile.h"
#include "support/FailingWriter.h"
#include "support/Permissions.h"
#include "support/TempFolder.h"

namespace vantrel2::testing {
namespace {

// Reads line 1 back the way start-up does.
std::optional<std::int16_t> ReadBack(const TempFolder& dir) {
    auto reader = ItemReader::Open(dir.file(kSettingsFileName));
    if (!reader) return std::nullopt;
    auto first = reader.value().Next();
    if (!first) return std::nullopt;
    return UndisguiseStage(first.value());
}

TEST(SettingsFileTest, EveryStageOfTheSeriesSurvivesARoundTrip) {
    TempFolder dir;
    for (int stage = 1; stage <= 30; ++stage) {
        ASSERT_TRUE(WriteSettings(dir.path().string(), static_cast<std::int16_t>(stage), ""));
        EXPECT_EQ(ReadBack(dir), stage);
        // The number on the line is not the stage number itself.
        EXPECT_NE(dir.Read(kSettingsFileName), std::to_string(stage) + "\r\n\r\n");
    }
}

TEST(SettingsFileTest, WritesTwoShiftJisLinesWithCrLf) {
    TempFolder dir;
    ASSERT_TRUE(WriteSettings(dir.path().string(), 5, "/pictures/背景.bmp"));
    EXPECT_EQ(dir.Read(kSettingsFileName),
              std::to_string(DisguiseStage(5)) + "\r\n/pictures/\x94\x77\x8C\x69.bmp\r\n");
    ASSERT_TRUE(WriteSettings(dir.path().string(), 5, ""));
    EXPECT_EQ(dir.Read(kSettingsFileName), std::to_string(DisguiseStage(5)) + "\r\n\r\n");
    // Nothing but the settings file is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST(SettingsFileTest, TheWriterKeepsItsArithmeticInsideSixteenBits) {
    EXPECT_EQ(DisguiseStage(0), DisguiseStage(1));
    EXPECT_EQ(DisguiseStage(-32768), DisguiseStage(1));
    EXPECT_EQ(DisguiseStage(32767), DisguiseStage(kMostDisguisedStage));
    EXPECT_NE(DisguiseStage(kMostDisguisedStage - 1), DisguiseStage(kMostDisguisedStage));
    // The last stage that fits reads back as itself.
    EXPECT_EQ(UndisguiseStage(std::to_string(DisguiseStage(kMostDisguisedStage))),
              kMostDisguisedStage);
}

struct ReadCase {
    std::string line;
    std::optional<std::int16_t> stage;
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << '"' << c.line << '"'; }

class UndisguiseLine : public ::testing::TestWithParam<ReadCase> {};

TEST_P(UndisguiseLine, TakesAnyNumberThatLandsInSixteenBits) {
    EXPECT_EQ(UndisguiseStage(GetParam().line), GetParam().stage);
}

const std::string kStage1 = std::to_string(DisguiseStage(1));
const std::string kStage30 = std::to_string(DisguiseStage(30));

// The smallest line that reads back as this stage, written without the writer's clamp.
std::string FirstLineOf(long long stage, long long less = 0) {
    return std::to_string((stage + StageDisguise::kFirstOffset) * StageDisguise::kFactor -
                          StageDisguise::kSecondOffset - less);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, UndisguiseLine,
    ::testing::Values(
        ReadCase{kStage1, 1}, ReadCase{"  " + kStage30 + " ", 30},
        // The quotient is rounded down: one below stage 30's number is 29.
        ReadCase{std::to_string(DisguiseStage(30) - 1), 29},
        ReadCase{std::to_string(DisguiseStage(30) + 1), 30}, ReadCase{kStage30 + ".9", 30},
        // A negative quotient is rounded down too, away from zero: one short of the first line
        // of a stage is the stage below.
        ReadCase{FirstLineOf(-20), -20}, ReadCase{FirstLineOf(-20, 1), -21},
        // The ends of 16 bits: the last lines inside them and the first outside.
        ReadCase{FirstLineOf(32768, 1), 32767}, ReadCase{FirstLineOf(32768), std::nullopt},
        ReadCase{FirstLineOf(-32768), -32768}, ReadCase{FirstLineOf(-32768, 1), std::nullopt},
        ReadCase{"1e7", std::nullopt}, ReadCase{"-1e7", std::nullopt}, ReadCase{"", std::nullopt},
        ReadCase{"stage", std::nullopt}, ReadCase{kStage1 + "x", std::nullopt}));

// Two copies of the game in one folder: the one that closes last has reached less, and the
// file keeps the higher stage.
TEST(SettingsFileTest, AWriteNeverLowersTheStageTheFileHolds) {
    TempFolder dir;
    ASSERT_TRUE(WriteSettings(dir.path().string(), 20, "/a.bmp"));
    ASSERT_TRUE(WriteSettings(dir.path().string(), 12, "/b.bmp"));
    EXPECT_EQ(dir.Read(kSettingsFileName), std::to_string(DisguiseStage(20)) + "\r\n/b.bmp\r\n");
    ASSERT_TRUE(WriteSettings(dir.path().string(), 21, "/b.bmp"));
    EXPECT_EQ(ReadBack(dir), 21);
    // A first line that is no stage holds nothing to keep.
    dir.Write(kSettingsFileName, "stage twenty\r\n\r\n");
    ASSERT_TRUE(WriteSettings(dir.path().string(), 3, ""));
    EXPECT_EQ(ReadBack(dir), 3);
}

}  // namespace
}  // namespace vantrel2::testing
