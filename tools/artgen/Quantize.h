// Reduces a true-colour picture to an indexed one of at most 256 colours.
#pragma once

#include <QImage>
#include <functional>

namespace artgen {

// Median cut palette plus error diffusion. `keepDark(x, y)` marks pixels that
// must map to a colour whose channels all stay below `darkLimit`.
QImage quantize(const QImage& image, int colours, const std::function<bool(int, int)>& keepDark,
                int darkLimit);

}  // namespace artgen
