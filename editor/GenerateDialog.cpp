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
    const QString words = k == StageKind::Sockets
                              ? QStringLiteral("%1・%2").arg(
                                    QString::fromUtf8(Info(TileKind::RedTarget).label.get()),
                                    QString::fromUtf8(Info(TileKind::BlueTarget).label.get()))
                              : QString::fromUtf8(Info(PieceOf(k)).label.get());
    return QStringLiteral("%1 (%2)").arg(words, QString::fromUtf8(StageKindName(k)));
}

}  // namespace

GenerateDialog::GenerateDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("自動生成 - ") + kEditorName);
    auto* column = new QVBoxLayout(this);
    auto* intro = new QLabel(
        QStringLiteral("ソルバーがクリアできることを確かめたステージを作り、新しいステージとして"
                       "開きます。"),
        this);
    intro->setWordWrap(true);
    column->addWidget(intro);

    const GeneratorOptions defaults;
    auto* moves = new QHBoxLayout;
    moves->addWidget(new QLabel(QStringLiteral("最短の手数:"), this));
    min_ = new QSpinBox(this);
    max_ = new QSpinBox(this);
    for (QSpinBox* box : {min_, max_}) {
        box->setRange(1, kMostMovesShown);
        moves->addWidget(box);
        if (box == min_) moves->addWidget(new QLabel(QStringLiteral("〜"), this));
    }
    min_->setValue(defaults.minMoves);
    max_->setValue(defaults.maxMoves);
    min_->setAccessibleName(QStringLiteral("最短の手数の下限"));
    max_->setAccessibleName(QStringLiteral("最短の手数の上限"));
    moves->addWidget(new QLabel(QStringLiteral("手"), this));
    moves->addStretch(1);
    column->addLayout(moves);

    auto* kindsBox = new QGroupBox(
        QStringLiteral("使うもの (どれも選ばなければ、ステージごとにおまかせ)"), this);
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
    seedRow->addWidget(new QLabel(QStringLiteral("シード:"), this));
    seed_ = new QLineEdit(this);
    seed_->setAccessibleName(QStringLiteral("シード"));
    seed_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,20}")), seed_));
    seed_->setToolTip(
        QStringLiteral("同じシードと同じえらび方なら、vantrel2-stage generate と同じステージに"
                       "なります"));
    anySeed_ = new QCheckBox(QStringLiteral("おまかせ"), this);
    anySeed_->setToolTip(QStringLiteral("作るたびに新しいシードを選びます"));
    anySeed_->setChecked(true);
    seed_->setEnabled(false);
    connect(anySeed_, &QCheckBox::toggled, this, [this](bool any) {
        seed_->setEnabled(!any && !busy());
        if (!any) seed_->setFocus();
    });
    seedRow->addWidget(seed_, 1);
    seedRow->addWidget(anySeed_);
    column->addLayout(seedRow);

    note_ = new QLabel(this);
    note_->setWordWrap(true);
    note_->setMinimumHeight(note_->fontMetrics().lineSpacing() * 2);
    column->addWidget(note_);

    auto* buttons = new QHBoxLayout;
    make_ = new QPushButton(QStringLiteral("作る"), this);
    make_->setDefault(true);
    cancel_ = new QPushButton(QStringLiteral("キャンセル"), this);
    cancel_->setToolTip(QStringLiteral("作るのをやめます"));
    open_ = new QPushButton(QStringLiteral("開く"), this);
    open_->setToolTip(QStringLiteral("作ったステージを新しいステージとして開きます"));
    close_ = new QPushButton(QStringLiteral("閉じる"), this);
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
            Say(QStringLiteral("シードには 0 から %1 までの整数を入れてください。")
                    .arg(std::numeric_limits<std::uint64_t>::max()),
                true);
            return;
        }
        options.seed = *seed;
    }
    if (auto problem = GeneratorOptionsProblem(options)) {
        Say(QStringLiteral("このえらび方では作れません: ") + QString::fromStdString(*problem),
            true);
        return;
    }
    if (anySeed_->isChecked()) {
        options.seed = QRandomGenerator::system()->generate64();
        seed_->setText(QString::number(options.seed));
    }
    if (!worker_.Start(options)) return;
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
    wanted_ = false;
    worker_.Cancel();
    progress_.stop();
    Say(QStringLiteral("やめました。"));
    SyncButtons();
}

void GenerateDialog::reject() {
    Stop();
    QDialog::reject();
}

void GenerateDialog::ShowProgress() {
    Say(QStringLiteral("作っています… %1 秒 (シード %2)")
            .arg(elapsed_.elapsed() / 1000)
            .arg(runSeed_));
}

void GenerateDialog::Finished(const GenerateResult& result) {
    const bool wanted = wanted_;
    wanted_ = false;
    progress_.stop();
    if (!wanted || result.status == GenerateStatus::Cancelled) {
        Say(QStringLiteral("やめました。"));
    } else if (result.status == GenerateStatus::Generated) {
        made_ = result.stage;
        madeSeed_ = runSeed_;
        Offer();
    } else {
        Say(QStringLiteral("作れませんでした: ") + QString::fromStdString(result.message), true);
    }
    SyncButtons();
}

void GenerateDialog::Offer() {
    if (!made_) return;
    const QString made = QStringLiteral("できました (シード %1、最短 %2 手)。")
                             .arg(madeSeed_)
                             .arg(made_->solution.size());
    // Inside another dialog's wait (a question, a file to choose) the window's document must
    // not change under it: the stage waits for 開く.
    if (QApplication::activeModalWidget()) {
        Say(made + QStringLiteral("ほかのダイアログを閉じてから「開く」を押してください。"));
    } else if (onMade && onMade(*made_, madeSeed_)) {
        made_.reset();
        Say({});
        hide();
    } else {
        Say(made + QStringLiteral("「開く」で新しいステージとして開けます。"));
    }
    SyncButtons();
}

void GenerateDialog::SyncButtons() {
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
