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
        platform_.MessageBox("ステージファイル「" + SeriesFile() +
                                 "」を読めないので、ゲームを始められません。\n" + loaded.error(),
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
    InitialFileSaving();
}

void Game::GameStart() {
    form1.board.cells = CellsFromMaps(form1.Stagetext, form1.BMText);
    ArrowDisappear();
    form1.move.MoveDirection = kNoMove;
    form1.move.SelectedCell = kNoSelection;
    form1.move.timerEnabled = false;
    form1.Label3Top = kParked;
    form1.Shape1DrawMode = layout::kDrawUnchanged;
    form1.Picture1Enabled = true;
}

void Game::ArrowDisappear() { vantrel2::ArrowDisappear(form1.move); }

Game::Hit Game::HitTest(int x, int y) const {
    if (x < 0 || y < 0) return {};
    // The big caption lies in front of everything and takes the press where it stands.
    if (form1.Label3Top != kParked && x >= layout::kCaptionLeft &&
        x < layout::kCaptionLeft + layout::kCaptionWidth && y >= form1.Label3Top &&
        y < form1.Label3Top + layout::kCaptionHeight)
        return {};
    // The overlay rectangle takes no presses; the arrows lie in front of the cells.
    if (int arrow = ArrowAt(form1.move, x, y); arrow >= 0) return {Hit::Arrow, arrow};
    // Each cell is 495 twips wide at a pitch of 480; on a shared pixel line the cell with the
    // higher index lies in front.
    int column = x / kCellPitch, row = y / kCellPitch;
    if (column >= kColumns) column = kColumns - 1;
    if (row >= kRows) row = kRows - 1;
    if (x >= kBoardSize || y >= kBoardSize) return {};
    return {Hit::Cell, row * kColumns + column};
}

}  // namespace vantrel2
