// Fuzz target: the item reader on any bytes, from memory and from a file.
// The two sources must give the same items and fail at the same item with the same reason;
// every item is valid UTF-8, no longer than the item limit allows, and Skip passes over at
// least the items that Next could read. Asking AtEnd first changes nothing of what is read.
#include <string>
#include <vector>

#include "files/ItemReader.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace vantrel2;

namespace {

struct Reading {
    std::vector<std::string> items;
    std::string reason;
};

Reading ReadAll(ItemReader& reader, std::size_t inputSize) {
    Reading out;
    for (;;) {
        auto item = reader.Next();
        if (!item) {
            out.reason = item.error();
            return out;
        }
        out.items.push_back(item.value());
        // Every item ends at a separator or the end, so there are never more items than bytes.
        FUZZ_CHECK(out.items.size() <= inputSize + 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    ItemReader memory = ItemReader::FromBytes(bytes);
    const Reading fromMemory = ReadAll(memory, size);
    FUZZ_CHECK(!fromMemory.reason.empty());
    // An item that is not Shift JIS has been passed over and counted, though not handed out.
    const int handedOut = static_cast<int>(fromMemory.items.size());
    FUZZ_CHECK(memory.itemsRead() == handedOut || memory.itemsRead() == handedOut + 1);
    for (const std::string& item : fromMemory.items) {
        FUZZ_CHECK(fuzz::IsUtf8(item));
        // A byte of Shift JIS (a half-width kana) gives at most three bytes of UTF-8.
        FUZZ_CHECK(item.size() <= 3 * kMaxItemBytes);
    }

    auto opened = ItemReader::Open(fuzz::WriteInput("items.txt", data, size));
    FUZZ_CHECK(opened.ok());
    const Reading fromFile = ReadAll(opened.value(), size);
    FUZZ_CHECK(fromFile.items == fromMemory.items);
    FUZZ_CHECK(fromFile.reason == fromMemory.reason);

    ItemReader skipper = ItemReader::FromBytes(bytes);
    std::size_t skipped = 0;
    while (skipper.Skip()) ++skipped;
    FUZZ_CHECK(skipped >= fromMemory.items.size());
    FUZZ_CHECK(skipper.itemsRead() == static_cast<int>(skipped));

    // Asking whether the file has ended before each item (as the check and the editor do) reads
    // the same items and fails at the same one for the same reason; asking for another item
    // after AtEnd is safe and says the file has ended.
    ItemReader probe = ItemReader::FromBytes(bytes);
    Reading asked;
    while (!probe.AtEnd()) {
        auto item = probe.Next();
        if (!item) {
            asked.reason = item.error();
            break;
        }
        asked.items.push_back(item.value());
    }
    if (asked.reason.empty()) asked.reason = probe.Next().error();
    FUZZ_CHECK(asked.items == fromMemory.items);
    FUZZ_CHECK(asked.reason == fromMemory.reason);
    return 0;
}
