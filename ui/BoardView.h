// The board panel: background, cells, arrows, the overlay rectangle and the big caption.
#pragma once

#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <array>
#include <functional>

#include "game/Game.h"

namespace vantrel2::ui {

class BoardView : public QWidget {
    Q_OBJECT
  public:
    explicit BoardView(Game& game, QWidget* parent = nullptr);

    // Compares the game's state with what is on screen and repaints only what changed.
    void Sync();
    void SetBackground(const QImage& picture);

    // Called after each press has been handed to the game.
    std::function<void()> afterPress;

    static constexpr int kBorder = 2;  // the sunken border of the panel
    // The board as last drawn (cells, arrows, overlay and caption), for tests and benchmarks.
    QImage Render();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    void RenderInto(QImage& target, const QRect& area) const;
    QRect CellRect(int cell) const;
    QRect ArrowRect(int left, int top) const;
    QRect CaptionRect(int top) const;

    Game& game_;
    QImage background_;
    QImage frame_;  // what the inside of the panel shows, redrawn where it changed

    // What is on screen now.
    Cells shownCells_{};
    std::array<int, 4> shownArrowLeft_{}, shownArrowTop_{};
    int shownMode_ = -1;
    int shownCaptionTop_ = -1;
    std::string shownCaption_;
    bool first_ = true;
};

}  // namespace vantrel2::ui
