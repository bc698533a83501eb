/*
 * Checks stage files and user stages and words what is wrong with them. Items come from a reader
 * or from memory as a RecordRead; the layout of the record gives each item a role, and the role
 * picks the check for maps or limits. The findings become Problem entries with the file, record
 * and item they belong to. Warnings about the stage as a whole are looked for only once the items
 * have passed, because they are worked out from the parsed limits and the counted cells. The
 * loading functions use the same item checks but fail with the first problem instead of listing
 * them.
 */
#include "game/StageCheck.h"

#include <algorithm>
#include <cctype>

#include "files/Folders.h"
#include "files/ItemReader.h"
#include "files/Number.h"
#include "game/DeadEnds.h"
#include "game/Series.h"
#include "game/Texts.h"
#include "game/TileKinds.h"

namespace vantrel2 {
namespace {

// Gives at most one problem, the first found. Length is tested before the digits, so the loop
// below can index up to kMapLength without a further check. Characters after kMapLength are not
// looked at and raise no problem.
std::vector<ItemProblem> MapProblems(const std::string& map, MapLayer layer, const char* name) {
    const char highest = HighestDigit(layer);
    auto chars = MapCharacters(map);
    if (chars.size() < static_cast<std::size_t>(kMapLength))
        // It stands where the map ends: the first cell the map has no character for.
        return {{Fill(text::kMapTooShort, name, kMapLength, chars.size()),
                 static_cast<int>(chars.size())}};
    for (int i = 0; i < kMapLength; ++i) {
        const std::string& ch = chars[i];
        // A character of more than one byte can't be a digit, so its size is tested before its
        // first byte is compared. The cell is the index from 0, while the message counts from 1: a
        // bad character at i = 4 is reported as character 5 of cell 4.
        if (ch.size() != 1 || ch[0] < '0' || ch[0] > highest)
            return {{Fill(text::kMapNotDigit, name, i + 1, ch, highest), i}};
    }
    return {};
}

std::vector<ItemProblem> LimitProblems(const std::string& text, const char* name) {
    if (!ParseExactWhole(text, 0, kMaxLimit))
        return {{Fill(text::kLimitNotWhole, name, text, kMaxLimit)}};
    return {};
}

std::string Lower(std::string s) {
    // std::tolower is undefined for negative values other than EOF, so the bytes of non-ASCII
    // names must pass through unsigned char.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Problems of one record or user stage in item order: the items that could not be read, then
// what the readable ones hold.
template <typename Record>
void CheckItems(const RecordRead& read, const RecordLayout& layout, const std::string& file,
                int record, std::vector<Problem>& problems, Record& values) {
    // Items are matched to the layout by position, so read must not hold more items than the
    // layout has.
    for (std::size_t i = 0; i < read.items.size(); ++i) {
        const ItemSpec& item = layout[i];
        const int number = static_cast<int>(i) + 1;
        if (!read.items[i].text) {
            problems.push_back({file, record, number, item.name, read.items[i].error});
            continue;
        }
        // The text is stored before it is checked and even if it turns out wrong, so the caller
        // can still use a message when another item is bad. An item that could not be read leaves
        // its field as it was.
        ItemText(values, item) = *read.items[i].text;
        for (ItemProblem& p : ItemProblemsAt(item, *read.items[i].text))
            problems.push_back({file, record, number, item.name, std::move(p.what), false, p.cell});
    }
}

// Call this only for a record that ended early: the number of items read is then the index of the
// first one missing. With 3 items read, i is 3 and the problem names item 4.
Problem Missing(const std::string& file, int record, const RecordLayout& layout,
                const RecordRead& read, int itemsRead) {
    const std::size_t i = read.items.size();
    return {file, record, static_cast<int>(i) + 1, layout[i].name,
            Fill(text::kItemMissing, EndedEarlyText(static_cast<std::size_t>(itemsRead)))};
}

// A record's items as the reader gives them from items held in memory, from `first` on.
RecordRead RecordOf(const std::vector<std::string>& items, std::size_t first) {
    RecordRead read;
    for (std::size_t i = first; i < items.size() && i < first + kItemsPerRecord; ++i)
        read.items.push_back({items[i], {}});
    read.endedEarly = read.items.size() < static_cast<std::size_t>(kItemsPerRecord);
    return read;
}

// The problems of one record of a stage file: its items, the warnings of a record without
// problems, and the end of the file inside it.
void CheckRecordRead(const RecordRead& read, int itemsRead, const std::string& path, int record,
                     std::vector<Problem>& problems) {
    StageRecord values;
    // The list may already hold problems of earlier records, so only growth from here on tells
    // whether this record has any of its own.
    const std::size_t before = problems.size();
    CheckItems(read, kStageRecordItems, path, record, problems, values);
    if (problems.size() == before && read.items.size() == kStageRecordItems.size())
        for (std::string& what : FaceProblems(values.values))
            problems.push_back({path, record, 0, "", std::move(what), true});
    if (read.endedEarly)
        problems.push_back(Missing(path, record, kStageRecordItems, read, itemsRead));
}

// The whole file's problem when it does not hold exactly the series.
std::optional<Problem> SeriesLength(const std::string& path, std::int64_t complete) {
    // Record 0 and item 0 mark a problem of the whole file, which FormatProblem then prints
    // without a stage or item.
    if (complete == kSeriesLength) return std::nullopt;
    return Problem{path, 0, 0, "", Fill(text::kSeriesLength, complete, kSeriesLength)};
}

// The problems of a user stage's items, of the file a "CONNECT:" message names, and the
// warnings of a stage without problems.
std::vector<Problem> CheckUserStageRead(const RecordRead& read, int itemsRead,
                                        const std::string& path) {
    std::vector<Problem> problems;
    UserStage stage;
    CheckItems(read, kUserStageItems, path, 0, problems, stage);
    // Settled before the chain is looked at: a chained file that can't be opened is a problem of
    // its own but does not hold back the warnings about this stage.
    const bool readable = problems.empty() && read.items.size() == kUserStageItems.size();
    if (read.endedEarly) problems.push_back(Missing(path, 0, kUserStageItems, read, itemsRead));
    const int message = *ItemIndex(kUserStageItems, ItemRole::Message);
    const bool messageRead = read.items.size() > static_cast<std::size_t>(message) &&
                             read.items[static_cast<std::size_t>(message)].text;
    // An absent or unreadable message counts as no chain. A chain with an empty name is different
    // from no chain and is reported.
    if (auto name = messageRead ? ChainedName(stage.StageMessage) : std::nullopt) {
        const std::string itemName = kUserStageItems[message].name;
        if (name->empty()) {
            problems.push_back({path, 0, message + 1, itemName, text::kChainWithoutName});
        } else {
            const std::string target = ChainTarget(path, *name);
            // Only opening is tried; the items of the chained file are not checked here.
            if (auto next = ItemReader::Open(target); !next)
                problems.push_back({path, 0, message + 1, itemName,
                                    Fill(text::kChainCannotOpen, *name, target, next.error())});
        }
        // The chain problem was added last, so sorting brings it back into item order, and the
        // stable sort keeps problems of the same item in the order they were found. The warnings
        // carry item 0 and must be added after this, or they would move to the front.
        std::stable_sort(problems.begin(), problems.end(),
                         [](const Problem& a, const Problem& b) { return a.item < b.item; });
    }
    if (readable)
        for (std::string& what : FaceProblems(stage.values))
            problems.push_back({path, 0, 0, "", std::move(what), true});
    return problems;
}

}  // namespace

std::vector<std::string> MapCharacters(const std::string& map) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < map.size();) {
        const unsigned char c = static_cast<unsigned char>(map[i]);
        // The first byte of a UTF-8 character tells its length. In "0é1" the bytes are 30 C3 A9
        // 31: C3 is below E0, so two bytes are taken and the map has three characters, not four.
        // At the end of the text substr takes only what is left, and i passing the size ends the
        // loop.
        const std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        out.push_back(map.substr(i, n));
        i += n;
    }
    return out;
}

