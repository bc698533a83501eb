// The game: the state of the three windows and every handler and procedure that acts on it.
// The front end forwards each window event to one call here and then draws the state.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "files/Folders.h"
#include "files/Result.h"
#include "files/SafeFile.h"
#include "game/Board.h"
#include "game/Layout.h"
#include "game/Platform.h"
#include "game/PlayAids.h"
#include "game/Presses.h"
#include "game/Series.h"
#include "game/SlideEngine.h"
#include "game/Texts.h"

namespace vantrel2 {

constexpr int kStartInterval = 61;  // ms a cell, as the move timer starts
constexpr int kEndingTick = 100;    // ms between two steps of the ending's curtain and fade

// The main window's state: its variables and the values its controls show.
struct Form1State {
    // Variables of the window.
    std::int16_t HighestStage = 1;
    std::string BackgroundPath;
    std::string HomeDir;
    std::string StageMessage;
    // The folder the file dialogs open in and against which a relative user stage name is
    // read: HomeDir whenever a built-in stage or the settings are read, and the folder of the
    // file picked last after a dialog. (The game keeps it here instead of changing the
    // process's current directory.)
    std::string CurrentDir;

    // The board and the move: cells, limit labels Limiter(0..4), MoveDirection, SelectedCell,
    // StepsLeft, the move timer's on/off and the arrows' places.
    Position board;
    MoveState move;
    int Timer1Interval = kStartInterval;  // ms
    // The keyboard's cursor: the cell keys act on, kNoCursor until a key shows it. It follows a
    // piece that moves while it is shown, and a press of the mouse hides it again.
    int CursorCell = kNoCursor;

    // Values held as the texts the controls show.
    std::string StageLabel = "1";
    bool StageLabelVisible = true;
    std::string Label2 = text::kModeSeries;  // the play mode
    std::string Stagetext = text::kSampleTileMap;
    std::string BMText = text::kSampleOverlayMap;
    std::string MenuGame3 = text::kLoadCommand;  // the load command's caption
    bool Picture1Enabled = true;                 // the board lock
    std::string Label3 = text::kStageClear;      // the big caption
    int Label3Top = layout::kCaptionDesignTop;   // twips; parked at 10000 during play
    int Shape1DrawMode = layout::kDrawUnchanged;

    bool enabled = true;  // the window takes input (not while the options dialog is open)
    bool open = false;    // between Form_Load and Form_Unload
};

// The cell the keyboard's cursor is drawn on, or kNoCursor: none before the first key or after
// a press of the mouse, and none while a clear shows on the inverted board (the cursor comes
// back with the next stage, where it stood). Every front end draws the cursor here.
int DrawnCursor(const Form1State& f);

struct ScrollBarState {
    int Min, Max, SmallChange, LargeChange, Value;
};

// The options dialog, loaded afresh for every opening.
struct Form2State {
    std::string Caption = text::kForm2Caption;
    int SpeedPageTop = 0;  // Picture1(0), twips
    int StagePageTop = 0;  // Picture1(1), in front
    std::array<ScrollBarState, 2> ChangeBar{{{120, 10, 8, 16, 10}, {1, 10, 1, 3, 1}}};
    std::array<std::string, 2> Label2{Fill(text::kSpeedValue, "★★★"),
                                      text::kStageValuePrefix + "2"};
};

// The ending window: the rising curtain and the fading credit line.
struct Form3State {
    int CurtainTop = 0;  // twips
    int FadeLevel = 0;
    bool timerEnabled = true;       // 100 ms, running from the load on
    std::optional<int> creditGrey;  // nothing: the default text colour
};

// The speed band that the options dialog shows for a move interval.
std::string SpeedBand(int interval);

class Game {
  public:
    // The game starts in startFolder (its HomeDir) and writes its files through writer.
    explicit Game(Platform& platform, std::string startFolder = CurrentDirectory(),
                  FileWriter& writer = SystemWriter())
        : platform_(platform), startFolder_(std::move(startFolder)), writer_(writer) {}

    Form1State form1;
    std::optional<Form2State> form2;
    std::optional<Form3State> form3;

    // Whether the player may close the main window: not while the options dialog is open (the
    // window is disabled then). The game itself may always close it.
    bool PlayerMayCloseMainWindow() const { return !form2; }

