/*
 * Holds an open user stage or stage file as records of item texts, each beside the raw item it was
 * read from. Open and a successful Save both go through Take, which splits raw items into records;
 * edits change only the texts. ItemsToWrite joins the records up again and pairs each text with
 * its raw item, and the problem check and the saved bytes are both made from that one list. The
 * kind decides the layout, the numbering of records and how many items count, so it must be set
 * before Take runs.
 */
#include "editor/StageDocument.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "files/ItemWriter.h"
#include "game/Board.h"

namespace vantrel2::editor {
namespace {

constexpr const char* kNewLimit = "10";

}  // namespace

const RecordLayout& StageDocument::layout() const {
    return kind_ == DocumentKind::UserStage ? kUserStageItems : kStageRecordItems;
}

StageDocument StageDocument::NewUserStage() {
    UserStage stage;
    stage.values.TileMap.assign(kCellCount, '0');
    stage.values.OverlayMap.assign(kCellCount, '0');
    stage.values.limits.fill(kNewLimit);
    return FromUserStage(stage);
}

// The read slots stay empty, so a save has no old bytes to keep and writes every item afresh.
StageDocument StageDocument::FromUserStage(const UserStage& stage) {
    StageDocument doc;
    DocumentRecord record;
    for (int i = 0; i < kItemsPerRecord; ++i) record.items[i] = ItemText(stage, kUserStageItems[i]);
    doc.records_.push_back(std::move(record));
    return doc;
}

Result<StageDocument> StageDocument::Open(const std::string& path) {
    auto file = ReadRawItems(path);
    if (!file) return Result<StageDocument>::Fail(file.error());
    StageDocument doc;
    doc.kind_ = IsUserStagePath(path) ? DocumentKind::UserStage : DocumentKind::StageFile;
    const std::size_t n = file->items.size();
    if (doc.kind_ == DocumentKind::UserStage && n < kItemsPerRecord)
        return Result<StageDocument>::Fail(EndedEarlyText(n));
    doc.path_ = path;
    doc.Take(std::move(file.value()));
    return doc;
}

// With eight items to a record, a stage file of 19 items gives records of 8, 8 and 3, and one of
// no items gives no record. A user stage must have its eight items by now, which Open checks.
void StageDocument::Take(RawItemFile file) {
    records_.clear();
    after_.clear();
    const std::size_t n = file.items.size();
    // A user stage is its first eight items; a stage file is all of them, the last record
    // perhaps short.
    const std::size_t used = kind_ == DocumentKind::UserStage ? kItemsPerRecord : n;
    for (std::size_t first = 0; first < used; first += kItemsPerRecord) {
        DocumentRecord record;
        record.present = static_cast<int>(std::min<std::size_t>(kItemsPerRecord, used - first));
        for (int k = 0; k < record.present; ++k) {
            // The text is copied before the next line moves the raw item away.
            record.items[k] = file.items[first + k].text;
            record.read[k] = std::move(file.items[first + k]);
        }
        records_.push_back(std::move(record));
    }
    for (std::size_t i = used; i < n; ++i) after_.push_back(std::move(file.items[i]));
    tail_ = std::move(file.tail);
}

// Gives -1 when the layout has no such item. item() and SetItem() do not check their indexes, so
// that -1 must not reach them.
int StageDocument::ItemOf(ItemRole role, int limit) const {
    return ItemIndex(layout(), role, limit).value_or(-1);
}

const std::string& StageDocument::item(int record, int index) const {
    return records_[static_cast<std::size_t>(record)].items[static_cast<std::size_t>(index)];
}

void StageDocument::SetItem(int record, int index, std::string text) {
    records_[static_cast<std::size_t>(record)].items[static_cast<std::size_t>(index)] =
        std::move(text);
}

bool StageDocument::IsShort(int record) const {
    return records_[static_cast<std::size_t>(record)].present < kItemsPerRecord;
}

// The record ends at index `to`: with A B C D, moving 0 to 2 gives B C A D. Its raw items go with
// it, so unedited items keep their bytes in the new place.
void StageDocument::MoveRecord(int from, int to) {
    if (from == to) return;
    DocumentRecord moved = std::move(records_[static_cast<std::size_t>(from)]);
    records_.erase(records_.begin() + from);
    records_.insert(records_.begin() + to, std::move(moved));
}

StageValues StageDocument::Values(int record) const {
    StageValues values;
    values.TileMap = item(record, ItemOf(ItemRole::TileMap));
    values.OverlayMap = item(record, ItemOf(ItemRole::OverlayMap));
    for (int k = 0; k < kLimitCount; ++k)
        values.limits[k] = item(record, ItemOf(ItemRole::Limit, k));
    return values;
}

UserStage StageDocument::AsUserStage() const {
    UserStage stage;
    for (int i = 0; i < kItemsPerRecord; ++i) ItemText(stage, kUserStageItems[i]) = item(0, i);
    return stage;
}

// The result points into records_ and after_, so it must be used up before either changes.
std::vector<ItemOut> StageDocument::ItemsToWrite() const {
    std::vector<ItemOut> items;
    for (std::size_t r = 0; r < records_.size(); ++r) {
        const DocumentRecord& record = records_[r];
        int count = kItemsPerRecord;
        // A short record keeps its length only while it is last and unedited. With 3 items
        // present, items 0 to 2 must match what was read and items 3 to 7 must be empty;
        // otherwise, or with another record behind it, all eight are written so that later items
        // stay in place.
        if (record.present < kItemsPerRecord && r + 1 == records_.size()) {
            bool edited = false;
            for (int i = 0; i < kItemsPerRecord; ++i)
                edited = edited || (i < record.present ? record.read[i]->text != record.items[i]
                                                       : !record.items[i].empty());
            if (!edited) count = record.present;
        }
        for (int i = 0; i < count; ++i)
            items.push_back({record.items[i], record.read[i] ? &*record.read[i] : nullptr});
    }
    for (const RawItem& kept : after_) items.push_back({kept.text, &kept});
    return items;
}

std::vector<Problem> StageDocument::Problems(const std::string& namingPath) const {
    std::vector<std::string> texts;
    for (const ItemOut& item : ItemsToWrite()) texts.push_back(item.text);
    if (kind_ == DocumentKind::UserStage) return CheckUserStageItems(namingPath, texts);
    return CheckStageFileItems(namingPath, texts);
}

Result<std::string> StageDocument::Bytes() const {
    const std::vector<ItemOut> items = ItemsToWrite();
    // An item to be written afresh must read back as it is; say which one cannot.
    for (std::size_t n = 0; n < items.size(); ++n) {
        const ItemOut& item = items[n];
        if (item.original && item.original->text == item.text) continue;
        if (auto line = ItemLine(item.text); !line) {
            // Records before the last are written with all eight items, so division finds the
            // place: n = 13 is record 1, index 5, reported in a stage file as record 2, item 6.
            // Items behind a user stage's eighth never get here, as their text is unchanged.
            const int record = static_cast<int>(n / kItemsPerRecord);
            const int index = static_cast<int>(n % kItemsPerRecord);
            Problem where{"", kind_ == DocumentKind::StageFile ? record + 1 : 0, index + 1,
                          layout()[static_cast<std::size_t>(index)].name, line.error()};
            const std::string text = FormatProblem(where);
            return Result<std::string>::Fail(text.substr(text.find(": ") + 2));
        }
    }
    return RawItemBytes(items, tail_);
}

// The records change only after the writer succeeds, so a failed save leaves the edits as they
// were. Taking the written bytes back in makes them the originals that the next save compares
// with.
Status StageDocument::Save(const std::string& path, FileWriter& writer) {
    auto bytes = Bytes();
    if (!bytes) return Status::Fail(bytes.error());
    if (Status written = writer.Replace(path, bytes.value()); !written) return written;
    // What was written reads back as these items (the writer makes sure of it), so it is what
    // the file holds from now on.
    auto back = RawItemsOfBytes(bytes.value());
    if (back) Take(std::move(back.value()));
    path_ = path;
    return Ok();
}

std::string ChainNameFor(const std::string& namingFile, const std::string& target) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path full = fs::absolute(target, ec).lexically_normal();
    if (ec) return target;
    if (namingFile.empty()) return full.string();
    // For a naming file /s/a.mt2, the target /s/more/c.mt2 gives "more/c.mt2", while /t/c.mt2
    // would need "../t/c.mt2" and so keeps its full path.
    const fs::path folder = fs::absolute(namingFile, ec).lexically_normal().parent_path();
    if (ec) return full.string();
    // The way down from the naming file's folder, parted by "/": the chain holds when the
    // folders move together.
    const fs::path below = full.lexically_relative(folder);
    if (below.empty() || *below.begin() == "..") return full.string();
    const std::string name = below.generic_string();
    // Written only when the game, looking for it as it looks for chained names, finds the
    // target by it (and not, say, another file that differs in the case of a letter).
    if (fs::path(ChainTarget(namingFile, name)).lexically_normal() != full) return full.string();
    return name;
}

bool StageDocument::IsAnalysable(int record, const std::vector<Problem>& problems) const {
    if (record < 0 || record >= recordCount()) return false;
    // Problems count a stage file's records from 1 and give a user stage 0, so record 2 is looked
    // up as 3 in a stage file. Problems tied to no item have a number below 1 and are passed over,
    // which also keeps p.item - 1 from going negative.
    const int numbered = kind_ == DocumentKind::StageFile ? record + 1 : 0;
    for (const Problem& p : problems) {
        if (p.record != numbered || p.item < 1) continue;
        const ItemRole role = layout()[static_cast<std::size_t>(p.item - 1)].role;
        if (role == ItemRole::TileMap || role == ItemRole::OverlayMap || role == ItemRole::Limit)
            return false;
    }
    return true;
}

}  // namespace vantrel2::editor
