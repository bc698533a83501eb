#include "game/BoardPaint.h"

#include <algorithm>
#include <cmath>

#include "game/Game.h"

namespace vantrel2::paint {
namespace {

using layout::Pixels;

constexpr layout::Colour kBlack{0, 0, 0};
constexpr layout::Colour kDarkShadow{0x40, 0x40, 0x40};  // the border's inner dark line
constexpr layout::Colour kMarkColour{255, 0, 0};         // the editor's problems
constexpr layout::Colour kRuinColour{230, 0, 0};         // the cross over a ruinous arrow
constexpr layout::Colour kThumbnailGround{0xF0, 0xF0, 0xF0};
constexpr layout::Colour kThumbnailFrame{0x80, 0x80, 0x80};

Ink System(SystemColour c) { return Ink{c, kBlack}; }
Ink Colour(layout::Colour c) { return Ink{SystemColour::None, c}; }

PaintOp Fill(Rect r, Ink ink) {
    PaintOp op;
    op.kind = OpKind::Fill;
    op.rect = r;
    op.ink = ink;
    return op;
}

PaintOp Clip(Rect r) {
    PaintOp op;
    op.kind = OpKind::Clip;
    op.rect = r;
    return op;
}

PaintOp Picture(Rect r, PictureKind picture, int index) {
    PaintOp op;
    op.kind = OpKind::Picture;
    op.rect = r;
    op.picture = picture;
    op.index = index;
    return op;
}

PaintOp Frame(Rect r, Ink ink, int thickness) {
    PaintOp op;
    op.kind = OpKind::Frame;
    op.rect = r;
    op.ink = ink;
    op.thickness = thickness;
    return op;
}

Rect Inset(Rect r, int by) {
    return {r.left + by, r.top + by, r.width - 2 * by, r.height - 2 * by};
}

Rect Intersected(Rect a, Rect b) {
    const int l = std::max(a.left, b.left), t = std::max(a.top, b.top);
    const int r = std::min(a.left + a.width, b.left + b.width);
    const int bt = std::min(a.top + a.height, b.top + b.height);
    return {l, t, std::max(0, r - l), std::max(0, bt - t)};
}

// A bright yellow frame between two black lines on the rectangle's edge, so it reads on light
// and dark cells and on a background picture: the keyboard's cursor, and the hinted arrow.
void CursorFrame(PaintList& ops, Rect r) {
    ops.push_back(Frame(r, Colour(kBlack), 1));
    ops.push_back(Frame(Inset(r, 1), Colour(layout::kCursorColour), 2));
    ops.push_back(Frame(Inset(r, 3), Colour(kBlack), 1));
}

}  // namespace

BoardScene PlayScene(const Cells& cells, const MoveState& move, int drawMode, int captionTop,
                     const std::string& caption) {
    BoardScene scene;
    scene.cells = cells;
    scene.arrowLeft = move.arrowLeft;
    scene.arrowTop = move.arrowTop;
    scene.drawMode = drawMode;
    scene.captionTop = captionTop;
    scene.caption = caption;
    return scene;
}

BoardScene SceneOf(const Form1State& f) {
    BoardScene scene = PlayScene(f.board.cells, f.move, f.Shape1DrawMode, f.Label3Top, f.Label3);
    scene.cursorCell = DrawnCursor(f);
    return scene;
}

Rect PanelRect() {
    return {0, 0, Pixels(layout::kBoardPanel.width), Pixels(layout::kBoardPanel.height)};
}

Rect CellRect(int cell) {
    return {kPanelBorder + Pixels(CellLeft(cell)), kPanelBorder + Pixels(CellTop(cell)),
            Pixels(kCellSize), Pixels(kCellSize)};
}

Rect ArrowRect(int left, int top) {
    return {kPanelBorder + Pixels(left), kPanelBorder + Pixels(top), Pixels(kCellPitch),
            Pixels(kCellPitch)};
}

Rect CaptionRect(int top) {
    return {kPanelBorder + Pixels(layout::kCaptionLeft), kPanelBorder + Pixels(top),
            Pixels(layout::kCaptionWidth), Pixels(layout::kCaptionHeight)};
}

int FittedStretch(double textWidth, int boxWidth) {
    // Leave room for the italic overhang of the last letter.
    const int room = boxWidth - 6;
    if (textWidth > room && textWidth > 0)
        return std::max(40, static_cast<int>(std::floor(room * 100.0 / textWidth)));
    return 100;
}

PaintList PaintBoard(const BoardScene& f, const TextWidth& measure) {
    PaintList ops;
    const Rect panel = PanelRect();
    const int w = panel.width, h = panel.height;
    ops.push_back(Fill(panel, System(SystemColour::Window)));

    // The sunken border of the panel, as a classic 3D picture box draws it.
    ops.push_back(Fill({0, 0, w - 1, 1}, System(SystemColour::Mid)));
    ops.push_back(Fill({0, 0, 1, h - 1}, System(SystemColour::Mid)));
    ops.push_back(Fill({1, 1, w - 3, 1}, Colour(kDarkShadow)));
    ops.push_back(Fill({1, 1, 1, h - 3}, Colour(kDarkShadow)));
    ops.push_back(Fill({0, h - 1, w, 1}, System(SystemColour::Light)));
    ops.push_back(Fill({w - 1, 0, 1, h}, System(SystemColour::Light)));
    ops.push_back(Fill({1, h - 2, w - 2, 1}, System(SystemColour::Midlight)));
    ops.push_back(Fill({w - 2, 1, 1, h - 2}, System(SystemColour::Midlight)));

    const Rect inside = Inset(panel, kPanelBorder);
    ops.push_back(Clip(inside));
    PaintOp background;
    background.kind = OpKind::Background;
    background.rect = inside;
    ops.push_back(background);

    for (int i = 0; i < kCellCount; ++i) {
        const Rect r = CellRect(i);
        const TileKind k = f.cells[static_cast<std::size_t>(i)];
        // The tile fills the cell's inside, within its one-pixel border.
        if (k != TileKind::Empty)
            ops.push_back(Picture(Inset(r, 1), PictureKind::Tile, static_cast<int>(k)));
        ops.push_back(Frame(r, Colour(kBlack), 1));
    }
    for (int a = 0; a < 4; ++a) {
        if (f.arrowLeft[a] == kParked) continue;
        ops.push_back(Picture(ArrowRect(f.arrowLeft[a], f.arrowTop[a]), PictureKind::Arrow, a));
    }

    // Black combined with what lies beneath: mode 3 (mask-not-pen) leaves it as it is, mode 2
    // (not-merge-pen) shows it inverted.
    PaintOp overlay;
    overlay.kind = OpKind::Overlay;
    overlay.rect = {kPanelBorder, kPanelBorder, Pixels(kBoardSize), Pixels(kBoardSize)};
    overlay.ink = Colour(kBlack);
    overlay.rop =
        f.drawMode == layout::kDrawInverted ? RasterOp::NotMergePen : RasterOp::MaskNotPen;
    ops.push_back(overlay);

    // The editor's marks and the cursor: frames inside the cell, drawn over the overlay.
    for (int cell : f.markedCells) {
        if (cell < 0 || cell >= kCellCount) continue;
        const Rect r = CellRect(cell);
        ops.push_back(
            Frame({r.left + 1, r.top + 1, r.width - 3, r.height - 3}, Colour(kMarkColour), 2));
    }
    if (f.cursorCell >= 0 && f.cursorCell < kCellCount) {
        CursorFrame(ops, CellRect(f.cursorCell));
    }
    // The play aids over the arrows: a red cross on each whose move ruins the stage, and the
    // hinted arrow framed as the cursor frames a cell.
    for (int arrow = 0; arrow < 4; ++arrow) {
        if (!f.ruinousArrows[arrow] || f.arrowLeft[arrow] == kParked) continue;
        PaintOp cross;
        cross.kind = OpKind::Cross;
        cross.rect = Inset(ArrowRect(f.arrowLeft[arrow], f.arrowTop[arrow]), 5);
        cross.ink = Colour(kRuinColour);
        cross.thickness = 4;
        ops.push_back(cross);
    }
    if (f.blinkArrow >= 0 && f.blinkArrow < 4 && f.arrowLeft[f.blinkArrow] != kParked) {
        CursorFrame(ops, ArrowRect(f.arrowLeft[f.blinkArrow], f.arrowTop[f.blinkArrow]));
    }

    if (f.captionTop != kParked) {
        PaintOp text;
        text.kind = OpKind::Text;
        text.rect = CaptionRect(f.captionTop);
        text.ink = Colour(layout::kCaptionColour);
        text.text = f.caption;
        text.font = layout::kCaptionFont;
        // The fonts on hand set Latin letters wider than the ones the caption was made for,
        // and "CONGRATULATIONS!" would otherwise be cut off.
        text.stretch =
            FittedStretch(measure ? measure(text.text, text.font) : 0.0, text.rect.width);
        ops.push_back(Clip(Intersected(inside, text.rect)));
        ops.push_back(text);
    }
    return ops;
}

Rect ThumbnailRect(int cell) { return {0, 0, kColumns * cell + 1, kRows * cell + 1}; }

PaintList PaintThumbnail(const Cells& cells, int cell) {
    PaintList ops;
    const Rect whole = ThumbnailRect(cell);
    ops.push_back(Fill(whole, Colour(kThumbnailGround)));
    for (int i = 0; i < kCellCount; ++i) {
        const TileKind k = cells[static_cast<std::size_t>(i)];
        if (k == TileKind::Empty) continue;
        ops.push_back(Picture({ColumnOf(i) * cell, RowOf(i) * cell, cell, cell}, PictureKind::Tile,
                              static_cast<int>(k)));
    }
    ops.push_back(Frame(whole, Colour(kThumbnailFrame), 1));
    return ops;
}

std::vector<Rect> ChangedPlaces(const PaintList& before, const PaintList& after) {
    // The operations of each list the other has too, in their order.
    std::vector<bool> keptBefore(before.size(), false), keptAfter(after.size(), false);
    for (std::size_t i = 0; i < before.size(); ++i)
        for (std::size_t j = 0; j < after.size(); ++j)
            if (!keptAfter[j] && before[i] == after[j]) {
                keptBefore[i] = keptAfter[j] = true;
                break;
            }
    std::vector<const PaintOp*> common1, common2;
    for (std::size_t i = 0; i < before.size(); ++i)
        if (keptBefore[i]) common1.push_back(&before[i]);
    for (std::size_t j = 0; j < after.size(); ++j)
        if (keptAfter[j]) common2.push_back(&after[j]);
    for (std::size_t i = 0; i < common1.size(); ++i)
        if (!(*common1[i] == *common2[i])) return {PanelRect()};

    std::vector<Rect> places;
    for (std::size_t i = 0; i < before.size(); ++i)
        if (!keptBefore[i]) places.push_back(before[i].rect);
    for (std::size_t j = 0; j < after.size(); ++j)
        if (!keptAfter[j]) places.push_back(after[j].rect);
    return places;
}

}  // namespace vantrel2::paint
