// The move arrows the game shows over the cell a piece would slide into.
#pragma once

#include <vector>

#include "Tiles.h"

namespace artgen {

enum class Direction { Up, Left, Down, Right };

// size is 32 (shown over a cell) or 16 (menus and small boards).
Sprite arrow(Direction direction, int size);

// arrow-up ... arrow-right and their -16 versions.
std::vector<NamedSprite> arrowSprites();

}  // namespace artgen
