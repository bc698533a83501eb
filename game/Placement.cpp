/*
 * Computes window and message box positions as pure functions of the pixel numbers passed in, with
 * no shared state. FitMain picks the orientation through MainUpright, which compares two FitScale
 * results, then places the usual frame with FitInside or centres the upright one. A box takes two
 * steps: text is measured at BoxTextWidth, then FitBoxText gets that height with the same
 * measures, since it works the width out again.
 */
#include "game/Placement.h"

#include <algorithm>
#include <cmath>

#include "game/Layout.h"

namespace vantrel2::placement {

namespace {
// The middle as the desktop rounds it: of the first and the last pixel, rounded toward zero.
int Middle(int start, int length) { return (2 * start + length - 1) / 2; }
// The least an upright main window grows beyond its own size.
constexpr double kLeastGrowth = 1.05;
}  // namespace

Rect FitInside(const Rect& frame, const Rect& area) {
    Rect r = frame;
    if (r.left + r.width > area.left + area.width) r.left = area.left + area.width - r.width;
    if (r.top + r.height > area.top + area.height) r.top = area.top + area.height - r.height;
    // These clamps must come last so that the left and top edges win for an oversized frame: 500
    // wide in an area from 0 to 400, left becomes -100 above and 0 here.
    r.left = std::max(r.left, area.left);
    r.top = std::max(r.top, area.top);
    return r;
}

double FitScale(int width, int height, const Rect& area) {
    // Also keeps the divisions below from dividing by zero.
    if (width <= 0 || height <= 0 || area.empty()) return 1.0;
    return std::min(
        {1.0, static_cast<double>(area.width) / width, static_cast<double>(area.height) / height});
}

bool MainUpright(int width, int height, int uprightWidth, int uprightHeight, const Rect& area) {
    // Both scales stop at 1.0, so when both frames fit whole they tie and the usual one stays.
    return area.height > area.width &&
           FitScale(uprightWidth, uprightHeight, area) > FitScale(width, height, area);
}

MainFit FitMain(const Rect& usual, int uprightWidth, int uprightHeight, const Rect& area) {
    MainFit fit;
    fit.upright = MainUpright(usual.width, usual.height, uprightWidth, uprightHeight, area);
    const int width = fit.upright ? uprightWidth : usual.width;
    const int height = fit.upright ? uprightHeight : usual.height;
    fit.scale = FitScale(width, height, area);
    if (fit.upright && width > 0 && height > 0) {
        const double grown = std::min(static_cast<double>(area.width) / width,
                                      static_cast<double>(area.height) / height);
        // An upright width of 400 in an area 412 wide gives 1.03 and keeps 1.0; 440 gives 1.10,
        // taken if the height allows as much.
        if (grown >= kLeastGrowth) fit.scale = grown;
    }
    // The shown size, whole pixels that never stand past the area.
    const auto shown = [&](int length, int room) {
        // Rounding up can pass the room by a pixel when the product lands just above a whole
        // number, hence the min.
        return std::min(room, static_cast<int>(std::ceil(length * fit.scale)));
    };
    fit.frame.width = shown(width, area.width);
    fit.frame.height = shown(height, area.height);
    if (!fit.upright) {
        fit.frame = FitInside({usual.left, usual.top, fit.frame.width, fit.frame.height}, area);
        return fit;
    }
    fit.frame.left = area.left + (area.width - fit.frame.width) / 2;
    fit.frame.top = area.top + (area.height - fit.frame.height) / 2;
    return fit;
}

Rect MainArea(const Rect& area, int toolsHeight) {
    return {area.left, area.top, area.width,
            std::max(0, area.height - toolsHeight - layout::kToolsGap)};
}

Point ToolsPlace(const Rect& mainFrame, const Rect& area) {
    if (mainFrame.empty()) return {area.left, area.top};
    return {mainFrame.left, mainFrame.top + mainFrame.height + layout::kToolsGap};
}

Point MessageBoxPlace(int width, int height, const Rect& lowerBoard, const Rect& mainFrame,
                      const Rect& area) {
    if (!lowerBoard.empty()) {
        const Point below{Middle(lowerBoard.left, lowerBoard.width) - width / 2,
                          lowerBoard.top + (lowerBoard.height - height) / 2};
        // Only the height decides here; below.left is used again by the last fallback.
        if (height <= lowerBoard.height) return below;
        const int top = std::max(mainFrame.top, area.top);
        const int right = mainFrame.left + mainFrame.width + layout::kBoxGap;
        if (right + width <= area.left + area.width) return {right, top};
        const int left = mainFrame.left - layout::kBoxGap - width;
        if (left >= area.left) return {left, top};
        return {below.left, lowerBoard.top};  // no room anywhere: as little over it as can be
    }
    const Rect& over = mainFrame.empty() ? area : mainFrame;
    return {Middle(over.left, over.width) - width / 2, Middle(over.top, over.height) - height / 2};
}

int BoxTextWidth(const BoxMeasures& m) {
    const int widest = std::max(
        1, std::min(layout::kBoxTextWidth, m.roomWidth - 2 * layout::kBoxMargin - m.scrollBar));
    // Capped at widest because std::clamp needs its low bound no greater than its high one. The
    // title bar spans the margins too, so they come off its width but not off the buttons'.
    const int narrowest =
        std::min(widest, std::max(m.titleWidth - 2 * layout::kBoxMargin, m.buttonsWidth));
    return std::clamp(m.naturalWidth, narrowest, widest);
}

BoxText FitBoxText(const BoxMeasures& m, int textHeight) {
    const int width = BoxTextWidth(m);
    const int tallest = std::max(
        m.lineHeight, std::min(layout::kBoxTextHeight, m.roomHeight - 2 * layout::kBoxMargin -
                                                           layout::kBoxSpacing - m.buttonsHeight));
    // With tallest 200, a text of 200 does not scroll; one of 201 gets a view of 200 and the bar,
    // whose width BoxTextWidth already took off the room.
    if (textHeight <= tallest) return {width, std::max(textHeight, m.lineHeight), false};
    // The bar takes its own room, so the lines keep their width.
    return {width + m.scrollBar, tallest, true};
}

}  // namespace vantrel2::placement
