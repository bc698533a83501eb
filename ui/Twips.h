// Layout in twips, drawn in pixels: 15 twips to a pixel; Qt scales for high-DPI screens.
#pragma once

#include <QPoint>
#include <QRect>

#include "game/Board.h"
#include "game/Layout.h"

namespace vantrel2::ui {

constexpr int Px(int twips) {
    // Round half up, so 5350 twips (356.7 px) is 357 px and 2200 (146.7 px) is 147 px.
    return twips >= 0 ? (twips + kTwipsPerPixel / 2) / kTwipsPerPixel
                      : -((-twips + kTwipsPerPixel / 2) / kTwipsPerPixel);
}
inline QRect PxRect(int left, int top, int width, int height) {
    return QRect(Px(left), Px(top), Px(width), Px(height));
}
inline QRect PxRect(const layout::Place& place) {
    return PxRect(place.left, place.top, place.width, place.height);
}

}  // namespace vantrel2::ui
