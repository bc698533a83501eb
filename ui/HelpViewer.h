// The help viewer: a window of its own that shows the game's help file.
#pragma once

#include <QString>
#include <QTextBrowser>
#include <QWidget>
#include <string>
#include <vector>

namespace vantrel2::ui {

// The guide without what is the browser page's own (elements of class "page": the page's file
// picker, share links, offline play), which the desktop game does not have.
QString WithoutPagePart(const QString& html);

class HelpViewer : public QWidget {
    Q_OBJECT
  public:
    HelpViewer();

    // Finds the file in the folders (the core's search, game/Help.h) and shows its contents
    // page; says so in the window when there is none.
    void Open(const std::string& helpFile, const std::vector<std::string>& folders);

    // The front end's own folders of the search: where the game is installed.
    static std::vector<std::string> InstalledFolders();

    QString shownFile() const { return shown_; }
    QTextBrowser* browser() const { return browser_; }

  private:
    QString shown_;
    QTextBrowser* browser_;
};

}  // namespace vantrel2::ui
