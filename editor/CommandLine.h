// The editor's command line: vantrel2-editor [FILE] [--stage N].
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vantrel2::editor {

struct CommandLine {
    std::string file;  // empty: start with a new stage
    int stage = 0;     // the record of a stage file to show first, from 1; 0 for the first
    bool help = false;
};

inline constexpr const char* kUsage =
    "usage: vantrel2-editor [FILE] [--stage N] [--lang en]\n"
    "\n"
    "Opens FILE, a user stage file (.mt2) or a stage file of the series (.stg), in the stage\n"
    "editor; with --stage N it shows record N of a stage file first. Without FILE it starts\n"
    "with a new, empty user stage. With --lang en (or VANTREL2_LANG=en in the environment)\n"
    "the editor speaks English; otherwise Japanese.\n";

// The arguments after the program's name; an error text when they make no sense.
struct ParsedCommandLine {
    CommandLine line;
    std::optional<std::string> error;
};
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args);

}  // namespace vantrel2::editor
