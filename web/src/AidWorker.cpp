// The play aid's own module, run in a worker beside the page so that the page never waits for
// it: the analysis of the stage loaded, and the answers for each position the player reaches.
// Built for speed (the game's module is built small); it holds the slide engine and the
// analysis and nothing of the game's windows.
#include <emscripten.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "game/PlayAids.h"
#include "web/src/AidText.h"

namespace {

using namespace vantrel2;

std::unique_ptr<StageAnalysis> analysis;
std::string shown;  // the last answer handed to the page, kept alive until the next one
// The positions the player may reach next from the one asked last, made ready one at a time
// between questions while the player thinks.
std::vector<AheadItem> ahead;
std::size_t aheadDone = 0;

}  // namespace

extern "C" {

// Analyses the stage whose start this is (web::PositionText), with its limits as loaded; runs to
// the end. The status of the analysis, or -1 when the text is no position.
EMSCRIPTEN_KEEPALIVE int vt_aid_stage(const char* text) {
    analysis.reset();
    ahead.clear();
    aheadDone = 0;
    const auto start = web::ParsePosition(text);
    if (!start) return -1;
    analysis = std::make_unique<StageAnalysis>(*start, start->limits);
    return static_cast<int>(analysis->status());
}

// The answers for a position of that stage (web::AnswersText); empty when the text is no
// position or no stage was analysed.
EMSCRIPTEN_KEEPALIVE const char* vt_aid_ask(const char* text) {
    const auto pos = web::ParsePosition(text);
    shown = analysis && pos ? web::AnswersText(AnswersFor(*analysis, *pos)) : std::string();
    ahead = analysis && pos ? analysis->WorkAhead(*pos) : std::vector<AheadItem>();
    aheadDone = 0;
    return shown.c_str();
}

// Makes the answers of the next position ahead of the one asked last ready (in the order of
// StageAnalysis::WorkAhead): 1 when it did (more may be left), 0 when none is left. A question
// that comes meanwhile waits for this one, since nothing stops a search here: the starts a coin
// crossing ahead are left out, their searches being the longest (seconds in the page), and a
// position that needs one searches from where it is first.
EMSCRIPTEN_KEEPALIVE int vt_aid_ahead() {
    while (analysis && aheadDone < ahead.size() &&
           (ahead[aheadDone].startOnly || analysis->Answered(ahead[aheadDone])))
        ++aheadDone;
    if (!analysis || aheadDone >= ahead.size()) return 0;
    analysis->Prepare(ahead[aheadDone++]);
    return 1;
}

}  // extern "C"
