// vantrel2-artgen: draws every picture of the game into an assets folder.
//
//   vantrel2-artgen [ASSETS_DIR] [--sheet FILE] [--no-ending]
//
// ASSETS_DIR defaults to the source tree's assets/. --sheet also writes a
// contact sheet for looking at the pictures; --no-ending skips the slow part.

#include <QDir>
#include <QGuiApplication>
#include <cstdio>

#include "Arrows.h"
#include "Ending.h"
#include "Icons.h"
#include "Sheet.h"
#include "Tiles.h"

using namespace artgen;

int main(int argc, char** argv) {
    // Nothing is shown; the offscreen platform is enough for painting.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    QString outDir = QStringLiteral(VANTREL2_ARTGEN_ASSETS);
    QString sheetPath;
    bool ending = true;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--sheet") && i + 1 < args.size())
            sheetPath = args[++i];
        else if (args[i] == QLatin1String("--no-ending"))
            ending = false;
        else if (args[i].startsWith(QLatin1String("-"))) {
            std::fprintf(stderr,
                         "usage: vantrel2-artgen [ASSETS_DIR] [--sheet FILE] [--no-ending]\n");
            return 2;
        } else
            outDir = args[i];
    }
    const QDir out(outDir);
    bool ok = true;

    const std::vector<NamedSprite> tiles = tileSprites();
    for (const NamedSprite& t : tiles)
        ok &= savePng(t.sprite.toImage(), out.filePath(QStringLiteral("tiles/%1.png").arg(t.name)));

    const std::vector<NamedSprite> arrows = arrowSprites();
    for (const NamedSprite& a : arrows)
        ok &=
            savePng(a.sprite.toImage(), out.filePath(QStringLiteral("arrows/%1.png").arg(a.name)));

    std::vector<QImage> icons{icon32().toImage()};
    ok &= savePng(icons.front(), out.filePath(QStringLiteral("icon/vantrel2-32.png")));
    for (int size : {48, 64, 128, 256}) {
        icons.push_back(iconImage(size));
        ok &= savePng(icons.back(), out.filePath(QStringLiteral("icon/vantrel2-%1.png").arg(size)));
    }

    QImage endingImage;
    if (ending) {
        endingImage = renderEnding();
        ok &= savePng(endingImage, out.filePath(QStringLiteral("ending.png")));
    }

    if (!sheetPath.isEmpty())
        ok &= savePng(contactSheet(tiles, arrows, icons, endingImage), sheetPath);
    return ok ? 0 : 1;
}
