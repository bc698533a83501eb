// Puts the game together: the platform, the game and its main window, started as the program
// starts. The executable and the UI tests both use it.
#pragma once

#include <memory>

#include "game/Game.h"
#include "ui/MainWindow.h"
#include "ui/QtPlatform.h"

namespace vantrel2::ui {

struct GameApp {
    // The game's home folder is the one it starts in.
    explicit GameApp(std::string startFolder = CurrentDirectory())
        : game(platform, std::move(startFolder)) {}

    QtPlatform platform;
    Game game;
    std::unique_ptr<MainWindow> window;
    // The play aids (H and D) with their analysis in the background; set before Start.
    bool playAids = true;

    // Runs the start-up; false when the stage could not be loaded (the player was told).
    bool Start();

    // Ends the program when it is told to stop from outside (a termination signal): the main
    // window closes as it always does, writing the settings once, unless it has closed already
    // (after the ending), and the event loop ends, also from inside an open message box.
    void End();

    // The window system asks to close the window with this id: while no box of the game is
    // open, the window is closed as the program closes it, and true is returned. Qt keeps its
    // own count of modal windows and drops a close it counts as blocked; this way a close can
    // never be lost to that count (ui/CloseRequests hands the requests on, on X11).
    bool TakeClose(quintptr windowId);
};

// Application-wide settings every run needs: fonts and the style of the windows.
void SetUpApplication();

}  // namespace vantrel2::ui
