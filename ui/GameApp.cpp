#include "ui/GameApp.h"

#include <QApplication>
#include <cstdio>

#include "ui/CloseRequests.h"
#include "ui/Fonts.h"
#include "ui/Translation.h"

// The pictures live in the static UI library; a static library's resources must be pulled in.
static void InitResources() { Q_INIT_RESOURCE(assets); }

namespace vantrel2::ui {

void SetUpApplication() {
    InitResources();
    // Qt's own dialogs (the file dialog, the OK button) speak the game's language.
    InstallQtTranslation();
    Fonts::InstallSubstitutions();
    QApplication::setFont(Fonts::Default());
    QApplication::setApplicationName(QStringLiteral("vantrel2"));
    QApplication::setApplicationDisplayName(QString());
}

bool GameApp::Start() {
    window = std::make_unique<MainWindow>(game);
    platform.Attach(&game, window.get());
    if (playAids) game.EnablePlayAids();
    // The window exists before start-up, so the settings read can show a background in it.
    if (!game.Form_Load()) return false;
    window->Sync();
    TakeCloseRequests([this](quintptr id) { return TakeClose(id); });
    return true;
}

bool GameApp::TakeClose(quintptr windowId) {
    // While a box of the game is open, every other window waits for it, as it should.
    if (platform.InModalBox()) return false;
    auto is = [windowId](QWidget* w) {
        return w && w->isVisible() && w->internalWinId() == static_cast<WId>(windowId);
    };
    if (QWidget* ending = platform.endingWindow(); is(ending)) return ending->close(), true;
    // The options dialog takes its close (nothing applied, the main window enabled again);
    // the main window refuses one while the dialog is open, which Qt does by itself.
    if (QWidget* options = platform.optionsDialog(); is(options)) return options->close(), true;
    if (is(window.get()) && game.PlayerMayCloseMainWindow()) return window->close(), true;
    return false;
}

void GameApp::End() {
    // Ended from outside, at logout or shutdown: nobody may be there to answer a box, so what the
    // shut-down has to say (a save that failed) goes to the terminal instead.
    platform.answerMessage = [](const QString& text, const QString& title) {
        std::fprintf(stderr, "vantrel2: %s: %s\n", qPrintable(title), qPrintable(text));
    };
    if (window && game.form1.open) window->close();
    platform.EndProgram();
}

}  // namespace vantrel2::ui
