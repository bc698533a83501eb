/*
 * Builds the windows' fonts from two Japanese family names, sized in pixels, and shrinks them
 * where a text is too large for its place. The substitutions let those names resolve where the
 * families are not installed. Fitted does the shrinking, and FitButtonText applies it to a button.
 */
#include "ui/Fonts.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPushButton>
#include <QStringList>
#include <QStyle>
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
    // Qt tries substitutes in list order, so the proportional face stands before the fixed-width
    // one.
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
    // Gothic takes no italic, so the slant is set here for both families.
    f.setItalic(font.italic);
    return f;
}

QFont Fonts::Default() {
    // A Japanese system's dialog font: a 9-point proportional gothic.
    QFont f(kGothic);
    f.setPixelSize(12);
    return f;
}

// Tries the font as given, then one pixel less each time: from 12 it goes on to 11, 10 and 9, and
// returns 9 even if the text still does not fit. A font sized in points has a pixelSize() of -1
// and comes back unchanged.
QFont Fonts::Fitted(const QFont& font, const QString& text, const QSize& room, bool wraps) {
    const auto fits = [&](const QFont& f) {
        const QFontMetrics metrics(f);
        if (!wraps) return metrics.horizontalAdvance(text) <= room.width();
        const QRect needed = metrics.boundingRect(
            QRect(QPoint(), room), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text);
        // A single word longer than the line cannot wrap and widens the rectangle, so the width
        // counts here too.
        return needed.width() <= room.width() && needed.height() <= room.height();
    };
    QFont f = font;
    while (!fits(f) && f.pixelSize() > kSmallestFitted) f.setPixelSize(f.pixelSize() - 1);
    return f;
}

void FitButtonText(QPushButton* button) {
    const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
    QString text = button->text();
    // The mnemonic mark takes no room on the button, so it is not measured.
    text.remove(QLatin1Char('&'));
    const QFont fitted =
        Fonts::Fitted(button->font(), text, button->size() - QSize(margin, 0), false);
    if (fitted != button->font()) button->setFont(fitted);
}

}  // namespace vantrel2::ui
