// Where windows and boxes stand, and how large a box's text is, as both front ends place them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>

#include "game/Layout.h"
#include "game/Placement.h"

using namespace vantrel2;
using namespace vantrel2::placement;

namespace {

TEST(Placement, AWindowMovesJustEnoughToLieWholeInTheArea) {
    const Rect vga{0, 0, 640, 480};
    struct Case {
        const char* name;
        Rect frame, area;
        // Worked from the area's far edges: a bottom at 137 + 411 = 548 passes 480, so the top
        // becomes 480 - 411 = 69. On the second screen the right edge is 640 + 800 = 1440, which
        // gives 1440 - 100 = 1340. When the window is larger than the area, the left and top edges
        // win.
        Point fitted;
    } cases[] = {
        {"inside: stays", {143, 137, 468, 411}, {0, 0, 1024, 768}, {143, 137}},
        {"past the bottom", {143, 137, 468, 411}, vga, {143, 69}},
        {"past the right", {600, 10, 100, 50}, vga, {540, 10}},
        {"past the bottom right", {600, 450, 100, 50}, vga, {540, 430}},
        {"above and left of the area", {-20, -5, 100, 50}, vga, {0, 0}},
        {"below a panel at the top", {143, 10, 100, 100}, {0, 30, 640, 450}, {143, 30}},
        {"larger than the area: its title bar stays in it", {100, 100, 700, 500}, vga, {0, 0}},
        {"on a second screen", {1400, 100, 100, 100}, {640, 0, 800, 600}, {1340, 100}},
    };
    for (const Case& c : cases) {
        const Rect fitted = FitInside(c.frame, c.area);
        EXPECT_EQ((Point{fitted.left, fitted.top}), c.fitted) << c.name;
        EXPECT_EQ(fitted.width, c.frame.width) << c.name;
        EXPECT_EQ(fitted.height, c.frame.height) << c.name;
    }
}

// A window scaled as a whole to stand in the viewport; the main window (468 x 411 with its
// frames, 359 x 524 upright) goes upright only where that shows it larger.
TEST(Placement, AWindowIsScaledToTheAreaAndTheMainWindowGoesUprightWhereThatIsLarger) {
    struct Case {
        const char* name;
        Rect area;
        // The smaller of the width's and the height's ratio, and no more than 1. In 460 x 470 the
        // usual frame gets 460 / 468, about 0.98, and the upright one only 470 / 524, about 0.90,
        // so the window stays as usual.
        double scale;  // of the usual frame
        bool upright;
    } cases[] = {
        {"a desktop screen: as it is", {0, 0, 1366, 768}, 1.0, false},
        {"a phone upright", {0, 0, 360, 640}, 360.0 / 468, true},
        {"a phone turned", {0, 0, 640, 360}, 360.0 / 411, false},
        {"a tablet upright: both whole, the usual one", {0, 0, 768, 1024}, 1.0, false},
        {"a tall narrow strip", {0, 0, 200, 1200}, 200.0 / 468, true},
        {"taller than wide, but the upright one is smaller", {0, 0, 460, 470}, 460.0 / 468, false},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(FitScale(468, 411, c.area), c.scale) << c.name;
        EXPECT_EQ(MainUpright(468, 411, 359, 524, c.area), c.upright) << c.name;
    }
    // A frame without width must not lead to a division by zero.
    EXPECT_DOUBLE_EQ(FitScale(0, 411, {0, 0, 100, 100}), 1.0) << "a window of no size";
}

// The main window on the page's screens (the area above the tools' band): at its own place as
// usual, scaled and moved no further than it must; upright in the middle, as wide as a phone
// allows when that is a twentieth larger or more.
TEST(Placement, TheMainWindowStandsUprightInTheMiddleAsWideAsAPhoneAllows) {
    const Rect usual{143, 137, 468, 411};
    struct Case {
        const char* name;
        Rect area;
        // Scaled sizes are whole pixels, rounded up: at 412 / 359 the height 524 becomes 601.4, so
        // 602, and the top is (879 - 602) / 2 = 138. A width of 360 would enlarge the window by
        // only 1 / 359, less than a twentieth, so the scale stays 1.
        MainFit fit;
    } cases[] = {
        {"a desktop screen: at its place", {0, 0, 1366, 732}, {false, 1.0, {143, 137, 468, 411}}},
        {"a tablet upright: at its place", {0, 0, 768, 988}, {false, 1.0, {143, 137, 468, 411}}},
        {"a phone turned: scaled, moved up only",
         {0, 0, 640, 324},
         {false, 324.0 / 411, {143, 0, 369, 324}}},
        {"a phone upright: a pixel wider would blur, so its own size",
         {0, 0, 360, 604},
         {true, 1.0, {0, 40, 359, 524}}},
        {"a wider phone: as wide as the screen",
         {0, 0, 412, 879},
         {true, 412.0 / 359, {0, 138, 412, 602}}},
        {"a phone with little height: scaled to it, in the middle across",
         {0, 0, 360, 500},
         {true, 500.0 / 524, {8, 0, 343, 500}}},
        {"an area below a bar", {0, 40, 390, 808}, {true, 390.0 / 359, {0, 159, 390, 570}}},
    };
    for (const Case& c : cases) {
        const MainFit fit = FitMain(usual, 359, 524, c.area);
        EXPECT_EQ(fit.upright, c.fit.upright) << c.name;
        EXPECT_DOUBLE_EQ(fit.scale, c.fit.scale) << c.name;
        EXPECT_EQ(fit.frame, c.fit.frame) << c.name;
        // FitInside leaves a frame alone when it already lies in the area, so an unchanged result
        // proves that rounding up pushed no edge outside.
        EXPECT_EQ(FitInside(fit.frame, c.area), fit.frame) << c.name << ": whole in the area";
    }
}

// The main window fitted into the area above the tools' band, the tools below it: both whole on
// the screen, the window as large as that allows.
TEST(Placement, ThePagesToolsStandBelowTheMainWindowOnTheScreen) {
    const int toolsHeight = 24;
    const int uprightHeight = 524;  // the upright frame, 359 wide
    struct Case {
        const char* name;
        Rect area;
        // Follows from the room MainArea leaves, which is the area less the tools' height and the
        // gap. Where the window fills that room's height, the gap cancels out and the tools end
        // exactly at the bottom of the area: 480 - 24 = 456.
        int toolsTop;
    } cases[] = {
        {"a desktop screen: below the window at its place",
         {0, 0, 1366, 768},
         137 + 411 + layout::kToolsGap},
        {"a phone upright: below the window in the middle",
         {0, 0, 360, 640},
         (640 - toolsHeight - layout::kToolsGap - uprightHeight) / 2 + uprightHeight +
             layout::kToolsGap},
        {"a short phone upright: the window scaled to leave room",
         {0, 0, 360, 480},
         480 - toolsHeight},
        {"a phone turned", {0, 0, 640, 360}, 360 - toolsHeight},
    };
    for (const Case& c : cases) {
        const Rect room = MainArea(c.area, toolsHeight);
        // The window is fitted to the reduced room, but the tools are then placed against the full
        // area; fitting it to the full area could leave no space for them.
        const MainFit fit = FitMain({143, 137, 468, 411}, 359, uprightHeight, room);
        const Rect& main = fit.frame;
        const Point at = ToolsPlace(main, c.area);
        EXPECT_EQ(at.top, c.toolsTop) << c.name;
        EXPECT_EQ(at.left, main.left) << c.name;
        EXPECT_LE(at.top + toolsHeight, c.area.top + c.area.height) << c.name;
        // A window that was scaled must fill the room in at least one direction, otherwise it was
        // made smaller than needed.
        EXPECT_TRUE(fit.scale == 1.0 || main.height == room.height || main.width == room.width)
            << c.name;
    }
    EXPECT_EQ(ToolsPlace({}, {10, 20, 360, 640}), (Point{10, 20})) << "no main window";
    // The tools alone need more than these 20 pixels, and the height left over stops at zero
    // instead of going negative.
    EXPECT_EQ(MainArea({0, 0, 100, 20}, toolsHeight).height, 0) << "no room at all";
}

// Upright, everything of the side stands below the board, inside the window, and nothing
// overlaps: the board, the side panel and its rows, the indicator's line and the Start button.
TEST(Placement, TheUprightMainWindowHasTheSideBelowTheBoard) {
    using namespace layout;
    const int boardBottom = kBoardPanel.top + kBoardPanel.height;
    EXPECT_GE(kUprightWidth, kBoardPanel.left + kBoardPanel.width);
    for (const Place& p : {kUprightSidePanel, kUprightStartButton}) {
        EXPECT_GE(p.top, boardBottom);
        EXPECT_LE(p.left + p.width, kUprightWidth);
        EXPECT_LE(p.top + p.height, kUprightHeight);
    }
    // The mode and the Start button share the space to the right of the side panel, with the
    // button below the indicator's line.
    EXPECT_GE(kUprightModeLeft, kUprightSidePanel.left + kUprightSidePanel.width);
    EXPECT_GE(kUprightStartButton.left, kUprightSidePanel.left + kUprightSidePanel.width);
    EXPECT_GT(kUprightStageNumberLeft, kUprightModeLeft);
    EXPECT_GT(kUprightIndicatorTop, boardBottom);
    EXPECT_GT(kUprightStartButton.top, kUprightIndicatorTop);
    EXPECT_LE(kUprightStartButton.left + kUprightStartButton.width, kUprightWidth);

    // The rows, each moved by its shift: inside the panel, in reading order (the next to the
    // right on the same line, or on a line below), none over another.
    struct Box {
        int left, top, right, bottom;
    };
    std::array<Box, 6> rows{};
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const Shift s = kUprightRowShifts[k];
        const Place& limit = kLimiters[k];
        // A box spans all that a row draws: from the higher of its picture and cross to the lower
        // end of its picture and limiter, and across to the limiter's right edge. The coordinates
        // are the side panel's own, so the check below measures from 0.
        rows[k] = {
            kRowPictureLeft + s.across, std::min(kRowPictureTops[k], kRowCrossTops[k]) + s.down,
            limit.left + limit.width + s.across,
            std::max(kRowPictureTops[k] + kRowPictureSize, limit.top + limit.height) + s.down};
        const Box& r = rows[k];
        EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= kUprightSidePanel.width &&
                    r.bottom <= kUprightSidePanel.height)
            << "row " << k;
        if (k == 0) continue;
        const Box& before = rows[k - 1];
        // Being on the same line means having the same top; otherwise the row must start at or
        // below the bottom of the one before.
        EXPECT_TRUE((r.top == before.top && r.left >= before.right) || r.top >= before.bottom)
            << "row " << k;
        // Two boxes are apart when one lies wholly to one side of the other, and touching edges
        // are allowed. Comparing with earlier rows only still covers each pair once.
        for (std::size_t j = 0; j < k; ++j)
            EXPECT_TRUE(r.left >= rows[j].right || r.right <= rows[j].left ||
                        r.top >= rows[j].bottom || r.bottom <= rows[j].top)
                << "rows " << j << " and " << k;
    }
}

