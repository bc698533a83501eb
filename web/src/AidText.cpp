/*
 * Writes positions and their answers as lines of text and reads them back, refusing what does not
 * fit. A position's lines come first in both messages, so one reader serves both; the answers add
 * three lines of numbers, then one line for each move. Writers and readers rely on the same order
 * of lines and numbers, so a change on one side needs the same change on the other.
 */
#include "web/src/AidText.h"

#include <sstream>
#include <vector>

#include "files/StageFile.h"

namespace vantrel2::web {
namespace {

// The two maps and the limits; in an answer this is also the index of the status line.
constexpr int kPositionLines = 2 + kLimitCount;

std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // The newline that ends a text adds no empty line: "a", newline, "b", newline gives two lines.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::optional<Position> PositionFrom(const std::vector<std::string>& lines) {
    // Extra lines are let through, since an answer goes on after its position.
    if (lines.size() < kPositionLines) return std::nullopt;
    StageValues values{lines[0], lines[1], {}};
    if (values.TileMap.size() != kCellCount || values.OverlayMap.size() != kCellCount)
        return std::nullopt;
    for (int k = 0; k < kLimitCount; ++k) values.limits[k] = lines[2 + k];
    return PositionOf(values);
}

// Whole numbers of a line, exactly `count` of them.
std::optional<std::vector<int>> Numbers(const std::string& line, std::size_t count) {
    std::istringstream in(line);
    std::vector<int> out;
    for (int n; in >> n;) out.push_back(n);
    // A word that is no number stops the loop before the end of the line, so "3 x" is refused even
    // where one number is wanted.
    if (!in.eof() || out.size() != count) return std::nullopt;
    return out;
}

bool InRange(int n, int first, int last) { return n >= first && n <= last; }

}  // namespace

std::string PositionText(const Position& pos) {
    const StageValues values = ValuesOf(pos);
    std::string text = values.TileMap + "\n" + values.OverlayMap + "\n";
    for (const std::string& limit : values.limits) text += limit + "\n";
    return text;
}

std::optional<Position> ParsePosition(const std::string& text) {
    return PositionFrom(LinesOf(text));
}

std::string AnswersText(const PositionAnswers& a) {
    std::string text = PositionText(a.pos);
    auto line = [&text](std::initializer_list<int> numbers) {
        std::string l;
        for (int n : numbers) l += (l.empty() ? "" : " ") + std::to_string(n);
        text += l + "\n";
    };
    line({static_cast<int>(a.status)});
    line({static_cast<int>(a.hint.kind), a.hint.cell, a.hint.direction, a.hint.moves});
    line({static_cast<int>(a.par.kind), a.par.moves});
    for (const MoveVerdict& v : a.moves)
        line({v.cell, v.direction, static_cast<int>(v.kind), v.moves});
    return text;
}

std::optional<PositionAnswers> ParseAnswers(const std::string& text) {
    const std::vector<std::string> lines = LinesOf(text);
    auto pos = PositionFrom(lines);
    if (!pos || lines.size() < kPositionLines + 3) return std::nullopt;
    const auto status = Numbers(lines[kPositionLines], 1);
    const auto hint = Numbers(lines[kPositionLines + 1], 4);
    const auto par = Numbers(lines[kPositionLines + 2], 2);
    if (!status || !hint || !par) return std::nullopt;
    // TooLarge and Unknown serve as the highest values of their enums, so a member added after
    // them would be refused until the bound here is moved.
    if (!InRange((*status)[0], 0, static_cast<int>(AnalysisStatus::TooLarge)) ||
        !InRange((*hint)[0], 0, static_cast<int>(Hint::Kind::Unknown)) ||
        !InRange((*hint)[1], 0, kCellCount - 1) || !InRange((*hint)[2], 0, 3) ||
        !InRange((*par)[0], 0, static_cast<int>(Par::Kind::Unknown)))
        return std::nullopt;
    PositionAnswers a;
    a.pos = *pos;
    a.status = static_cast<AnalysisStatus>((*status)[0]);
    a.hint = {static_cast<Hint::Kind>((*hint)[0]), (*hint)[1], (*hint)[2], (*hint)[3]};
    a.par = {static_cast<Par::Kind>((*par)[0]), (*par)[1]};
    // The verdicts run to the end of the text and may be none at all; a blank line among them
    // holds no numbers and refuses the whole answer.
    for (std::size_t i = kPositionLines + 3; i < lines.size(); ++i) {
        const auto v = Numbers(lines[i], 4);
        if (!v || !InRange((*v)[0], 0, kCellCount - 1) || !InRange((*v)[1], 0, 3) ||
            !InRange((*v)[2], 0, static_cast<int>(MoveVerdict::Kind::Unknown)))
            return std::nullopt;
        a.moves.push_back({(*v)[0], (*v)[1], static_cast<MoveVerdict::Kind>((*v)[2]), (*v)[3]});
    }
    return a;
}

}  // namespace vantrel2::web
