// Painting the board with the mouse and the keys: a press paints its cell and starts a stroke,
// a drag paints every cell it passes over as part of that stroke (one step of the history), the
// cursor moves by the arrows and paints where it stands.
#pragma once

#include <optional>
#include <vector>

#include "editor/EditHistory.h"
#include "editor/StageDocument.h"
#include "game/Board.h"
#include "game/Presses.h"

namespace vantrel2::editor {

// The edit that paints these cells of a record with a kind, both maps at once.
Edit PaintCells(const StageDocument& doc, int record, const std::vector<int>& cells, TileKind kind,
                MergeKey merge = {});

class PaintTool {
  public:
    // A press on a cell: it is painted with the kind, and a stroke starts. The cursor goes there.
    Edit Press(const StageDocument& doc, int record, int cell, TileKind kind);
    // The stroke goes on to a cell: every cell from the last one to it is painted. Nothing while
    // no stroke is on, or on the same cell.
    std::optional<Edit> DragTo(const StageDocument& doc, int record, int cell);
    // The button is up: the stroke is over.
    void Release() { dragging_ = false; }
    bool dragging() const { return dragging_; }

    int cursor() const { return cursor_; }
    void SetCursor(int cell) { cursor_ = cell; }
    // The cursor a cell towards the direction; at an edge a step towards it does nothing.
    void Step(int direction);
    // The edit that paints the cell under the cursor, a step of its own.
    Edit PaintAtCursor(const StageDocument& doc, int record, TileKind kind) const;

  private:
    int cursor_ = kCentreCell;
    bool dragging_ = false;
    TileKind kind_ = TileKind::Empty;
    int cell_ = -1;  // the cell the stroke reached
    MergeKey stroke_;
    int strokes_ = 0;
};

}  // namespace vantrel2::editor
