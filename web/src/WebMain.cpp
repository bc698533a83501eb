// The game in a browser: one Game on the web platform, and the calls the page makes into it.
// Each call is one window event handed to the game, as the desktop's widgets hand theirs; the
// page then draws the state that vt_state() gives. The page never calls in while a call waits
// for the player (see WebPlatform.h).
#include <emscripten.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/Folders.h"
#include "files/StageFile.h"
#include "files/StageLink.h"
#include "game/Game.h"
#include "game/Language.h"
#include "game/PageTexts.h"
#include "game/Placement.h"
#include "web/src/AidText.h"
#include "web/src/Snapshot.h"
#include "web/src/WebPlatform.h"

// VANTREL2_PAGE_ADDRESS is the address share links point to when the page is built for a site
// it is served from elsewhere (web/build --address); empty, the page gives the address it was
// opened at.

// clang-format off
EM_ASYNC_JS(void, host_show_link, (const char* link, const char* state), {
    await Module.host.showLink(UTF8ToString(link), UTF8ToString(state));
});
EM_ASYNC_JS(char*, host_pick_stage_for_link, (const char* state), {
    const path = await Module.host.pickStageForLink(UTF8ToString(state));
    const size = lengthBytesUTF8(path) + 1;
    const p = _malloc(size);
    stringToUTF8(path, p, size);
    return p;
});
// clang-format on

namespace {

using namespace vantrel2;
namespace fs = std::filesystem;

web::WebPlatform platform;
Game game(platform, web::kHomeDir);
std::string shown;  // the last string handed to the page, kept alive until the next one

// The settings file is the desktop's, written by the game's own writer. The desktop writes it
// when its window closes; a page can be closed at any moment (a box open, the game suspended),
// so it is written whenever what it holds has changed, and the page keeps a copy in storage.
struct Written {
    std::int16_t highest = 0;
    std::string background;
    bool open = false;
} written;
bool settingsWritten = false;

void AfterCall() {
    const Form1State& f = game.form1;
    if (f.open && (f.HighestStage != written.highest || f.BackgroundPath != written.background))
        game.InitialFileSaving();
    else if (!(written.open && !f.open))
        return;  // the unload that closed the window has written it already
    settingsWritten = true;
    written = {f.HighestStage, f.BackgroundPath, f.open};
}

MouseButton Button(int domButton, bool* known) {
    *known = true;
    switch (domButton) {
        case 0:
            return MouseButton::Left;
        case 1:
            return MouseButton::Middle;
        case 2:
            return MouseButton::Right;
        default:
            *known = false;
            return MouseButton::Left;
    }
}

// Runs the game's load command with this file as the dialog's answer, from either play mode:
// in user-stage play the command first returns to the series, as the player would do it.
void LoadAsUserStage(const std::string& path) {
    if (game.form1.MenuGame3 != text::kLoadCommand) game.MenuGame_Click(3);
    if (game.form1.MenuGame3 == text::kLoadCommand) {
        platform.AnswerNextDialog(path);
        game.MenuGame_Click(3);
    }
    platform.ClearAnswer();
}

}  // namespace

