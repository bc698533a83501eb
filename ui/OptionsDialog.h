// The options dialog's window: the block speed page and the stage page.
#pragma once

#include <QColor>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QWidget>
#include <array>
#include <functional>

#include "game/Game.h"
#include "ui/Twips.h"

namespace vantrel2::ui {

class OptionsDialog : public QWidget {
    Q_OBJECT
  public:
    explicit OptionsDialog(Game& game);

    void Sync();
    std::function<void()> afterChange;  // after each call into the game

    QWidget* page(int i) const { return pages_[i]; }
    QScrollBar* bar(int i) const { return bars_[i]; }
    QLabel* valueLabel(int i) const { return values_[i]; }
    QPushButton* applyButton(int i) const { return changes_[i]; }
    QPushButton* cancelButton() const { return command1_; }
    int ShownPage() const;  // 0 the speed page, 1 the stage page

    // The scroll bars' colours: the thumb stands out from the groove as on a plain desktop.
    static constexpr QColor kScrollGroove{0xe2, 0xe2, 0xe2};
    static constexpr QColor kScrollButton{0xd0, 0xd0, 0xd0};
    static constexpr QColor kScrollThumb{0x6a, 0x6a, 0x6a};
    static constexpr QColor kScrollEdge{0x8a, 0x8a, 0x8a};
    static constexpr QColor kScrollArrow{0x20, 0x20, 0x20};

    static constexpr int kClientWidth = Px(layout::kForm2Width);
    static constexpr int kClientHeight = Px(layout::kForm2Height);

    // The speed bar runs from 120 at its left end to 10 at its right; Qt bars grow to the right,
    // so it holds the negated interval.
    static int BarToValue(int index, int qtValue) { return index == 0 ? -qtValue : qtValue; }
    static int ValueToBar(int index, int value) { return index == 0 ? -value : value; }

  protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    template <typename F>
    void Forward(F&& call);
    void BarMoved(int index);

    Game& game_;
    std::array<QWidget*, 2> pages_{};
    std::array<QScrollBar*, 2> bars_{};
    std::array<QLabel*, 2> values_{};
    std::array<QPushButton*, 2> changes_{};
    QPushButton* command1_ = nullptr;
    bool syncing_ = false;
};

}  // namespace vantrel2::ui
