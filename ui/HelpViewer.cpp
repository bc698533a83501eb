#include "ui/HelpViewer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QVBoxLayout>

#include "game/Help.h"
#include "game/Texts.h"
#include "ui/Pictures.h"

namespace vantrel2::ui {

HelpViewer::HelpViewer() : QWidget(nullptr) {
    setWindowTitle(QString::fromUtf8(text::kHelpCaption));
    setWindowIcon(Pictures::Get().WindowIcon());
    resize(560, 620);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    browser_ = new QTextBrowser(this);
    browser_->setOpenExternalLinks(false);
    layout->addWidget(browser_);
}

std::vector<std::string> HelpViewer::InstalledFolders() {
    const QString bin = QCoreApplication::applicationDirPath();
    return {bin.toStdString(),
            QDir(bin).filePath(QStringLiteral("../share/vantrel2")).toStdString()};
}

void HelpViewer::Open(const std::string& helpFile, const std::vector<std::string>& folders) {
    const HelpPage page = FindHelp(helpFile, folders);
    shown_ = page.path.empty() ? QString()
                               : QFileInfo(QString::fromStdString(page.path)).absoluteFilePath();
    if (!shown_.isEmpty()) browser_->setSearchPaths({QFileInfo(shown_).absolutePath()});
    browser_->setHtml(
        QString::fromStdString(page.html));  // the contents page is the top of the file
    show();
    raise();
    activateWindow();
}

}  // namespace vantrel2::ui
