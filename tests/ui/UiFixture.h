// A whole game with its real windows, started in a temporary home folder.
#pragma once

#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <string>
#include <vector>

#include "support/StageText.h"
#include "ui/GameApp.h"

namespace vantrel2::testing {

class UiGame {
  public:
    // Writes a stage file of the given records (label, tile map, overlay map, five limits each)
    // and starts the game there; message boxes and file dialogs are answered by the test.
    explicit UiGame(const std::vector<std::vector<std::string>>& records);
    ~UiGame();

    void WriteFile(const QString& name, const QByteArray& bytes);
    QString Path(const QString& name) const { return QDir(home_.path()).filePath(name); }

  private:
    QTemporaryDir home_;  // made before the game, which starts in it

  public:
    ui::GameApp app{home_.path().toStdString()};
    QStringList messages;  // "title: text" of every box shown
    bool started = false;
};

}  // namespace vantrel2::testing
