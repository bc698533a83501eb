// A game started in a fresh temporary home folder, with helpers to write stage files there.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "game/Game.h"
#include "game/ScriptedPlatform.h"
#include "support/FailingWriter.h"
#include "support/StageText.h"
#include "support/TempFolder.h"

namespace vantrel2::testing {

// The path of a file in tests/fixtures.
std::string FixturePath(const std::string& name);

class GameFixture : public ::testing::Test {
  protected:
    GameFixture();
    ~GameFixture() override;

    void WriteFile(const std::string& name, const std::string& bytes);  // in home_
    std::string ReadFile(const std::string& name) const;
    // Writes the stage file and starts the game; the start must succeed.
    void Start(const std::vector<RecordText>& records);
    // Writes a settings file for the next start.
    void WriteSettingsFile(int highestStage, const std::string& background = "");
    void CopyFixture(const std::string& fixture, const std::string& as);
    std::string HomeFile(const std::string& name) const { return (home_ / name).string(); }

    // Left presses on the piece and on the arrow of the direction.
    void Press(int cell, int direction);
    // Ticks the move timer until the move stops (or the window closes); the number of ticks.
    int RunMove();
    void Play(int cell, int direction) {
        Press(cell, direction);
        RunMove();
    }

    TempFolder folder_;
    std::filesystem::path home_ = folder_.path();
    ScriptedPlatform platform_;
    FailingWriter writer_;  // the game's files are written through it
    Game game_{platform_, home_.string(), writer_};
};

}  // namespace vantrel2::testing
