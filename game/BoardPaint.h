// The board panel as a list of drawing operations: the front ends (the desktop's board view,
// the page's canvas, the stage editor's board and its record pictures) carry them out in order
// and decide nothing of the board's look themselves. Places are in pixels inside the panel,
// its sunken border included.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/Board.h"
#include "game/Layout.h"
#include "game/Presses.h"

namespace vantrel2 {
struct Form1State;
}

namespace vantrel2::paint {

// A rectangle of pixels: the pixels from left to left + width - 1, top to top + height - 1.
struct Rect {
    int left = 0, top = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;
};

// The colours of the window system, which each front end takes from its own palette, and the
// game's own colours.
enum class SystemColour : std::uint8_t { None, Window, Mid, Light, Midlight };
struct Ink {
    SystemColour system = SystemColour::None;
    layout::Colour colour{0, 0, 0};  // when system is None
    bool operator==(const Ink& o) const {
        return system == o.system &&
               (system != SystemColour::None ||
                (colour.red == o.colour.red && colour.green == o.colour.green &&
                 colour.blue == o.colour.blue));
    }
};

// The raster operations the overlay rectangle combines its pen with what lies beneath.
enum class RasterOp : std::uint8_t {
    NotMergePen,  // NOT (pen OR beneath): with black, the inverse of what lies beneath
    MaskNotPen,   // beneath AND NOT pen: with black, what lies beneath as it is
};

enum class OpKind : std::uint8_t {
    Fill,        // rect filled with ink
    Clip,        // what follows is drawn only inside rect (in place of the clip before)
    Background,  // the background picture at its own size, its top-left corner at rect's
    Picture,     // a picture scaled into rect: a tile kind's, or an arrow's
    Frame,       // a ring of `thickness` pixels of ink just inside rect
    Overlay,     // rect filled with ink through the raster operation
    Text,        // text in rect, left and top aligned, clipped to rect, condensed to `stretch`
    Cross,       // the two diagonals of rect, `thickness` pixels of ink with one black pixel
                 // round them, so the cross reads on any colour and in grey
};

enum class PictureKind : std::uint8_t { Tile, Arrow };

struct PaintOp {
    OpKind kind = OpKind::Fill;
    Rect rect;
    Ink ink;
    int thickness = 1;                          // Frame
    PictureKind picture = PictureKind::Tile;    // Picture
    int index = 0;                              // Picture: the TileKind, or the arrow 0..3
    RasterOp rop = RasterOp::MaskNotPen;        // Overlay
    std::string text;                           // Text
    layout::Font font{false, 9, false, false};  // Text
    int stretch = 100;                          // Text: the width in percent of the font's own
    bool operator==(const PaintOp& o) const {
        return kind == o.kind && rect == o.rect && ink == o.ink && thickness == o.thickness &&
               picture == o.picture && index == o.index && rop == o.rop && text == o.text &&
               font.mincho == o.font.mincho && font.points == o.font.points &&
               font.bold == o.font.bold && font.italic == o.font.italic && stretch == o.stretch;
    }
};
using PaintList = std::vector<PaintOp>;

// What the board shows. Places are in twips inside the panel, as the game keeps them.
struct BoardScene {
    Cells cells{};
    std::array<int, 4> arrowLeft{kParked, kParked, kParked, kParked};  // Arrow(0..3)
    std::array<int, 4> arrowTop{};
    int drawMode = layout::kDrawUnchanged;  // the overlay rectangle's
    int captionTop = kParked;               // the big caption's
    std::string caption;
    int cursorCell = kNoCursor;           // a cell framed for the keyboard, or none
    std::vector<int> markedCells;         // cells framed as wrong (the editor's problems)
    std::array<bool, 4> ruinousArrows{};  // arrows crossed out: their move ruins the stage
    int blinkArrow = -1;                  // an arrow framed for the hint, or none
    bool operator==(const BoardScene&) const = default;
};

// A board in play: its cells, the arrows of the selection, the overlay and the big caption.
BoardScene PlayScene(const Cells& cells, const MoveState& move, int drawMode, int captionTop,
                     const std::string& caption);
// The main window's board, with the keyboard's cursor where DrawnCursor puts it.
BoardScene SceneOf(const Form1State& f);

// How wide a text is set in a font, in pixels, as the front end's own fonts set it.
using TextWidth = std::function<double(const std::string& text, const layout::Font& font)>;

inline constexpr int kPanelBorder = 2;  // the sunken border of the board panel, in pixels

// The board panel's size in pixels.
Rect PanelRect();
// The place of a cell, an arrow and the big caption on the panel, in pixels.
Rect CellRect(int cell);
Rect ArrowRect(int left, int top);
Rect CaptionRect(int top);

// The width, in percent, at which a text of this width fits a box: as it is where it fits,
// condensed (to no less than 40) where the front end's font would run past the box, leaving
// room for the italic overhang of the last letter.
int FittedStretch(double textWidth, int boxWidth);

// The whole panel: the window's colour, the sunken border, the background picture at its own
// size, the cells from Block(0) up (a higher index in front) each with its one-pixel border,
// the arrows from Arrow(0) up, the overlay rectangle through its raster operation, the editor's
// marks, the keyboard's cursor, the crosses over ruinous arrows and the hinted arrow's frame,
// and the big caption over all of it.
PaintList PaintBoard(const BoardScene& scene, const TextWidth& measure);

// The stage editor's small picture of a board for its record list: each cell's tile in
// `cell` pixels on the window's colour, in a grey frame.
Rect ThumbnailRect(int cell);
PaintList PaintThumbnail(const Cells& cells, int cell);

// Where two lists differ: the places of the operations only one of them has, or the whole
// panel when the ones both have stand in another order. What a front end repaints when the
// list changes.
std::vector<Rect> ChangedPlaces(const PaintList& before, const PaintList& after);

}  // namespace vantrel2::paint
