/*
 * Builds an ordered folder list and walks it for the help file, returning the first page that
 * opens and is small enough. Along the way it gathers an HTML list of the folders passed over,
 * which fills the fallback page if none succeeds. Folder and file names are escaped before
 * entering that markup.
 */
#include "game/Help.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "files/Folders.h"
#include "game/Texts.h"

namespace vantrel2 {

namespace fs = std::filesystem;

namespace {

std::string HtmlEscaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '&':
                out += "&amp;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out.push_back(c);
        }
    }
    return out;
}

}  // namespace

std::vector<std::string> HelpFolders(const Form1State& form1, const std::vector<std::string>& own) {
    std::vector<std::string> folders;
    auto add = [&folders](const std::string& folder) {
        // Compares text only, so two spellings of one folder both stay; a repeat keeps its
        // earliest place.
        if (!folder.empty() && std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(folder);
    };
    add(form1.CurrentDir);
    add(form1.HomeDir);
    for (const std::string& folder : own) add(folder);
    return folders;
}

HelpPage FindHelp(const std::string& helpFile, const std::vector<std::string>& folders) {
    std::string list;
    for (const std::string& folder : folders) {
        const std::string path = JoinPath(folder, helpFile);
        std::error_code ec;
        list += "<li>" + HtmlEscaped(folder);
        if (fs::is_regular_file(path, ec)) {
            const std::uintmax_t size = fs::file_size(path, ec);
            std::ifstream in(path, std::ios::binary);
            // Strictly below the limit: a file of exactly kMostHelpBytes is passed over.
            if (!ec && size < kMostHelpBytes && in) {
                std::ostringstream html;
                html << in.rdbuf();
                return {path, html.str()};
            }
            // ec is tested first because file_size returns the largest uintmax_t on error, which
            // would otherwise be noted as too large.
            list += !ec && size >= kMostHelpBytes ? text::kHelpTooLarge : text::kHelpUnreadable;
        }
        list += "</li>";
    }
    return {{}, Fill(text::kHelpMissing, HtmlEscaped(helpFile), list)};
}

}  // namespace vantrel2
