#include "ui/BoardView.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "ui/Fonts.h"
#include "ui/Pictures.h"
#include "ui/Twips.h"

namespace vantrel2::ui {

std::optional<MouseButton> ButtonOf(Qt::MouseButton button) {
    switch (button) {
        case Qt::LeftButton:
            return MouseButton::Left;
        case Qt::RightButton:
            return MouseButton::Right;
        case Qt::MiddleButton:
            return MouseButton::Middle;
        default:
            return std::nullopt;
    }
}

BoardView::BoardView(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

QRect BoardView::CellRect(int cell) {
    return QRect(kBorder + Px(CellLeft(cell)), kBorder + Px(CellTop(cell)), Px(kCellSize),
                 Px(kCellSize));
}

QRect BoardView::ArrowRect(int left, int top) {
    return QRect(kBorder + Px(left), kBorder + Px(top), Px(kCellPitch), Px(kCellPitch));
}

QRect BoardView::CaptionRect(int top) {
    return QRect(kBorder + Px(layout::kCaptionLeft), kBorder + Px(top), Px(layout::kCaptionWidth),
                 Px(layout::kCaptionHeight));
}

void BoardView::SetBackground(const QImage& picture) {
    background_ = picture.convertToFormat(QImage::Format_RGB32);
    first_ = true;
    Show(shown_);
}

void BoardView::Show(const BoardScene& scene) {
    if (first_ || scene.drawMode != shown_.drawMode) {
        update();
    } else {
        QRegion dirty;
        for (int i = 0; i < kCellCount; ++i)
            if (scene.cells[i] != shown_.cells[i]) dirty += CellRect(i);
        for (int a = 0; a < 4; ++a) {
            if (scene.arrowLeft[a] == shown_.arrowLeft[a] &&
                scene.arrowTop[a] == shown_.arrowTop[a])
                continue;
            if (shown_.arrowLeft[a] != kParked)
                dirty += ArrowRect(shown_.arrowLeft[a], shown_.arrowTop[a]);
            if (scene.arrowLeft[a] != kParked)
                dirty += ArrowRect(scene.arrowLeft[a], scene.arrowTop[a]);
        }
        if (scene.captionTop != shown_.captionTop || scene.caption != shown_.caption) {
            if (shown_.captionTop != kParked) dirty += CaptionRect(shown_.captionTop);
            if (scene.captionTop != kParked) dirty += CaptionRect(scene.captionTop);
        }
        if (scene.cursorCell != shown_.cursorCell) {
            if (shown_.cursorCell >= 0) dirty += CellRect(shown_.cursorCell);
            if (scene.cursorCell >= 0) dirty += CellRect(scene.cursorCell);
        }
        if (scene.markedCells != shown_.markedCells) {
            for (int cell : shown_.markedCells) dirty += CellRect(cell);
            for (int cell : scene.markedCells) dirty += CellRect(cell);
        }
        if (!dirty.isEmpty()) update(dirty);
    }
    first_ = false;
    shown_ = scene;
}

// Draws the panel's inside within area (widget coordinates): the background picture at its own
// size, the cells from Block(0) up so a higher index lies in front, the arrows from Arrow(0) up,
// the overlay rectangle through its raster operation, and the big caption over all of it.
void BoardView::RenderInto(QImage& target, const QRect& area) const {
    const BoardScene& f = shown_;
    QPainter p(&target);
    p.setClipRect(area);
    const QRect inside(kBorder, kBorder, width() - 2 * kBorder, height() - 2 * kBorder);
    p.fillRect(area, palette().color(QPalette::Window));

    // The sunken border of the panel, as a classic 3D picture box draws it.
    p.setPen(palette().color(QPalette::Mid));
    p.drawLine(0, 0, width() - 2, 0);
    p.drawLine(0, 0, 0, height() - 2);
    p.setPen(QColor(0x40, 0x40, 0x40));
    p.drawLine(1, 1, width() - 3, 1);
    p.drawLine(1, 1, 1, height() - 3);
    p.setPen(palette().color(QPalette::Light));
    p.drawLine(0, height() - 1, width() - 1, height() - 1);
    p.drawLine(width() - 1, 0, width() - 1, height() - 1);
    p.setPen(palette().color(QPalette::Midlight));
    p.drawLine(1, height() - 2, width() - 2, height() - 2);
    p.drawLine(width() - 2, 1, width() - 2, height() - 2);

    p.setClipRect(area.intersected(inside));
    if (!background_.isNull()) p.drawImage(inside.topLeft(), background_);

    const Pictures& pictures = Pictures::Get();
    for (int i = 0; i < kCellCount; ++i) {
        const QRect r = CellRect(i);
        if (!r.intersects(area)) continue;
        TileKind k = f.cells[i];
        if (k != TileKind::Empty) p.drawPixmap(r.left() + 1, r.top() + 1, pictures.CellPicture(k));
        p.setPen(Qt::black);
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }
    for (int a = 0; a < 4; ++a) {
        if (f.arrowLeft[a] == kParked) continue;
        const QRect r = ArrowRect(f.arrowLeft[a], f.arrowTop[a]);
        if (r.intersects(area)) p.drawPixmap(r.topLeft(), pictures.Arrow(a));
    }

    // Black combined with what lies beneath: mode 3 (mask-not-pen) leaves it as it is, so there
    // is nothing to draw; mode 2 (not-merge-pen) shows it inverted.
    if (f.drawMode == layout::kDrawInverted) {
        const QRect overlay(kBorder, kBorder, Px(kBoardSize), Px(kBoardSize));
        p.setCompositionMode(QPainter::RasterOp_NotSourceAndNotDestination);
        p.fillRect(overlay.intersected(area), Qt::black);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }

    // The editor's marks and the cursor (the game's only where DrawnCursor puts it): frames
    // inside the cell, drawn over the overlay.
    p.setBrush(Qt::NoBrush);
    for (int cell : f.markedCells) {
        if (cell < 0 || cell >= kCellCount) continue;
        p.setPen(QPen(QColor(255, 0, 0), 2));
        p.drawRect(CellRect(cell).adjusted(2, 2, -3, -3));
    }
    if (f.cursorCell >= 0 && f.cursorCell < kCellCount) {
        // A bright yellow frame between two black lines, on the cell's own border, so it
        // reads on light and dark cells and on a background picture.
        const auto ring = [&p](const QRect& r, int width, const QColor& colour) {
            p.fillRect(QRect(r.left(), r.top(), r.width(), width), colour);
            p.fillRect(QRect(r.left(), r.bottom() - width + 1, r.width(), width), colour);
            p.fillRect(QRect(r.left(), r.top(), width, r.height()), colour);
            p.fillRect(QRect(r.right() - width + 1, r.top(), width, r.height()), colour);
        };
        const QRect r = CellRect(f.cursorCell);
        ring(r, 1, Qt::black);
        ring(r.adjusted(1, 1, -1, -1), 2, kCursorColour);
        ring(r.adjusted(3, 3, -3, -3), 1, Qt::black);
    }

    if (f.captionTop != kParked) {
        const QRect r = CaptionRect(f.captionTop);
        p.setClipRect(area.intersected(inside).intersected(r));
        const QString caption = QString::fromStdString(f.caption);
        p.setFont(Fonts::FittedCaption(caption, r.width()));
        const layout::Colour c = layout::kCaptionColour;
        p.setPen(QColor(c.red, c.green, c.blue));
        p.drawText(r, Qt::AlignLeft | Qt::AlignTop, caption);
    }
}

void BoardView::paintEvent(QPaintEvent* event) {
    // Made at the first paint, when the widget has its size.
    if (frame_.size() != size()) frame_ = QImage(size(), QImage::Format_RGB32);
    const QRect area = event->rect();
    RenderInto(frame_, area);
    QPainter p(this);
    p.drawImage(area.topLeft(), frame_, area);
}

QImage BoardView::Render() const {
    QImage image(size(), QImage::Format_RGB32);
    RenderInto(image, rect());
    return image;
}

QPoint BoardView::Twips(const QPointF& widgetPoint) const {
    const QPoint inside = widgetPoint.toPoint() - QPoint(kBorder, kBorder);
    return inside * kTwipsPerPixel;
}

void BoardView::mousePressEvent(QMouseEvent* event) {
    if (!onPress) return;
    const QPoint at = Twips(event->position());
    onPress(at.x(), at.y(), event->button());
}

void BoardView::mouseMoveEvent(QMouseEvent* event) {
    if (!onDrag) return;
    const QPoint at = Twips(event->position());
    onDrag(at.x(), at.y(), event->buttons());
}

void BoardView::mouseReleaseEvent(QMouseEvent*) {
    if (onRelease) onRelease();
}

}  // namespace vantrel2::ui
