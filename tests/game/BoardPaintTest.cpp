// The board's drawing operations as the core makes them for every front end: the big caption's
// fit to its box, and what a front end repaints when the board changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/BoardPaint.h"
#include "game/Layout.h"

using namespace vantrel2;
using namespace vantrel2::paint;

namespace {

bool Contains(const std::vector<Rect>& places, const Rect& r) {
    return std::find(places.begin(), places.end(), r) != places.end();
}

}  // namespace

// A text keeps its own width while it fits the caption's box less 6 pixels for the italic
// overhang; past that it is condensed just enough, and never below 40 percent.
TEST(BoardPaint, ACaptionIsCondensedOnlyAsFarAsItsBoxNeeds) {
    struct Case {
        double width;
        int stretch;
    };
    const int box = 289, room = box - 6;
    for (const Case& c : std::vector<Case>{{0, 100},
                                           {120.5, 100},
                                           {room, 100},
                                           {room + 0.5, 99},
                                           {room * 2.0, 50},
                                           {room * 2.5, 40},
                                           {room * 10.0, 40}})
        EXPECT_EQ(FittedStretch(c.width, box), c.stretch) << c.width;
}

// The caption is measured in the front end's own font and condensed by what it measured.
TEST(BoardPaint, TheCaptionIsFittedByTheFrontEndsMeasure) {
    BoardScene scene;
    scene.captionTop = layout::kCaptionShownTop;
    scene.caption = "CONGRATULATIONS!";
    std::vector<std::string> measured;
    const PaintList ops = PaintBoard(scene, [&](const std::string& text, const layout::Font& font) {
        measured.push_back(text);
        EXPECT_TRUE(font.mincho && font.bold && font.italic);
        EXPECT_EQ(font.points, layout::kCaptionFont.points);
        return 2.0 * (CaptionRect(scene.captionTop).width - 6);
    });
    EXPECT_EQ(measured, std::vector<std::string>{"CONGRATULATIONS!"});
    const auto text = std::find_if(ops.begin(), ops.end(),
                                   [](const PaintOp& op) { return op.kind == OpKind::Text; });
    ASSERT_NE(text, ops.end());
    EXPECT_EQ(text->stretch, 50);
    EXPECT_EQ(text->rect, CaptionRect(layout::kCaptionShownTop));
    // The caption lies over everything else, clipped to its box within the panel's inside.
    EXPECT_EQ(text + 1, ops.end());
    EXPECT_EQ((text - 1)->kind, OpKind::Clip);
}

// A piece that advances repaints the two cells it left and reached, and nothing else; the same
// operations in another order (one picture over another the other way round) repaint the whole
// panel.
TEST(BoardPaint, WhatChangedIsRepaintedAndNothingElse) {
    BoardScene before;
    before.cells[60] = TileKind::BlueGem;
    BoardScene after;
    after.cells[61] = TileKind::BlueGem;
    const std::vector<Rect> places = ChangedPlaces(PaintBoard(before, {}), PaintBoard(after, {}));
    ASSERT_EQ(places.size(), 2u);
    const auto inside = [](int cell) {
        const Rect r = CellRect(cell);
        return Rect{r.left + 1, r.top + 1, r.width - 2, r.height - 2};
    };
    EXPECT_TRUE(Contains(places, inside(60)));
    EXPECT_TRUE(Contains(places, inside(61)));
    EXPECT_TRUE(ChangedPlaces(PaintBoard(after, {}), PaintBoard(after, {})).empty());

    PaintList one = PaintBoard(after, {});
    PaintOp up, left;
    up.kind = left.kind = OpKind::Picture;
    up.picture = left.picture = PictureKind::Arrow;
    up.index = Up;
    left.index = Left;
    up.rect = left.rect = ArrowRect(CellLeft(9), CellTop(9));
    PaintList other = one;
    one.push_back(up);
    one.push_back(left);
    other.push_back(left);
    other.push_back(up);
    EXPECT_EQ(ChangedPlaces(one, other), std::vector<Rect>{PanelRect()});
}
