// The board panel: background, cells, arrows, the overlay rectangle and the big caption. It
// draws a scene it is given and hands presses on, so the game and the stage editor share it.
#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/Board.h"
#include "game/Layout.h"
#include "game/Presses.h"

namespace vantrel2::ui {

// What the board shows. Places are in twips inside the panel, as the game keeps them.
struct BoardScene {
    Cells cells{};
    std::array<int, 4> arrowLeft{kParked, kParked, kParked, kParked};  // Arrow(0..3)
    std::array<int, 4> arrowTop{};
    int drawMode = layout::kDrawUnchanged;  // the overlay rectangle's
    int captionTop = kParked;               // the big caption's
    std::string caption;
    int cursorCell = kNoCursor;    // a cell framed for the keyboard, or none
    std::vector<int> markedCells;  // cells framed as wrong (the editor's problems)
    bool operator==(const BoardScene&) const = default;
};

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

    static constexpr int kBorder = 2;  // the sunken border of the panel
    // The keyboard's cursor frame.
    static constexpr QColor kCursorColour{layout::kCursorColour.red, layout::kCursorColour.green,
                                          layout::kCursorColour.blue};
    // The whole board as it is drawn now, for tests and benchmarks.
    QImage Render() const;

    // The place of a cell, an arrow and the caption on the widget, in pixels.
    static QRect CellRect(int cell);
    static QRect ArrowRect(int left, int top);
    static QRect CaptionRect(int top);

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
    bool first_ = true;
};

}  // namespace vantrel2::ui
