// Start-up, shut-down and drawing the board from the maps.
#include "game/Game.h"

namespace vantrel2 {

bool Game::Form_Load() {
    form1.HomeDir = startFolder_;
    form1.CurrentDir = form1.HomeDir;
    form1.HighestStage = 1;
    InitialFileLoading();
    form1.move.MoveDirection = kNoMove;
    form1.move.SelectedCell = kNoSelection;
    form1.Label3Top = kParked;
    if (Status loaded = FileOpen(); !loaded) {
        // Without its stage the window has nothing to show: say why and let the program end.
        platform_.MessageBox(Fill(text::kCannotStart, SeriesFile(), loaded.error()),
                             text::kMainCaption);
        return false;
    }
    GameStart();
    form1.open = true;
    return true;
}

void Game::Form_Unload() {
    if (!form1.open) return;  // however the window closes, this runs once
    form1.open = false;
    form1.move.timerEnabled = false;  // the move timer goes with the window
    aids_.Stop();                     // and the analysis of the stage in play
    InitialFileSaving();
}

void Game::GameStart() {
    movesMade_ = 0;
    form1.board.cells = CellsFromMaps(form1.Stagetext, form1.BMText);
    ArrowDisappear();
    form1.move.MoveDirection = kNoMove;
    form1.move.SelectedCell = kNoSelection;
    form1.move.timerEnabled = false;
    form1.Label3Top = kParked;
    form1.Shape1DrawMode = layout::kDrawUnchanged;
    form1.Picture1Enabled = true;
    FollowPlay();
}

void Game::ArrowDisappear() { vantrel2::ArrowDisappear(form1.move); }

}  // namespace vantrel2
