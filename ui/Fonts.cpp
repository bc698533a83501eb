#include "ui/Fonts.h"

#include <QFontDatabase>
#include <QStringList>
#include <cmath>

namespace vantrel2::ui {

namespace {
const QString kGothic = QStringLiteral("ＭＳ Ｐゴシック");
const QString kMincho = QStringLiteral("ＭＳ Ｐ明朝");

// Point sizes are given for 96 dots per inch; pixel sizes keep the layout exact on any screen.
int PixelsFor(double points) { return static_cast<int>(std::lround(points * 96.0 / 72.0)); }
}  // namespace

void Fonts::InstallSubstitutions() {
    QStringList gothic, mincho;
    gothic << QStringLiteral("IPAPGothic") << QStringLiteral("IPAGothic")
           << QStringLiteral("Noto Sans CJK JP");
    mincho << QStringLiteral("IPAPMincho") << QStringLiteral("IPAMincho")
           << QStringLiteral("Noto Serif CJK JP");
    QFont::insertSubstitutions(kGothic, gothic);
    QFont::insertSubstitutions(kMincho, mincho);
}

QFont Fonts::Gothic(double points, bool bold) {
    QFont f(kGothic);
    f.setPixelSize(PixelsFor(points));
    f.setBold(bold);
    return f;
}

QFont Fonts::Mincho(double points, bool bold, bool italic) {
    QFont f(kMincho);
    f.setPixelSize(PixelsFor(points));
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

QFont Fonts::Of(const layout::Font& font) {
    QFont f =
        font.mincho ? Mincho(font.points, font.bold, font.italic) : Gothic(font.points, font.bold);
    f.setItalic(font.italic);
    return f;
}

QFont Fonts::Default() {
    // A Japanese system's dialog font: a 9-point proportional gothic.
    QFont f(kGothic);
    f.setPixelSize(12);
    return f;
}

}  // namespace vantrel2::ui
