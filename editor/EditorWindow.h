// The stage editor's window: the board as the game shows it with the palette and the limits,
// what follows a clear, the problems the stage tool reports, the solver's verdict, test play and
// the solution shown on the board; for a stage file also the list of its records.
#pragma once

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTimer>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/Analysis.h"
#include "editor/AnalysisService.h"
#include "editor/EditHistory.h"
#include "editor/EditorDialogs.h"
#include "editor/EditorSession.h"
#include "editor/LimitsPanel.h"
#include "editor/LruCache.h"
#include "editor/PalettePanel.h"
#include "editor/PlaySession.h"
#include "editor/SolveWorker.h"
#include "editor/StageDocument.h"
#include "game/Generator.h"
#include "game/Presses.h"
#include "ui/BoardView.h"

namespace vantrel2::editor {

class GenerateDialog;
class ShareLinkDialog;

class EditorWindow : public QMainWindow {
    Q_OBJECT
  public:
    using Mode = EditorSession::Mode;

    // settingsFile keeps the recent files (the editor's own settings when empty); bound is the
    // solver's.
    explicit EditorWindow(EditorDialogs& dialogs, const QString& settingsFile = {},
                          std::size_t bound = kEditorBound);
    ~EditorWindow() override;

    // File commands. Each asks first when unsaved changes would be lost; false when the player
    // cancelled or the file could not be read or written (the player has been told why).
    bool NewStage();
    bool OpenFile(const QString& path, int stage = 0);
    bool Save();
    bool SaveAs();
    // Shows a user stage made elsewhere as a new one, unsaved and so modified (for commands
    // such as the stage generator); false when the player kept the work in hand.
    bool OpenUntitled(const UserStage& stage);

    void Undo();
    void Redo();
    void SelectRecord(int record);
    void MoveRecord(int from, int to);
    void ChooseKind(TileKind kind);
    void StartTestPlay();
    void ShowSolution();
    void BackToEditing();
    // The ツール menu's commands: the generator's dialog, and a share link for the stage on
    // the board.
    void ShowGenerator();
    void ShareLink();

    // What the window shows, for the tests and the benchmark: the session it is a view of, and
    // its widgets.
    const EditorSession& session() const { return session_; }
    const StageDocument& document() const { return session_.document(); }
    int currentRecord() const { return session_.record(); }
    int cursorCell() const { return session_.cursor(); }
    Mode mode() const { return session_.mode(); }
    ui::BoardView* board() const { return board_; }
    PalettePanel* palette() const { return palette_; }
    LimitsPanel* limits() const { return limits_; }
    QLineEdit* messageEdit() const { return messageEdit_; }
    QLabel* messageReason() const { return messageReason_; }
    QRadioButton* chainChoice() const { return chainRadio_; }
    QRadioButton* messageChoice() const { return messageRadio_; }
    QLineEdit* chainEdit() const { return chainEdit_; }
    QLabel* chainStatus() const { return chainStatus_; }
    QLineEdit* labelEdit() const { return labelEdit_; }
    QListWidget* problemList() const { return problemList_; }
    QListWidget* recordList() const { return recordList_; }
    QLabel* verdictLabel() const { return verdict_; }
    QLabel* firstMovesLabel() const { return firstMoves_; }
    QLabel* playStatus() const { return playStatus_; }
    // Test play's record (moves made and the par) and the hint's note.
    QLabel* playRecord() const { return playRecord_; }
    QLabel* aidNote() const { return aidNote_; }
    QPushButton* solutionButton() const { return solutionButton_; }
    QPushButton* testPlayButton() const { return testPlayButton_; }
    // The solution's 再生 / 一時停止.
    QPushButton* playPauseButton() const { return autoButton_; }
    QWidget* afterClearBox() const { return afterClear_; }
    QLabel* problemsTitle() const { return problemsTitle_; }
    // Where the status bar tells what the stage on the board came from (a generated one's seed).
    QLabel* statusNote() const { return statusNote_; }
    QTimer* playTimer() { return &playTimer_; }
    SolveWorker& worker() { return *worker_; }
    // The verdict known for the current record, if any.
    const Verdict* verdict() const { return session_.verdict(); }
    QMenu* recentMenu() const { return recentMenu_; }
    // Where commands such as a stage generator or a share link go.
    QMenu* toolsMenu() const { return toolsMenu_; }
    // The tools' dialogs, once they have been opened.
    GenerateDialog* generateDialog() const { return generate_; }
    ShareLinkDialog* shareDialog() const { return share_; }

