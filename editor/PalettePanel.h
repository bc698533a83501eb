// The palette beside the board: every tile kind and both overlay kinds, with the picture the
// game shows and the key that picks it.
#pragma once

#include <QButtonGroup>
#include <QToolButton>
#include <QWidget>
#include <array>
#include <functional>

#include "game/TileKinds.h"

namespace vantrel2::editor {

class PalettePanel : public QWidget {
    Q_OBJECT
  public:
    explicit PalettePanel(QWidget* parent = nullptr);

    void Choose(TileKind kind);
    TileKind chosen() const { return chosen_; }
    QToolButton* button(TileKind kind) const { return buttons_[static_cast<int>(kind)]; }

    std::function<void(TileKind)> onChosen;

  private:
    std::array<QToolButton*, kTileKindCount> buttons_{};
    QButtonGroup group_;
    TileKind chosen_ = TileKind::Wall;
};

}  // namespace vantrel2::editor
