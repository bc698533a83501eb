// Where a test presses on the board widget, as a player aims: the middle of a cell, the cells
// standing at a pitch of 32 pixels inside the panel's border.
#pragma once

#include <QPoint>

#include "game/Board.h"
#include "ui/BoardView.h"

namespace vantrel2::testing {

inline QPoint CellCentre(int cell) {
    return QPoint(ui::BoardView::kBorder + 32 * ColumnOf(cell) + 16,
                  ui::BoardView::kBorder + 32 * RowOf(cell) + 16);
}

}  // namespace vantrel2::testing
