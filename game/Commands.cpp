// The Start button and the Game, Option and Help menus.
#include "files/Folders.h"
#include "game/Game.h"

namespace vantrel2 {

void Game::StartB_Click() {
    if (!form1.open || !form1.enabled) return;
    aids_.Dismiss();
    GameStart();
}

void Game::MenuGame_Click(int index) {
    if (!form1.open || !form1.enabled) return;
    switch (index) {
        case 0:
            StartB_Click();
            break;
        case 1:
            platform_.CloseMainWindow();  // its shut-down (Form_Unload) runs as it closes
            platform_.EndProgram();
            break;
        case 3:
            LoadCommand();
            break;
        default:
            break;  // the separator never fires
    }
}

std::optional<std::string> Game::PickFile(const std::string& filter) {
    auto path = platform_.OpenFileDialog(FileDialogRequest{filter, "", form1.CurrentDir});
    // The dialog leaves the folder of the picked file as the one the next dialog opens in.
    if (path) form1.CurrentDir = ParentFolder(*path);
    return path;
}

void Game::LoadCommand() {
    if (form1.MenuGame3 != text::kLoadCommand) {
        ReturnToSeries();
        GameStart();
        return;
    }
    form1.CurrentDir = form1.HomeDir;
    auto path = PickFile(text::kStageFilter);
    if (!path) return;  // cancelled: nothing changes
    if (Status loaded = UserfileOpen(*path); !loaded) {
        ReportLoadFailure(*path, loaded.error());
        return;
    }
    GameStart();
}

void Game::MenuOption_Click(int index) {
    if (!form1.open || !form1.enabled) return;
    switch (index) {
        case 0:
            OpenOptions(0);
            break;
        case 1:
            OpenOptions(1);
            break;
        case 2:
            BackgroundCommand();
            break;
        default:
            break;
    }
}

void Game::MenuHelp_Click() {
    if (!form1.open || !form1.enabled) return;
    platform_.ShowHelp(text::kHelpFile);
}

}  // namespace vantrel2
