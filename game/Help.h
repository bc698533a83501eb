// The help viewer's search for the help file, the same on every front end: the file is named
// without a folder and looked for in the game's current folder, its home folder, then the front
// end's own folders (where it is installed). A file too large to show is passed over, and the
// search goes on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/Game.h"

namespace vantrel2 {

inline constexpr std::uintmax_t kMostHelpBytes = 4 * 1024 * 1024;

// The folders searched, in order: the current folder, the home folder, then those of the front
// end's own; none twice, none empty.
std::vector<std::string> HelpFolders(const Form1State& form1, const std::vector<std::string>& own);

// What the viewer shows: the first help file found and its page, or (path empty) a page that
// says none was found and where the viewer looked, noting a file too large to show.
struct HelpPage {
    std::string path;
    std::string html;
};
HelpPage FindHelp(const std::string& helpFile, const std::vector<std::string>& folders);

}  // namespace vantrel2
