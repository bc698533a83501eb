// A file's items together with the bytes each stands in, so that a writer can give back every
// item that was not changed exactly as it stood: its quotes, spaces and line end included.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "files/Result.h"

namespace vantrel2 {

struct RawItem {
    std::string text;   // what the item reader gives
    std::string bytes;  // from the end of the item before to the end of its own comma or line end
};

struct RawItemFile {
    std::vector<RawItem> items;
    std::string tail;  // what follows the last item (spaces only)
};

// Far more than any stage file holds; a larger file is not read into memory.
constexpr std::size_t kMaxRawFileBytes = 16 * 1024 * 1024;

// Every item of a file, read by the game's item reader. Fails, saying why, where that reader
// fails: not a regular file, bytes that are not Shift JIS, an item too long, a quote never
// closed.
Result<RawItemFile> ReadRawItems(const std::string& path);
Result<RawItemFile> RawItemsOfBytes(std::string bytes);

// One item to write: its text and, when it came from a file, the item as read there.
struct ItemOut {
    std::string text;
    const RawItem* original = nullptr;
};

// The bytes of these items followed by the tail. An item whose text is still its original's
// keeps the original's bytes; any other is written as the item writer's line and CR LF. The
// bytes always read back as exactly these texts: where kept bytes would run into their
// neighbours otherwise, every item is written afresh. Fails, naming the item (counted from 1),
// when one cannot be written.
Result<std::string> RawItemBytes(const std::vector<ItemOut>& items, const std::string& tail);

}  // namespace vantrel2