std::string EndedEarlyText(std::size_t items) {
    return Fill(text::kEndedEarly, items, kItemsPerRecord);
}

std::vector<std::string> ItemProblems(const ItemSpec& item, const std::string& text) {
    std::vector<std::string> out;
    for (ItemProblem& p : ItemProblemsAt(item, text)) out.push_back(std::move(p.what));
    return out;
}

// Labels and messages may hold any text, so they give no problems here; a chain in a message is
// checked with the whole user stage, where the path of the naming file is known.
std::vector<ItemProblem> ItemProblemsAt(const ItemSpec& item, const std::string& text) {
    switch (item.role) {
        case ItemRole::TileMap:
            return MapProblems(text, MapLayer::Tile, item.name);
        case ItemRole::OverlayMap:
            return MapProblems(text, MapLayer::Overlay, item.name);
        case ItemRole::Limit:
            return LimitProblems(text, item.name);
        case ItemRole::Label:
        case ItemRole::Message:
            break;
    }
    return {};
}

std::vector<std::string> StageProblems(const StageValues& values) {
    std::vector<std::string> problems;
    // The values are wrapped in a user stage so that its layout can reach them by item. What lies
    // outside the values stays empty, which adds no problem because labels and messages are not
    // checked.
    UserStage stage{values, {}};
    for (const ItemSpec& item : kUserStageItems)
        for (std::string& what : ItemProblems(item, ItemText(stage, item)))
            problems.push_back(std::move(what));
    return problems;
}

