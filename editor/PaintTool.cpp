/*
 * Turns presses, drags and cursor paints into edits of one record's tile and overlay maps, which
 * are returned to the caller rather than applied here.
 */
#include "editor/PaintTool.h"

#include "editor/Painting.h"

namespace vantrel2::editor {

Edit PaintCells(const StageDocument& doc, int record, const std::vector<int>& cells, TileKind kind,
                MergeKey merge) {
    const int tile = doc.ItemOf(ItemRole::TileMap), overlay = doc.ItemOf(ItemRole::OverlayMap);
    std::string tileMap = doc.item(record, tile), overlayMap = doc.item(record, overlay);
    for (int cell : cells) PaintCell(tileMap, overlayMap, cell, kind);
    return SetItems(doc, record, {{tile, tileMap}, {overlay, overlayMap}}, merge);
}

Edit PaintTool::Press(const StageDocument& doc, int record, int cell, TileKind kind) {
    dragging_ = true;
    kind_ = kind;
    cell_ = cell;
    // A new number for each press, handed on to every DragTo of the stroke, lets its edits merge
    // into one history step.
    stroke_ = MergeKey::StrokeNumber(++strokes_);
    cursor_ = cell;
    return PaintCells(doc, record, {cell}, kind_, stroke_);
}

std::optional<Edit> PaintTool::DragTo(const StageDocument& doc, int record, int cell) {
    // A negative cell leaves cell_ as it was, so a drag that comes back joins up from the last
    // cell reached.
    if (!dragging_ || cell < 0 || cell == cell_) return std::nullopt;
    Edit edit = PaintCells(doc, record, CellsBetween(cell_, cell), kind_, stroke_);
    cell_ = cell;
    cursor_ = cell;
    return edit;
}

void PaintTool::Step(int direction) { cursor_ = StepCursor(cursor_, direction); }

Edit PaintTool::PaintAtCursor(const StageDocument& doc, int record, TileKind kind) const {
    return PaintCells(doc, record, {cursor_}, kind);
}

}  // namespace vantrel2::editor
