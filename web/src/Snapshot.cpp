/*
 * Writes the game out as JSON for the page: StateJson gives the state of play, ConfigJson the
 * measures, tables and texts the page works with. Both append to one string with the help of small
 * writers for lists, colours, fonts and places, so each writer has to keep its own commas and
 * brackets right. Free text goes through JsonString, which quotes and escapes it. Besides the
 * board's cells the state carries the drawing operations that show them, and for these the core is
 * handed a function that measures text on the page's canvas.
 */
#include "web/src/Snapshot.h"

#include <emscripten.h>

#include <cstdio>

#include "files/SafeFile.h"
#include "files/SettingsFile.h"
#include "game/BoardPaint.h"
#include "game/Layout.h"
#include "game/Menus.h"
#include "game/PageTexts.h"
#include "game/Pictures.h"
#include "game/TileKinds.h"
#include "web/src/AidText.h"
#include "web/src/WebPlatform.h"

// How wide the page's canvas sets a text in a font of the game's layout (its JSON), in
// pixels; 0 before the page's view is there to measure.
EM_JS(double, page_text_width, (const char* text, const char* font), {
    return Module.textWidth ? Module.textWidth(UTF8ToString(text), JSON.parse(UTF8ToString(font)))
                            : 0;
});

namespace vantrel2::web {
namespace {

// Takes any container with size() and an index whose elements std::to_string accepts, so the
// arrows' positions and the layout's row tops both go through it. An empty one gives [].
template <typename Array>
std::string Numbers(const Array& values) {
    std::string out = "[";
    for (std::size_t i = 0; i < values.size(); ++i)
        out += (i ? "," : "") + std::to_string(values[i]);
    return out + "]";
}

// The elements need only convert to std::string, so a table of C strings such as kPictureFormats
// works as well as a list of std::string; a null pointer among them is not allowed.
template <typename Array>
std::string Strings(const Array& values) {
    std::string out = "[";
    for (std::size_t i = 0; i < values.size(); ++i) out += (i ? "," : "") + JsonString(values[i]);
    return out + "]";
}

// The result is a C string, and two C strings cannot be joined with +; that is why several callers
// wrap it in std::string first.
const char* Bool(bool b) { return b ? "true" : "false"; }

// The page knows its texts by their names without the "k": kShareLink as shareLink.
std::string PageTextKey(std::string_view name) {
    std::string key(name.substr(1));
    // The sum holds only for an ASCII capital: 'S' lies 18 after 'A', and 18 after 'a' is 's'. The
    // names in the text lists must therefore have a capital as their second letter.
    key[0] = static_cast<char>(key[0] - 'A' + 'a');
    return key;
}

std::string FontJson(const layout::Font& f) {
    // %g writes 9.0 as 9 and 11.25 as 11.25. It gives at most six significant digits, so even with
    // a sign and an exponent the number fits in 16 bytes.
    char points[16];
    std::snprintf(points, sizeof points, "%g", f.points);
    return std::string("{\"mincho\":") + Bool(f.mincho) + ",\"points\":" + points +
           ",\"bold\":" + Bool(f.bold) + ",\"italic\":" + Bool(f.italic) + "}";
}

std::string ColourJson(const layout::Colour& c) {
    // Seven characters and the closing zero fill the buffer exactly, so each part must lie between
    // 0 and 255: 255, 128, 0 gives #ff8000.
    char hex[8];
    std::snprintf(hex, sizeof hex, "#%02x%02x%02x", c.red, c.green, c.blue);
    return JsonString(hex);
}

// A colour of the drawing operations: a colour of the window system by its name, or the
// game's own.
std::string InkJson(const paint::Ink& ink) {
    switch (ink.system) {
        case paint::SystemColour::Window:
            return "\"window\"";
        case paint::SystemColour::Mid:
            return "\"mid\"";
        case paint::SystemColour::Light:
            return "\"light\"";
        case paint::SystemColour::Midlight:
            return "\"midlight\"";
        // None means that the ink is the game's own colour, written below; for the named colours
        // ink.colour is not looked at.
        case paint::SystemColour::None:
            break;
    }
    return ColourJson(ink.colour);
}

// The board's drawing operations, in order, for the page's canvas to carry out.
std::string PaintJson(const paint::PaintList& ops) {
    std::string j = "[";
    for (const paint::PaintOp& op : ops) {
        // A length above 1 means that an operation already follows the opening bracket, so a comma
        // is due.
        if (j.size() > 1) j += ",";
        const paint::Rect& r = op.rect;
        // Each kind of operation carries a rectangle. The piece starts with its own comma because
        // it goes straight after the operation's name.
        const std::string rect = ",\"rect\":[" + std::to_string(r.left) + "," +
                                 std::to_string(r.top) + "," + std::to_string(r.width) + "," +
                                 std::to_string(r.height) + "]";
        switch (op.kind) {
            case paint::OpKind::Fill:
                j += "{\"op\":\"fill\"" + rect + ",\"ink\":" + InkJson(op.ink) + "}";
                break;
            case paint::OpKind::Clip:
                j += "{\"op\":\"clip\"" + rect + "}";
                break;
            case paint::OpKind::Background:
                j += "{\"op\":\"background\"" + rect + "}";
                break;
            case paint::OpKind::Picture:
                // The key tells which kind of picture the index belongs to: index 2 goes out as
                // "arrow":2 for an arrow and as "tile":2 otherwise.
                j += "{\"op\":\"picture\"" + rect + "," +
                     (op.picture == paint::PictureKind::Arrow ? "\"arrow\":" : "\"tile\":") +
                     std::to_string(op.index) + "}";
                break;
            case paint::OpKind::Frame:
                j += "{\"op\":\"frame\"" + rect + ",\"ink\":" + InkJson(op.ink) +
                     ",\"thickness\":" + std::to_string(op.thickness) + "}";
                break;
            case paint::OpKind::Overlay:
                // Whatever is not NotMergePen goes out as maskNotPen, so a further raster
                // operation needs a name of its own here.
                j += "{\"op\":\"overlay\"" + rect + ",\"ink\":" + InkJson(op.ink) + ",\"rop\":" +
                     (op.rop == paint::RasterOp::NotMergePen ? "\"notMergePen\""
                                                             : "\"maskNotPen\"") +
                     "}";
                break;
            case paint::OpKind::Cross:
                j += "{\"op\":\"cross\"" + rect + ",\"ink\":" + InkJson(op.ink) +
                     ",\"thickness\":" + std::to_string(op.thickness) + "}";
                break;
            case paint::OpKind::Text:
                j += "{\"op\":\"text\"" + rect + ",\"ink\":" + InkJson(op.ink) +
                     ",\"text\":" + JsonString(op.text) + ",\"font\":" + FontJson(op.font) +
                     ",\"stretch\":" + std::to_string(op.stretch) + "}";
                break;
        }
    }
    return j + "]";
}

double TextWidth(const std::string& text, const layout::Font& font) {
    // Both strings need to live only until the call returns, since UTF8ToString copies them into
    // the page's own strings. The font travels as JSON because EM_JS passes plain numbers and
    // pointers.
    return page_text_width(text.c_str(), FontJson(font).c_str());
}

std::string Form1Json(const Game& game) {
    const Form1State& f = game.form1;
    // One character a cell, the kind in hexadecimal.
    std::string cells;
    // The digits cover the values 0 to 11, and kind 10 is written as a. A thirteenth kind would
    // need another digit here, since index 12 is the literal's closing zero.
    for (TileKind k : f.board.cells) cells.push_back("0123456789ab"[static_cast<int>(k)]);
    std::string j = "{";
    j += "\"open\":" + std::string(Bool(f.open));
    j += ",\"enabled\":" + std::string(Bool(f.enabled));
    j += ",\"cells\":\"" + cells + "\"";
    // The limits go out as strings, as the board holds them, so the page must not expect numbers
    // here.
    j += ",\"limits\":" + Strings(f.board.limits);
    j += ",\"StageLabel\":" + JsonString(f.StageLabel);
    j += ",\"StageLabelVisible\":" + std::string(Bool(f.StageLabelVisible));
    j += ",\"Label2\":" + JsonString(f.Label2);
    j += ",\"MenuGame3\":" + JsonString(f.MenuGame3);
    j += ",\"Picture1Enabled\":" + std::string(Bool(f.Picture1Enabled));
    j += ",\"Label3\":" + JsonString(f.Label3);
    j += ",\"Label3Top\":" + std::to_string(f.Label3Top);
    j += ",\"Shape1DrawMode\":" + std::to_string(f.Shape1DrawMode);
    j += ",\"timer\":" + std::string(Bool(f.move.timerEnabled));
    j += ",\"interval\":" + std::to_string(f.Timer1Interval);
    j += ",\"arrowLeft\":" + Numbers(f.move.arrowLeft);
    j += ",\"arrowTop\":" + Numbers(f.move.arrowTop);
    j += ",\"SelectedCell\":" + std::to_string(f.move.SelectedCell);
    j += ",\"CursorCell\":" + std::to_string(f.CursorCell);
    j += ",\"DrawnCursor\":" + std::to_string(DrawnCursor(f));
    j += ",\"MoveDirection\":" + std::to_string(f.move.MoveDirection);
    j += ",\"StepsLeft\":" + std::to_string(f.move.StepsLeft);
    j += ",\"HighestStage\":" + std::to_string(f.HighestStage);
    j += ",\"BackgroundPath\":" + JsonString(f.BackgroundPath);
    // The drawing list is worked out afresh for each state. TextWidth calls into the page while
    // this runs, so the page has to be ready to measure in the middle of its own request for the
    // state.
    j += ",\"paint\":" + PaintJson(paint::PaintBoard(game.Scene(), TextWidth));
    return j + "}";
}

// The play aids beside the main window: the hint's note, the record of moves and par, the
// warning's switch and the blink; and for the worker, the stage loaded last (by its number of
// loads) and the position on view.
std::string AidsJson(const Game& game) {
    const PlayAids& aids = game.aids();
    // Two loads of one stage give the same stage text, so the load count is what tells them apart.
    // PositionText puts newlines between its lines; JsonString escapes them, and once the page has
    // parsed the JSON they are again the lines that ParsePosition reads.
    return "{\"note\":" + JsonString(aids.note()) + ",\"record\":" + JsonString(game.PlayRecord()) +
           ",\"warning\":" + Bool(aids.warning()) + ",\"blinking\":" + Bool(aids.blinking()) +
           ",\"load\":" + std::to_string(aids.stageLoads()) +
           ",\"stage\":" + JsonString(PositionText(aids.stageStart())) +
           ",\"position\":" + JsonString(PositionText(game.form1.board)) + "}";
}

std::string Form2Json(const Form2State& d) {
    std::string bars = "[";
    // The bars have no names in the JSON, only their order, so the page must use the same index
    // for a bar as ChangeBar does.
    for (int i = 0; i < 2; ++i) {
        const ScrollBarState& b = d.ChangeBar[i];
        bars += std::string(i ? "," : "") + "{\"Min\":" + std::to_string(b.Min) +
                ",\"Max\":" + std::to_string(b.Max) +
                ",\"SmallChange\":" + std::to_string(b.SmallChange) +
                ",\"LargeChange\":" + std::to_string(b.LargeChange) +
                ",\"Value\":" + std::to_string(b.Value) + "}";
    }
    bars += "]";
    return "{\"Caption\":" + JsonString(d.Caption) +
           ",\"SpeedPageTop\":" + std::to_string(d.SpeedPageTop) +
           ",\"StagePageTop\":" + std::to_string(d.StagePageTop) + ",\"ChangeBar\":" + bars +
           ",\"Label2\":" + Strings(d.Label2) + "}";
}

std::string Form3Json(const Form3State& e) {
    // creditGrey is optional: null says that there is no grey at all, which the page must keep
    // apart from a grey of 0.
    return "{\"CurtainTop\":" + std::to_string(e.CurtainTop) +
           ",\"FadeLevel\":" + std::to_string(e.FadeLevel) +
           ",\"timer\":" + std::string(Bool(e.timerEnabled)) + ",\"creditGrey\":" +
           (e.creditGrey ? std::to_string(*e.creditGrey) : std::string("null")) + "}";
}

}  // namespace

// Works byte by byte: quotes, backslashes and control characters are escaped, and the rest, the
// bytes of UTF-8 characters included, passes unchanged. The result is valid JSON only if the text
// is valid UTF-8.
std::string JsonString(const std::string& text) {
    std::string out = "\"";
    // The byte must be unsigned: as a signed char, the bytes of a Japanese character would be
    // negative and fall under the test for control characters below.
    for (unsigned char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    // A backslash, a u and four hexadecimal digits make six characters, which fit
                    // with the closing zero; the byte 0x1f ends in 001f.
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out.push_back(static_cast<char>(c));
                }
        }
    }
    return out + "\"";
}

