#include "game/GameFixture.h"

#include <stdlib.h>

#include <fstream>
#include <sstream>

#include "files/SettingsFile.h"

namespace vantrel2::testing {

Maps& Maps::put(int cell, TileKind k) {
    int v = static_cast<int>(k);
    if (v >= 10)
        overlay[cell] = static_cast<char>('0' + v - 9);
    else
        tile[cell] = static_cast<char>('0' + v);
    return *this;
}

Maps PairMaps() {
    Maps m;
    m.put(12, TileKind::BlueGem).put(13, TileKind::BlueTarget);
    return m;
}

RecordText PairRecord(const std::string& label) {
    RecordText r;
    r.label = label;
    r.maps = PairMaps();
    return r;
}

std::string FixturePath(const std::string& name) {
    return std::string(VANTREL2_FIXTURES) + "/" + name;
}

std::string Lines(const std::vector<std::string>& items) {
    std::string out;
    for (const auto& item : items) out += item + "\r\n";
    return out;
}

std::string StageFileText(const std::vector<RecordText>& records) {
    std::vector<std::string> items;
    for (const auto& r : records) {
        items.push_back(r.label);
        items.push_back(r.maps.tile);
        items.push_back(r.maps.overlay);
        for (const auto& l : r.limits) items.push_back(l);
    }
    return Lines(items);
}

std::string UserStageText(const Maps& maps, const std::string& message,
                          const std::vector<std::string>& limits) {
    std::vector<std::string> items{maps.tile, maps.overlay, message};
    for (const auto& l : limits) items.push_back(l);
    return Lines(items);
}

GameFixture::GameFixture() {
    previousDir_ = std::filesystem::current_path();
    std::string tmpl = (std::filesystem::temp_directory_path() / "vantrel2-test-XXXXXX").string();
    home_ = mkdtemp(tmpl.data());
    std::filesystem::current_path(home_);
    platform_.game = &game_;
}

GameFixture::~GameFixture() {
    std::error_code ec;
    std::filesystem::current_path(previousDir_, ec);
    std::filesystem::permissions(home_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(home_, ec);
}

void GameFixture::WriteFile(const std::string& name, const std::string& bytes) {
    std::filesystem::path p = home_ / name;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

std::string GameFixture::ReadFile(const std::string& name) const {
    std::ifstream in(home_ / name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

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
    ASSERT_TRUE(game_.Form_Load());
}

}  // namespace vantrel2::testing
