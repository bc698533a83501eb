// Reads a Shift JIS text file as a sequence of items separated by commas and line ends.
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "files/Result.h"
#include "files/SafeFile.h"

namespace vantrel2 {

// Longer than any item a valid file holds; a longer one ends the read. The bound holds for the
// item's bytes (inside its quotes, when it has them) and, apart, for the spaces in front of it.
// The item writer refuses what this reader would refuse.
constexpr std::size_t kMaxItemBytes = 64 * 1024;

// Why an item is too long: "64 KiB を超えています".
std::string ItemBoundText();

class ItemReader {
  public:
    // Opens a regular file; a folder, a pipe or a device is refused, never waited on.
    static Result<ItemReader> Open(const std::string& path);
    // Reads from bytes held in memory (the same rules, for tests and fuzzing).
    static ItemReader FromBytes(std::string bytes);

    // The next item as UTF-8 text. Fails at the end of the file, on an item longer than
    // kMaxItemBytes, on a quote that is never closed, and on bytes that are not Shift JIS.
    Result<std::string> Next();

    // Passes over the next item without decoding it (a label that is skipped unread).
    Status Skip();

    // True when no item is left (only spaces stand before the end of the file). The spaces it
    // passes over still count towards the next item's bound.
    bool AtEnd();

    // Items handed out so far.
    int itemsRead() const { return itemsRead_; }

    // Bytes of the file passed so far: an item's separator counts as passed once it is read.
    std::size_t offset() const { return fileOffset_ + pos_; }

    // True when the last Next() left the reader behind its item: always when it gave the item,
    // and when it failed only on bytes that are not Shift JIS.
    bool PassedLastItem() const { return passed_; }

  private:
    ItemReader() = default;
    int Peek();
    int Get();
    void ConsumeLineEndOrComma();
    bool SkipSpaces();  // false when more spaces stand there than an item may hold
    Result<std::string> TooLong() const;
    bool Refill();
    Result<std::string> NextBytes();

    FileHandle file_;
    std::string buffer_;
    std::size_t pos_ = 0;
    std::size_t fileOffset_ = 0;  // offset of buffer_[0] in the file
    int itemsRead_ = 0;
    std::size_t spacesBefore_ = 0;  // spaces passed over since the item before ended
    bool quoted_ = false;           // the last item stood in double quotes
    bool passed_ = false;
};

}  // namespace vantrel2