std::vector<std::string> FaceProblems(const StageValues& values) {
    // This must come first: the limits are dereferenced below without a test, and the cells are
    // counted from maps taken to be complete. A stage with item problems therefore gets no
    // warnings.
    if (!StageProblems(values).empty()) return {};
    std::array<int, kLimitCount> limits{};
    for (int k = 0; k < kLimitCount; ++k)
        limits[static_cast<std::size_t>(k)] = static_cast<int>(*ParseWhole(values.limits[k]));
    const KindCounts n = CountKinds(PositionOf(values).cells);
    std::vector<std::string> out;
    FindDeadEnds(n, limits, [&](DeadEnd why, TileKind gem) {
        const TileKindInfo& info = Info(gem);
        const std::string name = info.label;
        const int gems = n[static_cast<std::size_t>(gem)];
        // Empty here means the gem has no socket kind. Without the test the count kept for Empty
        // would be taken as its sockets.
        const int sockets =
            info.socket == TileKind::Empty ? 0 : n[static_cast<std::size_t>(info.socket)];
        const std::string socket = info.socket == TileKind::Empty ? "" : Info(info.socket).label;
        switch (why) {
            case DeadEnd::Stuck:
                out.push_back(Fill(text::kStuckGem, name, kLimitItems[info.limit].name));
                break;
            case DeadEnd::OddPair:
                // Sockets count towards the pairing, so the message gives the sum when there are
                // some: 2 gems and 1 socket are reported as 3.
                out.push_back(sockets > 0
                                  ? Fill(text::kOddPairWithSockets, name, socket, gems + sockets)
                                  : Fill(text::kOddPair, name, gems));
                break;
            case DeadEnd::LoneSocket:
                out.push_back(Fill(text::kLoneSocket, socket, sockets, name, gems));
                break;
        }
        return false;
    });
    return out;
}

// A failed read is passed on as it is. Otherwise only the first item problem is given, after the
// stage number; the warnings of FaceProblems do not stop a stage from loading.
Result<StageRecord> LoadStageRecord(const std::string& path, std::int64_t N) {
    auto record = ReadStageRecord(path, N);
    if (!record) return record;
    auto problems = StageProblems(record->values);
    if (!problems.empty())
        return Result<StageRecord>::Fail(Fill(text::kStageAt, N) + problems.front());
    return record;
}

Result<UserStage> LoadUserStage(const std::string& path) {
    auto stage = ReadUserStage(path);
    if (!stage) return stage;
    auto problems = StageProblems(stage->values);
    if (!problems.empty()) return Result<UserStage>::Fail(problems.front());
    return stage;
}

