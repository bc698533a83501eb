#include "UiFixture.h"

#include <QFile>

namespace vantrel2::testing {

std::string MapWith(std::initializer_list<std::pair<int, char>> digits) {
    std::string map(121, '0');
    for (auto [cell, digit] : digits) map[cell] = digit;
    return map;
}

UiGame::UiGame(const std::vector<std::vector<std::string>>& records) {
    previousDir_ = QDir::currentPath();
    QByteArray bytes;
    for (const auto& record : records)
        for (const auto& item : record) bytes += QByteArray::fromStdString(item) + "\r\n";
    WriteFile(QStringLiteral("Vantrel2.stg"), bytes);
    QDir::setCurrent(home_.path());
    app.platform.answerMessage = [this](const QString& text, const QString& title) {
        messages << title + QStringLiteral(": ") + text;
    };
    started = app.Start();
    if (started) app.window->show();
}

UiGame::~UiGame() {
    app.window.reset();
    QDir::setCurrent(previousDir_);
}

void UiGame::WriteFile(const QString& name, const QByteArray& bytes) {
    QFile f(QDir(home_.path()).filePath(name));
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
}

}  // namespace vantrel2::testing
