// Where every window and control of the game stands, in twips (15 to a pixel at 96 dots per
// inch), with the fonts and colours of the texts. The desktop and the browser front ends both
// lay their windows out from here.
#pragma once

#include <array>
#include <cstdint>

#include "game/Board.h"
#include "game/Texts.h"

namespace vantrel2::layout {

struct Place {
    int left, top, width, height;
};

// Twips as pixels, rounded half up: 5350 twips (356.7 px) is 357 px and 2200 (146.7 px) 147.
constexpr int Pixels(int twips) {
    return twips >= 0 ? (twips + kTwipsPerPixel / 2) / kTwipsPerPixel
                      : -((-twips + kTwipsPerPixel / 2) / kTwipsPerPixel);
}

struct Colour {
    std::uint8_t red, green, blue;
};

// A font by its Japanese name: "ＭＳ Ｐゴシック" (gothic) or "ＭＳ Ｐ明朝" (mincho).
struct Font {
    bool mincho;
    double points;
    bool bold;
    bool italic;
};

// --- The main window (Form1) -------------------------------------------------------------
inline constexpr int kForm1Left = 2145, kForm1Top = 2055;      // on the screen
inline constexpr int kForm1Width = 6990, kForm1Height = 5535;  // the client below the menu bar

// The board panel, with its sunken border; everything on the board is placed from the top-left
// corner of its inside.
inline constexpr Place kBoardPanel{0, 120, 5350, 5355};

// The big caption, a fixed box over the board.
inline constexpr int kCaptionLeft = 600, kCaptionWidth = 4335, kCaptionHeight = 855;
inline constexpr int kCaptionDesignTop = 2160;  // as laid out, before start-up parks it
inline constexpr int kCaptionShownTop = 2200;   // over the middle of the cleared board
inline constexpr Font kCaptionFont{true, 36, true, true};
inline constexpr Colour kCaptionColour{128, 0, 0};

// The overlay rectangle's draw modes.
enum DrawMode : int {
    kDrawInverted = 2,   // not-merge-pen with black: everything beneath shows inverted
    kDrawUnchanged = 3,  // mask-not-pen with black: everything beneath shows as it is
};

// How a clear looks, in the game and in the editor's test play: the board inverted, the big
// caption over its middle.
struct ClearLook {
    int drawMode;
    int captionTop;
    const Text* caption;
};
inline constexpr ClearLook kClearLook{kDrawInverted, kCaptionShownTop, &text::kStageClear};

// The side panel and its rows: the picture, "×" and the limit of kinds 1 to 6.
inline constexpr Place kSidePanel{5520, 120, 1335, 4095};
inline constexpr int kRowPictureLeft = 120, kRowPictureSize = 480;
inline constexpr int kRowCrossLeft = 630;
inline constexpr std::array<int, 6> kRowPictureTops{360, 960, 1560, 2160, 2760, 3360};
inline constexpr std::array<int, 6> kRowCrossTops{450, 1050, 1650, 2250, 2850, 3450};
// Limiter(0) to Limiter(4): fixed right-aligned boxes; Limiter(5), the plate's "∞", is sized to
// its text.
inline constexpr std::array<Place, 6> kLimiters{{{910, 460, 320, 285},
                                                 {910, 1070, 320, 285},
                                                 {910, 1670, 320, 285},
                                                 {910, 2260, 320, 285},
                                                 {910, 2860, 320, 285},
                                                 {930, 3465, 345, 315}}};
inline constexpr Font kCrossFont{false, 15.75, true, false};  // also the plate's "∞"
inline constexpr Font kLimitFont{false, 14.25, true, false};

// The stage indicator below the side panel, and the Start button.
inline constexpr int kModeLeft = 5520, kStageNumberLeft = 6480, kIndicatorTop = 4440;
inline constexpr Font kIndicatorFont{false, 12, true, false};
inline constexpr Colour kModeColour{0, 0, 192};
inline constexpr Colour kStageNumberColour{255, 0, 0};
inline constexpr Place kStartButton{5520, 4800, 1335, 615};

// The main window upright, on a screen taller than wide where that shows the board larger
// (placement::MainUpright): the board as it is, and below it, in the same order, the side panel
// and at its right the stage indicator over the Start button. The side panel's six rows stand in
// two lines of three there (kinds 1 to 3, then 4 to 6), each row as in the usual panel, moved by
// its shift, so that the window is hardly taller than wide and the board takes a phone's width.
inline constexpr int kUprightWidth = 5350, kUprightHeight = 7215;  // the client
inline constexpr Place kUprightSidePanel{0, 5595, 3735, 1560};
struct Shift {
    int across, down;
};
inline constexpr int kUprightRowPitch = 1200;  // from one row's left to the next's in a line
inline constexpr std::array<Shift, 6> kUprightRowShifts{{{0, -120},
                                                         {kUprightRowPitch, -720},
                                                         {2 * kUprightRowPitch, -1320},
                                                         {0, -1320},
                                                         {kUprightRowPitch, -1920},
                                                         {2 * kUprightRowPitch, -2520}}};
inline constexpr int kUprightModeLeft = 3900, kUprightStageNumberLeft = 4860;
inline constexpr int kUprightIndicatorTop = 6180;
inline constexpr Place kUprightStartButton{3900, 6540, 1335, 615};

// The play aids' note: over the side panel, from its top down as far as its text needs, while
// it is shown (till the next press or key); the board stays clear.
inline constexpr Place kAidNote{5520, 120, 1335, 4095};
inline constexpr Font kAidNoteFont{false, 9, true, false};
inline constexpr Colour kAidNoteGround{255, 255, 225};
inline constexpr Colour kAidNoteColour{0, 0, 0};

// --- The game's message box, on the desktop and on the page ---------------------------------
inline constexpr int kBoxTextWidth = 440;                // pixels; longer lines wrap
inline constexpr int kBoxTextHeight = 360;               // pixels; more text scrolls
inline constexpr int kBoxMargin = 12, kBoxSpacing = 10;  // pixels
inline constexpr int kBoxGap = 8;  // pixels between a box beside the main window and the window
// The page's own tools (its bar below the main window), this many pixels under the window.
inline constexpr int kToolsGap = 12;
inline constexpr int kBoxMaxRun = 1000;    // characters in a run without a place to break
inline constexpr int kBoxMaxText = 40000;  // characters in all

// The keyboard's cell cursor: a frame of this colour between two black lines.
inline constexpr Colour kCursorColour{255, 214, 0};

// --- The options dialog (Form2) ----------------------------------------------------------
inline constexpr int kForm2Left = 1245, kForm2Top = 1515;
inline constexpr int kForm2Width = 3600, kForm2Height = 2085;
inline constexpr Place kOptionsPage{0, 0, 3615, 2055};  // each of the two pages
inline constexpr Font kPageTitleFont{false, 14.25, true, false};

// The speed page.
inline constexpr Place kSpeedApply{1080, 1440, 1575, 495};
inline constexpr Place kSpeedBar{360, 720, 2895, 255};
inline constexpr Place kSpeedValue{840, 1080, 1605, 240};
inline constexpr Font kSpeedValueFont{false, 12, false, false};
inline constexpr Place kSpeedTitle{360, 240, 2910, 285};        // in front
inline constexpr Place kSpeedTitleShadow{370, 250, 3135, 375};  // behind, a fixed box
inline constexpr Colour kSpeedTitleColour{192, 64, 0};
inline constexpr Colour kSpeedTitleShadowColour{255, 128, 128};

// The stage page.
inline constexpr Place kStageCancel{360, 1440, 1335, 495};
inline constexpr Place kStageBar{360, 720, 2895, 255};
inline constexpr Place kStageApply{2040, 1440, 1335, 495};
inline constexpr Place kStageTitle{820, 240, 1710, 285};  // in front
inline constexpr Place kStageValue{2040, 1080, 1185, 225};
inline constexpr Font kStageValueFont{false, 11.25, true, false};
inline constexpr Place kStageTitleShadow{840, 240, 1710, 285};  // behind
inline constexpr Colour kStageTitleColour{128, 128, 0};
inline constexpr Colour kStageTitleShadowColour{255, 255, 0};

// --- The ending window (Form3) -----------------------------------------------------------
inline constexpr int kForm3Left = 1065, kForm3Top = 3615;
inline constexpr int kForm3Width = 6060, kForm3Height = 2865;
inline constexpr Place kCurtain{0, 0, 6135, 2895};
inline constexpr int kCreditLeft = 4560, kCreditTop = 2640;
inline constexpr Place kEndingPicture{0, 0, 6075, 2910};

}  // namespace vantrel2::layout
