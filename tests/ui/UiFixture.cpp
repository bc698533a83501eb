#include "UiFixture.h"

#include <QFile>

namespace vantrel2::testing {

UiGame::UiGame(const std::vector<std::vector<std::string>>& records) {
    QByteArray bytes;
    for (const auto& record : records)
        for (const auto& item : record) bytes += QByteArray::fromStdString(item) + "\r\n";
    WriteFile(QStringLiteral("Vantrel2.stg"), bytes);
    app.platform.answerMessage = [this](const QString& text, const QString& title) {
        messages << title + QStringLiteral(": ") + text;
    };
    started = app.Start();
    if (started) app.window->show();
}

UiGame::~UiGame() { app.window.reset(); }

void UiGame::WriteFile(const QString& name, const QByteArray& bytes) {
    QFile f(QDir(home_.path()).filePath(name));
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
}

}  // namespace vantrel2::testing
