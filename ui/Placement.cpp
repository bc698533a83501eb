/*
 * Places top-level windows so that their whole frame, not just the client area, is fitted into a
 * screen's available area; the arithmetic itself is done by the core's placement functions on
 * plain rectangles. A window's own frame margins may be unknown when it is placed, so PlaceWindow
 * first moves it using margins borrowed from another window, then leaves a Refit behind to repeat
 * the fit once the real ones are reported.
 */
#include "ui/Placement.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "game/Placement.h"

namespace vantrel2::ui {

namespace {

// Width and height are passed rather than right(), which in QRect is one less than left plus
// width.
placement::Rect CoreRect(const QRect& r) { return {r.x(), r.y(), r.width(), r.height()}; }

// Null margins stand for "not known yet": there is no native window, or no frame has been
// reported. A frameless window looks the same.
QMargins KnownMargins(const QWidget* window) {
    const QWindow* handle = window->windowHandle();
    return handle ? handle->frameMargins() : QMargins();
}

// With margins of 4 left, 30 top, 4 right and 4 bottom, a 400 x 300 window gives a 408 x 334 frame
// at place.
QRect FrameAt(const QWidget* window, const QPoint& place, const QMargins& margins) {
    return QRect(place, window->size().grownBy(margins));
}

// Watches a window until the window manager has framed it, then fits its frame once more from
// the same place; the frame's size is known only then. It gives up a while after the window is
// shown, so a window the player moves later is left where the player put it.
class Refit : public QObject {
  public:
    Refit(QWidget* window, const QPoint& place) : QObject(window), window_(window), place_(place) {
        setObjectName(QStringLiteral("vantrel2-refit"));
        window->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != window_) return false;
        switch (event->type()) {
            case QEvent::Show:
                // Some platforms frame the window as it is shown, before any move is reported.
                QTimer::singleShot(0, this, [this] { Check(); });
                // Ends the watch even if no margins ever arrive. With this object as context, the
                // timers lapse if it is deleted sooner.
                QTimer::singleShot(2000, this, [this] { deleteLater(); });
                break;
            case QEvent::Move:
            case QEvent::Resize:
                Check();
                break;
            default:
                break;
        }
        return false;
    }

  private:
    void Check() {
        if (done_ || !window_ || !window_->isVisible()) return;
        const QMargins margins = KnownMargins(window_);
        if (margins.isNull()) return;
        // Set before the move below, since deleteLater() acts only later and a Check() already
        // queued could still run.
        done_ = true;
        window_->removeEventFilter(this);
        deleteLater();
        // Starts from the place first asked for, not the current position, so a shift made with
        // borrowed margins does not carry over.
        const QRect fitted = FitInside(FrameAt(window_, place_, margins), AvailableAreaAt(place_));
        if (fitted.topLeft() != window_->frameGeometry().topLeft()) window_->move(fitted.topLeft());
    }

    QPointer<QWidget> window_;
    QPoint place_;
    bool done_ = false;
};

}  // namespace

QRect FitInside(const QRect& frame, const QRect& area) {
    const placement::Rect r = placement::FitInside(CoreRect(frame), CoreRect(area));
    return {r.left, r.top, r.width, r.height};
}

QRect AvailableAreaAt(const QPoint& point) {
    QScreen* screen = QGuiApplication::screenAt(point);
    // A point outside every screen falls back to the primary one; with no screen at all the area
    // is empty.
    if (!screen) screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

QMargins FrameMargins(const QWidget* window) {
    QMargins margins = KnownMargins(window);
    if (!margins.isNull()) return margins;
    // Another visible window's frame serves as the estimate, as one window manager usually frames
    // windows alike.
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (other == window || !other->isVisible()) continue;
        margins = KnownMargins(other);
        if (!margins.isNull()) return margins;
    }
    return {};
}

void PlaceWindow(QWidget* window, const QPoint& place) {
    const QRect area = AvailableAreaAt(place);
    const QMargins margins = FrameMargins(window);
    const QRect frame = FrameAt(window, place, margins);
    window->move(area.isEmpty() ? place : FitInside(frame, area).topLeft());
    // Asks for the window's own margins, because borrowed ones do not settle the fit.
    if (KnownMargins(window).isNull()) {
        // An earlier watcher still holds its old place and would move the window back there.
        // Deleting null does nothing.
        delete window->findChild<QObject*>(QStringLiteral("vantrel2-refit"),
                                           Qt::FindDirectChildrenOnly);
        new Refit(window, place);
    }
}

QPoint MessageBoxPlace(const QSize& frame, const QRect& lowerBoard, const QRect& mainFrame,
                       const QRect& area) {
    const placement::Point p = placement::MessageBoxPlace(
        frame.width(), frame.height(), CoreRect(lowerBoard), CoreRect(mainFrame), CoreRect(area));
    return {p.left, p.top};
}

}  // namespace vantrel2::ui
