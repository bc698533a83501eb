// A stand-in for the desktop in core tests: records every call, answers dialogs from a script,
// and can run events (timer ticks) while a "modal" message box is open, as a platform whose
// nested event loop delivered them would. (Qt's does not deliver the move timer's tick while
// that tick's handler waits in the box; the rules must not depend on it either way.)
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/Game.h"
#include "game/Platform.h"

namespace vantrel2::testing {

class ScriptedPlatform : public Platform {
  public:
    struct Message {
        std::string text, title;
    };
    std::vector<Message> messages;
    std::function<void(const Message&)> whileMessageOpen;  // runs inside the box

    std::vector<FileDialogRequest> dialogs;
    std::deque<std::optional<std::string>> dialogAnswers;  // empty: cancel
    std::vector<std::string> dialogDirs;                   // the folder each dialog opened in

    // A picture loads when the file exists and begins with "BM"; background is what is shown.
    std::string background;
    std::vector<std::string> helpRequests;
    // Runs when the game is about to open the next file of a chain (name as given, path).
    std::function<void(const std::string&, const std::string&)> beforeChainedStage;
    // How the front end names a file to the player; unset, by its path.
    std::function<std::string(const std::string&)> shownPath;

    Game* game = nullptr;  // closing the main window runs its unload, as the real window does
    std::function<void()> afterMainClosed;  // runs once the window and its unload are done
    int optionsOpened = 0, optionsClosed = 0, endingOpened = 0, mainClosed = 0, programEnded = 0;
    std::vector<std::string> log;  // every call, in order

    void MessageBox(const std::string& text, const std::string& title) override;
    std::optional<std::string> OpenFileDialog(const FileDialogRequest& request) override;
    std::optional<std::string> ShowBackground(const std::string& path) override;
    void ShowHelp(const std::string& helpFile) override;
    void OpenOptionsDialog() override;
    void CloseOptionsDialog() override;
    void OpenEndingWindow() override;
    void CloseMainWindow() override;
    void EndProgram() override;
    void BeforeChainedStage(const std::string& name, const std::string& path) override;
    std::string ShownPath(const std::string& path) const override {
        return shownPath ? shownPath(path) : path;
    }
};

}  // namespace vantrel2::testing
