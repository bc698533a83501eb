#include "ui/HelpViewer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QVBoxLayout>

#include "game/Texts.h"
#include "ui/Pictures.h"

namespace vantrel2::ui {

QString WithoutPagePart(const QString& html) {
    static const QRegularExpression opening(QStringLiteral(R"(<(div|span)\s+class="page"\s*>)"));
    QString out = html;
    for (QRegularExpressionMatch m = opening.match(out); m.hasMatch(); m = opening.match(out)) {
        // Up to the tag that closes this one, past any of the same kind inside it.
        const QRegularExpression tag(QStringLiteral("<(/?)%1\\b[^>]*>").arg(m.captured(1)));
        qsizetype end = -1;
        int depth = 1;
        for (auto it = tag.globalMatch(out, m.capturedEnd()); it.hasNext();) {
            const QRegularExpressionMatch t = it.next();
            depth += t.captured(1).isEmpty() ? 1 : -1;
            if (depth == 0) {
                end = t.capturedEnd();
                break;
            }
        }
        out.remove(m.capturedStart(), (end < 0 ? out.size() : end) - m.capturedStart());
    }
    return out;
}

HelpViewer::HelpViewer(const QString& homeDir) : QWidget(nullptr), homeDir_(homeDir) {
    setWindowTitle(QString::fromUtf8(text::kHelpCaption));
    setWindowIcon(Pictures::Get().WindowIcon());
    resize(560, 620);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    browser_ = new QTextBrowser(this);
    browser_->setOpenExternalLinks(false);
    layout->addWidget(browser_);
}

QStringList HelpViewer::SearchFolders() const {
    QStringList folders{QDir::currentPath()};
    if (!homeDir_.isEmpty()) folders << homeDir_;
    const QString bin = QCoreApplication::applicationDirPath();
    folders << bin << QDir(bin).filePath(QStringLiteral("../share/vantrel2"));
    return folders;
}

void HelpViewer::Open(const QString& helpFile) {
    shown_.clear();
    for (const QString& folder : SearchFolders()) {
        const QFileInfo candidate(QDir(folder), helpFile);
        if (candidate.isFile()) {
            shown_ = candidate.absoluteFilePath();
            break;
        }
    }
    if (shown_.isEmpty()) {
        browser_->setHtml(QStringLiteral("<h2>ヘルプが見つかりません</h2><p>ヘルプファイル「%1」が"
                                         "見つかりませんでした。探した場所:</p><ul>")
                              .arg(helpFile.toHtmlEscaped()) +
                          [this] {
                              QString list;
                              for (const QString& f : SearchFolders())
                                  list += QStringLiteral("<li>") + f.toHtmlEscaped() + "</li>";
                              return list;
                          }() +
                          QStringLiteral("</ul>"));
    } else {
        QFile file(shown_);
        QString html;
        if (file.open(QIODevice::ReadOnly) && file.size() < 4 * 1024 * 1024)
            html = QString::fromUtf8(file.readAll());
        browser_->setSearchPaths({QFileInfo(shown_).absolutePath()});
        browser_->setHtml(WithoutPagePart(html));  // the contents page is the top of the file
    }
    show();
    raise();
    activateWindow();
}

}  // namespace vantrel2::ui