std::optional<std::string> ChainedName(const std::string& StageMessage) {
    const std::string prefix = text::kChainPrefix;
    // A message shorter than the prefix simply compares unequal, so substr is reached only when
    // the whole prefix is there. A message that is just the prefix gives an empty name, not
    // nullopt.
    if (StageMessage.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
    return StageMessage.substr(prefix.size());
}

std::string ChainTarget(const std::string& namingFile, const std::string& name) {
    // Chains are often made on Windows, where "\" parts folders and the case of a letter
    // does not matter.
    return LocateFile(ParentFolder(namingFile), name);
}

std::string FormatProblem(const Problem& p) {
    std::string out = p.file + ": ";
    if (p.record > 0) out += Fill(text::kStageAt, p.record);
    // Warnings leave before the item part, since they concern the stage as a whole.
    if (p.warning) return out + text::kWarningAt + p.what;
    if (p.item > 0) out += Fill(text::kItemAt, p.item, p.itemName);
    return out + p.what;
}

bool IsUserStagePath(const std::string& path) {
    // The size is tested first because size() - 4 would wrap around for a shorter path.
    return path.size() >= 4 && Lower(path.substr(path.size() - 4)) == ".mt2";
}

// Returns false once the sink does, and nothing more is read after that. If the file can't be
// opened, the sink's answer to that one problem is the result.
bool CheckStageFile(const std::string& path, const ProblemSink& sink) {
    auto opened = ItemReader::Open(path);
    if (!opened) return sink({path, 0, 0, "", Fill(text::kCannotReadFile, opened.error())});
    ItemReader& reader = opened.value();
    // One record's problems at a time: a file of any size is checked in little memory.
    std::int64_t complete = 0;
    for (int record = 1;; ++record) {
        const RecordRead read = ReadRecordItems(reader);
        if (read.atEnd) break;
        std::vector<Problem> problems;
        CheckRecordRead(read, reader.itemsRead(), path, record, problems);
        for (const Problem& p : problems)
            if (!sink(p)) return false;
        // A record cut short is not counted as complete, while a whole record with bad items is. A
        // file holding the full series plus part of another record thus gets the missing item
        // reported but no problem about its length.
        if (read.endedEarly || read.stuck) break;
        ++complete;
    }
    if (auto whole = SeriesLength(path, complete)) return sink(*whole);
    return true;
}

std::vector<Problem> CheckStageFile(const std::string& path) {
    std::vector<Problem> problems;
    CheckStageFile(path, [&](const Problem& p) {
        problems.push_back(p);
        return true;
    });
    return problems;
}

std::vector<Problem> CheckUserStageFile(const std::string& path) {
    auto opened = ItemReader::Open(path);
    if (!opened) return {{path, 0, 0, "", Fill(text::kCannotReadFile, opened.error())}};
    ItemReader& reader = opened.value();
    // A user stage is a single record, so items after the first record are not read.
    const RecordRead read = ReadRecordItems(reader);
    if (read.atEnd) return {{path, 0, 1, kUserStageItems[0].name, text::kNoItems}};
    return CheckUserStageRead(read, reader.itemsRead(), path);
}

std::vector<Problem> CheckUserStageItems(const std::string& path,
                                         const std::vector<std::string>& items) {
    if (items.empty()) return {{path, 0, 1, kUserStageItems[0].name, text::kNoItems}};
    return CheckUserStageRead(RecordOf(items, 0), static_cast<int>(items.size()), path);
}

// Follows the same steps as the check of a file, but on items in memory. Only the last group can
// be short, and since complete grows by one per group, complete + 1 is the number of the record at
// hand.
std::vector<Problem> CheckStageFileItems(const std::string& path,
                                         const std::vector<std::string>& items) {
    std::vector<Problem> problems;
    int complete = 0;
    for (std::size_t first = 0; first < items.size(); first += kItemsPerRecord) {
        const RecordRead read = RecordOf(items, first);
        CheckRecordRead(read, static_cast<int>(items.size()), path, complete + 1, problems);
        if (read.endedEarly) break;
        ++complete;
    }
    if (auto whole = SeriesLength(path, complete)) problems.push_back(*whole);
    return problems;
}

std::vector<Problem> CheckFile(const std::string& path) {
    return IsUserStagePath(path) ? CheckUserStageFile(path) : CheckStageFile(path);
}

// A stage file reaches the sink record by record, while a user stage is checked completely before
// its first problem is passed on. Either way false means the sink stopped the run, not that
// problems were found.
bool CheckFile(const std::string& path, const ProblemSink& sink) {
    if (!IsUserStagePath(path)) return CheckStageFile(path, sink);
    for (const Problem& p : CheckUserStageFile(path))
        if (!sink(p)) return false;
    return true;
}

}  // namespace vantrel2
