// The dialog of the editor's 自動生成: the range of moves, the kinds and the seed of a stage that
// the generator makes and proves clearable, made on a thread of its own while the window goes
// on, and handed to the window to open as a new stage.
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "editor/GenerateWorker.h"
#include "game/Generator.h"

namespace vantrel2::editor {

class GenerateDialog : public QDialog {
    Q_OBJECT
  public:
    explicit GenerateDialog(QWidget* parent = nullptr);

    // Takes a stage made, with the seed it was made from; false when it was not taken (the
    // player kept the work in hand), and the dialog keeps it for 開く.
    std::function<bool(const GeneratedStage&, std::uint64_t seed)> onMade;

    // 作る: checks the choices and starts the generator, or says why they cannot be made.
    void Generate();
    // キャンセル: the run stops at once, and nothing it made is opened.
    void Stop();
    bool busy() const { return worker_.busy(); }

    QSpinBox* minMoves() const { return min_; }
    QSpinBox* maxMoves() const { return max_; }
    QCheckBox* kindBox(StageKind k) const { return kinds_[static_cast<std::size_t>(k)]; }
    QCheckBox* anySeed() const { return anySeed_; }
    QLineEdit* seedEdit() const { return seed_; }
    QPushButton* makeButton() const { return make_; }
    QPushButton* cancelButton() const { return cancel_; }
    QLabel* note() const { return note_; }

    // Closing the dialog stops a run too.
    void reject() override;

  private:
    void Finished(const GenerateResult& result);
    void Offer();
    void Say(const QString& text, bool fault = false);
    void ShowProgress();
    void SyncButtons();

    GenerateWorker worker_;
    bool wanted_ = false;  // the run going on is to be opened; Stop clears it
    std::uint64_t runSeed_ = 0;
    std::optional<GeneratedStage> made_;  // made and not yet taken by the window
    std::uint64_t madeSeed_ = 0;
    QElapsedTimer elapsed_;
    QTimer progress_;

    QSpinBox* min_ = nullptr;
    QSpinBox* max_ = nullptr;
    std::array<QCheckBox*, kStageKindCount> kinds_{};
    QCheckBox* anySeed_ = nullptr;
    QLineEdit* seed_ = nullptr;
    QLabel* note_ = nullptr;
    QPushButton* make_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* open_ = nullptr;
    QPushButton* close_ = nullptr;
};

}  // namespace vantrel2::editor
