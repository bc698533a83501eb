// Whether the texts of a window are whole as a player sees them: none wider (or, wrapped, taller)
// than its control, measured with the font the control draws it in, no control out of the widget
// holding it, and none in Japanese. For the tests of the game and the editor in English.
#pragma once

#include <QAbstractButton>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QToolButton>
#include <QWidget>

#include "support/Japanese.h"

namespace vantrel2::testing {

inline bool Japanese(const QString& text) { return HoldsJapanese(text.toStdString()); }

// The text of a control as it is drawn: without its access key's "&".
inline QString Drawn(QString text) {
    const qsizetype amp = text.indexOf(QLatin1Char('&'));
    if (amp >= 0) text.remove(amp, 1);
    return text;
}

// The room a button's style gives its words.
inline QRect ButtonRoom(const QAbstractButton* b, QStyle::SubElement element) {
    QStyleOptionButton option;
    option.initFrom(b);
    option.text = b->text();
    option.icon = b->icon();
    option.iconSize = b->iconSize();
    return b->style()->subElementRect(element, &option, b);
}

// What is wrong with the texts of a window as it stands, laid out as the player sees it (the
// changes of its texts taken in first): a text in Japanese, a text wider (or, wrapped, taller)
// than its control, or a control that reaches out of the widget holding it.
inline QStringList TextProblems(QWidget* window) {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
    QStringList problems;
    const auto where = [](QWidget* w, const QString& text) {
        return QStringLiteral("%1 \"%2\"")
            .arg(QString::fromLatin1(w->metaObject()->className()), text);
    };
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window) || qobject_cast<QMenu*>(w)) continue;
        QString text;
        QRect room;
        int flags = Qt::AlignLeft | Qt::AlignTop;
        int extra = 0;  // what the words share their room with: a button's icon
        if (auto* label = qobject_cast<QLabel*>(w)) {
            if (label->textFormat() == Qt::RichText || !label->pixmap().isNull()) continue;
            text = label->text();
            room = label->contentsRect().adjusted(label->margin(), label->margin(),
                                                  -label->margin(), -label->margin());
            if (label->wordWrap()) flags |= Qt::TextWordWrap;
        } else if (auto* box = qobject_cast<QGroupBox*>(w)) {
            text = Drawn(box->title());
            room = box->rect();
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            text = Drawn(button->text());
            if (qobject_cast<QCheckBox*>(w)) {
                room = ButtonRoom(button, QStyle::SE_CheckBoxContents);
            } else if (qobject_cast<QRadioButton*>(w)) {
                room = ButtonRoom(button, QStyle::SE_RadioButtonContents);
            } else if (qobject_cast<QPushButton*>(w)) {
                room = ButtonRoom(button, QStyle::SE_PushButtonContents);
            } else {
                const int margin =
                    button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
                room = button->rect().adjusted(margin / 2, 0, -margin / 2, 0);
            }
            // An icon beside the words takes its room; one above them (a tool button's) not.
            const auto* tool = qobject_cast<QToolButton*>(w);
            const bool beside = tool ? tool->toolButtonStyle() == Qt::ToolButtonTextBesideIcon
                                     : !qobject_cast<QRadioButton*>(w);
            if (!button->icon().isNull() && beside) extra = button->iconSize().width() + 4;
        } else {
            continue;
        }
        if (text.isEmpty()) continue;
        if (Japanese(text)) problems << QStringLiteral("in Japanese: ") + where(w, text);
        const QFontMetrics metrics(w->font());
        QRect needed = metrics.boundingRect(room, flags, text);
        needed.setWidth(needed.width() + extra);
        const bool tall = (flags & Qt::TextWordWrap) && needed.height() > room.height();
        if (needed.width() > room.width() || tall)
            problems << QStringLiteral("cut (%1 x %2 in %3 x %4): ")
                                .arg(needed.width())
                                .arg(needed.height())
                                .arg(room.width())
                                .arg(room.height()) +
                            where(w, text);
        if (QWidget* holder = w->parentWidget();
            holder && holder != window->parentWidget() && !holder->rect().contains(w->geometry()))
            problems << QStringLiteral("out of its window: ") + where(w, text);
    }
    return problems;
}

// The same for a menu bar: every title whole in its place, each menu's items in English.
inline QStringList MenuProblems(QMenuBar* bar) {
    QStringList problems;
    const QFontMetrics metrics(bar->font());
    int right = 0;
    for (QAction* title : bar->actions()) {
        const QString text = Drawn(title->text());
        if (Japanese(text)) problems << QStringLiteral("menu in Japanese: ") + text;
        const QRect place = bar->actionGeometry(title);
        if (place.width() < metrics.horizontalAdvance(text))
            problems << QStringLiteral("menu cut: ") + text;
        right = std::max(right, place.right());
        if (QMenu* menu = title->menu())
            for (QAction* item : menu->actions())
                if (Japanese(item->text()) || Japanese(item->statusTip()))
                    problems << QStringLiteral("item in Japanese: ") + item->text();
    }
    if (right >= bar->width()) problems << QStringLiteral("the menu bar runs out of the window");
    return problems;
}

}  // namespace vantrel2::testing
