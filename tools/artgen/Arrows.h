// The move arrows the game shows over the cell a piece would slide into.
#pragma once

#include <vector>

#include "Tiles.h"

namespace artgen {

enum class Direction { Up, Left, Down, Right };  // as the game numbers its arrows

// size is 32 (shown over a cell) or 16 (menus and small boards).
Sprite arrow(Direction direction, int size);

// The game's arrow pictures (kArrowPictures) and their -16 versions.
std::vector<NamedSprite> arrowSprites();

}  // namespace artgen
