// vantrel2-artgen: draws every picture of the game into an assets folder.
//
//   vantrel2-artgen [ASSETS_DIR] [--sheet FILE] [--preview FILE] [--no-ending]
//   vantrel2-artgen --vision PICTURE
//
// ASSETS_DIR defaults to the source tree's assets/. --sheet also writes a
// contact sheet for looking at the pictures; --preview a board with every
// kind, light and dark, with its greyscale and deuteranopia copies beside it
// (FILE-grey.png, FILE-deutan.png); --no-ending skips the slow part.
// --vision writes only those two copies of any picture (a screenshot, say).

#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <cstdio>

#include "Arrows.h"
#include "Ending.h"
#include "Icons.h"
#include "Sheet.h"
#include "Tiles.h"
#include "Vision.h"

using namespace artgen;

int main(int argc, char** argv) {
    // Nothing is shown; the offscreen platform is enough for painting.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    QString outDir = QStringLiteral(VANTREL2_ARTGEN_ASSETS);
    QString sheetPath;
    QString previewPath;
    bool ending = true;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--sheet") && i + 1 < args.size())
            sheetPath = args[++i];
        else if (args[i] == QLatin1String("--preview") && i + 1 < args.size())
            previewPath = args[++i];
        else if (args[i] == QLatin1String("--vision") && i + 1 < args.size())
            return writeVisionCopies(args[i + 1]) ? 0 : 1;
        else if (args[i] == QLatin1String("--no-ending"))
            ending = false;
        else if (args[i].startsWith(QLatin1String("-"))) {
            std::fprintf(stderr,
                         "usage: vantrel2-artgen [ASSETS_DIR] [--sheet FILE] [--preview FILE] "
                         "[--no-ending]\n"
                         "       vantrel2-artgen --vision PICTURE\n");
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
    // 192 and 512 are the browser page's, for a player who installs it as an app.
    for (int size : {48, 64, 128, 192, 256, 512}) {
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
    if (!previewPath.isEmpty()) {
        const QImage light = kindsBoard(tiles, arrows, QColor(0xEF, 0xEF, 0xEF));
        const QImage dark = kindsBoard(tiles, arrows, QColor(0x20, 0x20, 0x40));
        QImage both(light.width(), light.height() + dark.height() + 8, QImage::Format_ARGB32);
        both.fill(QColor(0x60, 0x60, 0x60));
        QPainter p(&both);
        p.drawImage(0, 0, light);
        p.drawImage(0, light.height() + 8, dark);
        p.end();
        ok &= savePng(both, previewPath) && writeVisionCopies(previewPath);
    }
    return ok ? 0 : 1;
}
