/*
 * Drives a whole game without a window, by writing its files into a temporary folder and passing
 * presses and timer ticks straight to it. Settings and stage files have to be in place before the
 * game loads. A move is a press on a piece, one on an arrow, then ticks until the timer stops.
 */
#include "game/GameFixture.h"

#include "files/SettingsFile.h"

namespace vantrel2::testing {

std::string FixturePath(const std::string& name) {
    return std::string(VANTREL2_FIXTURES) + "/" + name;
}

// Done in the body, when both members exist.
GameFixture::GameFixture() { platform_.game = &game_; }

GameFixture::~GameFixture() = default;

void GameFixture::WriteFile(const std::string& name, const std::string& bytes) {
    folder_.Write(name, bytes);
}

std::string GameFixture::ReadFile(const std::string& name) const { return folder_.Read(name); }

void GameFixture::WriteSettingsFile(int highestStage, const std::string& background) {
    ASSERT_TRUE(WriteSettings(home_.string(), static_cast<std::int16_t>(highestStage), background));
}

void GameFixture::CopyFixture(const std::string& fixture, const std::string& as) {
    std::filesystem::create_directories((home_ / as).parent_path());
    std::filesystem::copy_file(FixturePath(fixture), home_ / as,
                               std::filesystem::copy_options::overwrite_existing);
}

void GameFixture::Press(int cell, int direction) {
    game_.Block_MouseDown(cell, MouseButton::Left);
    game_.Arrow_MouseDown(direction, MouseButton::Left);
}

int GameFixture::RunMove() {
    int ticks = 0;
    // A budget is at most 32767 steps; no test move comes near this.
    while (game_.form1.open && game_.form1.move.timerEnabled && ticks < 1000) {
        game_.Timer1_Timer();
        ++ticks;
    }
    return ticks;
}

void GameFixture::Start(const std::vector<RecordText>& records) {
    WriteFile("Vantrel2.stg", StageFileText(records));
    // A failed ASSERT leaves this helper, not the test that called it.
    ASSERT_TRUE(game_.Form_Load());
}

}  // namespace vantrel2::testing
