// Layout in twips, drawn in pixels: 15 twips to a pixel; Qt scales for high-DPI screens.
#pragma once

#include <QPoint>
#include <QRect>

#include "game/Board.h"
#include "game/Layout.h"

namespace vantrel2::ui {

constexpr int Px(int twips) { return layout::Pixels(twips); }
inline QRect PxRect(int left, int top, int width, int height) {
    return QRect(Px(left), Px(top), Px(width), Px(height));
}
inline QRect PxRect(const layout::Place& place) {
    return PxRect(place.left, place.top, place.width, place.height);
}

}  // namespace vantrel2::ui
