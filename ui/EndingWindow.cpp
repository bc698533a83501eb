/*
 * Shows the game's ending state in a small fixed window and drives it forward. Each timer tick
 * calls the game, then Sync copies form3 into the curtain and the credit line. The window keeps no
 * progress of its own: the timer stops when that state says so, or when the window closes.
 */
#include "ui/EndingWindow.h"

#include <QCloseEvent>

#include "ui/Fonts.h"
#include "ui/Pictures.h"
#include "ui/Placement.h"
#include "ui/Twips.h"

namespace vantrel2::ui {

EndingWindow::EndingWindow(Game& game) : QWidget(nullptr), game_(game) {
    // A fixed tool window with a narrow title bar and a close button only.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(QString::fromUtf8(text::kEndingCaption.get()));
    setFixedSize(kClientWidth, kClientHeight);
    PlaceWindow(this, QPoint(Px(layout::kForm3Left), Px(layout::kForm3Top)));
    // Qt sets this by itself for plain windows but not for Qt::Tool ones, so closing this window
    // would otherwise not count towards quitting the application.
    setAttribute(Qt::WA_QuitOnClose, true);

    // Back to front: the picture, the credit line over it, and the curtain over both.
    image1_ = new QLabel(this);
    image1_->setPixmap(Pictures::Get().Ending());
    image1_->setGeometry(PxRect(layout::kEndingPicture));
    image1_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    credit_ = new QLabel(QString::fromUtf8(text::kCreditLine.get()), this);
    credit_->setFont(Fonts::Default());
    credit_->move(Px(layout::kCreditLeft), Px(layout::kCreditTop));
    credit_->adjustSize();

    curtain_ = new QFrame(this);
    curtain_->setFrameStyle(QFrame::Box | QFrame::Plain);
    curtain_->setLineWidth(1);
    curtain_->setAutoFillBackground(true);
    curtain_->setGeometry(PxRect(layout::kCurtain));

    timer1_.setInterval(kEndingTick);
    connect(&timer1_, &QTimer::timeout, this, [this] {
        game_.Form3_Timer1_Timer();
        Sync();
    });
    Sync();
    timer1_.start();
}

void EndingWindow::closeEvent(QCloseEvent* event) {
    // Stopped first, so that no further tick calls the game once the window has closed.
    timer1_.stop();
    event->accept();
    if (afterClose) afterClose();
}

void EndingWindow::Sync() {
    // Without a form3 there is no state to copy, and the widgets keep what they last showed.
    if (!game_.form3) return;
    const Form3State& e = *game_.form3;
    curtain_->move(0, Px(e.CurtainTop));
    QPalette p = credit_->palette();
    p.setColor(QPalette::WindowText, e.creditGrey
                                         ? QColor(*e.creditGrey, *e.creditGrey, *e.creditGrey)
                                         : QColor(Qt::black));
    credit_->setPalette(p);
    if (!e.timerEnabled && timer1_.isActive()) timer1_.stop();
}

}  // namespace vantrel2::ui
