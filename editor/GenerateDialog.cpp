/*
 * Lets the player choose a range of moves, kinds and a seed, runs the generator with them and
 * hands the stage made to the window through onMade. Generate reads the widgets and starts
 * worker_; the result comes back through the event loop to Finished, which passes a wanted stage
 * on to Offer. Two states are kept apart: busy() lasts until the worker's result has arrived,
 * while wanted_ ends as soon as Stop is called. SyncButtons sets the widgets from both, so it must
 * follow each change of them or of made_.
 */
#include "editor/GenerateDialog.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRandomGenerator>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <limits>
#include <string>

#include "editor/EditorDialogs.h"
#include "files/Number.h"
#include "game/TileKinds.h"
#include "ui/Pictures.h"

namespace vantrel2::editor {
namespace {

constexpr int kMostMovesShown = 99;  // the generator says how many it takes
constexpr int kKindColumns = 2;

// The kind in the editor's words, with the name the stage tool's --kinds takes.
QString KindLabel(StageKind k) {
    const QString words = k == StageKind::Sockets ? T(editor_text::kTwoKinds)
                                                        .arg(T(Info(TileKind::RedTarget).label),
                                                             T(Info(TileKind::BlueTarget).label))
                                                  : T(Info(PieceOf(k)).label);
    return QStringLiteral("%1 (%2)").arg(words, QString::fromUtf8(StageKindName(k)));
}

}  // namespace

GenerateDialog::GenerateDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(T(editor_text::kGenerateTitle).arg(EditorName()));
    auto* column = new QVBoxLayout(this);
    auto* intro = new QLabel(T(editor_text::kGenerateIntro), this);
    intro->setWordWrap(true);
    column->addWidget(intro);

    const GeneratorOptions defaults;
    auto* moves = new QHBoxLayout;
    moves->addWidget(new QLabel(T(editor_text::kShortestLabel), this));
    min_ = new QSpinBox(this);
    max_ = new QSpinBox(this);
    // min_ comes first, so the range mark lands between the two boxes.
    for (QSpinBox* box : {min_, max_}) {
        box->setRange(1, kMostMovesShown);
        moves->addWidget(box);
        if (box == min_) moves->addWidget(new QLabel(T(editor_text::kRangeMark), this));
    }
    min_->setValue(defaults.minMoves);
    max_->setValue(defaults.maxMoves);
    min_->setAccessibleName(T(editor_text::kShortestLow));
    max_->setAccessibleName(T(editor_text::kShortestHigh));
    moves->addWidget(new QLabel(T(editor_text::kMovesUnit), this));
    moves->addStretch(1);
    column->addLayout(moves);

    auto* kindsBox = new QGroupBox(T(editor_text::kKindsBox), this);
    auto* grid = new QGridLayout(kindsBox);
    for (int i = 0; i < kStageKindCount; ++i) {
        const auto k = static_cast<StageKind>(i);
        auto* box = new QCheckBox(KindLabel(k), kindsBox);
        box->setIcon(QIcon(ui::Pictures::Get().Tile(PieceOf(k))));
        kinds_[static_cast<std::size_t>(i)] = box;
        grid->addWidget(box, i / kKindColumns, i % kKindColumns);
    }
    column->addWidget(kindsBox);

    auto* seedRow = new QHBoxLayout;
    seedRow->addWidget(new QLabel(T(editor_text::kSeedLabel), this));
    seed_ = new QLineEdit(this);
    seed_->setAccessibleName(T(editor_text::kSeedName));
    // Twenty digits are as many as the largest 64-bit seed has, but an empty field and
    // 99999999999999999999 pass as well, so Generate still has to check the value.
    seed_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,20}")), seed_));
    seed_->setToolTip(T(editor_text::kSeedTip));
    anySeed_ = new QCheckBox(T(editor_text::kAnySeed), this);
    anySeed_->setToolTip(T(editor_text::kAnySeedTip));
    anySeed_->setChecked(true);
    seed_->setEnabled(false);
    // Connected after the tick above, so building the dialog doesn't run it. busy() keeps the
    // field off should code untick the box during a run.
    connect(anySeed_, &QCheckBox::toggled, this, [this](bool any) {
        seed_->setEnabled(!any && !busy());
        if (!any) seed_->setFocus();
    });
    seedRow->addWidget(seed_, 1);
    seedRow->addWidget(anySeed_);
    column->addLayout(seedRow);

    note_ = new QLabel(this);
    note_->setWordWrap(true);
    // Room for two lines from the start keeps the layout still when a message grows from one line
    // to two.
    note_->setMinimumHeight(note_->fontMetrics().lineSpacing() * 2);
    column->addWidget(note_);

    auto* buttons = new QHBoxLayout;
    make_ = new QPushButton(T(editor_text::kMakeButton), this);
    make_->setDefault(true);
    cancel_ = new QPushButton(T(common_text::kCancel), this);
    cancel_->setToolTip(T(editor_text::kStopTip));
    open_ = new QPushButton(T(editor_text::kOpen), this);
    open_->setToolTip(T(editor_text::kOpenMadeTip));
    close_ = new QPushButton(T(common_text::kClose), this);
    connect(make_, &QPushButton::clicked, this, &GenerateDialog::Generate);
    connect(cancel_, &QPushButton::clicked, this, &GenerateDialog::Stop);
    connect(open_, &QPushButton::clicked, this, &GenerateDialog::Offer);
    connect(close_, &QPushButton::clicked, this, &GenerateDialog::reject);
    buttons->addWidget(make_);
    buttons->addWidget(cancel_);
    buttons->addWidget(open_);
    buttons->addStretch(1);
    buttons->addWidget(close_);
    column->addLayout(buttons);

    worker_.onFinished = [this](const GenerateResult& result) { Finished(result); };
    progress_.setInterval(1000);
    connect(&progress_, &QTimer::timeout, this, &GenerateDialog::ShowProgress);
    SyncButtons();
}

