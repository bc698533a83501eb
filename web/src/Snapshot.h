// The game's state as the page draws it, in JSON: the three windows' values, read after every
// call into the game (and handed to the page before every box that waits for the player).
#pragma once

#include <string>

#include "game/Game.h"

namespace vantrel2::web {

std::string StateJson(const Game& game, bool settingsWritten);

// What the page needs to know once: the board's geometry and the game's own texts.
std::string ConfigJson(const std::string& pageAddress);

// Text as a JSON string literal, quotes included.
std::string JsonString(const std::string& text);

}  // namespace vantrel2::web
