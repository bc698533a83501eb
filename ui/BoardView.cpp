/*
 * Turns a board scene into pixels in two stages. Show has paint::PaintBoard turn the scene into a
 * list of drawing operations, compares it with the list kept from before and marks the places that
 * differ for repainting. The paint event later runs the kept list through Execute, clipped to the
 * event's rectangle, into an off-screen image and copies that part to the widget. Mouse events go
 * the other way, from widget pixels to twips and on to whichever callbacks are set.
 */
#include "ui/BoardView.h"

#include <QFontMetrics>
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

namespace {

QRect QRectOf(const paint::Rect& r) { return QRect(r.left, r.top, r.width, r.height); }

// A system colour comes from the palette and wins over the ink's own colour, which counts only
// when system is None.
QColor ColourOf(const paint::Ink& ink, const QPalette& palette) {
    switch (ink.system) {
        case paint::SystemColour::Window:
            return palette.color(QPalette::Window);
        case paint::SystemColour::Mid:
            return palette.color(QPalette::Mid);
        case paint::SystemColour::Light:
            return palette.color(QPalette::Light);
        case paint::SystemColour::Midlight:
            return palette.color(QPalette::Midlight);
        case paint::SystemColour::None:
            break;
    }
    return QColor(ink.colour.red, ink.colour.green, ink.colour.blue);
}

// A picture in its place: at its own size where it has the place's, else the kept copy scaled
// to a cell's inside, else scaled smoothly as it is drawn.
void DrawPicture(QPainter& p, const paint::PaintOp& op) {
    const Pictures& pictures = Pictures::Get();
    const QRect r = QRectOf(op.rect);
    const TileKind kind = static_cast<TileKind>(op.index);
    const QPixmap& own =
        op.picture == paint::PictureKind::Arrow ? pictures.Arrow(op.index) : pictures.Tile(kind);
    // A picture that is missing leaves its place as the earlier operations drew it.
    if (own.isNull()) return;
    if (own.size() == r.size()) {
        p.drawPixmap(r.topLeft(), own);
    } else if (op.picture == paint::PictureKind::Tile &&
               pictures.CellPicture(kind).size() == r.size()) {
        p.drawPixmap(r.topLeft(), pictures.CellPicture(kind));
    } else {
        // Saved and restored so that smooth scaling does not carry over to later operations.
        p.save();
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawPixmap(r, own);
        p.restore();
    }
}

// Handed to PaintBoard as its measure. It takes the font from Fonts::Of, as the Text operation
// does, but without that operation's stretch.
double TextWidth(const std::string& text, const layout::Font& font) {
    return QFontMetrics(Fonts::Of(font)).horizontalAdvance(QString::fromStdString(text));
}

}  // namespace

// Operations run in list order, later ones over earlier ones. The last clip set stays on p at
// return.
void Execute(QPainter& p, const paint::PaintList& ops, const QRect& area, const QPalette& palette,
             const QImage& background) {
    p.setClipRect(area);
    for (const paint::PaintOp& op : ops) {
        const QRect r = QRectOf(op.rect);
        const QColor colour = ColourOf(op.ink, palette);
        switch (op.kind) {
            case paint::OpKind::Fill:
                p.fillRect(r, colour);
                break;
            case paint::OpKind::Clip:
                // Replaces the clip before it instead of narrowing it, so a later Clip can open up
                // again, but never past area. With area 0,0 100x100, a clip at 80,80 of 50x50
                // becomes 80,80 20x20.
                p.setClipRect(area.intersected(r));
                break;
            case paint::OpKind::Background:
                if (!background.isNull()) p.drawImage(r.topLeft(), background);
                break;
            case paint::OpKind::Picture:
                DrawPicture(p, op);
                break;
            case paint::OpKind::Frame: {
                const int t = op.thickness;
                p.fillRect(QRect(r.left(), r.top(), r.width(), t), colour);
                // QRect's bottom() is top + height - 1, hence the + 1: top 10, height 20 and t 2
                // give bottom() 29 and a strip on rows 28 and 29.
                p.fillRect(QRect(r.left(), r.bottom() - t + 1, r.width(), t), colour);
                p.fillRect(QRect(r.left(), r.top(), t, r.height()), colour);
                p.fillRect(QRect(r.right() - t + 1, r.top(), t, r.height()), colour);
                break;
            }
            case paint::OpKind::Overlay:
                // Mask-not-pen with black leaves every pixel as it is: nothing to draw.
                if (op.rop == paint::RasterOp::MaskNotPen && colour == QColor(Qt::black)) break;
                // Both modes work bit by bit on the pixels already there, so order matters. For a
                // channel with ink F0 over 3C (hex), not-merge-pen gives 0F & C3 = 03 and
                // mask-not-pen gives 0F & 3C = 0C.
                if (op.rop == paint::RasterOp::NotMergePen)
                    p.setCompositionMode(QPainter::RasterOp_NotSourceAndNotDestination);
                else
                    p.setCompositionMode(QPainter::RasterOp_NotSourceAndDestination);
                p.fillRect(r.intersected(area), colour);
                // Without this, later operations would combine with the pixels below instead of
                // covering them.
                p.setCompositionMode(QPainter::CompositionMode_SourceOver);
                break;
            case paint::OpKind::Cross: {
                // The diagonals in black a pixel wider each side, then in the ink.
                p.save();
                p.setRenderHint(QPainter::Antialiasing);
                const QRectF box(r);
                const QLineF down(box.topLeft(), box.bottomRight());
                const QLineF up(box.bottomLeft(), box.topRight());
                // Both black lines go down before either ink line, so no outline cuts across the
                // other diagonal. Thickness 2 gives black 4 wide under ink 2 wide.
                for (const auto& [ink, width] : {std::pair{QColor(Qt::black), op.thickness + 2},
                                                 std::pair{colour, op.thickness}}) {
                    p.setPen(QPen(ink, width, Qt::SolidLine, Qt::SquareCap));
                    p.drawLine(down);
                    p.drawLine(up);
                }
                p.restore();
                break;
            }
            case paint::OpKind::Text: {
                p.save();
                // Narrows the clip in force, unlike the Clip operation; the restore brings the old
                // one back.
                p.setClipRect(r, Qt::IntersectClip);
                QFont font = Fonts::Of(op.font);
                if (op.stretch != 100) font.setStretch(op.stretch);
                p.setFont(font);
                p.setPen(colour);
                p.drawText(r, Qt::AlignLeft | Qt::AlignTop, QString::fromStdString(op.text));
                p.restore();
                break;
            }
        }
    }
}

