#include "files/ItemWriter.h"

#include "files/ItemReader.h"
#include "files/ShiftJis.h"
#include "game/Texts.h"

namespace vantrel2 {

Result<std::string> ItemLine(std::string_view text) {
    auto bytes = EncodeCp932(text);
    if (!bytes) return Result<std::string>::Fail(text::kNotInShiftJis);
    // Some characters have two forms in Unicode but one in Shift JIS ("〜" and "～", "−" and
    // "－", ...); such a text would be read back as a different one.
    auto back = DecodeCp932(bytes.value());
    if (!back || back.value() != text) return Result<std::string>::Fail(text::kChangedInShiftJis);
    std::string line = bytes.value();
    // The reader's own bound, on the bytes it counts: those inside the quotes, when there are.
    if (line.size() > kMaxItemBytes)
        return Result<std::string>::Fail(Fill(text::kLineTooLong, line.size(), ItemBoundText()));
    // A plain line is read only up to a comma or a line end and without its leading spaces; in
    // double quotes the whole text comes back (one holding a quote cannot).
    const bool plain = line.find_first_of(",\r\n") == std::string::npos &&
                       (line.empty() || (line[0] != ' ' && line[0] != '"'));
    if (plain) return line;
    if (line.find('"') != std::string::npos)
        return Result<std::string>::Fail(text::kQuoteWithSeparator);
    return '"' + line + '"';
}

}  // namespace vantrel2
