// The items of a stage record and of a user stage file: their order, names and roles. The
// readers, the writers, the checks and every message take the layout from here.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "game/Texts.h"

namespace vantrel2 {

constexpr int kMapLength = 121;     // one digit a cell
constexpr int kLimitCount = 5;      // one slide limit a gem colour
constexpr int kItemsPerRecord = 8;  // a stage record and a user stage file alike
constexpr int kMaxLimit = 32767;    // a limit fits a 16-bit signed integer

enum class ItemRole : std::uint8_t { Label, TileMap, OverlayMap, Message, Limit };

struct ItemSpec {
    ItemRole role;
    int limit;  // which of the five limits, for ItemRole::Limit; -1 otherwise
    Text name;  // for messages
};

using RecordLayout = std::array<ItemSpec, kItemsPerRecord>;

// A record of the built-in stage file: a label the game skips unread, then the stage.
// The five limits, in the order both files hold them.
inline constexpr std::array<ItemSpec, kLimitCount> kLimitItems = {{
    {ItemRole::Limit, 0, text::kBlueLimitItem},
    {ItemRole::Limit, 1, text::kSilverLimitItem},
    {ItemRole::Limit, 2, text::kGreenLimitItem},
    {ItemRole::Limit, 3, text::kMagentaLimitItem},
    {ItemRole::Limit, 4, text::kRedLimitItem},
}};
inline constexpr ItemSpec kTileMapItem{ItemRole::TileMap, -1, text::kTileMapItemName};
inline constexpr ItemSpec kOverlayMapItem{ItemRole::OverlayMap, -1, text::kOverlayMapItemName};

// A record of the built-in stage file: a label the game skips unread, then the stage.
inline constexpr RecordLayout kStageRecordItems = {{
    {ItemRole::Label, -1, text::kLabelItemName},
    kTileMapItem,
    kOverlayMapItem,
    kLimitItems[0],
    kLimitItems[1],
    kLimitItems[2],
    kLimitItems[3],
    kLimitItems[4],
}};

// A user stage file: the stage with the message shown when it is cleared (or the next file).
inline constexpr RecordLayout kUserStageItems = {{
    kTileMapItem,
    kOverlayMapItem,
    {ItemRole::Message, -1, text::kMessageItemName},
    kLimitItems[0],
    kLimitItems[1],
    kLimitItems[2],
    kLimitItems[3],
    kLimitItems[4],
}};

// The position (0-based) of the item with this role (and limit) in a layout.
constexpr std::optional<int> ItemIndex(const RecordLayout& layout, ItemRole role, int limit = -1) {
    for (int i = 0; i < kItemsPerRecord; ++i)
        if (layout[i].role == role && layout[i].limit == limit) return i;
    return std::nullopt;
}

}  // namespace vantrel2
