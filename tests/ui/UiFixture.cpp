#include "UiFixture.h"

namespace vantrel2::testing {

namespace {

std::string ItemsText(const std::vector<std::vector<std::string>>& records) {
    std::string text;
    for (const auto& record : records) text += Lines(record);
    return text;
}

}  // namespace

UiGame::UiGame(const std::vector<RecordText>& records)
    : UiGame(records.empty() ? std::string() : StageFileText(records)) {}

UiGame::UiGame(const std::vector<std::vector<std::string>>& records) : UiGame(ItemsText(records)) {}

UiGame::UiGame(const std::string& stageFile) {
    if (!stageFile.empty()) WriteFile("Vantrel2.stg", stageFile);
    app.platform.answerMessage = [this](const QString& text, const QString& title) {
        messages << title + QStringLiteral(": ") + text;
    };
    started = app.Start();
    if (started) app.window->show();
}

UiGame::~UiGame() { app.window.reset(); }

}  // namespace vantrel2::testing
