#include "editor/PalettePanel.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>

#include "editor/EditorDialogs.h"
#include "editor/Painting.h"
#include "ui/Pictures.h"

namespace vantrel2::editor {
namespace {

// The picture of a kind as a cell shows it: the game's picture inside a cell's border, and the
// border alone for the empty cell.
QIcon CellIcon(TileKind kind) {
    QPixmap pixmap(33, 33);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    const QPixmap& picture = ui::Pictures::Get().CellPicture(kind);
    if (!picture.isNull()) p.drawPixmap(1, 1, picture);
    p.setPen(Qt::black);
    p.drawRect(0, 0, 32, 32);
    p.end();
    QIcon icon(pixmap);
    // The picture keeps its colours while the palette is disabled during play.
    icon.addPixmap(pixmap, QIcon::Disabled);
    return icon;
}

}  // namespace

PalettePanel::PalettePanel(QWidget* parent) : QWidget(parent) {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(2);
    auto* title = new QLabel(T(editor_text::kPaletteTitle), this);
    grid->addWidget(title, 0, 0, 1, 2);
    // The tile kinds by their digits, then the two that lie over them, in two columns.
    for (std::size_t i = 0; i < kPalette.size(); ++i) {
        const PaletteEntry& entry = kPalette[i];
        auto* b = new QToolButton(this);
        b->setCheckable(true);
        b->setIcon(CellIcon(entry.kind));
        b->setIconSize(QSize(33, 33));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setText(QString(QChar(entry.key)));
        const TileKindInfo& info = Info(entry.kind);
        QString tip = T(info.label);
        if (info.layer == MapLayer::Overlay) tip += T(editor_text::kOverlayTip);
        b->setToolTip(tip + T(editor_text::kKeyTip).arg(QChar(entry.key)));
        b->setAccessibleName(T(info.label));
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRaise(true);
        group_.addButton(b, static_cast<int>(entry.kind));
        buttons_[static_cast<std::size_t>(entry.kind)] = b;
        const int row = static_cast<int>(i % 6), column = static_cast<int>(i / 6);
        grid->addWidget(b, row + 1, column);
    }
    grid->setRowStretch(7, 1);
    group_.setExclusive(true);
    connect(&group_, &QButtonGroup::idClicked, this, [this](int id) {
        chosen_ = static_cast<TileKind>(id);
        if (onChosen) onChosen(chosen_);
    });
    Choose(chosen_);
}

void PalettePanel::Choose(TileKind kind) {
    chosen_ = kind;
    buttons_[static_cast<std::size_t>(kind)]->setChecked(true);
}

}  // namespace vantrel2::editor
