// The ending window: a curtain rising over the ending picture, then a credit line fading in.
#pragma once

#include <QFrame>
#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "game/Game.h"
#include "ui/Twips.h"

namespace vantrel2::ui {

class EndingWindow : public QWidget {
    Q_OBJECT
  public:
    explicit EndingWindow(Game& game);

    void Sync();
    QFrame* curtain() const { return curtain_; }
    QLabel* credit() const { return credit_; }
    QLabel* picture() const { return image1_; }
    QTimer* timer() { return &timer1_; }

    static constexpr int kClientWidth = Px(layout::kForm3Width);
    static constexpr int kClientHeight = Px(layout::kForm3Height);

    // Runs once the window has closed, however it closed.
    std::function<void()> afterClose;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    Game& game_;
    QFrame* curtain_ = nullptr;
    QLabel* credit_ = nullptr;
    QLabel* image1_ = nullptr;
    QTimer timer1_;
};

}  // namespace vantrel2::ui
