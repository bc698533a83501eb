// The play aid's messages between the page's two modules: the game's module says which position
// to analyse and which to answer for, the worker's module (web/src/AidWorker.cpp) answers. The
// page carries the texts across as they are; both ends read and write them here.
#pragma once

#include <optional>
#include <string>

#include "game/PlayAids.h"

namespace vantrel2::web {

// A position: its two maps and its limits, a line each.
std::string PositionText(const Position& pos);
std::optional<Position> ParsePosition(const std::string& text);

// The answers for a position: the position's lines, then the analysis's status, the hint, the
// par and one line for each move's verdict.
std::string AnswersText(const PositionAnswers& answers);
std::optional<PositionAnswers> ParseAnswers(const std::string& text);

}  // namespace vantrel2::web
