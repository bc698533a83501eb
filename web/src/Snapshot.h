// The game's state as the page draws it, in JSON: the three windows' values, read after every
// call into the game (and handed to the page before every box that waits for the player).
#pragma once

#include <string>

#include "game/Game.h"

namespace vantrel2::web {

std::string StateJson(const Game& game, bool settingsWritten);

// The events of the page, one for each event handler the desktop's widgets call. The page knows
// them by the names kEventNames gives (in the config), the game by their numbers.
enum Event {
    BoardPress,  // a, b: the point inside the board panel in pixels; c: the DOM button
    StartClick,
    MenuGameClick,    // a: the item
    MenuOptionClick,  // a: the item
    MenuHelpClick,
    MoveTimer,
    ChangeBarMoved,  // a: the bar, b: its new value
    ChangesClick,    // a: the page
    Command1Click,
    EndingTimer,
    MainClose,     // the main window's close box
    KeyDown,       // a: the key of keyboard play (the config's table of keys)
    Form2Close,    // the options dialog's close box
    HintClick,     // the page's ヒント
    WarningClick,  // the page's 危ない手を示す
    BlinkTimer,    // a step of the hinted arrow's blink
    kEventCount
};
inline constexpr const char* kEventNames[kEventCount] = {
    "BoardPress",    "StartClick",  "MenuGameClick",  "MenuOptionClick",
    "MenuHelpClick", "MoveTimer",   "ChangeBarMoved", "ChangesClick",
    "Command1Click", "EndingTimer", "MainClose",      "KeyDown",
    "Form2Close",    "HintClick",   "WarningClick",   "BlinkTimer",
};

// What the page needs to know once: the board's geometry and the game's own texts.
std::string ConfigJson(const std::string& pageAddress);

// Text as a JSON string literal, quotes included.
std::string JsonString(const std::string& text);

}  // namespace vantrel2::web
