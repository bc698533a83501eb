#include "web/src/WebPlatform.h"

#include <emscripten.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "files/Folders.h"
#include "files/StageFile.h"
#include "game/Help.h"
#include "game/MessageText.h"
#include "game/PageTexts.h"
#include "game/Pictures.h"
#include "game/StageCheck.h"
#include "web/src/Snapshot.h"

// The page's side of each call (page/host.js). A call that waits for the player suspends the
// game until the page answers; nothing else in the page may call into the game meanwhile.
// clang-format off
EM_ASYNC_JS(void, host_message_box, (const char* text, const char* title, const char* state), {
    await Module.host.messageBox(UTF8ToString(text), UTF8ToString(title), UTF8ToString(state));
});
// The result is one string of paths, a line each, in a buffer the C++ side must free.
// lengthBytesUTF8 leaves out the terminating zero, hence the + 1.
EM_ASYNC_JS(char*, host_pick_files, (const char* filter, int multiple, const char* state), {
    const paths = await Module.host.pickFiles(UTF8ToString(filter), multiple !== 0,
                                              UTF8ToString(state));
    const size = lengthBytesUTF8(paths) + 1;
    const p = _malloc(size);
    stringToUTF8(paths, p, size);
    return p;
});
// A null pointer means the page gave no reason; an empty reason still gets a buffer, so the two
// stay distinct.
EM_ASYNC_JS(char*, host_show_background, (const char* path), {
    const reason = await Module.host.showBackground(UTF8ToString(path));
    if (reason === null) return 0;
    const size = lengthBytesUTF8(reason) + 1;
    const p = _malloc(size);
    stringToUTF8(reason, p, size);
    return p;
});
EM_ASYNC_JS(void, host_ask_for_file, (const char* text, const char* path, const char* state), {
    await Module.host.askForFile(UTF8ToString(text), UTF8ToString(path), UTF8ToString(state));
});
EM_JS(void, host_show_help, (const char* html), {
    Module.host.showHelp(UTF8ToString(html));
});
EM_JS(void, host_window, (const char* what), {
    Module.host.window(UTF8ToString(what));
});
// clang-format on

namespace vantrel2::web {
namespace fs = std::filesystem;

namespace {

// Takes ownership of a buffer from the page: the text is copied before the free, and null gives an
// empty string.
std::string TakeString(char* p) {
    std::string s = p ? p : "";
    std::free(p);
    return s;
}

// Compares whole folder names on normalized paths: the added slash keeps "/picked2/a" out of
// "/picked", and "/picked/../home/a" becomes "/home/a" before the test. The folder must come
// without a trailing slash, or the prefix would end in two and match nothing.
bool Inside(const std::string& path, const std::string& folder) {
    const std::string f = fs::path(folder).lexically_normal().string() + "/";
    return fs::path(path).lexically_normal().string().rfind(f, 0) == 0;
}

// A file's bytes for the core's picture checks.
class FileBytes : public PictureBytes {
  public:
    explicit FileBytes(const std::string& path) : in_(path, std::ios::binary) {}
    int Get() override { return in_ ? in_.get() : -1; }
    void Skip(long long count) override { in_.seekg(count, std::ios::cur); }

  private:
    std::ifstream in_;
};

}  // namespace

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) out.push_back(line);
    return out;
}

// Gathers the normalized targets that the files name, then returns the first path that is not
// among them. Picked as c, b, a, where a names b and b names c, the targets are b and c, so a is
// returned.
std::string FirstOfChain(const std::vector<std::string>& paths) {
    if (paths.empty()) return {};
    auto normal = [](const std::string& p) { return fs::path(p).lexically_normal().string(); };
    std::vector<std::string> named;
    for (const std::string& path : paths) {
        // A file that cannot be read as a stage names no target but stays a candidate below, so it
        // can still be the one returned.
        auto stage = ReadUserStage(path);
        if (!stage) continue;
        if (auto next = ChainedName(stage->StageMessage))
            named.push_back(normal(ChainTarget(path, *next)));
    }
    for (const std::string& path : paths) {
        bool isNamed = false;
        for (const std::string& n : named) isNamed = isNamed || n == normal(path);
        if (!isNamed) return path;
    }
    return paths.front();  // a ring of files: any of them is as good a start
}

void WebPlatform::MessageBox(const std::string& text, const std::string& title) {
    // The temporary strings live until the end of this full expression, so their pointers stay
    // valid for as long as the box suspends the game.
    host_message_box(BoundedText(text).c_str(), title.c_str(), StateJson(*game_, false).c_str());
}

void WebPlatform::BeforeChainedStage(const std::string& name, const std::string& path) {
    std::error_code ec;
    // Only a name among the player's files can be asked for; anything else the game reports.
    if (fs::exists(path, ec) || !Inside(path, kPickedDir)) return;
    const std::string ask = BoundedText(Fill(page_text::kNextFileAsk, name));
    host_ask_for_file(ask.c_str(), path.c_str(), StateJson(*game_, false).c_str());
}

std::string WebPlatform::ShownPath(const std::string& path) const {
    if (!Inside(path, kPickedDir)) return path;
    return fs::path(path).lexically_normal().lexically_relative(kPickedDir).string();
}

std::optional<std::string> WebPlatform::OpenFileDialog(const FileDialogRequest& request) {
    if (pendingAnswer_) {
        // Copied out before the reset, so the answer serves one dialog only and the next one asks
        // the player again.
        std::string path = *pendingAnswer_;
        pendingAnswer_.reset();
        return path;
    }
    // Several stage files may be picked at once, so a chain can be given whole.
    const bool stages = request.filter == text::kStageFilter;
    const std::vector<std::string> paths = Lines(TakeString(
        host_pick_files(request.filter.c_str(), stages ? 1 : 0, StateJson(*game_, false).c_str())));
    // No path at all counts as a cancelled dialog.
    if (paths.empty()) return std::nullopt;
    return stages ? FirstOfChain(paths) : paths.front();
}

std::optional<std::string> WebPlatform::ShowBackground(const std::string& path) {
    // The browser decodes a progressive JPEG scan by scan as the desktop does: one of too many
    // scans is refused here too.
    FileBytes bytes(path);
    if (ProgressiveJpegScans(bytes) > kMostJpegScans) {
        std::string reason = text::kPictureTooManyScans;
        reason.replace(reason.find("%1"), 2, std::to_string(kMostJpegScans));
        return reason;
    }
    char* reason = host_show_background(path.c_str());
    if (!reason) return std::nullopt;
    return TakeString(reason);
}

void WebPlatform::ShowHelp(const std::string& helpFile) {
    // The page has no folder of its own: the game's folders alone.
    const HelpPage page = FindHelp(helpFile, HelpFolders(game_->form1, {}));
    host_show_help(page.html.c_str());
}

void WebPlatform::OpenOptionsDialog() { host_window("openOptions"); }
void WebPlatform::CloseOptionsDialog() { host_window("closeOptions"); }
void WebPlatform::OpenEndingWindow() { host_window("openEnding"); }
// The window's close is the one place that runs the shut-down, as on the desktop.
void WebPlatform::CloseMainWindow() {
    // The page hears of the close before the unload runs. vt_event looks at form3 only after both,
    // to decide whether the program ends.
    host_window("closeMain");
    if (game_) game_->Form_Unload();
}
void WebPlatform::EndProgram() { host_window("endProgram"); }

}  // namespace vantrel2::web
