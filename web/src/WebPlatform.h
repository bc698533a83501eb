// The game's platform in a browser: message boxes, the file picker, pictures, the help panel and
// the other windows are the page's, reached through the JavaScript host (page/host.js). Calls
// that wait for the player (a message box, the file picker) suspend the game with Asyncify until
// the page answers, so the game's code runs exactly as it does on the desktop.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "files/StageLink.h"
#include "game/Game.h"
#include "game/Platform.h"

namespace vantrel2::web {

// The folders of the browser's in-memory file system.
inline constexpr const char* kHomeDir = "/home/vantrel2";  // the stage file and the help file
inline constexpr const char* kPickedDir = "/picked";       // every file the player gave the page

// The longest fragment of a share link, its "#" included: the key and the most file bytes a link
// carries in base64url, with the two padding characters another tool may have added. The page
// hands the game no longer fragment than this and one character more, enough for the game to
// refuse it as too long.
inline constexpr std::size_t kMostLinkFragment =
    1 + kStageLinkKey.size() + (kMaxStageLinkBytes * 4 + 2) / 3 + 2;

class WebPlatform : public Platform {
  public:
    void Attach(Game* game) { game_ = game; }

    // The next file dialog answers with this path without asking the player: a file dropped on
    // the page, or a stage from a share link, goes through the game's own load command.
    void AnswerNextDialog(std::string path) { pendingAnswer_ = std::move(path); }
    void ClearAnswer() { pendingAnswer_.reset(); }

    void MessageBox(const std::string& text, const std::string& title) override;
    std::optional<std::string> OpenFileDialog(const FileDialogRequest& request) override;
    std::optional<std::string> ShowBackground(const std::string& path) override;
    void ShowHelp(const std::string& helpFile) override;
    void OpenOptionsDialog() override;
    void CloseOptionsDialog() override;
    void OpenEndingWindow() override;
    void CloseMainWindow() override;
    void EndProgram() override;
    // When the next file of a chain is not among the files the player gave the page, the page
    // asks for it before the game opens it.
    void BeforeChainedStage(const std::string& name, const std::string& path) override;
    // A file the player gave the page is named as the player knows it: without the page's
    // folder of picked files.
    std::string ShownPath(const std::string& path) const override;

  private:
    Game* game_ = nullptr;
    std::optional<std::string> pendingAnswer_;
};

// The page's lists of paths: one a line, empty lines skipped.
std::vector<std::string> Lines(const std::string& text);

// Of several user stage files picked together, the one to open: the first that no other of them
// names as its next stage, so a chain picked whole starts at its beginning.
std::string FirstOfChain(const std::vector<std::string>& paths);

}  // namespace vantrel2::web
