// The main window: board panel, side panel, stage indicator, Start button and menus.
#pragma once

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QTimer>
#include <array>
#include <functional>
#include <optional>

#include "game/Game.h"
#include "game/Menus.h"
#include "ui/BoardView.h"
#include "ui/Twips.h"

namespace vantrel2::ui {

// The play aids' keys: H, the hint, and D, the warning on or off.
enum class AidKey { Hint, Warning };
std::optional<AidKey> AidKeyOf(const QKeyEvent& event);

// The keys of keyboard play (the editor's cursor takes the arrows too); keys with Ctrl, Alt or
// Meta are left to the menus.
std::optional<Key> KeyOf(const QKeyEvent& event);

class MainWindow : public QMainWindow {
    Q_OBJECT
  public:
    explicit MainWindow(Game& game);

    // Draws the game's state: cells, labels, captions, the timer's on/off and interval.
    void Sync();

    BoardView* board() const { return board_; }
    QLabel* limiter(int k) const { return limiters_[k]; }
    QLabel* modeLabel() const { return label2_; }
    QLabel* stageLabel() const { return stageLabel_; }
    QPushButton* startButton() const { return startB_; }
    QAction* gameItem(int index) const { return menuGame_[index]; }
    QAction* optionItem(int index) const { return menuOption_[index]; }
    QAction* helpMenu() const { return menuHelp_; }
    QTimer* moveTimer() { return &timer1_; }
    QWidget* sidePanel() const { return frame1_; }
    QLabel* aidNote() const { return aidNote_; }
    QTimer* aidTimer() { return &aidPoll_; }

    static constexpr int kClientWidth = Px(layout::kForm1Width);
    static constexpr int kClientHeight = Px(layout::kForm1Height);

    // Runs once the window has closed, however it closed.
    std::function<void()> afterClose;

  protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void BuildMenus();
    void BuildSidePanel(QWidget* client);
    // Runs one game call and then draws the state, unless the window has closed meanwhile.
    template <typename F>
    void Forward(F&& call);

    Game& game_;
    BoardView* board_ = nullptr;
    QWidget* frame1_ = nullptr;
    std::array<QLabel*, 6> limiters_{};
    std::array<QRect, 5> limitBoxes_{};
    QLabel* label2_ = nullptr;
    QLabel* stageLabel_ = nullptr;
    QPushButton* startB_ = nullptr;
    std::array<QAction*, std::size(kGameMenuItems)> menuGame_{};
    std::array<QAction*, std::size(kOptionMenuItems)> menuOption_{};
    QAction* menuHelp_ = nullptr;
    QTimer timer1_;
    QLabel* aidNote_ = nullptr;
    QTimer aidPoll_;   // looks for the stage's analysis while it runs
    QTimer aidBlink_;  // the hinted arrow's blink
    bool iconGiven_ = false;
};

}  // namespace vantrel2::ui
