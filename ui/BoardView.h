// The board panel: background, cells, arrows, the overlay rectangle and the big caption. It
// draws a scene it is given and hands presses on, so the game and the stage editor share it.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/BoardPaint.h"

namespace vantrel2::ui {

using paint::BoardScene;

// Carries out a list of the board's drawing operations within area (the target's pixels),
// with the palette's colours for the window system's and this background picture.
void Execute(QPainter& p, const paint::PaintList& ops, const QRect& area, const QPalette& palette,
             const QImage& background = QImage());

// The game's button for a press of Qt's; nothing for a button the game does not know.
std::optional<MouseButton> ButtonOf(Qt::MouseButton button);

class BoardView : public QWidget {
    Q_OBJECT
  public:
    explicit BoardView(QWidget* parent = nullptr);

    // Shows the scene, repainting only the places that changed.
    void Show(const BoardScene& scene);
    const BoardScene& scene() const { return shown_; }
    void SetBackground(const QImage& picture);

    // A press at this point of the board (twips inside the panel) with this button.
    std::function<void(int x, int y, Qt::MouseButton button)> onPress;
    // The mouse moved to this point with these buttons held (for painting in the editor).
    std::function<void(int x, int y, Qt::MouseButtons buttons)> onDrag;
    std::function<void()> onRelease;

    static constexpr int kBorder = paint::kPanelBorder;  // the sunken border of the panel
    // The keyboard's cursor frame.
    static constexpr QColor kCursorColour{layout::kCursorColour.red, layout::kCursorColour.green,
                                          layout::kCursorColour.blue};
    // The whole board as it is drawn now, for tests and benchmarks.
    QImage Render() const;

    // The place of a cell, an arrow and the caption on the widget, in pixels.
    static QRect CellRect(int cell);
    static QRect ArrowRect(int left, int top);
    static QRect CaptionRect(int top);
    // What the board's drawing operations are now.
    const paint::PaintList& ops() const { return ops_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void RenderInto(QImage& target, const QRect& area) const;
    QPoint Twips(const QPointF& widgetPoint) const;

    QImage background_;
    QImage frame_;  // what the inside of the panel shows, redrawn where it changed
    BoardScene shown_;
    paint::PaintList ops_;
    bool first_ = true;
};

}  // namespace vantrel2::ui
