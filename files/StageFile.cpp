#include "files/StageFile.h"

#include <limits>

#include "files/ItemReader.h"
#include "files/Number.h"

namespace vantrel2 {
namespace {

const char* const kLimitNames[kLimitCount] = {"青い宝石の制限", "銀の宝石の制限", "緑の宝石の制限",
                                              "紫の宝石の制限", "赤い宝石の制限"};

// Splits UTF-8 text into its characters, so a position is counted as the player sees it.
std::vector<std::string> Characters(const std::string& text) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        out.push_back(text.substr(i, n));
        i += n;
    }
    return out;
}

void CheckMap(const std::string& map, char highest, const char* name,
              std::vector<std::string>& problems) {
    auto chars = Characters(map);
    if (chars.size() < static_cast<std::size_t>(kMapLength)) {
        problems.push_back(std::string(name) + "が短すぎます (121 文字必要なところ " +
                           std::to_string(chars.size()) + " 文字)");
        return;
    }
    for (int i = 0; i < kMapLength; ++i) {
        const std::string& ch = chars[i];
        if (ch.size() != 1 || ch[0] < '0' || ch[0] > highest) {
            problems.push_back(std::string(name) + "の " + std::to_string(i + 1) + " 文字目「" +
                               ch + "」は 0〜" + highest + " の数字ではありません");
            return;
        }
    }
}

Result<StageValues> Validated(StageValues values, const std::string& where) {
    auto problems = StageProblems(values);
    if (!problems.empty()) return Result<StageValues>::Fail(where + problems.front());
    return values;
}

}  // namespace

const char* StageItemName(int item) {
    static const char* const names[] = {"ラベル",       "マップ",       "爆弾と -1 のマップ",
                                        kLimitNames[0], kLimitNames[1], kLimitNames[2],
                                        kLimitNames[3], kLimitNames[4]};
    return item >= 1 && item <= 8 ? names[item - 1] : "項目";
}

const char* UserItemName(int item) {
    static const char* const names[] = {"マップ",       "爆弾と -1 のマップ", "メッセージ",
                                        kLimitNames[0], kLimitNames[1],       kLimitNames[2],
                                        kLimitNames[3], kLimitNames[4]};
    return item >= 1 && item <= 8 ? names[item - 1] : "項目";
}

std::vector<std::string> StageProblems(const StageValues& values) {
    std::vector<std::string> problems;
    CheckMap(values.TileMap, '9', "マップ", problems);
    CheckMap(values.OverlayMap, '2', "爆弾と -1 のマップ", problems);
    for (int k = 0; k < kLimitCount; ++k) {
        auto number = ParseNumber(values.limits[k]);
        auto whole = ParseWhole(values.limits[k]);
        if (!number || !whole || static_cast<double>(*whole) != *number || *whole < 0 ||
            *whole > kMaxLimit)
            problems.push_back(std::string(kLimitNames[k]) + "「" + values.limits[k] +
                               "」は 0〜32767 の整数ではありません");
    }
    return problems;
}

Result<StageRecord> ReadStageRecord(const std::string& path, std::int64_t N) {
    auto opened = ItemReader::Open(path);
    if (!opened) return Result<StageRecord>::Fail(opened.error());
    ItemReader& reader = opened.value();
    const std::string where = "ステージ " + std::to_string(N) + ": ";
    // The records of stages 1 to N-1 and the label of stage N. A number too large to count
    // the items of lies past the last record of any file, which runs out first.
    constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max() / 8;
    const std::int64_t last = N < 1 ? -1 : N > kMost ? 8 * (kMost - 1) : 8 * (N - 1);
    for (std::int64_t i = 0; i <= last; ++i) {
        if (auto skipped = reader.Skip(); !skipped)
            return Result<StageRecord>::Fail(where +
                                             "ステージファイルにこのステージの記録がありません (" +
                                             skipped.error() + ")");
    }
    StageRecord record;
    std::string* targets[7] = {&record.values.TileMap,   &record.values.OverlayMap,
                               &record.values.limits[0], &record.values.limits[1],
                               &record.values.limits[2], &record.values.limits[3],
                               &record.values.limits[4]};
    for (int i = 0; i < 7; ++i) {
        auto item = reader.Next();
        if (!item)
            return Result<StageRecord>::Fail(where + StageItemName(i + 2) +
                                             "を読めません: " + item.error());
        *targets[i] = item.value();
    }
    auto values = Validated(record.values, where);
    if (!values) return Result<StageRecord>::Fail(values.error());
    return record;
}

Result<UserStage> ReadUserStage(const std::string& path) {
    auto opened = ItemReader::Open(path);
    if (!opened) return Result<UserStage>::Fail(opened.error());
    ItemReader& reader = opened.value();
    UserStage stage;
    std::string* targets[8] = {&stage.values.TileMap,   &stage.values.OverlayMap,
                               &stage.StageMessage,     &stage.values.limits[0],
                               &stage.values.limits[1], &stage.values.limits[2],
                               &stage.values.limits[3], &stage.values.limits[4]};
    for (int i = 0; i < 8; ++i) {
        auto item = reader.Next();
        if (!item)
            return Result<UserStage>::Fail(std::string(UserItemName(i + 1)) +
                                           "を読めません: " + item.error());
        *targets[i] = item.value();
    }
    auto values = Validated(stage.values, "");
    if (!values) return Result<UserStage>::Fail(values.error());
    return stage;
}

Result<StageFileContents> ReadAllStageRecords(const std::string& path) {
    auto opened = ItemReader::Open(path);
    if (!opened) return Result<StageFileContents>::Fail(opened.error());
    ItemReader& reader = opened.value();
    StageFileContents contents;
    for (;;) {
        StageRecord record;
        std::string* targets[8] = {&record.label,
                                   &record.values.TileMap,
                                   &record.values.OverlayMap,
                                   &record.values.limits[0],
                                   &record.values.limits[1],
                                   &record.values.limits[2],
                                   &record.values.limits[3],
                                   &record.values.limits[4]};
        // Running out exactly at a record's start is the clean end of the file.
        if (reader.AtEnd()) return contents;
        for (int i = 0; i < 8; ++i) {
            auto item = reader.Next();
            if (!item) {
                contents.endReason = item.error();
                contents.itemsAfterLastRecord = i;
                return contents;
            }
            *targets[i] = item.value();
        }
        contents.records.push_back(std::move(record));
    }
}

}  // namespace vantrel2
