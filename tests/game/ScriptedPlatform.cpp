/*
 * Answers the game's calls to the desktop without any window, so a test can read afterwards what
 * was asked. A call adds its line to log before it does anything else, so calls made from inside a
 * callback appear after the one that caused them. Dialog answers are taken from a queue the test
 * fills beforehand, and the callbacks, where set, run in the middle of the call.
 */
#include "game/ScriptedPlatform.h"

#include <filesystem>
#include <fstream>

namespace vantrel2::testing {

void ScriptedPlatform::MessageBox(const std::string& text, const std::string& title) {
    log.push_back("MessageBox " + title + ": " + text);
    // Recorded before the callback runs, so the callback already finds this box in messages.
    messages.push_back({text, title});
    if (whileMessageOpen) whileMessageOpen(messages.back());
}

std::optional<std::string> ScriptedPlatform::OpenFileDialog(const FileDialogRequest& request) {
    log.push_back("OpenFileDialog " + request.filter);
    dialogs.push_back(request);
    dialogDirs.push_back(request.initDir);
    if (dialogAnswers.empty()) return std::nullopt;
    auto answer = dialogAnswers.front();
    dialogAnswers.pop_front();
    return answer;
}

std::optional<std::string> ScriptedPlatform::ShowBackground(const std::string& path) {
    log.push_back("ShowBackground " + path);
    std::ifstream in(path, std::ios::binary);
    char magic[2] = {};
    // A file of fewer than two bytes fails in the read. On failure background keeps the picture
    // shown before.
    if (!in || !in.read(magic, 2) || magic[0] != 'B' || magic[1] != 'M')
        return std::string("not a picture");
    background = path;
    return std::nullopt;
}

void ScriptedPlatform::ShowHelp(const std::string& helpFile) {
    log.push_back("ShowHelp " + helpFile);
    helpRequests.push_back(helpFile);
}

void ScriptedPlatform::BeforeChainedStage(const std::string& name, const std::string& path) {
    log.push_back("BeforeChainedStage " + name + " " + path);
    if (beforeChainedStage) beforeChainedStage(name, path);
}

void ScriptedPlatform::OpenOptionsDialog() {
    log.push_back("OpenOptionsDialog");
    ++optionsOpened;
}

void ScriptedPlatform::CloseOptionsDialog() {
    log.push_back("CloseOptionsDialog");
    ++optionsClosed;
}

void ScriptedPlatform::OpenEndingWindow() {
    log.push_back("OpenEndingWindow");
    ++endingOpened;
}

void ScriptedPlatform::CloseMainWindow() {
    log.push_back("CloseMainWindow");
    ++mainClosed;
    // The unload runs before afterMainClosed, so that callback sees what the unload left behind.
    if (game) game->Form_Unload();
    if (afterMainClosed) afterMainClosed();
}

void ScriptedPlatform::EndProgram() {
    log.push_back("EndProgram");
    ++programEnded;
}

}  // namespace vantrel2::testing
