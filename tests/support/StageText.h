// Stage files as tests write them: maps with kinds placed, records and user stages as the
// CR LF lines the game reads, and positions drawn in the stage tool's legend.
#pragma once

#include <array>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "game/Board.h"

namespace vantrel2::testing {

// A map of 121 zeros: an empty board, or an overlay that puts nothing over it.
inline const std::string kZeroMap(kMapLength, '0');

// A TileMap and an OverlayMap with the given kinds placed (kinds of the overlay go there).
struct Maps {
    std::string tile = kZeroMap;
    std::string overlay = kZeroMap;
    Maps& put(int cell, TileKind k);
};

struct RecordText {
    std::string label = "test";
    Maps maps;
    std::vector<std::string> limits{"5", "5", "5", "5", "5"};
};

// A stage whose blue gem in cell 12 clears it by one push to the right, into the blue target
// in cell 13.
Maps PairMaps();
RecordText PairRecord(const std::string& label = "pair");

// Items joined with CR LF, as the files are written.
std::string Lines(const std::vector<std::string>& items);
std::string StageFileText(const std::vector<RecordText>& records);
std::string UserStageText(const Maps& maps, const std::string& message,
                          const std::vector<std::string>& limits = {"5", "5", "5", "5", "5"});

// A 121-digit map with the given digits placed.
std::string MapWith(std::initializer_list<std::pair<int, char>> digits);

// A position drawn row by row in the stage tool's legend (. B S G M R P r b # * -).
using Rows = std::array<const char*, kRows>;
Position Draw(const Rows& rows, std::array<std::string, kLimitCount> limits);
inline constexpr Rows kEmptyRows = {"...........", "...........", "...........", "...........",
                                    "...........", "...........", "...........", "...........",
                                    "...........", "...........", "..........."};

}  // namespace vantrel2::testing
