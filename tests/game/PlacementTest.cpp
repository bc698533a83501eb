// Where windows and boxes stand, and how large a box's text is, as both front ends place them.
#include <gtest/gtest.h>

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
// frames, 359 x 692 upright) goes upright only where that shows it larger.
TEST(Placement, AWindowIsScaledToTheAreaAndTheMainWindowGoesUprightWhereThatIsLarger) {
    struct Case {
        const char* name;
        Rect area;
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
        EXPECT_EQ(MainUpright(468, 411, 359, 692, c.area), c.upright) << c.name;
    }
    EXPECT_DOUBLE_EQ(FitScale(0, 411, {0, 0, 100, 100}), 1.0) << "a window of no size";
}

// Upright, everything of the side stands below the board, inside the window, and nothing
// overlaps: the board, the side panel, the indicator's line and the Start button.
// The main window fitted into the area above the tools' band, the tools below it: both whole on
// the screen, the window as large as that allows.
TEST(Placement, ThePagesToolsStandBelowTheMainWindowOnTheScreen) {
    const int toolsHeight = 24;
    struct Case {
        const char* name;
        Rect area;
        int width, height;  // the main window's frame
        int toolsTop;
    } cases[] = {
        {"a desktop screen: below the window at its place",
         {0, 0, 1366, 768},
         468,
         411,
         137 + 411 + layout::kToolsGap},
        {"a phone upright: the window scaled to leave room",
         {0, 0, 360, 640},
         359,
         692,
         640 - toolsHeight},
        {"a phone turned", {0, 0, 640, 360}, 468, 411, 360 - toolsHeight},
    };
    for (const Case& c : cases) {
        const Rect room = MainArea(c.area, toolsHeight);
        const double scale = FitScale(c.width, c.height, room);
        const Rect main = FitInside(
            {143, 137, static_cast<int>(c.width * scale), static_cast<int>(c.height * scale)},
            room);
        const Point at = ToolsPlace(main, c.area);
        EXPECT_EQ(at.top, c.toolsTop) << c.name;
        EXPECT_EQ(at.left, main.left) << c.name;
        EXPECT_LE(at.top + toolsHeight, c.area.top + c.area.height) << c.name;
        EXPECT_TRUE(scale == 1.0 || main.height == room.height || main.width == room.width)
            << c.name;
    }
    EXPECT_EQ(ToolsPlace({}, {10, 20, 360, 640}), (Point{10, 20})) << "no main window";
    EXPECT_EQ(MainArea({0, 0, 100, 20}, toolsHeight).height, 0) << "no room at all";
}

TEST(Placement, TheUprightMainWindowHasTheSideBelowTheBoard) {
    using namespace layout;
    const int boardBottom = kBoardPanel.top + kBoardPanel.height;
    EXPECT_GE(kUprightWidth, kBoardPanel.left + kBoardPanel.width);
    for (const Place& p : {kUprightSidePanel, kUprightStartButton}) {
        EXPECT_GE(p.top, boardBottom);
        EXPECT_LE(p.left + p.width, kUprightWidth);
        EXPECT_LE(p.top + p.height, kUprightHeight);
    }
    EXPECT_GE(kUprightModeLeft, kUprightSidePanel.left + kUprightSidePanel.width);
    EXPECT_GE(kUprightStartButton.left, kUprightSidePanel.left + kUprightSidePanel.width);
    EXPECT_GT(kUprightStageNumberLeft, kUprightModeLeft);
    EXPECT_GT(kUprightIndicatorTop, boardBottom);
    EXPECT_GT(kUprightStartButton.top, kUprightIndicatorTop);
    EXPECT_LE(kUprightStartButton.left + kUprightStartButton.width, kUprightWidth);
}

TEST(Placement, AMessageBoxStandsBelowTheCaptionBesideTheWindowOrOverItsMiddle) {
    const Rect mainFrame{143, 137, 468, 411};
    const Rect lowerBoard{144, 378, 355, 150};
    const Rect wide{0, 0, 1024, 768}, narrow{0, 0, 800, 600};
    const auto moved = [](Rect r, int dx) { return r.left += dx, r; };
    struct Case {
        const char* name;
        int width, height;
        Rect lower, main, area;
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
        EXPECT_EQ(BoxTextWidth(c.measures) + (c.fit.scrolls ? c.measures.scrollBar : 0),
                  c.fit.width)
            << c.name;
    }
}

}  // namespace
