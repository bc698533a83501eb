// vantrel2-editor: the stage editor's executable.
#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <cstdio>
#include <cstring>

#include "editor/CommandLine.h"
#include "editor/EditorDialogs.h"
#include "editor/EditorWindow.h"
#include "game/Language.h"
#include "ui/GameApp.h"

int main(int argc, char* argv[]) {
    using namespace vantrel2::editor;
    // The language is chosen before anything is made, and taken out of the arguments so that
    // neither Qt nor the editor's own options see it.
    vantrel2::SetLanguage(vantrel2::TakeLanguageChoice(argc, argv));
    // The usage needs no screen, so it is told before the application looks for one.
    for (int i = 1; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
    }
    QApplication app(argc, argv);
    vantrel2::ui::SetUpApplication();
    QApplication::setApplicationName(QStringLiteral("vantrel2-editor"));
    QGuiApplication::setDesktopFileName(QStringLiteral("vantrel2-editor"));

    // Qt has taken its own options (-platform and the like) out of the arguments by now.
    std::vector<std::string> args;
    const QStringList given = QApplication::arguments();
    for (qsizetype i = 1; i < given.size(); ++i)
        args.push_back(QFile::encodeName(given[i]).toStdString());
    const ParsedCommandLine parsed = ParseCommandLine(args);
    if (parsed.error) {
        std::fprintf(stderr, "vantrel2-editor: %s\n\n%s", parsed.error->c_str(), kUsage);
        return 2;
    }

    QtDialogs dialogs;
    EditorWindow window(dialogs);
    window.show();
    // A file that cannot be read is told in a box; the editor then starts with a new stage.
    if (!parsed.line.file.empty())
        window.OpenFile(QFile::decodeName(QByteArray::fromStdString(parsed.line.file)),
                        parsed.line.stage);
    return app.exec();
}
