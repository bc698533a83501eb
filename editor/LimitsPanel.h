// The limits beside the board, as the game's side panel shows them: each gem's picture, "×"
// and its limit, here a spin box from 0 to 32767, and the plate's "∞".
#pragma once

#include <QFrame>
#include <QLabel>
#include <QSpinBox>
#include <array>
#include <functional>
#include <string>

#include "files/RecordLayout.h"

namespace vantrel2::editor {

class LimitsPanel : public QFrame {
    Q_OBJECT
  public:
    explicit LimitsPanel(QWidget* parent = nullptr);

    // Shows the limits' texts as they stand. A text that is no limit the game takes shows as
    // "？" on red, with the problem as the tip, until a number is chosen.
    void Show(const std::array<std::string, kLimitCount>& texts,
              const std::array<std::string, kLimitCount>& problems);
    QSpinBox* box(int limit) const { return boxes_[static_cast<std::size_t>(limit)]; }
    // While a stage is played the panel shows the limits as the game's side panel does, in its
    // colours, and takes no edit.
    void SetEditable(bool on);

    // The player set a limit to this number.
    std::function<void(int limit, int value)> onEdited;

  private:
    std::array<QSpinBox*, kLimitCount> boxes_{};
    bool showing_ = false;
};

}  // namespace vantrel2::editor
