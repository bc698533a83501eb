/*
 * Builds a modal box from a wrapped text view and an OK button, and works out its size from the
 * text. The constructor sets title, text and button first, because FitTo measures all three. FitTo
 * gathers pixel measures, lets the placement functions choose a text width, measures the wrapped
 * height at that width and then fixes the view's size, which the dialog follows.
 */
#include "ui/MessageDialog.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QStyle>
#include <QTextDocument>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "game/Layout.h"
#include "game/MessageText.h"
#include "game/Placement.h"
#include "game/Texts.h"

namespace vantrel2::ui {

namespace {
constexpr int kMargin = layout::kBoxMargin;
constexpr int kSpacing = layout::kBoxSpacing;
// The title bar's icon and buttons, and the window manager's padding around the title.
constexpr int kTitleBarAllowance = 128;
}  // namespace

QString BoundedText(const QString& text) {
    // The qualified name is needed: inside this namespace a plain BoundedText would find this
    // function, not the core's. The text crosses as UTF-8 both ways.
    return QString::fromStdString(vantrel2::BoundedText(text.toStdString()));
}

MessageDialog::MessageDialog(const QString& text, const QString& title, QWidget* parent)
    : QDialog(parent) {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(title);
    setWindowModality(Qt::ApplicationModal);

    text_ = new QTextEdit(this);
    text_->setReadOnly(true);
    text_->setFrameShape(QFrame::NoFrame);
    text_->setFocusPolicy(Qt::NoFocus);  // Enter and Space go to the OK button
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    text_->setLineWrapMode(QTextEdit::WidgetWidth);
    // Japanese has no spaces, and a path may have none either: wrap anywhere when need be.
    text_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    text_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text_->document()->setDocumentMargin(0);
    QPalette p = text_->palette();
    p.setColor(QPalette::Base, p.color(QPalette::Window));
    text_->setPalette(p);
    text_->setPlainText(BoundedText(text));

    ok_ = new QPushButton(QString::fromUtf8(text::kOkButton.get()), this);
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    layout->setSpacing(kSpacing);
    layout->addWidget(text_);
    layout->addLayout(buttons);
    // The dialog keeps to the layout's size hint, so the user cannot resize it, and a new fixed
    // size on text_ resizes the whole box.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    FitTo(QSize(kMaxTextWidth + 2 * kMargin, kMaxTextHeight + 3 * kMargin + 40));
}

int MessageDialog::TitleWidth() const {
    // The title bar is not the dialog's to measure, so the title's width is estimated in the
    // application font, in bold.
    QFont font = QApplication::font();
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(windowTitle()) + kTitleBarAllowance;
}

void MessageDialog::FitTo(const QSize& room) {
    placement::BoxMeasures m;
    m.roomWidth = room.width();
    m.roomHeight = room.height();
    m.scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    m.titleWidth = TitleWidth();
    m.buttonsWidth = ok_->sizeHint().width();
    m.buttonsHeight = ok_->sizeHint().height();
    const QString shown = text_->toPlainText();
    const QFontMetrics metrics = text_->fontMetrics();
    // The widest line before wrapping counts: lines of 80 and 120 pixels raise the natural width
    // to at least 121. An empty text still splits into one empty line, which gives at least 1.
    for (const QString& line : shown.split(QLatin1Char('\n')))
        m.naturalWidth = std::max(m.naturalWidth, metrics.horizontalAdvance(line) + 1);
    m.lineHeight = metrics.lineSpacing();

    // Measured on a copy: the view lays its own document out as it is resized.
    QTextDocument doc;
    // Font, margin and wrap mode must match those of text_, or the height measured here would
    // differ from the height shown.
    doc.setDefaultFont(text_->font());
    doc.setDocumentMargin(0);
    QTextOption wrap;
    wrap.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    doc.setDefaultTextOption(wrap);
    doc.setPlainText(shown);
    doc.setTextWidth(placement::BoxTextWidth(m));
    // The height is rounded up, so 50.2 counts as 51 and the last row is not cut.
    const placement::BoxText fit =
        placement::FitBoxText(m, static_cast<int>(std::ceil(doc.size().height())));
    text_->setVerticalScrollBarPolicy(fit.scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    text_->setFixedSize(fit.width, fit.height);
    layout()->activate();
    adjustSize();
}

}  // namespace vantrel2::ui