void GenerateDialog::Say(const QString& text, bool fault) {
    // Starts from the dialog's own palette each time, so the red of an earlier fault doesn't
    // linger on a plain message.
    QPalette p = palette();
    if (fault) p.setColor(QPalette::WindowText, QColor(192, 0, 0));
    note_->setPalette(p);
    note_->setText(text);
}

void GenerateDialog::Generate() {
    if (busy()) return;
    GeneratorOptions options;
    options.minMoves = min_->value();
    options.maxMoves = max_->value();
    for (int i = 0; i < kStageKindCount; ++i)
        if (kinds_[static_cast<std::size_t>(i)]->isChecked())
            options.kinds.add(static_cast<StageKind>(i));
    if (!anySeed_->isChecked()) {
        const auto seed = ParseUnsigned(seed_->text().trimmed().toStdString());
        if (!seed) {
            Say(T(editor_text::kSeedRange).arg(std::numeric_limits<std::uint64_t>::max()), true);
            return;
        }
        options.seed = *seed;
    }
    // Checked before a seed is drawn, so refused choices leave the seed field as it was.
    if (auto problem = GeneratorOptionsProblem(options)) {
        Say(T(editor_text::kCannotChoose).arg(QString::fromStdString(*problem)), true);
        return;
    }
    if (anySeed_->isChecked()) {
        options.seed = QRandomGenerator::system()->generate64();
        // The seed drawn is shown in the disabled field, and unticking the box keeps it there for
        // another run.
        seed_->setText(QString::number(options.seed));
    }
    if (!worker_.Start(options)) return;
    // This can follow Start because the result is queued to this thread: Finished can't run until
    // Generate has returned to the event loop.
    wanted_ = true;
    runSeed_ = options.seed;
    made_.reset();
    elapsed_.start();
    progress_.start();
    ShowProgress();
    SyncButtons();
}

void GenerateDialog::Stop() {
    if (!wanted_) return;
    // Cleared before the worker ends, so a stage finished just before the cancel is discarded in
    // Finished. The worker stays busy until its result arrives, and Generate does nothing until
    // then.
    wanted_ = false;
    worker_.Cancel();
    progress_.stop();
    Say(T(editor_text::kStopped));
    SyncButtons();
}

void GenerateDialog::reject() {
    // Stop returns at once when no run is wanted, so a made stage not yet taken outlives closing
    // the dialog.
    Stop();
    QDialog::reject();
}

void GenerateDialog::ShowProgress() {
    Say(T(editor_text::kMaking).arg(elapsed_.elapsed() / 1000).arg(runSeed_));
}

void GenerateDialog::Finished(const GenerateResult& result) {
    // Kept in a local because the member is cleared first: the SyncButtons inside Offer must
    // already see the run as over.
    const bool wanted = wanted_;
    wanted_ = false;
    progress_.stop();
    if (!wanted || result.status == GenerateStatus::Cancelled) {
        Say(T(editor_text::kStopped));
    } else if (result.status == GenerateStatus::Generated) {
        made_ = result.stage;
        madeSeed_ = runSeed_;
        Offer();
    } else {
        Say(T(editor_text::kNotMade).arg(QString::fromStdString(result.message)), true);
    }
    SyncButtons();
}

void GenerateDialog::Offer() {
    if (!made_) return;
    const auto made = [this](const Text& text) {
        return T(text).arg(madeSeed_).arg(made_->solution.size()).arg(T(editor_text::kOpen));
    };
    // Inside another dialog's wait (a question, a file to choose) the window's document must
    // not change under it: the stage waits for 開く.
    if (QApplication::activeModalWidget()) {
        // made_ stays set, so SyncButtons shows the open button, and a click on it comes back to
        // Offer.
        Say(made(editor_text::kMadeWaiting));
    } else if (onMade && onMade(*made_, madeSeed_)) {
        // Only after onMade has returned, because it was given a reference to this very stage.
        made_.reset();
        Say({});
        hide();
    } else {
        Say(made(editor_text::kMadeOffered));
    }
    SyncButtons();
}

void GenerateDialog::SyncButtons() {
    // Between Stop and the worker's result both buttons are off: make_ because the worker is busy,
    // cancel_ because nothing is wanted any more.
    const bool running = busy();
    make_->setEnabled(!running);
    cancel_->setEnabled(wanted_);
    open_->setVisible(made_.has_value());
    min_->setEnabled(!running);
    max_->setEnabled(!running);
    for (QCheckBox* box : kinds_) box->setEnabled(!running);
    anySeed_->setEnabled(!running);
    seed_->setEnabled(!running && !anySeed_->isChecked());
}

}  // namespace vantrel2::editor
