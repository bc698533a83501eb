/*
 * Builds stage text and positions for tests. A record or user stage starts from two digit maps
 * filled by put, and its strings are collected in file order, then go through Lines, which gives
 * them their line ends. Draw skips the text and sets a Position cell by cell.
 */
#include "support/StageText.h"

#include <cstdlib>

namespace vantrel2::testing {

Maps& Maps::put(int cell, TileKind k) {
    // The kind alone decides which map changes; the cell's digit in the other map stays. The cell
    // must lie within the map, as the index is unchecked.
    const TileKindInfo& info = Info(k);
    (info.layer == MapLayer::Overlay ? overlay : tile)[static_cast<std::size_t>(cell)] = info.digit;
    return *this;
}

Maps PairMaps() {
    Maps m;
    m.put(12, TileKind::BlueGem).put(13, TileKind::BlueTarget);
    return m;
}

RecordText PairRecord(const std::string& label) {
    RecordText r;
    r.label = label;
    r.maps = PairMaps();
    return r;
}

std::string Lines(const std::vector<std::string>& items) {
    std::string out;
    // The last item gets its CR LF too, and an empty item still makes a line: {"a", ""} gives
    // "a\r\n\r\n".
    for (const auto& item : items) out += item + "\r\n";
    return out;
}

std::string StageFileText(const std::vector<RecordText>& records) {
    std::vector<std::string> items;
    for (const auto& r : records) {
        items.push_back(r.label);
        items.push_back(r.maps.tile);
        items.push_back(r.maps.overlay);
        for (const auto& l : r.limits) items.push_back(l);
    }
    return Lines(items);
}

std::string UserStageText(const Maps& maps, const std::string& message,
                          const std::vector<std::string>& limits) {
    // An empty message keeps its line, so the limits still start on the fourth.
    std::vector<std::string> items{maps.tile, maps.overlay, message};
    for (const auto& l : limits) items.push_back(l);
    return Lines(items);
}

std::string MapWith(std::initializer_list<std::pair<int, char>> digits) {
    std::string map(kMapLength, '0');
    // If a cell is given twice, the later digit stands.
    for (auto [cell, digit] : digits) map[static_cast<std::size_t>(cell)] = digit;
    return map;
}

Position Draw(const Rows& rows, std::array<std::string, kLimitCount> limits) {
    Position pos;
    pos.limits = std::move(limits);
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            auto kind = KindOfLegend(rows[r][c]);
            if (!kind) std::abort();  // a drawing with a character that is no kind
            // Cells count along the rows: with 11 columns, row 1, column 2 is cell 13.
            pos.set(r * kColumns + c, *kind);
        }
    }
    return pos;
}

}  // namespace vantrel2::testing
