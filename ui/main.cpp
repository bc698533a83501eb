// The game's executable: start-up, the main window, and the event loop.
#include <QApplication>

#include "game/Language.h"
#include "ui/GameApp.h"
#include "ui/TerminationSignals.h"

int main(int argc, char* argv[]) {
    // The player's language (--lang en, VANTREL2_LANG=en), chosen before Qt reads the arguments.
    vantrel2::SetLanguage(vantrel2::TakeLanguageChoice(argc, argv));
    QApplication app(argc, argv);
    vantrel2::ui::SetUpApplication();
    vantrel2::ui::GameApp game;
    // A logout or a kill ends the game as closing its window would.
    vantrel2::ui::EndOnTerminationSignals([&game] { game.End(); });
    if (!game.Start()) return 1;
    game.window->show();
    return app.exec();
}
