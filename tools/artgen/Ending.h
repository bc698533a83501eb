// The picture shown when the last stage is cleared: a small ray-traced scene
// of the game's pieces with a thank-you across the top.
#pragma once

#include <QImage>
#include <QRect>

namespace artgen {

constexpr int kEndingWidth = 405;
constexpr int kEndingHeight = 194;
// The game writes a credit line here, fading in from black; keep it dark.
inline QRect endingCreditArea() { return QRect(300, 172, 105, 22); }

QImage renderEnding();

}  // namespace artgen
