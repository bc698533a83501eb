// vantrel2-editor: the stage editor's executable.
#include <QApplication>
#include <QGuiApplication>
#include <cstdio>

#include "editor/CommandLine.h"
#include "editor/EditorDialogs.h"
#include "editor/EditorWindow.h"
#include "ui/GameApp.h"

int main(int argc, char* argv[]) {
    using namespace vantrel2::editor;
    QApplication app(argc, argv);
    vantrel2::ui::SetUpApplication();
    QApplication::setApplicationName(QStringLiteral("vantrel2-editor"));
    QGuiApplication::setDesktopFileName(QStringLiteral("vantrel2-editor"));

    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    const ParsedCommandLine parsed = ParseCommandLine(args);
    if (parsed.error) {
        std::fprintf(stderr, "vantrel2-editor: %s\n\n%s", parsed.error->c_str(), kUsage);
        return 2;
    }
    if (parsed.line.help) {
        std::fputs(kUsage, stdout);
        return 0;
    }

    QtDialogs dialogs;
    EditorWindow window(dialogs);
    window.show();
    // A file that cannot be read is told in a box; the editor then starts with a new stage.
    if (!parsed.line.file.empty())
        window.OpenFile(QString::fromLocal8Bit(parsed.line.file.c_str()), parsed.line.stage);
    return app.exec();
}
