// The fonts the windows ask for, by their Japanese names, at the pixel sizes of 96 dpi.
#pragma once

#include <QFont>
#include <QSize>
#include <QString>

class QPushButton;

#include "game/Layout.h"

namespace vantrel2::ui {

struct Fonts {
    // Maps the Windows font names to installed Japanese fonts of close metrics.
    static void InstallSubstitutions();

    static QFont Gothic(double points, bool bold);               // "ＭＳ Ｐゴシック"
    static QFont Mincho(double points, bool bold, bool italic);  // "ＭＳ Ｐ明朝"
    static QFont Of(const layout::Font& font);
    static QFont BigCaption() { return Of(layout::kCaptionFont); }
    static QFont Default();  // the window's own font

    // The font, or the largest of its smaller pixel sizes (down to kSmallestFitted), in which
    // the text fits the room: on one line, or wrapped at word boundaries. A translation longer
    // than the game's own text is shown whole in its control, never cut; a text that fits keeps
    // the font as it is.
    static QFont Fitted(const QFont& font, const QString& text, const QSize& room, bool wraps);
    static constexpr int kSmallestFitted = 9;
};

// A button's text fitted to the button as it stands (Fonts::Fitted).
void FitButtonText(QPushButton* button);

}  // namespace vantrel2::ui
