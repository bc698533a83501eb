#include "ui/BoardView.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "ui/Fonts.h"
#include "ui/Pictures.h"
#include "ui/Twips.h"

namespace vantrel2::ui {

namespace {
constexpr int kInside = 353;  // 5295 twips: the whole board and the overlay rectangle
constexpr int kCaptionLeft = 600, kCaptionWidth = 4335, kCaptionHeight = 855;
}  // namespace

BoardView::BoardView(Game& game, QWidget* parent) : QWidget(parent), game_(game) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    frame_ = QImage(kInside + 2 * kBorder + 2, kInside + 2 * kBorder + 2, QImage::Format_RGB32);
}

QRect BoardView::CellRect(int cell) const {
    return QRect(kBorder + Px(CellLeft(cell)), kBorder + Px(CellTop(cell)), Px(kCellSize),
                 Px(kCellSize));
}

QRect BoardView::ArrowRect(int left, int top) const {
    return QRect(kBorder + Px(left), kBorder + Px(top), Px(kCellPitch), Px(kCellPitch));
}

QRect BoardView::CaptionRect(int top) const {
    return QRect(kBorder + Px(kCaptionLeft), kBorder + Px(top), Px(kCaptionWidth),
                 Px(kCaptionHeight));
}

void BoardView::SetBackground(const QImage& picture) {
    background_ = picture.convertToFormat(QImage::Format_RGB32);
    first_ = true;
    Sync();
}

void BoardView::Sync() {
    const Form1State& f = game_.form1;
    const Cells& cells = f.board.cells;
    if (first_ || f.Shape1DrawMode != shownMode_) {
        update();
    } else {
        QRegion dirty;
        for (int i = 0; i < kCellCount; ++i)
            if (cells[i] != shownCells_[i]) dirty += CellRect(i);
        for (int a = 0; a < 4; ++a) {
            if (f.move.arrowLeft[a] != shownArrowLeft_[a] ||
                f.move.arrowTop[a] != shownArrowTop_[a]) {
                if (shownArrowLeft_[a] != kParked)
                    dirty += ArrowRect(shownArrowLeft_[a], shownArrowTop_[a]);
                if (f.move.arrowLeft[a] != kParked)
                    dirty += ArrowRect(f.move.arrowLeft[a], f.move.arrowTop[a]);
            }
        }
        if (f.Label3Top != shownCaptionTop_ || f.Label3 != shownCaption_) {
            if (shownCaptionTop_ != kParked) dirty += CaptionRect(shownCaptionTop_);
            if (f.Label3Top != kParked) dirty += CaptionRect(f.Label3Top);
        }
        if (!dirty.isEmpty()) update(dirty);
    }
    first_ = false;
    shownCells_ = cells;
    shownArrowLeft_ = f.move.arrowLeft;
    shownArrowTop_ = f.move.arrowTop;
    shownMode_ = f.Shape1DrawMode;
    shownCaptionTop_ = f.Label3Top;
    shownCaption_ = f.Label3;
}

// Draws the panel's inside within area (widget coordinates): the background picture at its own
// size, the cells from Block(0) up so a higher index lies in front, the arrows from Arrow(0) up,
// the overlay rectangle through its raster operation, and the big caption over all of it.
void BoardView::RenderInto(QImage& target, const QRect& area) const {
    const Form1State& f = game_.form1;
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
        TileKind k = f.board.cells[i];
        if (k != TileKind::Empty) p.drawPixmap(r.left() + 1, r.top() + 1, pictures.CellPicture(k));
        p.setPen(Qt::black);
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }
    for (int a = 0; a < 4; ++a) {
        if (f.move.arrowLeft[a] == kParked) continue;
        const QRect r = ArrowRect(f.move.arrowLeft[a], f.move.arrowTop[a]);
        if (r.intersects(area)) p.drawPixmap(r.topLeft(), pictures.Arrow(a));
    }

    // Black combined with what lies beneath: mode 3 (mask-not-pen) leaves it as it is, so there
    // is nothing to draw; mode 2 (not-merge-pen) shows it inverted.
    if (f.Shape1DrawMode == 2) {
        const QRect overlay(kBorder, kBorder, Px(kBoardSize), Px(kBoardSize));
        p.setCompositionMode(QPainter::RasterOp_NotSourceAndNotDestination);
        p.fillRect(overlay.intersected(area), Qt::black);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }

    if (f.Label3Top != kParked) {
        const QRect r = CaptionRect(f.Label3Top);
        p.setClipRect(area.intersected(inside).intersected(r));
        const QString caption = QString::fromStdString(f.Label3);
        p.setFont(Fonts::FittedCaption(caption, r.width()));
        p.setPen(QColor(0x80, 0x00, 0x00));
        p.drawText(r, Qt::AlignLeft | Qt::AlignTop, caption);
    }
}

void BoardView::paintEvent(QPaintEvent* event) {
    if (frame_.size() != size()) frame_ = QImage(size(), QImage::Format_RGB32);
    const QRect area = event->rect();
    RenderInto(frame_, area);
    QPainter p(this);
    p.drawImage(area.topLeft(), frame_, area);
}

QImage BoardView::Render() {
    QImage image(size(), QImage::Format_RGB32);
    RenderInto(image, rect());
    return image;
}

void BoardView::mousePressEvent(QMouseEvent* event) {
    MouseButton button;
    switch (event->button()) {
        case Qt::LeftButton:
            button = MouseButton::Left;
            break;
        case Qt::RightButton:
            button = MouseButton::Right;
            break;
        case Qt::MiddleButton:
            button = MouseButton::Middle;
            break;
        default:
            return;
    }
    const QPoint inside = event->position().toPoint() - QPoint(kBorder, kBorder);
    const Game::Hit hit = game_.HitTest(inside.x() * kTwipsPerPixel, inside.y() * kTwipsPerPixel);
    if (hit.kind == Game::Hit::Cell)
        game_.Block_MouseDown(hit.index, button);
    else if (hit.kind == Game::Hit::Arrow)
        game_.Arrow_MouseDown(hit.index, button);
    else
        return;
    if (afterPress) afterPress();
}

}  // namespace vantrel2::ui
