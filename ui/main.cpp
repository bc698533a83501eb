// The game's executable: start-up, the main window, and the event loop.
#include <QApplication>

#include "ui/GameApp.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    vantrel2::ui::SetUpApplication();
    vantrel2::ui::GameApp game;
    if (!game.Start()) return 1;
    game.window->show();
    return app.exec();
}
