// The game started exactly as its executable starts it, ending at the first painted board.
#include <QApplication>

#include "FirstPaint.h"
#include "ui/GameApp.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    vantrel2::ui::SetUpApplication();
    vantrel2::ui::GameApp game;
    if (!game.Start()) return 1;
    vantrel2::perf::FirstPaintReporter reporter(game.window->board());
    game.window->show();
    return app.exec();
}
