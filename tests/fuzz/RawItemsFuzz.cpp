// Fuzz target: the editor's raw items on any bytes, read and written back. A file read whole is
// written back byte for byte when nothing changed; every item the reader gives, the item writer
// writes so that it reads back the same; and an edited file always reads back as its edits.
#include <cstdint>
#include <string>
#include <vector>

#include "files/ItemReader.h"
#include "files/ItemWriter.h"
#include "files/RawItems.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace vantrel2;

namespace {

std::vector<std::string> Texts(const RawItemFile& file) {
    std::vector<std::string> out;
    for (const RawItem& item : file.items) out.push_back(item.text);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    auto file = RawItemsOfBytes(bytes);
    if (!file) {
        FUZZ_CHECK(!file.error().empty());
        return 0;
    }
    const std::vector<std::string> texts = Texts(file.value());
    for (const std::string& text : texts) {
        auto line = ItemLine(text);
        FUZZ_CHECK(line.ok());
        auto back = ItemReader::FromBytes(line.value() + "\r\n").Next();
        FUZZ_CHECK(back.ok() && back.value() == text);
    }

    std::vector<ItemOut> kept;
    for (const RawItem& item : file->items) kept.push_back({item.text, &item});
    auto same = RawItemBytes(kept, file->tail);
    FUZZ_CHECK(same.ok() && same.value() == bytes);

    // One edit drawn from the input: an item takes another's text, and one is added at the end.
    if (texts.empty()) return 0;
    std::vector<ItemOut> edited = kept;
    const std::size_t to = data[0] % texts.size();
    const std::size_t from = (size > 1 ? data[1] : 0) % texts.size();
    edited[to].text = texts[from] + (to == from ? "x" : "");
    edited.push_back({texts[to]});
    auto written = RawItemBytes(edited, file->tail);
    if (!written) {
        // Only a text grown past what an item holds cannot be written.
        FUZZ_CHECK(!ItemLine(edited[to].text).ok());
        return 0;
    }
    auto back = RawItemsOfBytes(written.value());
    FUZZ_CHECK(back.ok());
    std::vector<std::string> want;
    for (const ItemOut& item : edited) want.push_back(item.text);
    FUZZ_CHECK(Texts(back.value()) == want);
    return 0;
}