extern "C" {

// The language the player chose in the page (its code, "en" or "ja"), given before the config
// is asked for and before the game starts, so that every window is made in it.
EMSCRIPTEN_KEEPALIVE void vt_set_language(const char* code) {
    SetLanguage(LanguageFromChoice(code, nullptr));
}

EMSCRIPTEN_KEEPALIVE const char* vt_config() {
    shown = web::ConfigJson(VANTREL2_PAGE_ADDRESS);
    return shown.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* vt_state() {
    shown = web::StateJson(game, settingsWritten);
    settingsWritten = false;
    return shown.c_str();
}

// Start-up in the game's folder; 0 when the stage cannot be loaded (the player has been told).
EMSCRIPTEN_KEEPALIVE int vt_start() {
    // Emscripten's C library starts with a file creation mask of 0777, under which the game's
    // safe writer would leave its files unreadable; a process starts with 022 elsewhere.
    ::umask(022);
    platform.Attach(&game);
    // The play aids' analysis runs in the page's worker (web/src/AidWorker.cpp).
    game.EnablePlayAids(true);
    std::error_code ec;
    fs::create_directories(web::kPickedDir, ec);
    const bool started = game.Form_Load();
    written = {game.form1.HighestStage, game.form1.BackgroundPath, game.form1.open};
    return started ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void vt_event(int event, int a, int b, int c) {
    using enum web::Event;
    switch (event) {
        case BoardPress: {
            bool known;
            const MouseButton button = Button(c, &known);
            if (!known) break;
            const BoardHit hit = game.HitTest(a * kTwipsPerPixel, b * kTwipsPerPixel);
            if (hit.kind == BoardHit::Cell)
                game.Block_MouseDown(hit.index, button);
            else if (hit.kind == BoardHit::Arrow)
                game.Arrow_MouseDown(hit.index, button);
            break;
        }
        case StartClick:
            game.StartB_Click();
            break;
        case MenuGameClick:
            game.MenuGame_Click(a);
            break;
        case MenuOptionClick:
            game.MenuOption_Click(a);
            break;
        case MenuHelpClick:
            game.MenuHelp_Click();
            break;
        case MoveTimer:
            game.Timer1_Timer();
            break;
        case ChangeBarMoved:
            game.SetChangeBarValue(a, b);
            break;
        case ChangesClick:
            game.Changes_Click(a);
            break;
        case Command1Click:
            game.Command1_Click();
            break;
        case EndingTimer:
            game.Form3_Timer1_Timer();
            break;
        case KeyDown:
            if (a >= static_cast<int>(Key::Up) && a <= static_cast<int>(Key::Back))
                game.Form_KeyDown(static_cast<Key>(a));
            break;
        case Form2Close:
            game.Form2_Close();
            break;
        case HintClick:
            game.Hint_KeyDown();
            break;
        case WarningClick:
            game.Warning_KeyDown();
            break;
        case BlinkTimer:
            game.Blink_Timer();
            break;
        case MainClose:
            if (game.form1.open && !game.PlayerMayCloseMainWindow()) break;
            platform.CloseMainWindow();
            if (!game.form3) platform.EndProgram();
            break;
        default:
            break;
    }
    AfterCall();
}

// The worker's answers (web::AnswersText) for a position of the stage loaded `load`-th; those of
// a stage loaded since, or a text that is no answer, are dropped.
EMSCRIPTEN_KEEPALIVE void vt_aid_answer(int load, const char* text) {
    if (auto answers = web::ParseAnswers(text)) game.aids().Answered(load, std::move(*answers));
}

// The worker of the stage loaded `load`-th stopped before it answered: nothing is known of it.
EMSCRIPTEN_KEEPALIVE void vt_aid_failed(int load) { game.aids().AnalysisFailed(load); }

// Files the player gave the page (picked or dropped), already in the folder of picked files,
// one path a line: the first of their chain is opened as a user stage.
EMSCRIPTEN_KEEPALIVE void vt_open_files(const char* paths) {
    const std::vector<std::string> list = web::Lines(paths);
    if (!list.empty()) LoadAsUserStage(web::FirstOfChain(list));
    AfterCall();
}

// A share link's stage, opened as a user stage under the name the game reports it by.
EMSCRIPTEN_KEEPALIVE void vt_open_link(const char* link) {
    auto bytes = StageLinkBytes(link);
    if (!bytes) {
        if (game.form1.open)
            platform.MessageBox(Fill(page_text::kLinkUnopened, bytes.error()), text::kMainCaption);
        return;
    }
    const std::string path = JoinPath(web::kPickedDir, page_text::kLinkStageFile);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes.value();
    LoadAsUserStage(path);
    AfterCall();
}

// The page's share tool (共有リンク): a share link for the user stage being played, or, in the series,
// for a stage file the player picks once the page has said what the link is made of. The link
// points to the page's address as the page gives it.
EMSCRIPTEN_KEEPALIVE void vt_share(const char* address) {
    std::string path;
    if (game.form1.Label2 == text::kModeUser) path = game.userStageFile();
    if (path.empty()) {
        char* picked = host_pick_stage_for_link(web::StateJson(game, false).c_str());
        path = picked ? picked : "";
        std::free(picked);
    }
    if (path.empty()) return;  // the player did not pick one
    auto stage = ReadUserStage(path);
    Result<std::string> link =
        stage ? MakeStageLink(address, stage.value()) : Result<std::string>::Fail(stage.error());
    if (!link) {
        platform.MessageBox(Fill(page_text::kLinkUnmade, platform.ShownPath(path), link.error()),
                            text::kMainCaption);
        return;
    }
    host_show_link(link->c_str(), web::StateJson(game, false).c_str());
}

// The geometry the page needs at once as it places its windows and boxes (game/Placement.h),
// also while a call waits for the player: plain numbers in, one number out. The places answer one
// coordinate each, axis 0 the left and 1 the top; a rectangle with no width is none.
EMSCRIPTEN_KEEPALIVE int vt_fit_inside(int axis, int left, int top, int width, int height,
                                       int areaLeft, int areaTop, int areaWidth, int areaHeight) {
    const placement::Rect r = placement::FitInside({left, top, width, height},
                                                   {areaLeft, areaTop, areaWidth, areaHeight});
    return axis == 0 ? r.left : r.top;
}

// How much a window of this size is scaled on the page's screen.
EMSCRIPTEN_KEEPALIVE double vt_fit_scale(int width, int height, int areaWidth, int areaHeight) {
    return placement::FitScale(width, height, {0, 0, areaWidth, areaHeight});
}

// The main window on the page's screen (placement::FitMain), from its usual frame at its own place
// and its upright frame's size: part 0 whether it stands upright, 1 its scale, 2 to 5 its frame's
// left, top, width and height.
EMSCRIPTEN_KEEPALIVE double vt_fit_main(int part, int left, int top, int width, int height,
                                        int uprightWidth, int uprightHeight, int areaLeft,
                                        int areaTop, int areaWidth, int areaHeight) {
    const placement::MainFit fit =
        placement::FitMain({left, top, width, height}, uprightWidth, uprightHeight,
                           {areaLeft, areaTop, areaWidth, areaHeight});
    const placement::Rect& f = fit.frame;
    switch (part) {
        case 0:
            return fit.upright ? 1 : 0;
        case 1:
            return fit.scale;
        case 2:
            return f.left;
        case 3:
            return f.top;
        case 4:
            return f.width;
        default:
            return f.height;
    }
}

// The area the main window is fitted into beside the page's tools as tall as this (its top and
// height), and where the tools stand below the main window's frame (one without width is none).
EMSCRIPTEN_KEEPALIVE int vt_main_area(int axis, int areaLeft, int areaTop, int areaWidth,
                                      int areaHeight, int toolsHeight) {
    const placement::Rect r =
        placement::MainArea({areaLeft, areaTop, areaWidth, areaHeight}, toolsHeight);
    return axis == 0 ? r.top : r.height;
}

EMSCRIPTEN_KEEPALIVE int vt_tools_place(int axis, int left, int top, int width, int height,
                                        int areaLeft, int areaTop, int areaWidth, int areaHeight) {
    const placement::Point p = placement::ToolsPlace({left, top, width, height},
                                                     {areaLeft, areaTop, areaWidth, areaHeight});
    return axis == 0 ? p.left : p.top;
}

EMSCRIPTEN_KEEPALIVE int vt_box_place(int axis, int width, int height, int lowerLeft, int lowerTop,
                                      int lowerWidth, int lowerHeight, int mainLeft, int mainTop,
                                      int mainWidth, int mainHeight, int areaLeft, int areaTop,
                                      int areaWidth, int areaHeight) {
    const placement::Point p = placement::MessageBoxPlace(
        width, height, {lowerLeft, lowerTop, lowerWidth, lowerHeight},
        {mainLeft, mainTop, mainWidth, mainHeight}, {areaLeft, areaTop, areaWidth, areaHeight});
    return axis == 0 ? p.left : p.top;
}

// A box's text from the page's measures: part 0 the width the text is laid out at; once the page
// has measured its height there (textHeight), 1 the view's width, 2 its height, 3 whether it
// scrolls.
EMSCRIPTEN_KEEPALIVE int vt_box_text(int part, int roomWidth, int roomHeight, int scrollBar,
                                     int titleWidth, int buttonsWidth, int buttonsHeight,
                                     int naturalWidth, int lineHeight, int textHeight) {
    const placement::BoxMeasures m{roomWidth,    roomHeight,    scrollBar,    titleWidth,
                                   buttonsWidth, buttonsHeight, naturalWidth, lineHeight};
    if (part == 0) return placement::BoxTextWidth(m);
    const placement::BoxText fit = placement::FitBoxText(m, textHeight);
    return part == 1 ? fit.width : part == 2 ? fit.height : fit.scrolls ? 1 : 0;
}

}  // extern "C"
