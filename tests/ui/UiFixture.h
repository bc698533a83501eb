// A whole game with its real windows, started in a temporary home folder.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <string>
#include <vector>

#include "support/StageText.h"
#include "support/TempFolder.h"
#include "ui/GameApp.h"

namespace vantrel2::testing {

class UiGame {
  public:
    // Writes a stage file of the given records and starts the game there; message boxes and
    // file dialogs are answered by the test.
    explicit UiGame(const std::vector<RecordText>& records);
    // The same with each record given as its eight items (label, maps, five limits).
    explicit UiGame(const std::vector<std::vector<std::string>>& records);
    // The same, with `beforeStart` run first in the home folder (to put a settings file there).
    UiGame(const std::vector<RecordText>& records, const std::function<void(UiGame&)>& beforeStart);
    ~UiGame();

    void WriteFile(const std::string& name, const std::string& bytes) { home_.Write(name, bytes); }
    QString Path(const QString& name) const {
        return QString::fromStdString(home_.file(name.toStdString()));
    }

  private:
    // No stage file when empty.
    explicit UiGame(const std::string& stageFile,
                    const std::function<void(UiGame&)>& beforeStart = {});

    TempFolder home_{"vantrel2-ui"};  // made before the game, which starts in it

  public:
    ui::GameApp app{home_.path().string()};
    QStringList messages;  // "title: text" of every box shown
    bool started = false;
};

// One move clears it: the blue gem at 60 slides right into its target at 63.
RecordText OneMoveStage();

// Runs the application's event loop with `act` as its first event, and says whether the loop
// returned by itself (the program ended) within three seconds; if not, it is stopped then.
bool ProgramEndsAfter(const std::function<void()>& act);

}  // namespace vantrel2::testing
