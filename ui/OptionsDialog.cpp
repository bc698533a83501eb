#include "ui/OptionsDialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOptionSlider>
#include <algorithm>
#include <optional>

#include "ui/Fonts.h"
#include "ui/Placement.h"
#include "ui/Twips.h"

namespace vantrel2::ui {

namespace {

QLabel* MakeLabel(QWidget* parent, const QString& text, const layout::Font& font,
                  std::optional<layout::Colour> colour, const layout::Place& twips, bool autoSize) {
    auto* label = new QLabel(text, parent);
    label->setFont(Fonts::Of(font));
    if (colour) {
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, QColor(colour->red, colour->green, colour->blue));
        label->setPalette(p);
    }
    const QRect place = PxRect(twips);
    label->move(place.topLeft());
    if (autoSize)
        label->adjustSize();
    else
        label->resize(place.size());
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// Scroll bars drawn as a desktop draws them plainly: a dark thumb on a light groove and dark arrows
// on raised ends, where the default style gives a light grey thumb that is hard to find.
class ScrollBarStyle : public QProxyStyle {
  public:
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override {
        const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
        if (control != CC_ScrollBar || !bar) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        const bool enabled = bar->state & State_Enabled;
        const auto part = [&](SubControl sub) {
            return subControlRect(CC_ScrollBar, option, sub, widget);
        };
        const auto pressed = [&](SubControl sub) {
            return (bar->activeSubControls & sub) && (bar->state & State_Sunken);
        };
        painter->save();
        painter->fillRect(bar->rect, OptionsDialog::kScrollGroove);
        painter->setPen(OptionsDialog::kScrollEdge);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(bar->rect.adjusted(0, 0, -1, -1));

        const bool horizontal = bar->orientation == Qt::Horizontal;
        for (SubControl sub : {SC_ScrollBarSubLine, SC_ScrollBarAddLine}) {
            const QRect r = part(sub);
            if (r.isEmpty()) continue;
            painter->fillRect(
                r, pressed(sub) ? OptionsDialog::kScrollGroove : OptionsDialog::kScrollButton);
            painter->setPen(OptionsDialog::kScrollEdge);
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(r.adjusted(0, 0, -1, -1));
            // A solid triangle pointing the bar's way at that end.
            const qreal along = std::max(3, std::min(r.width(), r.height()) / 4);
            const qreal across = along * 5 / 3;
            const QPointF c = QRectF(r).center();
            const qreal tip = sub == SC_ScrollBarAddLine ? along : -along;
            QPolygonF arrow;
            if (horizontal)
                arrow << QPointF(c.x() + tip, c.y()) << QPointF(c.x() - tip, c.y() - across)
                      << QPointF(c.x() - tip, c.y() + across);
            else
                arrow << QPointF(c.x(), c.y() + tip) << QPointF(c.x() - across, c.y() - tip)
                      << QPointF(c.x() + across, c.y() - tip);
            painter->setRenderHint(QPainter::Antialiasing, true);
            painter->setPen(Qt::NoPen);
            painter->setBrush(enabled ? OptionsDialog::kScrollArrow : OptionsDialog::kScrollEdge);
            painter->drawPolygon(arrow);
            painter->setRenderHint(QPainter::Antialiasing, false);
        }

        const QRect thumb = part(SC_ScrollBarSlider);
        if (enabled && !thumb.isEmpty()) {
            painter->fillRect(thumb, pressed(SC_ScrollBarSlider) ? OptionsDialog::kScrollArrow
                                                                 : OptionsDialog::kScrollThumb);
            painter->setPen(OptionsDialog::kScrollArrow);
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(thumb.adjusted(0, 0, -1, -1));
        }
        painter->restore();
    }
};

// One style for every options dialog, alive as long as the application.
QStyle* ScrollBars() {
    static QPointer<QStyle> style;
    if (!style) {
        style = new ScrollBarStyle;
        style->setParent(qApp);
    }
    return style;
}

}  // namespace

OptionsDialog::OptionsDialog(Game& game) : QWidget(nullptr), game_(game) {
    // A fixed tool window without a control box: no close, minimise or maximise button.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFixedSize(kClientWidth, kClientHeight);
    PlaceWindow(this, QPoint(Px(layout::kForm2Left), Px(layout::kForm2Top)));
    setWindowTitle(QString::fromUtf8(text::kForm2Caption.get()));

    const layout::Font title = layout::kPageTitleFont;
    for (int i = 0; i < 2; ++i) {
        pages_[i] = new QWidget(this);
        pages_[i]->setGeometry(PxRect(layout::kOptionsPage));
        pages_[i]->setAutoFillBackground(true);  // the page in front hides the one behind
    }

    // The speed page. Controls are made back to front, so the first one listed lies in front.
    QWidget* speed = pages_[0];
    MakeLabel(speed, QString::fromUtf8(text::kSpeedTitle.get()), title,
              layout::kSpeedTitleShadowColour, layout::kSpeedTitleShadow, false);
    MakeLabel(speed, QString::fromUtf8(text::kSpeedTitle.get()), title, layout::kSpeedTitleColour,
              layout::kSpeedTitle, true);
    // The values, the bars' ranges and steps are the game's; Sync() gives them.
    values_[0] = MakeLabel(speed, QString(), layout::kSpeedValueFont, std::nullopt,
                           layout::kSpeedValue, true);
    bars_[0] = new QScrollBar(Qt::Horizontal, speed);
    bars_[0]->setGeometry(PxRect(layout::kSpeedBar));
    changes_[0] = new QPushButton(QString::fromUtf8(text::kApplyButton.get()), speed);
    changes_[0]->setGeometry(PxRect(layout::kSpeedApply));

    // The stage page, in front of the speed page.
    QWidget* stage = pages_[1];
    MakeLabel(stage, QString::fromUtf8(text::kStageTitle.get()), title,
              layout::kStageTitleShadowColour, layout::kStageTitleShadow, true);
    values_[1] = MakeLabel(stage, QString(), layout::kStageValueFont, std::nullopt,
                           layout::kStageValue, true);
    MakeLabel(stage, QString::fromUtf8(text::kStageTitle.get()), title, layout::kStageTitleColour,
              layout::kStageTitle, true);
    changes_[1] = new QPushButton(QString::fromUtf8(text::kApplyButton.get()), stage);
    changes_[1]->setGeometry(PxRect(layout::kStageApply));
    bars_[1] = new QScrollBar(Qt::Horizontal, stage);
    bars_[1]->setGeometry(PxRect(layout::kStageBar));
    command1_ = new QPushButton(QString::fromUtf8(text::kCancelButton.get()), stage);
    command1_->setGeometry(PxRect(layout::kStageCancel));
    for (QPushButton* button : {changes_[0], changes_[1], command1_}) FitButtonText(button);
    pages_[1]->raise();

    for (int i = 0; i < 2; ++i) {
        bars_[i]->setStyle(ScrollBars());
        // Without tracking the value changes only when a drag of the thumb ends.
        bars_[i]->setTracking(false);
        connect(bars_[i], &QScrollBar::valueChanged, this, [this, i] { BarMoved(i); });
        connect(changes_[i], &QPushButton::clicked, this,
                [this, i] { Forward([this, i] { game_.Changes_Click(i); }); });
    }
    for (QPushButton* button : {changes_[0], changes_[1], command1_}) button->setAutoDefault(true);
    connect(command1_, &QPushButton::clicked, this,
            [this] { Forward([this] { game_.Command1_Click(); }); });
}

void OptionsDialog::closeEvent(QCloseEvent* event) {
    // The dialog has no close button, but a window manager may draw one anyway. Closed that way
    // it applies nothing and gives the main window back, as ヤメル does.
    if (game_.form2) Forward([this] { game_.Form2_Close(); });
    event->accept();
}

void OptionsDialog::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The dialog takes the keyboard at once, and Enter applies the page on view.
    activateWindow();
    changes_[ShownPage()]->setFocus(Qt::ActiveWindowFocusReason);
}

int OptionsDialog::ShownPage() const {
    // The stage page lies in front; when it is moved out of view, the speed page is seen.
    return game_.form2 && game_.form2->StagePageTop != 0 ? 0 : 1;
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
    // Only the buttons of the page on view take the keyboard.
    const int shown = ShownPage();
    changes_[0]->setFocusPolicy(shown == 0 ? Qt::StrongFocus : Qt::NoFocus);
    for (QPushButton* button : {changes_[1], command1_})
        button->setFocusPolicy(shown == 1 ? Qt::StrongFocus : Qt::NoFocus);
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
