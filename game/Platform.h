// What the game needs from the desktop: message boxes, dialogs, pictures, help and windows.
// The Qt front end implements it; tests use a scripted double.
#pragma once

#include <optional>
#include <string>

namespace vantrel2 {

struct FileDialogRequest {
    std::string filter;    // "description|pattern|description|pattern|"
    std::string fileName;  // the initial file name
    std::string initDir;   // the folder the dialog opens in
};

class Platform {
  public:
    virtual ~Platform() = default;

    // A modal box with an OK button; events (timer ticks) may run while it is open.
    virtual void MessageBox(const std::string& text, const std::string& title) = 0;

    // The file-open dialog: the full path chosen, or nothing when the player cancelled.
    virtual std::optional<std::string> OpenFileDialog(const FileDialogRequest& request) = 0;

    // Loads the picture file and shows it as the board's background; the reason on failure,
    // in which case the background stays as it was.
    virtual std::optional<std::string> ShowBackground(const std::string& path) = 0;

    // Opens the help file (named without a folder) at its contents page.
    virtual void ShowHelp(const std::string& helpFile) = 0;

    // The other windows. The game's state for them lives in Game; these only show and hide.
    virtual void OpenOptionsDialog() = 0;
    virtual void CloseOptionsDialog() = 0;
    virtual void OpenEndingWindow() = 0;

    // Called after a chained user stage's clear box, just before the game opens the next file of
    // the chain: the name the stage gave and the path it is looked for at. A front end whose
    // files the player hands over one by one can ask for that file here; the desktop has its
    // files already.
    virtual void BeforeChainedStage(const std::string& /*name*/, const std::string& /*path*/) {}

    // Closes the main window. Its shut-down (Game::Form_Unload) runs as it closes, run by the
    // front end's window close, the one place that runs it however the window closes.
    virtual void CloseMainWindow() = 0;

    // How the game's messages name a file to the player: by the full path the player chose it
    // by. A front end whose files the player hands over one by one names them as the player
    // knows them, by their own names.
    virtual std::string ShownPath(const std::string& path) const { return path; }

    // Ends the program at once (after the main window has closed).
    virtual void EndProgram() = 0;
};

}  // namespace vantrel2
