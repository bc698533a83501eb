/*
 * Checks a stage file or a user stage file and collects its problems rather than stopping at the
 * first. Both checkers pull items through ReadEight, which notes missing and unreadable ones, then
 * pass the texts that could be read to CheckValues, which asks the game's own StageProblems about
 * one item at a time. Both kinds of problem gather in a scratch list that AppendInItemOrder sorts
 * into the result. The user stage checker also follows a chain message as far as opening the file
 * it names.
 */
#include "tools/stage/Checker.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "files/Folders.h"
#include "files/ItemReader.h"
#include "files/StageFile.h"
#include "game/Texts.h"

namespace vantrel2::stage {
namespace {

const char* const kRecordItems[8] = {
    "label",           "TileMap",        "OverlayMap",       "BlueGem limit",
    "SilverGem limit", "GreenGem limit", "MagentaGem limit", "RedGem limit"};
const char* const kUserItems[8] = {"TileMap",          "OverlayMap",      "StageMessage",
                                   "BlueGem limit",    "SilverGem limit", "GreenGem limit",
                                   "MagentaGem limit", "RedGem limit"};

enum class ItemRole { Label, TileMap, OverlayMap, Message, Limit };

// The game's own rules for one item, asked with every other item set to a value that passes,
// so each problem it finds belongs to this item.
std::vector<std::string> ItemProblems(ItemRole role, int limitIndex, const std::string& text) {
    // These fillers must themselves pass StageProblems; if they ever stopped doing so, their
    // problem would be reported against every map and limit checked.
    StageValues values{
        std::string(kMapLength, '0'), std::string(kMapLength, '0'), {"0", "0", "0", "0", "0"}};
    switch (role) {
        case ItemRole::TileMap:
            values.TileMap = text;
            break;
        case ItemRole::OverlayMap:
            values.OverlayMap = text;
            break;
        case ItemRole::Limit:
            values.limits[limitIndex] = text;
            break;
        // Free text that StageProblems has no field for; a message's chain is looked at in
        // CheckUserStageFile.
        case ItemRole::Label:
        case ItemRole::Message:
            return {};
    }
    return StageProblems(values);
}

// Reads the items of one record or user stage, reporting each item that cannot be read. Gives
// the texts read (nullopt where an item failed) and whether the file ended before the last one.
struct ReadItems {
    std::vector<std::optional<std::string>> texts;
    bool endedEarly = false;
    // Set when not even the first item was there. No problem is reported for it, since only the
    // caller knows whether that is the normal end of a series or an empty user stage.
    bool startedAtEnd = false;
};

ReadItems ReadEight(ItemReader& reader, const std::string& file, int record,
                    const char* const names[8], std::vector<Problem>& problems) {
    ReadItems out;
    for (int i = 0; i < 8; ++i) {
        if (reader.AtEnd()) {
            if (i == 0) {
                out.startedAtEnd = true;
                return out;
            }
            // Only the first missing item is reported. In a stage file of 35 items, record 5 holds
            // three, so the problem names item 4, BlueGem limit.
            problems.push_back({file, record, i + 1, names[i],
                                "missing: the file ends after " +
                                    std::to_string(reader.itemsRead()) +
                                    " items, too few items for eight"});
            out.endedEarly = true;
            return out;
        }
        auto item = reader.Next();
        if (!item) {
            // An item that is not Shift JIS has still been passed over, so the rest can be read.
            problems.push_back({file, record, i + 1, names[i], item.error()});
            // The empty slot keeps later texts at their own index, by which CheckValues finds
            // their name and role.
            out.texts.emplace_back(std::nullopt);
        } else {
            out.texts.emplace_back(item.value());
        }
    }
    return out;
}

void CheckValues(const ReadItems& items, const std::string& file, int record,
                 const char* const names[8], const ItemRole roles[8],
                 std::vector<Problem>& problems) {
    for (std::size_t i = 0; i < items.texts.size(); ++i) {
        if (!items.texts[i]) continue;
        // Both layouts put the five limits at indexes 3 to 7, so BlueGem limit at 3 becomes 0 and
        // RedGem limit at 7 becomes 4.
        const int limitIndex = roles[i] == ItemRole::Limit ? static_cast<int>(i) - 3 : 0;
        for (const std::string& what : ItemProblems(roles[i], limitIndex, *items.texts[i]))
            problems.push_back({file, record, static_cast<int>(i) + 1, names[i], what});
    }
}

// Problems of one record in item order, whichever check found them.
void AppendInItemOrder(std::vector<Problem>& from, std::vector<Problem>& to) {
    // ReadEight's problems come before CheckValues' in the list, so a missing item 4 would precede
    // a bad item 2 without the sort. Being stable, it keeps several problems of one item in the
    // order they were found.
    std::stable_sort(from.begin(), from.end(),
                     [](const Problem& a, const Problem& b) { return a.item < b.item; });
    to.insert(to.end(), from.begin(), from.end());
    // CheckStageFile reuses this list for the next record, which would otherwise repeat these
    // problems.
    from.clear();
}

std::string Lower(std::string s) {
    // std::tolower is undefined for negative values, which a plain char above 0x7F may be, hence
    // the unsigned char.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

}  // namespace

std::string FormatProblem(const Problem& p) {
    std::string out = p.file + ": ";
    if (p.record > 0) out += "record " + std::to_string(p.record) + ": ";
    if (p.item > 0) out += "item " + std::to_string(p.item) + " (" + p.itemName + "): ";
    return out + p.what;
}

bool IsUserStagePath(const std::string& path) {
    // The length test comes first because size() - 4 would wrap around for a shorter path and make
    // substr throw.
    return path.size() >= 4 && Lower(path.substr(path.size() - 4)) == ".mt2";
}

std::vector<Problem> CheckStageFile(const std::string& path) {
    static const ItemRole roles[8] = {ItemRole::Label, ItemRole::TileMap, ItemRole::OverlayMap,
                                      ItemRole::Limit, ItemRole::Limit,   ItemRole::Limit,
                                      ItemRole::Limit, ItemRole::Limit};
    std::vector<Problem> problems;
    auto opened = ItemReader::Open(path);
    if (!opened) return {{path, 0, 0, "", "cannot be read: " + opened.error()}};
    ItemReader& reader = opened.value();
    int complete = 0;
    std::vector<Problem> found;
    for (int record = 1;; ++record) {
        ReadItems items = ReadEight(reader, path, record, kRecordItems, found);
        // The file ended exactly between two records, the regular way out of the loop. An empty
        // file leaves here at once and is reported below as holding 0 records.
        if (items.startedAtEnd) break;
        CheckValues(items, path, record, kRecordItems, roles, found);
        AppendInItemOrder(found, problems);
        if (items.endedEarly) break;
        // Counts records with all eight items present, even if some were faulty; a bad map
        // therefore does not also upset the series length.
        ++complete;
    }
    if (complete != kSeriesLength)
        problems.push_back({path, 0, 0, "",
                            "holds " + std::to_string(complete) +
                                " complete records; the series has " +
                                std::to_string(kSeriesLength)});
    return problems;
}

std::vector<Problem> CheckUserStageFile(const std::string& path) {
    static const ItemRole roles[8] = {ItemRole::TileMap, ItemRole::OverlayMap, ItemRole::Message,
                                      ItemRole::Limit,   ItemRole::Limit,      ItemRole::Limit,
                                      ItemRole::Limit,   ItemRole::Limit};
    std::vector<Problem> problems;
    auto opened = ItemReader::Open(path);
    if (!opened) return {{path, 0, 0, "", "cannot be read: " + opened.error()}};
    ItemReader& reader = opened.value();
    std::vector<Problem> found;
    ReadItems items = ReadEight(reader, path, 0, kUserItems, found);
    // ReadEight stays silent about this case, but a user stage without items is an error, so it is
    // reported here.
    if (items.startedAtEnd) {
        problems.push_back({path, 0, 1, kUserItems[0], "missing: the file holds no items"});
        return problems;
    }
    CheckValues(items, path, 0, kUserItems, roles, found);
    // The list is shorter than three if the file ended early, and the slot is empty if the message
    // could not be read.
    if (items.texts.size() >= 3 && items.texts[2]) {
        const std::string& message = *items.texts[2];
        const std::string prefix = text::kChainPrefix;
        if (message.compare(0, prefix.size(), prefix) == 0) {
            const std::string name = message.substr(prefix.size());
            if (name.empty()) {
                found.push_back({path, 0, 3, kUserItems[2], "CONNECT: names no file"});
            } else {
                // The game looks for the next file beside the one that names it.
                const std::string target = ResolveAgainst(ParentFolder(path), name);
                // The next file is only opened, not checked in turn, so a chain that leads back to
                // its start cannot loop here.
                if (auto next = ItemReader::Open(target); !next)
                    found.push_back({path, 0, 3, kUserItems[2],
                                     "the next stage \"" + name + "\" (" + target +
                                         ") cannot be opened: " + next.error()});
            }
        }
    }
    AppendInItemOrder(found, problems);
    return problems;
}

std::vector<Problem> CheckFile(const std::string& path) {
    return IsUserStagePath(path) ? CheckUserStageFile(path) : CheckStageFile(path);
}

}  // namespace vantrel2::stage
