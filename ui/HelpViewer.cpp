/*
 * Shows the help page in a text browser window, after cutting out the elements meant for a web
 * page. Open takes the page FindHelp returns, strips it with WithoutPagePart and brings the window
 * to the front. A later call replaces what is shown.
 */
#include "ui/HelpViewer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QVBoxLayout>

#include "game/Help.h"
#include "game/Texts.h"
#include "ui/Pictures.h"

namespace vantrel2::ui {

QString WithoutPagePart(const QString& html) {
    static const QRegularExpression opening(QStringLiteral(R"(<(div|span)\s+class="page"\s*>)"));
    QString out = html;
    // Each pass searches the shortened text from its start and removes at least the opening tag,
    // so the loop ends.
    for (QRegularExpressionMatch m = opening.match(out); m.hasMatch(); m = opening.match(out)) {
        // Up to the tag that closes this one, past any of the same kind inside it.
        const QRegularExpression tag(QStringLiteral("<(/?)%1\\b[^>]*>").arg(m.captured(1)));
        qsizetype end = -1;
        // Depth 1 is the opening tag itself; one nested element of the same kind takes it to 2,
        // then the two closing tags to 1 and 0, where the element ends.
        int depth = 1;
        for (auto it = tag.globalMatch(out, m.capturedEnd()); it.hasNext();) {
            const QRegularExpressionMatch t = it.next();
            depth += t.captured(1).isEmpty() ? 1 : -1;
            if (depth == 0) {
                end = t.capturedEnd();
                break;
            }
        }
        // With no matching closing tag, everything from the opening one to the end of the text
        // goes.
        out.remove(m.capturedStart(), (end < 0 ? out.size() : end) - m.capturedStart());
    }
    return out;
}

HelpViewer::HelpViewer() : QWidget(nullptr) {
    setWindowTitle(QString::fromUtf8(text::kHelpCaption.get()));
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
    // setHtml does not tell the browser where the page came from, so relative pictures and links
    // are looked up in the file's own folder.
    if (!shown_.isEmpty()) browser_->setSearchPaths({QFileInfo(shown_).absolutePath()});
    // The contents page is the top of the file.
    browser_->setHtml(WithoutPagePart(QString::fromStdString(page.html)));
    show();
    raise();
    activateWindow();
}

}  // namespace vantrel2::ui
