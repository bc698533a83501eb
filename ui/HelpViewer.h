// The help viewer: a window of its own that shows the game's help file.
#pragma once

#include <QString>
#include <QStringList>
#include <QTextBrowser>
#include <QWidget>

namespace vantrel2::ui {

// The guide without what is the browser page's own (elements of class "page": the page's file
// picker, share links, offline play), which the desktop game does not have.
QString WithoutPagePart(const QString& html);

class HelpViewer : public QWidget {
    Q_OBJECT
  public:
    explicit HelpViewer(const QString& homeDir);

    // Finds the file (current directory, the game's home folder, then the installed data
    // folders) and shows its contents page; says so in the window when there is none.
    void Open(const QString& helpFile);

    QStringList SearchFolders() const;
    QString shownFile() const { return shown_; }
    QTextBrowser* browser() const { return browser_; }

  private:
    QString homeDir_;
    QString shown_;
    QTextBrowser* browser_;
};

}  // namespace vantrel2::ui
