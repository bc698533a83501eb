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

    std::filesystem::path home_;
    std::filesystem::path previousDir_;
    ScriptedPlatform platform_;
    Game game_{platform_};
};

}  // namespace vantrel2::testing