// form2 and form3 are null while the game holds no such state, so the page must test them before
// it reads their fields; form1 and aids are present in each state.
std::string StateJson(const Game& game, bool settingsWritten) {
    return "{\"form1\":" + Form1Json(game) + ",\"aids\":" + AidsJson(game) +
           ",\"form2\":" + (game.form2 ? Form2Json(*game.form2) : std::string("null")) +
           ",\"form3\":" + (game.form3 ? Form3Json(*game.form3) : std::string("null")) +
           ",\"settingsWritten\":" + Bool(settingsWritten) + "}";
}

namespace {

// The numbers are the core's twips, not pixels; ConfigJson sends twipsPerPixel along for the
// conversion. At 15 twips to a pixel, a width of 1500 is 100 pixels on the page.
std::string PlaceJson(const layout::Place& p) {
    return "{\"left\":" + std::to_string(p.left) + ",\"top\":" + std::to_string(p.top) +
           ",\"width\":" + std::to_string(p.width) + ",\"height\":" + std::to_string(p.height) +
           "}";
}

// The places of the windows and their controls, as the core lays them out.
std::string LayoutJson() {
    using namespace layout;
    std::string j = "{";
    // Counts on j starting as a lone brace: a length of 1 means that nothing has been added yet,
    // so the first entry gets no comma. The value must be finished JSON, and the name goes in
    // unescaped.
    auto add = [&j](const char* name, const std::string& value) {
        j += std::string(j.size() > 1 ? "," : "") + "\"" + name + "\":" + value;
    };
    auto number = [](int n) { return std::to_string(n); };
    add("form1", PlaceJson({kForm1Left, kForm1Top, kForm1Width, kForm1Height}));
    add("boardPanel", PlaceJson(kBoardPanel));
    add("sidePanel", PlaceJson(kSidePanel));
    add("rowPictureLeft", number(kRowPictureLeft));
    add("rowPictureSize", number(kRowPictureSize));
    add("rowCrossLeft", number(kRowCrossLeft));
    add("rowPictureTops", Numbers(kRowPictureTops));
    add("rowCrossTops", Numbers(kRowCrossTops));
    // The places follow the order of kLimiters and carry no names, so the page can tell them apart
    // only by index.
    std::string limiters = "[";
    for (std::size_t i = 0; i < kLimiters.size(); ++i)
        limiters += (i ? "," : "") + PlaceJson(kLimiters[i]);
    add("limiters", limiters + "]");
    add("crossFont", FontJson(kCrossFont));
    add("limitFont", FontJson(kLimitFont));
    add("modeLeft", number(kModeLeft));
    add("stageNumberLeft", number(kStageNumberLeft));
    add("indicatorTop", number(kIndicatorTop));
    add("indicatorFont", FontJson(kIndicatorFont));
    add("modeColour", ColourJson(kModeColour));
    add("stageNumberColour", ColourJson(kStageNumberColour));
    add("startButton", PlaceJson(kStartButton));
    // These are distances across and down, not places, in the order of kUprightRowShifts.
    std::string rowShifts = "[";
    for (const Shift& shift : kUprightRowShifts)
        rowShifts += std::string(rowShifts.size() > 1 ? "," : "") +
                     "{\"across\":" + number(shift.across) + ",\"down\":" + number(shift.down) +
                     "}";
    rowShifts += "]";
    // The upright layout is an object of its own, in which sidePanel, modeLeft, stageNumberLeft,
    // indicatorTop and startButton repeat outer names with other values. Its client area starts at
    // 0, 0, so only the size tells anything.
    add("upright", std::string("{\"client\":") + PlaceJson({0, 0, kUprightWidth, kUprightHeight}) +
                       ",\"sidePanel\":" + PlaceJson(kUprightSidePanel) +
                       ",\"rowShifts\":" + rowShifts + ",\"modeLeft\":" + number(kUprightModeLeft) +
                       ",\"stageNumberLeft\":" + number(kUprightStageNumberLeft) +
                       ",\"indicatorTop\":" + number(kUprightIndicatorTop) +
                       ",\"startButton\":" + PlaceJson(kUprightStartButton) + "}");
    add("form2", PlaceJson({kForm2Left, kForm2Top, kForm2Width, kForm2Height}));
    add("optionsPage", PlaceJson(kOptionsPage));
    add("pageTitleFont", FontJson(kPageTitleFont));
    add("speedApply", PlaceJson(kSpeedApply));
    add("speedBar", PlaceJson(kSpeedBar));
    add("speedValue", PlaceJson(kSpeedValue));
    add("speedValueFont", FontJson(kSpeedValueFont));
    add("speedTitle", PlaceJson(kSpeedTitle));
    add("speedTitleShadow", PlaceJson(kSpeedTitleShadow));
    add("speedTitleColour", ColourJson(kSpeedTitleColour));
    add("speedTitleShadowColour", ColourJson(kSpeedTitleShadowColour));
    add("stageCancel", PlaceJson(kStageCancel));
    add("stageBar", PlaceJson(kStageBar));
    add("stageApply", PlaceJson(kStageApply));
    add("stageTitle", PlaceJson(kStageTitle));
    add("stageValue", PlaceJson(kStageValue));
    add("stageValueFont", FontJson(kStageValueFont));
    add("stageTitleShadow", PlaceJson(kStageTitleShadow));
    add("stageTitleColour", ColourJson(kStageTitleColour));
    add("stageTitleShadowColour", ColourJson(kStageTitleShadowColour));
    add("form3", PlaceJson({kForm3Left, kForm3Top, kForm3Width, kForm3Height}));
    add("curtain", PlaceJson(kCurtain));
    add("creditLeft", number(kCreditLeft));
    add("creditTop", number(kCreditTop));
    add("endingPicture", PlaceJson(kEndingPicture));
    return j + "}";
}

// The menu bar (game/Menus.h): each menu with the page's event its presses go to, and its items
// ({} a separator) with their shortcuts as the menus show them. An item is named as the game's
// state names it ("MenuGame3").
std::string MenusJson() {
    std::string j = "[";
    for (const MenuBarMenu& m : kMenuBar) {
        j += std::string(j.size() > 1 ? "," : "") + "{\"caption\":" + JsonString(m.caption->get()) +
             ",\"event\":" +
             JsonString(kEventNames[m.handler == MenuHandler::Game     ? MenuGameClick
                                    : m.handler == MenuHandler::Option ? MenuOptionClick
                                                                       : MenuHelpClick]);
        // A menu without items gets no "items" key at all, rather than an empty list, and its
        // object is closed here.
        if (m.items.empty()) {
            j += "}";
            continue;
        }
        j += ",\"items\":[";
        for (std::size_t i = 0; i < m.items.size(); ++i) {
            const MenuItem& item = m.items[i];
            j += i ? "," : "";
            // A separator still takes up an index, so the ids keep step with the table: with a
            // separator at 2, the next item's id ends in 3. Leaving separators out would shift the
            // ids after them.
            if (!item.caption) {
                j += "{}";
                continue;
            }
            // The shortcut is the text to show, not a key code: an item whose key is N gets
            // "Ctrl+N", and one without a key gets null.
            j += "{\"id\":" + JsonString(m.name + std::to_string(i)) +
                 ",\"caption\":" + JsonString(item.caption->get()) + ",\"shortcut\":" +
                 (item.key ? JsonString(std::string("Ctrl+") + item.key) : std::string("null")) +
                 "}";
        }
        j += "]}";
    }
    return j + "]";
}

}  // namespace

