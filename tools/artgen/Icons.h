// The window icon at the larger sizes a desktop asks for, drawn with
// smooth vector shapes at each size (the 32 x 32 one is pixel art, in Tiles).
#pragma once

#include <QImage>

namespace artgen {

QImage iconImage(int size);

}  // namespace artgen
