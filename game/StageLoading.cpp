// Loading a built-in stage or a user stage into the held stage values.
#include "files/Folders.h"
#include "files/Number.h"
#include "game/Game.h"
#include "game/StageCheck.h"

namespace vantrel2 {
namespace {

void Store(Form1State& f, const StageValues& values) {
    f.Stagetext = values.TileMap;
    f.BMText = values.OverlayMap;
    for (int k = 0; k < kLimitCount; ++k) f.board.limits[k] = values.limits[k];
}

}  // namespace

// The analysis is of the stage's start with the limits it was loaded with: スタート and a -1
// coin change neither, and the one search answers every position they lead to.
void Game::StageLoaded() {
    movesMade_ = 0;
    if (++loadsSinceClear_ > 1) clearRecord_.clear();
    if (!aidsEnabled_) return;
    aids_.StageLoaded(Position{CellsFromMaps(form1.Stagetext, form1.BMText), form1.board.limits});
}

// A load is all or nothing: the record is read and checked whole before anything is stored,
// so a file that ends early or breaks the board's rules changes nothing held.
Status Game::FileOpen() {
    form1.CurrentDir = form1.HomeDir;
    auto N = ParseWhole(form1.StageLabel);
    if (!N) return Status::Fail(Fill(text::kStageNumberNotNumber, form1.StageLabel));
    auto record = LoadStageRecord(SeriesFile(), *N);
    if (!record) return Status::Fail(record.error());
    Store(form1, record->values);
    form1.Label2 = text::kModeSeries.get();
    form1.MenuGame3 = text::kLoadCommand.get();
    form1.StageLabelVisible = true;
    StageLoaded();
    return Ok();
}

Status Game::UserfileOpen(const std::string& FileNaming) {
    // A relative name is read in the folder the dialogs left; the name is kept as it is.
    const std::string path = ResolveAgainst(form1.CurrentDir, FileNaming);
    auto stage = LoadUserStage(path);
    if (!stage) return Status::Fail(stage.error());
    Store(form1, stage->values);
    form1.StageMessage = stage->StageMessage;
    form1.Label2 = text::kModeUser.get();
    form1.StageLabelVisible = false;
    form1.MenuGame3 = text::kReturnCommand.get();
    userStageFile_ = path;
    StageLoaded();
    return Ok();
}

}  // namespace vantrel2
