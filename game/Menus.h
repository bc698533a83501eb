// The main window's menu bar, as every front end builds it: its menus in order, each with its
// items and the event handler their presses go to (with the item's index, separators counted).
// A menu without items is a command itself.
#pragma once

#include <array>
#include <span>

#include "game/Game.h"
#include "game/Texts.h"

namespace vantrel2 {

enum class MenuHandler { Game, Option, Help };

struct MenuItem {
    const Text* caption;  // null: a separator
    char key;             // Ctrl with this letter is the item's shortcut; 0 for none
};

struct MenuBarMenu {
    const Text* caption;
    const char* name;  // the menu's name in the game's state and events ("MenuGame" ...)
    MenuHandler handler;
    std::span<const MenuItem> items;
};

inline constexpr MenuItem kGameMenuItems[] = {{&text::kStartItem, text::kStartKey},
                                              {&text::kQuitItem, text::kQuitKey},
                                              {nullptr, 0},
                                              {&text::kLoadCommand, text::kLoadKey}};
inline constexpr MenuItem kOptionMenuItems[] = {
    {text::kOptionItems[0], 0}, {text::kOptionItems[1], 0}, {text::kOptionItems[2], 0}};

inline constexpr std::array<MenuBarMenu, 3> kMenuBar{{
    {&text::kGameMenu, "MenuGame", MenuHandler::Game, kGameMenuItems},
    {&text::kOptionMenu, "MenuOption", MenuHandler::Option, kOptionMenuItems},
    {&text::kHelpMenu, "MenuHelp", MenuHandler::Help, {}},
}};

// The item of the Game menu whose caption the game changes (Form1State::MenuGame3).
inline constexpr int kLoadItem = 3;

// A press on a menu's item (index), or on a menu that is a command.
inline void ChooseMenu(Game& game, MenuHandler handler, int index) {
    switch (handler) {
        case MenuHandler::Game:
            game.MenuGame_Click(index);
            break;
        case MenuHandler::Option:
            game.MenuOption_Click(index);
            break;
        case MenuHandler::Help:
            game.MenuHelp_Click();
            break;
    }
}

}  // namespace vantrel2
