#include "files/StageFile.h"

#include <limits>

#include "files/ItemWriter.h"
#include "game/Texts.h"

namespace vantrel2 {
namespace {

template <typename Values>
auto& ValuesText(Values& values, const ItemSpec& item) {
    switch (item.role) {
        case ItemRole::TileMap:
            return values.TileMap;
        case ItemRole::OverlayMap:
            return values.OverlayMap;
        default:
            return values.limits[static_cast<std::size_t>(item.limit)];
    }
}

// Reads the items of a layout from `first` on into the record, stopping at the first that
// cannot be read.
template <typename Record>
Status ReadInto(ItemReader& reader, const RecordLayout& layout, int first, Record& record,
                const std::string& where) {
    for (int i = first; i < kItemsPerRecord; ++i) {
        auto item = reader.Next();
        if (!item)
            return Status::Fail(where + Fill(text::kCannotReadItem, layout[i].name, item.error()));
        ItemText(record, layout[i]) = item.value();
    }
    return Ok();
}

// The lines of a record's items in the order of its layout.
template <typename Record>
Result<std::string> LayoutLines(const RecordLayout& layout, const Record& record) {
    std::string out;
    for (const ItemSpec& item : layout) {
        auto line = ItemLine(ItemText(record, item));
        if (!line) return Result<std::string>::Fail(std::string(item.name) + ": " + line.error());
        out += line.value() + "\r\n";
    }
    return out;
}

}  // namespace

std::string& ItemText(StageRecord& record, const ItemSpec& item) {
    return item.role == ItemRole::Label ? record.label : ValuesText(record.values, item);
}
const std::string& ItemText(const StageRecord& record, const ItemSpec& item) {
    return item.role == ItemRole::Label ? record.label : ValuesText(record.values, item);
}
std::string& ItemText(UserStage& stage, const ItemSpec& item) {
    return item.role == ItemRole::Message ? stage.StageMessage : ValuesText(stage.values, item);
}
const std::string& ItemText(const UserStage& stage, const ItemSpec& item) {
    return item.role == ItemRole::Message ? stage.StageMessage : ValuesText(stage.values, item);
}

RecordRead ReadRecordItems(ItemReader& reader) {
    RecordRead out;
    for (int i = 0; i < kItemsPerRecord; ++i) {
        if (reader.AtEnd()) {
            (i == 0 ? out.atEnd : out.endedEarly) = true;
            return out;
        }
        auto item = reader.Next();
        if (item) {
            out.items.push_back({item.value(), {}});
        } else {
            out.items.push_back({std::nullopt, item.error()});
            // Only bytes that are not Shift JIS leave the reader behind the item.
            if (!reader.PassedLastItem()) {
                out.stuck = true;
                return out;
            }
        }
    }
    return out;
}

Result<StageRecord> ReadStageRecord(const std::string& path, std::int64_t N) {
    auto opened = ItemReader::Open(path);
    if (!opened) return Result<StageRecord>::Fail(opened.error());
    ItemReader& reader = opened.value();
    const std::string where = Fill(text::kStageAt, N);
    // The records of stages 1 to N-1 and the label of stage N. A number too large to count
    // the items of lies past the last record of any file, which runs out first.
    constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max() / kItemsPerRecord;
    const std::int64_t last = N < 1       ? -1
                              : N > kMost ? kItemsPerRecord * (kMost - 1)
                                          : kItemsPerRecord * (N - 1);
    auto missing = [&](const std::string& why) {
        return Result<StageRecord>::Fail(where + Fill(text::kNoRecordOfStage, why));
    };
    for (std::int64_t i = 0; i < last; ++i) {
        if (auto skipped = reader.Skip(); !skipped) return missing(skipped.error());
    }
    StageRecord record;
    if (last >= 0) {
        // The label is kept for the tools to show; one that is no Shift JIS is passed over as
        // the game passes over every label.
        auto label = reader.Next();
        if (label)
            record.label = label.value();
        else if (!reader.PassedLastItem())
            return missing(label.error());
    }
    if (Status read = ReadInto(reader, kStageRecordItems, 1, record, where); !read)
        return Result<StageRecord>::Fail(read.error());
    return record;
}

Result<UserStage> ReadUserStage(const std::string& path) {
    auto opened = ItemReader::Open(path);
    if (!opened) return Result<UserStage>::Fail(opened.error());
    UserStage stage;
    if (Status read = ReadInto(opened.value(), kUserStageItems, 0, stage, ""); !read)
        return Result<UserStage>::Fail(read.error());
    return stage;
}

Result<std::string> StageFileBytes(const std::vector<StageRecord>& records) {
    std::string out;
    for (std::size_t r = 0; r < records.size(); ++r) {
        auto lines = LayoutLines(kStageRecordItems, records[r]);
        if (!lines) return Result<std::string>::Fail(Fill(text::kStageAt, r + 1) + lines.error());
        out += lines.value();
    }
    return out;
}

Result<std::string> UserStageBytes(const UserStage& stage) {
    return LayoutLines(kUserStageItems, stage);
}

Status WriteStageFile(const std::string& path, const std::vector<StageRecord>& records,
                      FileWriter& writer) {
    auto bytes = StageFileBytes(records);
    if (!bytes) return Status::Fail(bytes.error());
    return writer.Replace(path, bytes.value());
}

Status WriteUserStageFile(const std::string& path, const UserStage& stage, FileWriter& writer) {
    auto bytes = UserStageBytes(stage);
    if (!bytes) return Status::Fail(bytes.error());
    return writer.Replace(path, bytes.value());
}

}  // namespace vantrel2
