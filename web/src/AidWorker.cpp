// The play aid's own module, run in a worker beside the page so that the page never waits for
// it: the analysis of the stage loaded, and the answers for each position the player reaches.
// Built for speed (the game's module is built small); it holds the slide engine and the
// analysis and nothing of the game's windows.
#include <emscripten.h>

#include <memory>
#include <string>

#include "game/PlayAids.h"
#include "web/src/AidText.h"

namespace {

using namespace vantrel2;

std::unique_ptr<StageAnalysis> analysis;
std::string shown;  // the last answer handed to the page, kept alive until the next one

}  // namespace

extern "C" {

// Analyses the stage whose start this is (web::PositionText), with its limits as loaded; runs to
// the end. The status of the analysis, or -1 when the text is no position.
EMSCRIPTEN_KEEPALIVE int vt_aid_stage(const char* text) {
    analysis.reset();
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
    return shown.c_str();
}

}  // extern "C"
