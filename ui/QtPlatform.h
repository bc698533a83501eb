// The desktop, as the game sees it, over Qt: message boxes, file dialogs, pictures, help and
// the other two windows.
#pragma once

#include <QImage>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <memory>

#include "game/Game.h"
#include "game/Platform.h"
#include "ui/EndingWindow.h"
#include "ui/HelpViewer.h"
#include "ui/MainWindow.h"
#include "ui/MessageDialog.h"
#include "ui/OptionsDialog.h"

namespace vantrel2::ui {

// "description|pattern|description|pattern|" as Qt name filters.
QStringList QtNameFilters(const std::string& filter);

// Loads a picture with its size checked before any pixel is decoded; the reason on failure.
// The format is the one the file's bytes show, among those whose decoding time is bounded; the
// picture is decoded in a thread of its own while the window goes on, and refused when it is
// not done within budgetMs.
constexpr int kPictureBudgetMs = 2000;
// The most memory one picture's pixels may take, in MB: 8192 x 8192 in full colour. Qt's own
// allocation limit, which is lower in some versions (128 MB in Qt 6.4), is set to it for every
// load, at the start and from the menu alike.
constexpr int kPictureMemoryMB = 256;
QImage LoadPicture(const QString& path, QString* reason, int budgetMs = kPictureBudgetMs);

class QtPlatform : public Platform {
  public:
    QtPlatform();
    ~QtPlatform() override;
    void Attach(Game* game, MainWindow* window);

    void MessageBox(const std::string& text, const std::string& title) override;
    std::optional<std::string> OpenFileDialog(const FileDialogRequest& request) override;
    std::optional<std::string> ShowBackground(const std::string& path) override;
    void ShowHelp(const std::string& helpFile) override;
    void OpenOptionsDialog() override;
    void CloseOptionsDialog() override;
    void OpenEndingWindow() override;
    void CloseMainWindow() override;
    void EndProgram() override;

    OptionsDialog* optionsDialog() const { return options_; }
    // True while a box or a file dialog of the game is open and waiting for the player.
    bool InModalBox() const { return modalDepth_ > 0; }
    EndingWindow* endingWindow() const { return ending_; }
    HelpViewer* helpViewer() const { return help_; }

    // Test seam: when set, message boxes are answered at once instead of shown.
    std::function<void(const QString& text, const QString& title)> answerMessage;
    // Test seam: when set, answers the file dialog instead of showing it.
    std::function<std::optional<std::string>(const FileDialogRequest&)> answerDialog;

  private:
    int modalDepth_ = 0;
    // Sizes the box for the screen and puts it where it hides nothing that matters.
    void PlaceMessageBox(MessageDialog& box) const;

    Game* game_ = nullptr;
    QPointer<MainWindow> window_;
    QPointer<OptionsDialog> options_;
    QPointer<EndingWindow> ending_;
    QPointer<HelpViewer> help_;
};

}  // namespace vantrel2::ui
