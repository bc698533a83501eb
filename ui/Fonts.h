// The fonts the windows ask for, by their Japanese names, at the pixel sizes of 96 dpi.
#pragma once

#include <QFont>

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
};

}  // namespace vantrel2::ui
