#include "UiFixture.h"

namespace vantrel2::testing {

UiGame::UiGame(const std::vector<RecordText>& records) {
    if (!records.empty()) WriteFile("Vantrel2.stg", StageFileText(records));
    app.platform.answerMessage = [this](const QString& text, const QString& title) {
        messages << title + QStringLiteral(": ") + text;
    };
    started = app.Start();
    if (started) app.window->show();
}

UiGame::~UiGame() { app.window.reset(); }

}  // namespace vantrel2::testing
