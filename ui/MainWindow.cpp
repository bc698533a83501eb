#include "ui/MainWindow.h"

#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPainter>
#include <algorithm>
#include <optional>

#include "ui/Fonts.h"
#include "ui/Pictures.h"
#include "ui/Placement.h"
#include "ui/Twips.h"

namespace vantrel2::ui {

namespace {

QLabel* MakeLabel(QWidget* parent, const QString& text, const QFont& font, int left, int top) {
    auto* label = new QLabel(text, parent);
    label->setFont(font);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->move(Px(left), Px(top));
    label->adjustSize();
    return label;
}

// A palette picture in the side panel. It is drawn as it is whatever the window's state: while
// the options dialog has the window disabled, the pieces keep their colours.
class PictureView : public QWidget {
  public:
    PictureView(const QPixmap& pixmap, QWidget* parent) : QWidget(parent), pixmap_(pixmap) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

  protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).drawPixmap(0, 0, pixmap_); }

  private:
    QPixmap pixmap_;
};

// Text that keeps its colour while the window is disabled, as the board does.
void KeepColoursWhenDisabled(QWidget* w) {
    QPalette p = w->palette();
    for (auto role : {QPalette::WindowText, QPalette::Text})
        p.setColor(QPalette::Disabled, role, p.color(QPalette::Active, role));
    w->setPalette(p);
}

void SetColour(QLabel* label, layout::Colour colour) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, QColor(colour.red, colour.green, colour.blue));
    label->setPalette(p);
}

}  // namespace

std::optional<Key> KeyOf(const QKeyEvent& event) {
    if (event.modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) return std::nullopt;
    switch (event.key()) {
        case Qt::Key_Up:
            return Key::Up;
        case Qt::Key_Left:
            return Key::Left;
        case Qt::Key_Down:
            return Key::Down;
        case Qt::Key_Right:
            return Key::Right;
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return Key::Press;
        case Qt::Key_Escape:
            return Key::Back;
        default:
            return std::nullopt;
    }
}

std::optional<AidKey> AidKeyOf(const QKeyEvent& event) {
    if (event.modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) return std::nullopt;
    if (event.key() == Qt::Key_H) return AidKey::Hint;
    if (event.key() == Qt::Key_D) return AidKey::Warning;
    return std::nullopt;
}

MainWindow::MainWindow(Game& game) : game_(game) {
    setWindowTitle(QString::fromUtf8(text::kMainCaption.get()));
    // A fixed single border: minimise and close, no maximise, no resizing.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);

    auto* client = new QWidget(this);
    client->setFixedSize(kClientWidth, kClientHeight);
    setCentralWidget(client);

    board_ = new BoardView(client);
    board_->setGeometry(PxRect(layout::kBoardPanel));
    board_->onPress = [this](int x, int y, Qt::MouseButton qtButton) {
        const auto button = ButtonOf(qtButton);
        if (!button) return;
        const BoardHit hit = game_.HitTest(x, y);
        if (hit.kind == BoardHit::Cell)
            Forward([&] { game_.Block_MouseDown(hit.index, *button); });
        else if (hit.kind == BoardHit::Arrow)
            Forward([&] { game_.Arrow_MouseDown(hit.index, *button); });
    };

    BuildSidePanel(client);

    const QFont indicator = Fonts::Of(layout::kIndicatorFont);
    label2_ = MakeLabel(client, QString::fromUtf8(text::kModeSeries.get()), indicator,
                        layout::kModeLeft, layout::kIndicatorTop);
    SetColour(label2_, layout::kModeColour);
    stageLabel_ = MakeLabel(client, QStringLiteral("1"), indicator, layout::kStageNumberLeft,
                            layout::kIndicatorTop);
    SetColour(stageLabel_, layout::kStageNumberColour);

    startB_ = new QPushButton(QString::fromUtf8(text::kStartButton.get()), client);
    startB_->setGeometry(PxRect(layout::kStartButton));
    startB_->setFocusPolicy(Qt::NoFocus);
    FitButtonText(startB_);
    connect(startB_, &QPushButton::clicked, this,
            [this] { Forward([this] { game_.StartB_Click(); }); });

    // The aids' note, hidden till H has something to say.
    aidNote_ = new QLabel(client);
    aidNote_->setFont(Fonts::Of(layout::kAidNoteFont));
    aidNote_->setWordWrap(true);
    aidNote_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    aidNote_->setMargin(3);
    aidNote_->setFrameStyle(QFrame::Box | QFrame::Plain);
    aidNote_->setAutoFillBackground(true);
    {
        QPalette p = aidNote_->palette();
        const auto ground = layout::kAidNoteGround;
        const auto ink = layout::kAidNoteColour;
        p.setColor(QPalette::Window, QColor(ground.red, ground.green, ground.blue));
        p.setColor(QPalette::WindowText, QColor(ink.red, ink.green, ink.blue));
        aidNote_->setPalette(p);
    }
    aidNote_->setAttribute(Qt::WA_TransparentForMouseEvents);
    aidNote_->hide();

    BuildMenus();

    aidPoll_.setInterval(100);
    connect(&aidPoll_, &QTimer::timeout, this, [this] {
        if (game_.PollPlayAids() && game_.form1.open) Sync();
    });
    aidBlink_.setInterval(kBlinkTick);
    connect(&aidBlink_, &QTimer::timeout, this,
            [this] { Forward([this] { game_.Blink_Timer(); }); });

    timer1_.setTimerType(Qt::PreciseTimer);
    connect(&timer1_, &QTimer::timeout, this,
            [this] { Forward([this] { game_.Timer1_Timer(); }); });

    setFixedSize(kClientWidth, kClientHeight + menuBar()->sizeHint().height());
    PlaceWindow(this, QPoint(Px(layout::kForm1Left), Px(layout::kForm1Top)));
}

