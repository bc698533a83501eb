// Where the game's windows stand on the screen: at their own places, moved just enough to lie
// whole on the screen's available area, so that nothing is lost on a small screen.
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace vantrel2::ui {

// The core's placing (game/Placement.h) on Qt's rectangles.
QRect FitInside(const QRect& frame, const QRect& area);

// The available area (without panels and docks) of the screen under the point, or of the primary
// screen when no screen lies there.
QRect AvailableAreaAt(const QPoint& point);

// The frame the window manager puts around the window; before the window is framed, that of a
// window already on view (the window manager frames the game's windows alike), or none.
QMargins FrameMargins(const QWidget* window);

// Puts a top-level window with the top-left corner of its frame at place (pixels) as far as the
// screen allows. Once the window manager has framed the window, its frame is checked again.
void PlaceWindow(QWidget* window, const QPoint& place);

QPoint MessageBoxPlace(const QSize& frame, const QRect& lowerBoard, const QRect& mainFrame,
                       const QRect& area);

}  // namespace vantrel2::ui
