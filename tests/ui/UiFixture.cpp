/*
 * Starts a real game for a test in an order that matters: the stage file is written, beforeStart
 * runs, and the recording answer for message boxes is installed before Start(), so boxes shown
 * while starting are recorded too. An answer set in beforeStart is therefore replaced. The window
 * is shown only if the start succeeded.
 */
#include "UiFixture.h"

#include <QApplication>
#include <QTimer>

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

UiGame::UiGame(const std::vector<RecordText>& records,
               const std::function<void(UiGame&)>& beforeStart)
    : UiGame(StageFileText(records), beforeStart) {}

UiGame::UiGame(const std::string& stageFile, const std::function<void(UiGame&)>& beforeStart) {
    if (!stageFile.empty()) WriteFile("Vantrel2.stg", stageFile);
    if (beforeStart) beforeStart(*this);
    app.platform.answerMessage = [this](const QString& text, const QString& title) {
        messages << title + QStringLiteral(": ") + text;
    };
    started = app.Start();
    if (started) app.window->show();
}

// The window goes first, while messages, app and the home folder, which are destroyed after this
// body, still exist.
UiGame::~UiGame() { app.window.reset(); }

RecordText OneMoveStage() {
    RecordText r;
    r.label = "一手";
    r.maps.put(60, TileKind::BlueGem).put(63, TileKind::BlueTarget);
    r.limits = {"5", "3", "2", "1", "0"};
    return r;
}

bool ProgramEndsAfter(const std::function<void()>& act) {
    bool stillRunning = false;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&stillRunning] {
        stillRunning = true;
        QCoreApplication::quit();
    });
    guard.start(3000);
    // Queued rather than called, because a quit() made before exec() would not end the loop.
    QTimer::singleShot(0, act);
    QApplication::exec();
    guard.stop();
    return !stillRunning;
}

}  // namespace vantrel2::testing
