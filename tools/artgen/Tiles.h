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

// size 32; `bold` fills the whole square and cuts a larger glint (the icon).
Sprite gem(const GemColours& colours, bool bold = false);

// Every piece of assets/tiles/, in a fixed order.
std::vector<NamedSprite> tileSprites();

// The window icon at 32 x 32: the red gem, bolder.
Sprite icon32();

}  // namespace artgen
