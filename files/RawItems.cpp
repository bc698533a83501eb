#include "files/RawItems.h"

#include "files/ItemReader.h"
#include "files/ItemWriter.h"
#include "files/SafeFile.h"
#include "game/Texts.h"

namespace vantrel2 {
namespace {

bool EndsWithSeparator(const std::string& bytes) {
    if (bytes.empty()) return false;
    const char last = bytes.back();
    return last == ',' || last == '\r' || last == '\n';
}

Result<std::string> Fresh(const std::string& text, std::size_t index) {
    auto line = ItemLine(text);
    if (!line) return Result<std::string>::Fail(Fill(text::kNumberedItem, index + 1, line.error()));
    return line.value() + "\r\n";
}

// True when the bytes give back exactly these items and then the end of the file.
bool ReadsBackAs(const std::string& bytes, const std::vector<ItemOut>& items) {
    auto back = RawItemsOfBytes(bytes);
    if (!back || back->items.size() != items.size()) return false;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (back->items[i].text != items[i].text) return false;
    return true;
}

}  // namespace

Result<RawItemFile> RawItemsOfBytes(std::string bytes) {
    RawItemFile file;
    ItemReader reader = ItemReader::FromBytes(bytes);
    std::size_t begin = 0;
    while (!reader.AtEnd()) {
        auto item = reader.Next();
        if (!item) return Result<RawItemFile>::Fail(item.error());
        const std::size_t end = reader.offset();
        file.items.push_back({item.value(), bytes.substr(begin, end - begin)});
        begin = end;
    }
    // AtEnd is also false when the spaces before the end run past an item's length.
    file.tail = bytes.substr(begin);
    return file;
}

Result<RawItemFile> ReadRawItems(const std::string& path) {
    auto bytes = ReadRegularFile(path, kMaxRawFileBytes);
    if (!bytes) return Result<RawItemFile>::Fail(bytes.error());
    return RawItemsOfBytes(std::move(bytes.value()));
}

Result<std::string> RawItemBytes(const std::vector<ItemOut>& items, const std::string& tail) {
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const ItemOut& item = items[i];
        if (item.original && item.original->text == item.text) {
            out += item.original->bytes;
            // An item that ended the file has no separator of its own.
            if (i + 1 < items.size() && !EndsWithSeparator(item.original->bytes)) out += "\r\n";
            continue;
        }
        auto line = Fresh(item.text, i);
        if (!line) return line;
        out += line.value();
    }
    out += tail;
    if (ReadsBackAs(out, items)) return out;
    // Kept bytes that meet oddly (a lone CR before a line that begins with LF, a tail after an
    // item that had none) would read back otherwise; the items written afresh never do.
    out.clear();
    for (std::size_t i = 0; i < items.size(); ++i) {
        auto line = Fresh(items[i].text, i);
        if (!line) return line;
        out += line.value();
    }
    return out;
}

}  // namespace vantrel2