    QAction* newAction = nullptr;
    QAction* openAction = nullptr;
    QAction* saveAction = nullptr;
    QAction* saveAsAction = nullptr;
    QAction* quitAction = nullptr;
    QAction* undoAction = nullptr;
    QAction* redoAction = nullptr;
    QAction* recordUpAction = nullptr;
    QAction* recordDownAction = nullptr;
    QAction* testPlayAction = nullptr;
    QAction* solutionAction = nullptr;
    QAction* editAction = nullptr;
    QAction* helpAction = nullptr;
    QAction* generateAction = nullptr;
    QAction* shareAction = nullptr;

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void BuildMenus();
    QWidget* BuildAfterClear();
    QWidget* BuildAnalysis();
    QWidget* BuildPlayBar();
    QWidget* BuildRecords();
    // The window's size on its first start: what it likes, bounded by the screen's free area.
    QSize FirstSize() const;
    // Grows the window to what its contents need now, lying whole on the screen.
    void KeepWhole();

    // Asks to save when there are unsaved changes; false when the player cancelled.
    bool MaybeSave();
    bool Open(const QString& path, int stage);
    bool SaveTo(const QString& path);
    void Take(StageDocument doc, int record);
    const StageDocument& Doc() const { return session_.document(); }
    void AddRecent(const QString& path);
    void ShowRecent();
    QString DialogFolder() const;
    std::string NamingPath() const;
    QString DisplayName() const;

    // Editing.
    void PressOnBoard(int x, int y, Qt::MouseButton button);
    void DragOnBoard(int x, int y, Qt::MouseButtons buttons);
    bool BoardKey(QKeyEvent* key);
    void MessageEdited(const QString& text);
    void ChainEdited(const QString& name);
    void ChooseChain();
    void OpenChained();
    void MessageModeChosen(bool chain);

    // Showing the state: after every edit, record switch and answer of the solver.
    void Sync();
    void SyncBoard();
    void SyncAfterClear();
    void SyncProblems();
    void SyncRecords();
    void SyncAnalysis();
    void SyncPlay();
    void SyncTitle();
    void RefreshChainStatus();
    void SelectProblem(QListWidgetItem* item);

    // The solver.
    void WorkerIdle();
    void Answered(quint64 id, const Verdict& verdict);
    void FirstMovesAnswered(quint64 id, const FirstMoveCount& count);

    // Play.
    void PlayTick();
    void LeavePlay();
    void SetEditing(bool on);

    // A stage the generator made, opened as a new one and told in the status bar.
    bool OpenGenerated(const GeneratedStage& stage, std::uint64_t seed);

    EditorDialogs& dialogs_;
    QSettings* settings_ = nullptr;
    // The solver's thread, and the session that asks it.
    std::unique_ptr<SolveWorker> worker_;
    EditorSession session_;
    QTimer playTimer_;
    bool syncing_ = false;
    bool closing_ = false;

    ui::BoardView* board_ = nullptr;
    PalettePanel* palette_ = nullptr;
    LimitsPanel* limits_ = nullptr;
    QLabel* cursorLabel_ = nullptr;
    QLabel* statusNote_ = nullptr;
    QGroupBox* afterClear_ = nullptr;
    QRadioButton* messageRadio_ = nullptr;
    QRadioButton* chainRadio_ = nullptr;
    QLineEdit* messageEdit_ = nullptr;
    QLabel* messageReason_ = nullptr;
    QLineEdit* chainEdit_ = nullptr;
    QPushButton* chooseChain_ = nullptr;
    QPushButton* openChain_ = nullptr;
    QLabel* chainStatus_ = nullptr;
    QGroupBox* labelBox_ = nullptr;
    QLineEdit* labelEdit_ = nullptr;
    QLabel* labelReason_ = nullptr;
    QLabel* verdict_ = nullptr;
    QLabel* firstMoves_ = nullptr;
    QPushButton* solutionButton_ = nullptr;
    QPushButton* testPlayButton_ = nullptr;
    QLabel* problemsTitle_ = nullptr;
    QListWidget* problemList_ = nullptr;
    QWidget* recordsPane_ = nullptr;
    QListWidget* recordList_ = nullptr;
    QWidget* playBar_ = nullptr;
    QLabel* playStatus_ = nullptr;
    QLabel* playRecord_ = nullptr;
    QLabel* aidNote_ = nullptr;
    QTimer aidPoll_;   // looks for test play's analysis while it runs
    QTimer aidBlink_;  // the hinted arrow's blink
    QPushButton* startButton_ = nullptr;
    QPushButton* reloadButton_ = nullptr;
    QPushButton* backButton_ = nullptr;
    QPushButton* forwardButton_ = nullptr;
    QPushButton* autoButton_ = nullptr;
    QPushButton* leaveButton_ = nullptr;
    QMenu* recentMenu_ = nullptr;
    QMenu* toolsMenu_ = nullptr;
    GenerateDialog* generate_ = nullptr;
    ShareLinkDialog* share_ = nullptr;
    LruCache<std::string, QIcon> thumbnails_{kKeptAnswers};
};

}  // namespace vantrel2::editor