void MainWindow::BuildSidePanel(QWidget* client) {
    auto* frame = new QFrame(client);
    KeepColoursWhenDisabled(frame);
    frame->setFrameStyle(QFrame::Box | QFrame::Sunken);  // an etched frame without a caption
    frame->setGeometry(PxRect(layout::kSidePanel));
    frame1_ = frame;

    const QFont cross = Fonts::Of(layout::kCrossFont);
    const QFont limit = Fonts::Of(layout::kLimitFont);
    for (int k = 0; k < 6; ++k) {
        // Rows of kinds 1 to 6: the five gems with Limiter(0..4), then the plate with its "∞".
        auto* picture = new PictureView(Pictures::Get().Tile(static_cast<TileKind>(k + 1)), frame);
        picture->setGeometry(PxRect(layout::kRowPictureLeft, layout::kRowPictureTops[k],
                                    layout::kRowPictureSize, layout::kRowPictureSize));
        MakeLabel(frame, QString::fromUtf8(text::kTimes.get()), cross, layout::kRowCrossLeft,
                  layout::kRowCrossTops[k]);
        const layout::Place place = layout::kLimiters[k];
        QLabel* label;
        if (k < kLimitCount) {
            label = new QLabel(frame);
            label->setFont(limit);
            label->setAlignment(Qt::AlignRight | Qt::AlignTop);
            limitBoxes_[k] = PxRect(place);
            label->setGeometry(limitBoxes_[k]);
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
        } else {
            label = MakeLabel(frame, QString::fromUtf8(text::kPlateLimit.get()), cross, place.left,
                              place.top);
        }
        limiters_[k] = label;
    }
}

void MainWindow::BuildMenus() {
    for (const MenuBarMenu& m : kMenuBar) {
        const QString caption = QString::fromUtf8(m.caption->get());
        const auto choose = [this, &m](int i) {
            return [this, handler = m.handler, i] {
                Forward([this, handler, i] { ChooseMenu(game_, handler, i); });
            };
        };
        if (m.items.empty()) {
            // A menu without items: its title itself is the command.
            menuHelp_ = menuBar()->addAction(caption);
            connect(menuHelp_, &QAction::triggered, this, choose(0));
            continue;
        }
        QMenu* menu = menuBar()->addMenu(caption);
        for (int i = 0; i < static_cast<int>(m.items.size()); ++i) {
            const MenuItem& item = m.items[i];
            QAction* action = item.caption ? menu->addAction(QString::fromUtf8(item.caption->get()))
                                           : menu->addSeparator();
            if (item.key)
                action->setShortcut(QKeySequence(QStringLiteral("Ctrl+") + QChar(item.key)));
            if (item.caption) connect(action, &QAction::triggered, this, choose(i));
            if (m.handler == MenuHandler::Game) menuGame_.at(i) = action;
            if (m.handler == MenuHandler::Option) menuOption_.at(i) = action;
        }
    }
}

template <typename F>
void MainWindow::Forward(F&& call) {
    call();
    if (game_.form1.open) Sync();
}

