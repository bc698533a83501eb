#include "ui/OptionsDialog.h"

#include <QCloseEvent>

#include "ui/Fonts.h"
#include "ui/Twips.h"

namespace vantrel2::ui {

namespace {

QLabel* MakeLabel(QWidget* parent, const QString& text, const QFont& font, QColor colour,
                  QRect place, bool autoSize) {
    auto* label = new QLabel(text, parent);
    label->setFont(font);
    if (colour.isValid()) {
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, colour);
        label->setPalette(p);
    }
    label->move(place.topLeft());
    if (autoSize)
        label->adjustSize();
    else
        label->resize(place.size());
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

}  // namespace

OptionsDialog::OptionsDialog(Game& game) : QWidget(nullptr), game_(game) {
    // A fixed tool window without a control box: no close, minimise or maximise button.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFixedSize(kClientWidth, kClientHeight);
    move(Px(1245), Px(1515));
    setWindowTitle(QStringLiteral("Form2"));

    const QFont title = Fonts::Gothic(14.25, true);
    for (int i = 0; i < 2; ++i) {
        pages_[i] = new QWidget(this);
        pages_[i]->setGeometry(PxRect(0, 0, 3615, 2055));
        pages_[i]->setAutoFillBackground(true);  // the page in front hides the one behind
    }

    // The speed page. Controls are made back to front, so the first one listed lies in front.
    QWidget* speed = pages_[0];
    MakeLabel(speed, QStringLiteral("ブロックスピードの変更"), title, QColor(255, 128, 128),
              PxRect(370, 250, 3135, 375), false);
    MakeLabel(speed, QStringLiteral("ブロックスピードの変更"), title, QColor(192, 64, 0),
              PxRect(360, 240, 2910, 285), true);
    values_[0] = MakeLabel(speed, QStringLiteral("スピード ★★★"), Fonts::Gothic(12, false),
                           QColor(), PxRect(840, 1080, 1605, 240), true);
    bars_[0] = new QScrollBar(Qt::Horizontal, speed);
    bars_[0]->setGeometry(PxRect(360, 720, 2895, 255));
    bars_[0]->setRange(ValueToBar(0, 120), ValueToBar(0, 10));
    bars_[0]->setSingleStep(8);
    bars_[0]->setPageStep(16);
    bars_[0]->setValue(ValueToBar(0, 10));
    changes_[0] = new QPushButton(QStringLiteral("変える"), speed);
    changes_[0]->setGeometry(PxRect(1080, 1440, 1575, 495));

    // The stage page, in front of the speed page.
    QWidget* stage = pages_[1];
    MakeLabel(stage, QStringLiteral("ステージ変更"), title, QColor(255, 255, 0),
              PxRect(840, 240, 1710, 285), true);
    values_[1] = MakeLabel(stage, QStringLiteral("ステージ　2"), Fonts::Gothic(11.25, true),
                           QColor(), PxRect(2040, 1080, 1185, 225), true);
    MakeLabel(stage, QStringLiteral("ステージ変更"), title, QColor(128, 128, 0),
              PxRect(820, 240, 1710, 285), true);
    changes_[1] = new QPushButton(QStringLiteral("変える"), stage);
    changes_[1]->setGeometry(PxRect(2040, 1440, 1335, 495));
    bars_[1] = new QScrollBar(Qt::Horizontal, stage);
    bars_[1]->setGeometry(PxRect(360, 720, 2895, 255));
    bars_[1]->setRange(1, 10);
    bars_[1]->setSingleStep(1);
    bars_[1]->setPageStep(3);
    bars_[1]->setValue(1);
    command1_ = new QPushButton(QStringLiteral("ヤメル"), stage);
    command1_->setGeometry(PxRect(360, 1440, 1335, 495));
    pages_[1]->raise();

    for (int i = 0; i < 2; ++i) {
        // Without tracking the value changes only when a drag of the thumb ends.
        bars_[i]->setTracking(false);
        connect(bars_[i], &QScrollBar::valueChanged, this, [this, i] { BarMoved(i); });
        connect(changes_[i], &QPushButton::clicked, this,
                [this, i] { Forward([this, i] { game_.Changes_Click(i); }); });
    }
    connect(command1_, &QPushButton::clicked, this,
            [this] { Forward([this] { game_.Command1_Click(); }); });
}

void OptionsDialog::closeEvent(QCloseEvent* event) {
    // The dialog has no close button; it leaves only through its own buttons (or the ending),
    // so a window manager's close would leave the main window disabled for good.
    if (game_.form2) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void OptionsDialog::BarMoved(int index) {
    if (syncing_) return;
    const int value = BarToValue(index, bars_[index]->value());
    Forward([this, index, value] { game_.SetChangeBarValue(index, value); });
}

template <typename F>
void OptionsDialog::Forward(F&& call) {
    call();
    if (game_.form2) Sync();
    if (afterChange) afterChange();
}

void OptionsDialog::Sync() {
    if (!game_.form2) return;
    const Form2State& d = *game_.form2;
    syncing_ = true;
    setWindowTitle(QString::fromStdString(d.Caption));
    pages_[0]->move(0, Px(d.SpeedPageTop));
    pages_[1]->move(0, Px(d.StagePageTop));
    for (int i = 0; i < 2; ++i) {
        const ScrollBarState& b = d.ChangeBar[i];
        const int a = ValueToBar(i, b.Min), z = ValueToBar(i, b.Max);
        bars_[i]->setRange(std::min(a, z), std::max(a, z));
        bars_[i]->setSingleStep(b.SmallChange);
        bars_[i]->setPageStep(b.LargeChange);
        bars_[i]->setValue(ValueToBar(i, b.Value));
        const QString t = QString::fromStdString(d.Label2[i]);
        if (values_[i]->text() != t) {
            values_[i]->setText(t);
            values_[i]->adjustSize();
        }
    }
    syncing_ = false;
}

}  // namespace vantrel2::ui
