/*
 * Reads the arguments once from left to right into a ParsedCommandLine, stopping at the first one
 * that makes no sense and returning its error text.
 */
#include "editor/CommandLine.h"

#include "files/Number.h"

namespace vantrel2::editor {

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
    ParsedCommandLine out;
    // Returns a copy of what was read so far with the error set, so callers must look at error
    // before they use line.
    auto fail = [&](std::string why) {
        out.error = std::move(why);
        return out;
    };
    bool options = true;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // After the first "--" each argument is a file name, even one that starts with a dash or
        // is a second "--".
        if (options && a == "--") {
            options = false;
        } else if (!options || a.empty() || a[0] != '-' || a == "-") {
            if (!out.line.file.empty())
                return fail("only one FILE is taken, not \"" + a + "\" as well");
            out.line.file = a;
        } else if (a == "--help" || a == "-h") {
            out.line.help = true;
        } else if (a == "--stage" || a.rfind("--stage=", 0) == 0) {
            std::string value;
            if (a == "--stage") {
                if (i + 1 >= args.size()) return fail("--stage needs a number");
                // Takes the next argument whatever it looks like and steps over it, so it is not
                // read again as a file.
                value = args[++i];
            } else {
                // "--stage=" is 8 characters long, so "--stage=12" leaves "12" and "--stage="
                // leaves an empty text for the number check. A later --stage replaces an earlier
                // one.
                value = a.substr(8);
            }
            auto n = ParseExactWhole(value, 1, 32767);
            if (!n) return fail("--stage needs a whole number from 1, not \"" + value + "\"");
            out.line.stage = static_cast<int>(*n);
        } else {
            return fail("unknown option " + a);
        }
    }
    return out;
}

}  // namespace vantrel2::editor
