#include "files/ItemReader.h"

#include "files/ShiftJis.h"
#include "game/Texts.h"

namespace vantrel2 {
namespace {
constexpr std::size_t kChunk = 16 * 1024;
}

Result<ItemReader> ItemReader::Open(const std::string& path) {
    auto opened = OpenRegularFile(path);
    if (!opened) return Result<ItemReader>::Fail(opened.error());
    ItemReader reader;
    reader.file_ = std::move(opened.value());
    return reader;
}

ItemReader ItemReader::FromBytes(std::string bytes) {
    ItemReader reader;
    reader.buffer_ = std::move(bytes);
    return reader;
}

std::string ItemBoundText() { return Fill(text::kItemBound, kMaxItemBytes / 1024); }

bool ItemReader::Refill() {
    if (!file_) return false;
    // Drop what has been read, so the buffer never holds more than one chunk beyond an item.
    fileOffset_ += pos_;
    buffer_.erase(0, pos_);
    pos_ = 0;
    std::size_t old = buffer_.size();
    buffer_.resize(old + kChunk);
    std::size_t got = std::fread(buffer_.data() + old, 1, kChunk, file_.get());
    buffer_.resize(old + got);
    return got > 0;
}

int ItemReader::Peek() {
    if (pos_ >= buffer_.size() && !Refill()) return EOF;
    return static_cast<unsigned char>(buffer_[pos_]);
}

int ItemReader::Get() {
    int c = Peek();
    if (c != EOF) ++pos_;
    return c;
}

// A comma, CR LF, a lone CR or a lone LF ends an item; the end of the file does too.
void ItemReader::ConsumeLineEndOrComma() {
    int c = Get();
    if (c == '\r' && Peek() == '\n') Get();
}

// The spaces in front of an item are bounded like an item, so a long run of them ends the read
// instead of being read to its end. They are counted from the end of the item before, so the
// bound is the same whether AtEnd looked at them first or not.
bool ItemReader::SkipSpaces() {
    for (; Peek() == ' '; ++spacesBefore_) {
        if (spacesBefore_ >= kMaxItemBytes) return false;
        Get();
    }
    return true;
}

Result<std::string> ItemReader::TooLong() const {
    return Result<std::string>::Fail(Fill(text::kItemTooLong, itemsRead_ + 1, ItemBoundText()));
}

bool ItemReader::AtEnd() {
    if (!SkipSpaces()) return false;
    return Peek() == EOF;
}

Status ItemReader::Skip() {
    auto item = NextBytes();
    if (!item) return Status::Fail(item.error());
    return Ok();
}

Result<std::string> ItemReader::Next() {
    passed_ = false;
    if (!SkipSpaces()) return TooLong();
    const std::size_t start = fileOffset_ + pos_;
    auto bytes = NextBytes();
    if (!bytes) return bytes;
    passed_ = true;
    std::size_t bad = 0;
    auto text = DecodeCp932(bytes.value(), &bad);
    if (!text) {
        // A quoted item's bytes start one past its opening quote.
        const std::size_t at = start + bad + (quoted_ ? 1 : 0);
        return Result<std::string>::Fail(Fill(text::kItemNotShiftJis, itemsRead_, at + 1));
    }
    return text.value();
}

Result<std::string> ItemReader::NextBytes() {
    if (!SkipSpaces()) return TooLong();
    if (Peek() == EOF) {
        if (file_ && std::ferror(file_.get())) return Result<std::string>::Fail(text::kReadError);
        return Result<std::string>::Fail(Fill(text::kFileEndedEarly, itemsRead_ + 1));
    }
    std::string bytes;
    quoted_ = Peek() == '"';
    if (quoted_) {
        Get();
        for (;;) {
            int c = Get();
            if (c == EOF)
                return Result<std::string>::Fail(Fill(text::kQuoteNotClosed, itemsRead_ + 1));
            if (c == '"') break;
            if (bytes.size() >= kMaxItemBytes) return TooLong();
            bytes.push_back(static_cast<char>(c));
        }
        // Whatever stands between the closing quote and the next separator is not part of it,
        // and is bounded like an item.
        for (std::size_t junk = 0;; ++junk) {
            int c = Peek();
            if (c == EOF || c == ',' || c == '\r' || c == '\n') break;
            if (junk >= kMaxItemBytes) return TooLong();
            Get();
        }
    } else {
        for (;;) {
            int c = Peek();
            if (c == EOF || c == ',' || c == '\r' || c == '\n') break;
            if (bytes.size() >= kMaxItemBytes) return TooLong();
            bytes.push_back(static_cast<char>(Get()));
        }
    }
    ConsumeLineEndOrComma();
    ++itemsRead_;
    spacesBefore_ = 0;
    return bytes;
}

}  // namespace vantrel2
