// The board's pieces, 32 x 32 in the sixteen VGA colours.
#pragma once

#include <QString>
#include <vector>

#include "Sprite.h"

namespace artgen {

struct NamedSprite {
    QString name;  // file name without ".png"
    Sprite sprite;
};

// Colours of one gem: shadow side, table, lit side, and how far the lit
// facets lean towards the light colour (in quarters of the 2x2 pattern).
struct GemColours {
    Colour dark;
    Colour mid;
    Colour light;
    int sideQuarters;
    int topQuarters;
};

extern const GemColours kBlueGem;
extern const GemColours kSilverGem;
extern const GemColours kGreenGem;
extern const GemColours kMagentaGem;
extern const GemColours kRedGem;

// The octagonal cut, 32 x 32: the blue gem's, and the window icon's when
// `bold` (it fills the whole square and cuts a larger glint). The other
// colours have cuts of their own, so that no two gems share an outline.
Sprite gem(const GemColours& colours, bool bold = false);

// Every piece of assets/tiles/, in a fixed order.
std::vector<NamedSprite> tileSprites();

// The window icon at 32 x 32: an octagonal ruby.
Sprite icon32();

}  // namespace artgen
