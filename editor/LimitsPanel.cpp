/*
 * Shows each gem's limit in a spin box and reports the player's changes. Show writes the texts
 * into the boxes with showing_ raised, so that only changes made outside Show reach onEdited. A
 * text that is no limit puts its box at -1, one below the real limits, and the red and the lowered
 * minimum stay until a later Show brings a readable text.
 */
#include "editor/LimitsPanel.h"

#include <QGridLayout>
#include <QPainter>

#include "editor/EditorDialogs.h"
#include "files/Number.h"
#include "game/Layout.h"
#include "game/Texts.h"
#include "game/TileKinds.h"
#include "ui/Fonts.h"
#include "ui/Pictures.h"

namespace vantrel2::editor {
namespace {

constexpr int kUnreadable = -1;  // the spin box's value for a text that is no limit

// The limit a text holds, when the game takes it.
std::optional<int> LimitOf(const std::string& text, const std::string& problem) {
    // The problem is asked first, and the cast below relies on it having caught numbers too large
    // for an int.
    if (!problem.empty()) return std::nullopt;
    auto value = ParseWhole(text);
    if (!value) return std::nullopt;
    return static_cast<int>(*value);
}

QLabel* PictureLabel(TileKind kind, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setPixmap(ui::Pictures::Get().Tile(kind));
    label->setFixedSize(32, 32);
    return label;
}

}  // namespace

LimitsPanel::LimitsPanel(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Box | QFrame::Sunken);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setHorizontalSpacing(6);
    const QFont cross = ui::Fonts::Of(layout::kCrossFont);
    const QFont limit = ui::Fonts::Of(layout::kLimitFont);
    // The rows of the game's side panel: the five gems with their limits, then the plate.
    for (int k = 0; k <= kLimitCount; ++k) {
        const TileKind kind = k < kLimitCount ? *GemOfLimit(k) : TileKind::Plate;
        grid->addWidget(PictureLabel(kind, this), k, 0);
        auto* times = new QLabel(QString::fromUtf8(text::kTimes.get()), this);
        times->setFont(cross);
        grid->addWidget(times, k, 1);
        // The plate's row has no box, so k stays a valid index into boxes_ below.
        if (k == kLimitCount) {
            auto* infinite = new QLabel(QString::fromUtf8(text::kPlateLimit.get()), this);
            infinite->setFont(cross);
            grid->addWidget(infinite, k, 2);
            continue;
        }
        auto* box = new QSpinBox(this);
        box->setFont(limit);
        box->setRange(0, kMaxLimit);
        box->setAlignment(Qt::AlignRight);
        box->setAccessibleName(T(kLimitItems[k].name));
        box->setToolTip(T(kLimitItems[k].name));
        box->setFixedWidth(88);  // the same with the arrows shown or not
        connect(box, &QSpinBox::valueChanged, this, [this, k](int value) {
            // Stepping down from 0 can bring an unreadable box back to -1, which is no limit to
            // report.
            if (showing_ || value == kUnreadable) return;
            if (onEdited) onEdited(k, value);
        });
        grid->addWidget(box, k, 2);
        boxes_[static_cast<std::size_t>(k)] = box;
    }
}

void LimitsPanel::Show(const std::array<std::string, kLimitCount>& texts,
                       const std::array<std::string, kLimitCount>& problems) {
    // setMinimum and setValue both emit valueChanged when the value moves: for a box at -1 and the
    // text "30", first to 0, then to 30. Neither is an edit by the player.
    showing_ = true;
    for (int k = 0; k < kLimitCount; ++k) {
        QSpinBox* box = boxes_[static_cast<std::size_t>(k)];
        const auto value = LimitOf(texts[k], problems[k]);
        if (value) {
            // Must be cleared, because a spin box shows this text whenever it is at its minimum,
            // which would hide a limit of 0.
            box->setSpecialValueText(QString());
            box->setMinimum(0);
            if (box->value() != *value) box->setValue(*value);
            box->setStyleSheet(QString());
            box->setToolTip(T(kLimitItems[k].name));
        } else {
            // One below the range, so that choosing any number is a change.
            box->setMinimum(kUnreadable);
            box->setSpecialValueText(T(editor_text::kUnreadableLimit));
            box->setValue(kUnreadable);
            box->setStyleSheet(QStringLiteral("QSpinBox { background: #ffd0d0; }"));
            box->setToolTip(QString::fromStdString(problems[k]));
        }
    }
    showing_ = false;
}

void LimitsPanel::SetEditable(bool on) {
    for (QSpinBox* box : boxes_) {
        // Read-only rather than disabled, which would grey the box; Show can still set values.
        box->setReadOnly(!on);
        box->setButtonSymbols(on ? QAbstractSpinBox::UpDownArrows : QAbstractSpinBox::NoButtons);
        box->setFocusPolicy(on ? Qt::WheelFocus : Qt::NoFocus);
    }
}

}  // namespace vantrel2::editor