    // Main window events.
    // Start-up; false when the current stage cannot be loaded (the player has been told).
    bool Form_Load();
    void Form_Unload();
    void StartB_Click();
    void MenuGame_Click(int index);
    void MenuOption_Click(int index);
    void MenuHelp_Click();
    void Block_MouseDown(int index, MouseButton button);
    void Arrow_MouseDown(int index, MouseButton button);
    void Form_KeyDown(Key key);
    void Timer1_Timer();
    // The play aids' keys, H and D, and the hinted arrow's blink timer.
    void Hint_KeyDown();
    void Warning_KeyDown();
    void Blink_Timer();

    // Procedures of the main window.
    void GameStart();
    void ArrowDisappear();
    void ClearChecker();
    void StageClear();
    void Ending();
    [[nodiscard]] Status FileOpen();
    [[nodiscard]] Status UserfileOpen(const std::string& FileNaming);
    void InitialFileLoading();
    void InitialFileSaving();

    // Options dialog events.
    void ChangeBar_Change(int index);
    void SetChangeBarValue(int index, int value);  // the bar moved; fires Change when it did
    void Changes_Click(int index);
    void Command1_Click();
    // The window manager closed the dialog (it has no close button, but a window manager may
    // give it one): nothing is applied, as with ヤメル.
    void Form2_Close();
    void Form2_Unload();

    // Ending window events.
    void Form3_Timer1_Timer();

    // The arrow or cell that a press at this board point (twips) reaches, by stacking order.
    BoardHit HitTest(int x, int y) const {
        return vantrel2::HitTest(form1.move, form1.Label3Top, x, y);
    }

    // The play aids: off until a front end turns them on, before the first stage loads; from
    // then on each stage loaded is analysed in the background.
    // With `elsewhere`, the front end runs the analysis itself and hands its answers in
    // (aids().Answered).
    void EnablePlayAids(bool elsewhere = false) {
        aidsEnabled_ = true;
        if (elsewhere) aids_.AnalyseElsewhere();
    }
    PlayAids& aids() { return aids_; }
    const PlayAids& aids() const { return aids_; }
    // Takes what the aids' background made once it is in (the stage's analysis, a hint H
    // asked for); true when something came in with this call.
    bool PollPlayAids();
    // The main window's board with the aids drawn.
    paint::BoardScene Scene() const;
    // The moves made since the stage loaded or スタート was pressed, and the par beside them;
    // after a clear, on the stage that follows it until its first move, "N 手 (最短 M 手)" of
    // the stage cleared.
    std::string PlayRecord() const;

    // The user stage file loaded last, as a full path; a name it chains to lies beside it.
    const std::string& userStageFile() const { return userStageFile_; }

  private:
    void LoadCommand();
    void BackgroundCommand();
    // The file dialog for this filter, opening in the current folder; the folder of the file
    // picked becomes the current one, as the dialog leaves it. Nothing when cancelled.
    std::optional<std::string> PickFile(const std::string& filter);
    void OpenOptions(int page);
    void CloseOptions();
    void ReportLoadFailure(const std::string& file, const std::string& reason);
    std::string LoadFailureText(const std::string& file, const std::string& reason) const;
    // Loads the built-in stage held, or stage 1 when that cannot be loaded either; the player is
    // told once of everything that went wrong, beginning with `told`. True when the stage held
    // was the one loaded.
    bool ReturnToSeries(std::string told = {});

    std::string SeriesFile() const;
    bool PairRemoved();
    // Writes the settings file; a failure is told once a run.
    void SaveSettings();
    bool TakesInput() const { return form1.open && form1.enabled && form1.Picture1Enabled; }

    Platform& platform_;
    std::string startFolder_;
    FileWriter& writer_;
    std::string userStageFile_;  // the user stage file loaded last, as a full path
    bool saveFailureTold_ = false;
    void StageLoaded();
    // The position on screen to the aids, to be answered while the player thinks.
    void FollowPlay();
    void CursorToHint();
    // Counts a move that the input just handled started.
    void CountMove(bool wasMoving);
    bool aidsEnabled_ = false;
    int movesMade_ = 0;
    std::string clearRecord_;  // of the stage cleared last, until the next move
    int loadsSinceClear_ = 0;  // the clear's own next stage is one; a load after that ends it
    PlayAids aids_;
};

}  // namespace vantrel2
