// A game started in a fresh temporary home folder, with helpers to write stage files there.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "game/Game.h"
#include "game/ScriptedPlatform.h"

namespace vantrel2::testing {

// A TileMap and an OverlayMap with the given kinds placed (kinds 10 and 11 go on the overlay).
struct Maps {
    std::string tile = std::string(121, '0');
    std::string overlay = std::string(121, '0');
    Maps& put(int cell, TileKind k);
};

struct RecordText {
    std::string label = "test";
    Maps maps;
    std::vector<std::string> limits{"5", "5", "5", "5", "5"};
};

// A stage whose blue gem in cell 12 clears it by one push to the right, into the blue target
// in cell 13.
Maps PairMaps();
RecordText PairRecord(const std::string& label = "pair");

// The path of a file in tests/fixtures.
std::string FixturePath(const std::string& name);

// Items joined with CR LF, as the files are written.
std::string Lines(const std::vector<std::string>& items);
std::string StageFileText(const std::vector<RecordText>& records);
std::string UserStageText(const Maps& maps, const std::string& message,
                          const std::vector<std::string>& limits = {"5", "5", "5", "5", "5"});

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

    std::filesystem::path home_;
    std::filesystem::path previousDir_;
    ScriptedPlatform platform_;
    Game game_{platform_};
};

}  // namespace vantrel2::testing