// Tells Qt not to clear the widget first, since paintEvent copies over the whole rectangle it is
// given.
BoardView::BoardView(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

QRect BoardView::CellRect(int cell) { return QRectOf(paint::CellRect(cell)); }

QRect BoardView::ArrowRect(int left, int top) { return QRectOf(paint::ArrowRect(left, top)); }

QRect BoardView::CaptionRect(int top) { return QRectOf(paint::CaptionRect(top)); }

void BoardView::SetBackground(const QImage& picture) {
    background_ = picture.convertToFormat(QImage::Format_RGB32);
    // The operations do not hold the picture itself, so comparing lists would miss a new one; this
    // forces a full repaint.
    first_ = true;
    Show(shown_);
}

void BoardView::Show(const BoardScene& scene) {
    paint::PaintList ops = paint::PaintBoard(scene, TextWidth);
    if (first_) {
        update();
    } else {
        // Compared with the last list shown, not the last painted. Qt joins the regions of updates
        // still waiting, so several calls before one paint lose no change.
        QRegion dirty;
        for (const paint::Rect& r : paint::ChangedPlaces(ops_, ops)) dirty += QRectOf(r);
        if (!dirty.isEmpty()) update(dirty);
    }
    first_ = false;
    shown_ = scene;
    ops_ = std::move(ops);
}

// Draws the panel's inside within area (widget coordinates), as the board's drawing operations
// say.
void BoardView::RenderInto(QImage& target, const QRect& area) const {
    QPainter p(&target);
    Execute(p, ops_, area, palette(), background_);
}

void BoardView::paintEvent(QPaintEvent* event) {
    // Made at the first paint, when the widget has its size.
    if (frame_.size() != size()) frame_ = QImage(size(), QImage::Format_RGB32);
    // The bounding rectangle of what needs painting, so unchanged places between two changed ones
    // are redrawn too.
    const QRect area = event->rect();
    RenderInto(frame_, area);
    QPainter p(this);
    p.drawImage(area.topLeft(), frame_, area);
}

QImage BoardView::Render() const {
    // Drawn from ops_, not copied from frame_, so it has changes that are still waiting for a
    // paint.
    QImage image(size(), QImage::Format_RGB32);
    RenderInto(image, rect());
    return image;
}

// Rounds to whole pixels before scaling. Nothing is clamped: a point on the left or top border
// gives negative twips.
QPoint BoardView::Twips(const QPointF& widgetPoint) const {
    const QPoint inside = widgetPoint.toPoint() - QPoint(kBorder, kBorder);
    return inside * kTwipsPerPixel;
}

void BoardView::mousePressEvent(QMouseEvent* event) {
    if (!onPress) return;
    const QPoint at = Twips(event->position());
    onPress(at.x(), at.y(), event->button());
}

// Passes the set of held buttons, as a move has no single button of its own. During a drag Qt
// keeps sending moves from outside the widget, so points can lie off the board.
void BoardView::mouseMoveEvent(QMouseEvent* event) {
    if (!onDrag) return;
    const QPoint at = Twips(event->position());
    onDrag(at.x(), at.y(), event->buttons());
}

void BoardView::mouseReleaseEvent(QMouseEvent*) {
    if (onRelease) onRelease();
}

}  // namespace vantrel2::ui
