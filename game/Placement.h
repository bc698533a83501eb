// Where the game's windows and message boxes stand on a screen, and how large a box's text is:
// plain geometry on pixels, the same on the desktop and on the page. A front end measures what
// only it can (its frames, fonts and the screen's free area) and hands the numbers in.
#pragma once

namespace vantrel2::placement {

// A rectangle in pixels; one without width or height is none.
struct Rect {
    int left = 0, top = 0, width = 0, height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

struct Point {
    int left = 0, top = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

// The frame moved just enough to lie inside the area. A frame larger than the area keeps its
// top-left corner, and so its title bar, inside it.
Rect FitInside(const Rect& frame, const Rect& area);

// How much a window of this size is scaled to stand whole in the area: as much as the area
// allows, and never larger than it is.
double FitScale(int width, int height, const Rect& area);

// Whether the main window stands upright (layout::kUprightWidth): when its upright frame, scaled
// to fit the area, is shown larger than its usual one. Sizes are the frames' in pixels.
bool MainUpright(int width, int height, int uprightWidth, int uprightHeight, const Rect& area);

// The main window on a screen: upright or not (MainUpright), how much it is scaled, and its frame
// there (at the size it is shown). Shown the usual way it is scaled by FitScale and stands at its
// own place, moved just enough to lie whole in the area (FitInside). Upright it stands in the
// middle of the area, as large as the area allows, larger than its own size too (a phone's width
// is its board's width), but only when that shows it at least a twentieth larger: a pixel or two
// more would only blur its pictures. usual is the usual frame at the window's own place; sizes
// are the frames' in pixels.
struct MainFit {
    bool upright = false;
    double scale = 1.0;
    Rect frame;
    friend bool operator==(const MainFit&, const MainFit&) = default;
};
MainFit FitMain(const Rect& usual, int uprightWidth, int uprightHeight, const Rect& area);

// The page's own tools stand below the main window's frame (at its left, layout::kToolsGap under
// it), or at the area's top-left without one. So that they stay whole on the screen, the main
// window is fitted into the area less a band at its bottom as tall as the tools and the gap.
Rect MainArea(const Rect& area, int toolsHeight);
Point ToolsPlace(const Rect& mainFrame, const Rect& area);

// Where a message box's frame (of this width and height) goes. While the big caption stands over
// the board, the box goes over the lower part of the board below it (lowerBoard), when it fits
// there; otherwise beside the main window's frame, right or left, where the area has room.
// Without a caption on view (lowerBoard empty) it stands over the middle of the main window, or of
// the area without one (mainFrame empty).
Point MessageBoxPlace(int width, int height, const Rect& lowerBoard, const Rect& mainFrame,
                      const Rect& area);

// What the front end measures of a message box before its text is sized, in pixels.
struct BoxMeasures {
    int roomWidth = 0, roomHeight = 0;  // the screen's area less the box's frame
    int scrollBar = 0;                  // the width of a vertical scroll bar
    int titleWidth = 0;                 // the whole title bar with its title, icon and buttons
    int buttonsWidth = 0, buttonsHeight = 0;  // the row of buttons below the text
    int naturalWidth = 0;  // the text's longest line, unwrapped (with a pixel for the caret)
    int lineHeight = 0;    // one line of text
};

// The width the text is laid out at: its longest line, but no wider than the box's text width
// or the room and no narrower than the title bar or the buttons.
int BoxTextWidth(const BoxMeasures& m);

// The text's view, once the front end has measured the text's height laid out at BoxTextWidth:
// as tall as the text, unless that is taller than the room or the box's text height; then it
// scrolls, and its bar is added beside the lines.
struct BoxText {
    int width = 0, height = 0;
    bool scrolls = false;
    friend bool operator==(const BoxText&, const BoxText&) = default;
};
BoxText FitBoxText(const BoxMeasures& m, int textHeight);

}  // namespace vantrel2::placement