// The "language" entry is read at the moment of the call, so the language must be chosen before
// this runs, and a later change needs a new configuration.
std::string ConfigJson(const std::string& pageAddress) {
    std::string pictures = "[";
    // A kind without a picture gets null instead of being left out, so that each entry keeps the
    // index its kind has in kTileKinds.
    for (const TileKindInfo& k : kTileKinds)
        pictures += std::string(pictures.size() > 1 ? "," : "") +
                    (k.picture ? JsonString(k.picture) : std::string("null"));
    pictures += "]";
    std::string j = "{";
    j += "\"twipsPerPixel\":" + std::to_string(kTwipsPerPixel);
    j += ",\"boardSize\":" + std::to_string(kBoardSize);
    j += ",\"panelBorder\":" + std::to_string(paint::kPanelBorder);
    // Label3Top holds this value while the big caption does not stand over the board, so the page
    // needs it to compare with.
    j += ",\"parked\":" + std::to_string(kParked);
    j += ",\"endingTick\":" + std::to_string(kEndingTick);
    j += ",\"blinkTick\":" + std::to_string(kBlinkTick);
    j += ",\"pictures\":" + pictures;
    j += ",\"arrowPictures\":" + Strings(kArrowPictures);
    // What a background picture may be, and the words of its refusals ("%1"... filled in).
    j += ",\"background\":{\"maxSide\":" + std::to_string(kMaxPictureSide) +
         ",\"formats\":" + Strings(kPictureFormats) +
         ",\"formatList\":" + JsonString(PictureFormatList()) +
         ",\"missing\":" + JsonString(kMissingFile) +
         ",\"notAFile\":" + JsonString(kNotRegularFile) +
         ",\"unreadable\":" + JsonString(text::kPictureUnreadable) +
         ",\"formatRefused\":" + JsonString(text::kPictureFormatRefused) +
         ",\"tooLarge\":" + JsonString(text::kPictureTooLarge) + "}";
    // The keys of keyboard play by the names the browser gives them, as the desktop's window
    // takes them: the arrows, Space and Enter (on the keypad too), Escape.
    auto key = [](Key k) { return std::to_string(static_cast<int>(k)); };
    // The browser's names lead to the numbers of the Key enum, and two of them, the space and
    // Enter, share Key::Press. Since the numbers themselves go out, the page must take them from
    // here and not keep a copy.
    j += ",\"keys\":{\"ArrowUp\":" + key(Key::Up) + ",\"ArrowLeft\":" + key(Key::Left) +
         ",\"ArrowDown\":" + key(Key::Down) + ",\"ArrowRight\":" + key(Key::Right) +
         ",\" \":" + key(Key::Press) + ",\"Enter\":" + key(Key::Press) +
         ",\"Escape\":" + key(Key::Back) + "}";
    j += ",\"events\":{";
    // An event's number is its index in kEventNames. MenusJson looks names up in the same table,
    // so the name it gives for a menu is a key of this object.
    for (int e = 0; e < kEventCount; ++e)
        j += std::string(e ? "," : "") + JsonString(kEventNames[e]) + ":" + std::to_string(e);
    j += "}";
    j += ",\"noCursor\":" + std::to_string(kNoCursor);
    j += ",\"layout\":" + LayoutJson();
    j += ",\"mainCaption\":" + JsonString(text::kMainCaption);
    j += ",\"plateLimit\":" + JsonString(text::kPlateLimit);
    j += ",\"endingCaption\":" + JsonString(text::kEndingCaption);
    j += ",\"creditLine\":" + JsonString(text::kCreditLine);
    j += ",\"helpCaption\":" + JsonString(text::kHelpCaption);
    // The windows' own texts, as the desktop shows them.
    j += ",\"menus\":" + MenusJson();
    j += ",\"texts\":{";
    j += "\"startButton\":" + JsonString(text::kStartButton);
    j += ",\"times\":" + JsonString(text::kTimes);
    j += ",\"speedTitle\":" + JsonString(text::kSpeedTitle);
    j += ",\"stageTitle\":" + JsonString(text::kStageTitle);
    j += ",\"applyButton\":" + JsonString(text::kApplyButton);
    j += ",\"cancelButton\":" + JsonString(text::kCancelButton);
    j += ",\"okButton\":" + JsonString(text::kOkButton);
    j += ",\"hintButton\":" + JsonString(text::kHintButton);
    j += ",\"warningToggle\":" + JsonString(text::kWarningToggle);
    j += "}";
    // The page's own texts and the words it shares with the editor, each by its name without
    // the "k", and the game's list separator; and the languages the page offers.
    j += ",\"pageTexts\":{\"listJoin\":" + JsonString(text::kListSeparator);
// The list file is nothing but uses of this macro, and each becomes one pair of key and text, so a
// text added there reaches the page with no change here. The wording comes from page_text, not
// from the macro's other two arguments. The leading comma is right because listJoin always stands
// first.
#define VANTREL2_TEXT(name, japanese, english) \
    j += "," + JsonString(PageTextKey(#name)) + ":" + JsonString(page_text::name);
#include "game/PageTexts.inc"
#undef VANTREL2_TEXT
// The shared words go into the same object as the page's own, so a name must not stand in both
// lists: JSON.parse would keep only the later one.
#define VANTREL2_TEXT(name, japanese, english) \
    j += "," + JsonString(PageTextKey(#name)) + ":" + JsonString(common_text::name);
#include "game/CommonTexts.inc"
#undef VANTREL2_TEXT
    j += "}";
    j += ",\"languages\":[";
    // The comma depends on the last character written, because j is long by now and its length no
    // longer tells whether an entry came before.
    for (const page_text::LanguageName& l : page_text::kLanguageNames)
        j += std::string(j.back() == '[' ? "" : ",") + "{\"code\":" + JsonString(l.code) +
             ",\"name\":" + JsonString(l.name) + "}";
    j += "]";
    j += ",\"language\":" + JsonString(CurrentLanguage() == Language::English ? "en" : "ja");
    j += ",\"homeDir\":" + JsonString(kHomeDir);
    j += ",\"pickedDir\":" + JsonString(kPickedDir);
    j += ",\"mostLinkFragment\":" + std::to_string(kMostLinkFragment);
    j += ",\"settingsFile\":" + JsonString(kSettingsFileName);
    j += ",\"pageAddress\":" + JsonString(pageAddress);
    return j + "}";
}

}  // namespace vantrel2::web