TEST(Placement, AMessageBoxStandsBelowTheCaptionBesideTheWindowOrOverItsMiddle) {
    const Rect mainFrame{143, 137, 468, 411};
    const Rect lowerBoard{144, 378, 355, 150};
    const Rect wide{0, 0, 1024, 768}, narrow{0, 0, 800, 600};
    // Works on a copy, so the frames above stay as they are for the other cases. Moved by 357, the
    // main window starts at 500 and leaves too little room on its right in 800.
    const auto moved = [](Rect r, int dx) { return r.left += dx, r; };
    struct Case {
        const char* name;
        int width, height;
        Rect lower, main, area;
        // Below the caption the left is 144 + (355 - 200) / 2 = 221. Beside the window there is a
        // gap of 8: 143 + 468 + 8 = 619 on the right, 500 - 8 - 300 = 192 on the left. Over the
        // window or the area, an even leftover gives one pixel less than its half: 468 - 200 = 268
        // counts as 133, so the left is 276.
        Point place;
    } cases[] = {
        {"fits below the caption: in the middle there",
         200,
         100,
         lowerBoard,
         mainFrame,
         wide,
         {221, 403}},
        {"too tall: beside the window on the right",
         300,
         400,
         lowerBoard,
         mainFrame,
         wide,
         {619, 137}},
        {"no room on the right: on the left",
         300,
         400,
         moved(lowerBoard, 357),
         moved(mainFrame, 357),
         narrow,
         {192, 137}},
        {"no room beside it: from the caption's bottom down",
         300,
         400,
         lowerBoard,
         mainFrame,
         narrow,
         {171, 378}},
        {"no caption on view: over the window's middle", 200, 100, {}, mainFrame, wide, {276, 292}},
        {"no window: in the area's middle", 200, 100, {}, {}, wide, {411, 333}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MessageBoxPlace(c.width, c.height, c.lower, c.main, c.area), c.place) << c.name;
}

TEST(Placement, ABoxsTextIsAsLargeAsItsLinesWithinTheRoomAndScrollsBeyond) {
    // A box on a large screen: a scroll bar of 16, a title bar of 200, one OK button 80 x 30.
    BoxMeasures roomy{1000, 800, 16, 200, 80, 30, 0, 18};
    // Changes a copy of the measures; a room of 0 means that the roomy one is kept.
    const auto with = [](BoxMeasures m, int natural, int roomWidth = 0, int roomHeight = 0) {
        m.naturalWidth = natural;
        if (roomWidth) m.roomWidth = roomWidth;
        if (roomHeight) m.roomHeight = roomHeight;
        return m;
    };
    const int tallest = layout::kBoxTextHeight;
    struct Case {
        const char* name;
        BoxMeasures measures;
        int textHeight;
        // The sides take 24 together, so the title bar of 200 asks for 200 - 24 = 176 of text. A
        // narrow room also gives up the bar's 16 when nothing scrolls, as in 300 - 24 - 16 = 260.
        // In a low room the text gets what the margins and buttons leave: 200 - 24 - 10 - 30 =
        // 136.
        BoxText fit;
    } cases[] = {
        {"a short line: as wide as the title bar", with(roomy, 50), 18, {176, 18, false}},
        {"a line between: its own width", with(roomy, 300), 18, {300, 18, false}},
        {"a long line: the text width, wrapped",
         with(roomy, 900),
         54,
         {layout::kBoxTextWidth, 54, false}},
        {"no text: one line high", with(roomy, 50), 0, {176, 18, false}},
        {"as tall as the text height: whole", with(roomy, 300), tallest, {300, tallest, false}},
        {"a pixel taller: scrolls, with its bar beside",
         with(roomy, 300),
         tallest + 1,
         {316, tallest, true}},
        {"a narrow screen: no wider than the room",
         with(roomy, 900, 300),
         90,
         {300 - 24 - 16, 90, false}},
        {"a low screen: the buttons stay in reach",
         with(roomy, 300, 0, 200),
         500,
         {316, 200 - 24 - 10 - 30, true}},
        {"no room at all: one line and one pixel",
         with(roomy, 300, 10, 10),
         500,
         {1 + 16, 18, true}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FitBoxText(c.measures, c.textHeight), c.fit) << c.name;
        // The width for wrapping is known before the text's height is, so the scroll bar is added
        // beside it. Taking the bar out of that width would wrap the lines anew and make the
        // measured height wrong.
        EXPECT_EQ(BoxTextWidth(c.measures) + (c.fit.scrolls ? c.measures.scrollBar : 0),
                  c.fit.width)
            << c.name;
    }
}

}  // namespace