void MainWindow::Sync() {
    const Form1State& f = game_.form1;
    board_->Show(game_.Scene());
    for (int k = 0; k < 5; ++k) {
        const QString t = QString::fromStdString(f.board.limits[k]);
        if (limiters_[k]->text() == t) continue;
        limiters_[k]->setText(t);
        // The box is made for two digits; a longer limit grows to the left rather than being
        // cut off, keeping its right edge where the layout puts it.
        const int needed = limiters_[k]->fontMetrics().horizontalAdvance(t) + 1;
        QRect r = limitBoxes_[k];
        if (needed > r.width()) r.setLeft(r.right() + 1 - needed);
        limiters_[k]->setGeometry(r);
    }
    const QString mode = QString::fromStdString(f.Label2);
    if (label2_->text() != mode) {
        label2_->setText(mode);
        label2_->adjustSize();
    }
    const QString stage = QString::fromStdString(f.StageLabel);
    if (stageLabel_->text() != stage) {
        stageLabel_->setText(stage);
        stageLabel_->adjustSize();
    }
    stageLabel_->setVisible(f.StageLabelVisible);
    const QString load = QString::fromStdString(f.MenuGame3);
    if (menuGame_[kLoadItem]->text() != load) menuGame_[kLoadItem]->setText(load);

    // The window takes no input while the options dialog is open.
    if (isEnabled() != f.enabled) setEnabled(f.enabled);

    const QString note = QString::fromStdString(game_.aids().note());
    if (aidNote_->text() != note) {
        aidNote_->setText(note);
        const QRect most = PxRect(layout::kAidNote);
        // Wrapped within the panel's place; a note too long for it is set smaller, never cut.
        const int edge = 2 * (aidNote_->margin() + aidNote_->frameWidth());
        const QFont fitted = Fonts::Fitted(Fonts::Of(layout::kAidNoteFont), note,
                                           most.size() - QSize(edge, edge), true);
        if (fitted != aidNote_->font()) aidNote_->setFont(fitted);
        aidNote_->setGeometry(most.left(), most.top(), most.width(),
                              std::min(most.height(), aidNote_->heightForWidth(most.width())));
    }
    aidNote_->setVisible(!note.isEmpty());
    aidNote_->raise();
    if (game_.aids().waiting() && !aidPoll_.isActive()) aidPoll_.start();
    if (!game_.aids().waiting() && aidPoll_.isActive()) aidPoll_.stop();
    if (game_.aids().blinking() && !aidBlink_.isActive()) aidBlink_.start();
    if (!game_.aids().blinking() && aidBlink_.isActive()) aidBlink_.stop();

    if (timer1_.interval() != f.Timer1Interval) timer1_.setInterval(f.Timer1Interval);
    if (f.move.timerEnabled && !timer1_.isActive()) timer1_.start();
    if (!f.move.timerEnabled && timer1_.isActive()) timer1_.stop();
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    if (const auto aid = AidKeyOf(*event)) {
        event->accept();
        if (*aid == AidKey::Hint) {
            // A blink going on starts again from its first step.
            aidBlink_.stop();
            Forward([this] { game_.Hint_KeyDown(); });
        } else {
            Forward([this] { game_.Warning_KeyDown(); });
        }
        return;
    }
    const auto key = KeyOf(*event);
    if (!key) {
        QMainWindow::keyPressEvent(event);
        return;
    }
    event->accept();
    Forward([&] { game_.Form_KeyDown(*key); });
}

void MainWindow::paintEvent(QPaintEvent* event) {
    QMainWindow::paintEvent(event);
    // The icon goes to the window system once the first frame is out: that frame does not need
    // it, and decoding and sending every size of it would hold the frame back.
    if (iconGiven_) return;
    iconGiven_ = true;
    QTimer::singleShot(0, this, [this] { setWindowIcon(Pictures::Get().WindowIcon()); });
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // While the options dialog is open the window is disabled and the player cannot close it;
    // the game still can (the ending, the quit command), and so can a termination signal.
    if (event->spontaneous() && game_.form1.open && !game_.PlayerMayCloseMainWindow()) {
        event->ignore();
        return;
    }
    // This is the one place that runs the shut-down, however the window closes: its close box,
    // the window system, the quit command, the ending or a termination signal.
    timer1_.stop();
    aidPoll_.stop();
    aidBlink_.stop();
    game_.Form_Unload();
    event->accept();
    if (afterClose) afterClose();
}

}  // namespace vantrel2::ui
