#include "editor/EditorWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>
#include <QVBoxLayout>
#include <QValidator>
#include <algorithm>
#include <functional>

#include "editor/GenerateDialog.h"
#include "editor/Painting.h"
#include "editor/ShareLinkDialog.h"
#include "files/Folders.h"
#include "files/ItemWriter.h"
#include "files/StageLink.h"
#include "game/Game.h"
#include "game/StageCheck.h"
#include "game/Texts.h"
#include "ui/HelpViewer.h"
#include "ui/Pictures.h"
#include "ui/Placement.h"
#include "ui/Twips.h"

namespace vantrel2::editor {
namespace {

constexpr int kRecentFiles = 8;
// Answers and pictures kept for boards edited before; past this many they are made again.
constexpr std::size_t kKeptAnswers = 4000;
constexpr int kThumbnailCell = 5;    // pixels a cell in the record list's pictures
constexpr int kLeastTextWidth = 60;  // pixels a text that wraps may be narrowed to

// Groups of edits that make one step while they follow each other.
constexpr int kMessageGroup = 1;
constexpr int kChainGroup = 2;
constexpr int kLabelGroup = 3;
constexpr int kLimitGroup = 10;  // + the limit

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

std::string StageKey(const StageValues& v) {
    std::string key = v.TileMap + '|' + v.OverlayMap;
    for (const std::string& limit : v.limits) key += '|' + limit;
    return key;
}

// Refuses, while it is typed, text that a stage file cannot hold so that it reads back equal.
class ItemValidator : public QValidator {
  public:
    // Gives the reason a text is refused, or nothing.
    std::function<QString(const QString&)> reason;
    std::function<void(const QString&)> told;

    State validate(QString& input, int&) const override {
        const QString why = reason(input);
        if (told) told(why);
        return why.isEmpty() ? Acceptable : Invalid;
    }
};

// Why a text cannot be an item, naming the first character that is at fault.
QString ItemRefusal(const QString& text) {
    auto line = ItemLine(S(text));
    if (line) return {};
    for (const QChar* c = text.constBegin(); c != text.constEnd(); ++c) {
        const QString one =
            c->isHighSurrogate() && c + 1 != text.constEnd() ? QString(c, 2) : QString(*c);
        if (!ItemLine(S(one)))
            return QStringLiteral("「%1」は入力できません: %2")
                .arg(one, Q(ItemLine(S(one)).error()));
    }
    return QStringLiteral("入力できません: ") + Q(line.error());
}

ItemValidator* MakeValidator(QObject* parent, std::function<QString(const QString&)> reason,
                             QLabel* label) {
    auto* v = new ItemValidator;
    v->setParent(parent);
    v->reason = std::move(reason);
    v->told = [label](const QString& why) {
        // An accepted text clears the word of the refusal before it.
        label->setText(why);
        label->setVisible(!why.isEmpty());
    };
    return v;
}

// A label that wraps its words to the width its place gives it and asks for little width of its
// own, so that a long text or path never widens the window past the screen.
QLabel* WrappingLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setWordWrap(true);
    label->setMinimumWidth(kLeastTextWidth);
    return label;
}

QLabel* ReasonLabel(QWidget* parent) {
    auto* label = WrappingLabel(parent);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, QColor(192, 0, 0));
    label->setPalette(p);
    label->hide();
    return label;
}

// Keeps a text field's own undo out of the way of the document's, so that Ctrl+Z always undoes
// the last edit of the stage.
class UndoKeysToWindow : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::ShortcutOverride) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        return key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo) ||
               (key->key() == Qt::Key_Y && key->modifiers() == Qt::ControlModifier);
    }
};

// The cell under a point of the board, as the game's stacking order gives it; -1 off the board.
int CellAt(int x, int y) {
    const BoardHit hit = HitTest(MoveState{}, kParked, x, y);
    return hit.kind == BoardHit::Cell ? hit.index : -1;
}

QIcon Thumbnail(const Cells& cells) {
    const paint::PaintList ops = paint::PaintThumbnail(cells, kThumbnailCell);
    const paint::Rect whole = paint::ThumbnailRect(kThumbnailCell);
    QPixmap pixmap(whole.width, whole.height);
    QPainter p(&pixmap);
    ui::Execute(p, ops, pixmap.rect(), QPalette());
    p.end();
    return QIcon(pixmap);
}

}  // namespace

EditorWindow::EditorWindow(EditorDialogs& dialogs, const QString& settingsFile, std::size_t bound)
    : dialogs_(dialogs), doc_(StageDocument::NewUserStage()) {
    settings_ = settingsFile.isEmpty() ? new QSettings(QStringLiteral("vantrel2"),
                                                       QStringLiteral("vantrel2-editor"), this)
                                       : new QSettings(settingsFile, QSettings::IniFormat, this);
    worker_ = std::make_unique<SolveWorker>(bound);
    connect(worker_.get(), &SolveWorker::Solved, this, &EditorWindow::Answered);
    connect(worker_.get(), &SolveWorker::FirstMovesCounted, this,
            &EditorWindow::FirstMovesAnswered);
    connect(worker_.get(), &SolveWorker::Idle, this, &EditorWindow::WorkerIdle);

    setWindowIcon(ui::Pictures::Get().WindowIcon());
    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* row = new QHBoxLayout(central);

    row->addWidget(BuildRecords());

    palette_ = new PalettePanel(central);
    palette_->onChosen = [this](TileKind) { board_->setFocus(); };
    row->addWidget(palette_, 0, Qt::AlignTop);

    auto* middle = new QVBoxLayout;
    board_ = new ui::BoardView(central);
    board_->setFixedSize(ui::PxRect(layout::kBoardPanel).size());
    board_->setFocusPolicy(Qt::StrongFocus);
    board_->setAccessibleName(QStringLiteral("盤"));
    board_->installEventFilter(this);
    board_->onPress = [this](int x, int y, Qt::MouseButton b) { PressOnBoard(x, y, b); };
    board_->onDrag = [this](int x, int y, Qt::MouseButtons b) { DragOnBoard(x, y, b); };
    board_->onRelease = [this] {
        dragging_ = false;
        history_.EndGroup();
    };
    middle->addWidget(board_);
    cursorLabel_ = WrappingLabel(central);
    middle->addWidget(cursorLabel_);
    middle->addWidget(BuildPlayBar());
    middle->addStretch(1);
    row->addLayout(middle);

    auto* right = new QVBoxLayout;
    limits_ = new LimitsPanel(central);
    limits_->onEdited = [this](int k, int value) {
        Do(SetItems(doc_, record_, {{doc_.ItemOf(ItemRole::Limit, k), std::to_string(value)}}),
           kLimitGroup + k);
    };
    // The limits beside the verdict, as the game's side panel stands beside the board; what
    // follows a clear (or a record's label) below them, across the column, so that the window
    // keeps to a small screen beside a series' list of records.
    auto* top = new QHBoxLayout;
    top->addWidget(limits_, 0, Qt::AlignTop);
    top->addWidget(BuildAnalysis(), 1, Qt::AlignTop);
    right->addLayout(top);
    right->addWidget(BuildAfterClear());
    problemsTitle_ = WrappingLabel(central);
    right->addWidget(problemsTitle_);
    problemList_ = new QListWidget(central);
    problemList_->setWordWrap(true);
    problemList_->setAccessibleName(QStringLiteral("問題"));
    connect(problemList_, &QListWidget::itemClicked, this, &EditorWindow::SelectProblem);
    connect(problemList_, &QListWidget::itemActivated, this, &EditorWindow::SelectProblem);
    right->addWidget(problemList_, 1);
    row->addLayout(right, 1);

    for (QSpinBox* box :
         {limits_->box(0), limits_->box(1), limits_->box(2), limits_->box(3), limits_->box(4)})
        box->installEventFilter(new UndoKeysToWindow(box));

    BuildMenus();
    ShowRecent();

    playTimer_.setTimerType(Qt::PreciseTimer);
    playTimer_.setInterval(kStartInterval);
    connect(&playTimer_, &QTimer::timeout, this, &EditorWindow::PlayTick);

    // A widget of the status bar rather than a message: the menus' tips cover it only for a while.
    statusNote_ = new QLabel(this);
    statusNote_->setMinimumWidth(kLeastTextWidth);
    statusBar()->addWidget(statusNote_, 1);
    // The first time, the window is as large as it likes to be, as far as the screen holds it;
    // later it comes back as the player left it (Qt fits a restored window to its screen).
    if (!restoreGeometry(settings_->value(QStringLiteral("geometry")).toByteArray()))
        resize(FirstSize());
    Take(StageDocument::NewUserStage(), 0);
    board_->setFocus();
}

QSize EditorWindow::FirstSize() const {
    const QSize wanted(1060, 680);
    const QRect area = screen() ? screen()->availableGeometry() : QRect();
    if (area.isEmpty()) return wanted;
    // Before the window manager has framed a window its frame is not known; room for a title
    // bar and borders is kept then.
    QMargins frame = ui::FrameMargins(this);
    if (frame.isNull()) frame = QMargins(8, 40, 8, 8);
    return wanted.boundedTo(area.size().shrunkBy(frame));
}

EditorWindow::~EditorWindow() {
    // The workers' threads end before the window's state goes.
    delete generate_;
    worker_.reset();
}

QWidget* EditorWindow::BuildRecords() {
    recordsPane_ = new QWidget(this);
    auto* column = new QVBoxLayout(recordsPane_);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new QLabel(QStringLiteral("ステージ"), recordsPane_));
    recordList_ = new QListWidget(recordsPane_);
    const paint::Rect thumbnail = paint::ThumbnailRect(kThumbnailCell);
    recordList_->setIconSize(QSize(thumbnail.width, thumbnail.height));
    recordList_->setMinimumWidth(230);
    recordList_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    recordList_->setTextElideMode(Qt::ElideRight);
    recordList_->setAccessibleName(QStringLiteral("ステージの一覧"));
    connect(recordList_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!syncing_ && row >= 0) SelectRecord(row);
    });
    column->addWidget(recordList_, 1);
    auto* buttons = new QHBoxLayout;
    auto* up = new QPushButton(QStringLiteral("▲ 上へ"), recordsPane_);
    auto* down = new QPushButton(QStringLiteral("▼ 下へ"), recordsPane_);
    connect(up, &QPushButton::clicked, this, [this] { MoveRecord(record_, record_ - 1); });
    connect(down, &QPushButton::clicked, this, [this] { MoveRecord(record_, record_ + 1); });
    buttons->addWidget(up);
    buttons->addWidget(down);
    column->addLayout(buttons);
    return recordsPane_;
}

QWidget* EditorWindow::BuildAfterClear() {
    auto* holder = new QWidget(this);
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);

    afterClear_ = new QGroupBox(QStringLiteral("クリアしたあと"), holder);
    auto* grid = new QGridLayout(afterClear_);
    messageRadio_ = new QRadioButton(QStringLiteral("メッセージを出す"), afterClear_);
    chainRadio_ = new QRadioButton(QStringLiteral("次のステージへ続ける"), afterClear_);
    messageEdit_ = new QLineEdit(afterClear_);
    messageEdit_->setAccessibleName(QStringLiteral("メッセージ"));
    messageEdit_->setPlaceholderText(QStringLiteral("クリアしたときに出すメッセージ"));
    messageReason_ = ReasonLabel(afterClear_);
    messageEdit_->setValidator(MakeValidator(
        messageEdit_,
        [](const QString& text) {
            if (text.startsWith(QString::fromUtf8(text::kChainPrefix)))
                return QStringLiteral(
                           "「%1」で始まるメッセージは次のステージの指定になります。"
                           "「次のステージへ続ける」を選んでください")
                    .arg(QString::fromUtf8(text::kChainPrefix));
            return ItemRefusal(text);
        },
        messageReason_));
    messageEdit_->installEventFilter(new UndoKeysToWindow(messageEdit_));
    connect(messageEdit_, &QLineEdit::textEdited, this, &EditorWindow::MessageEdited);

    chainEdit_ = new QLineEdit(afterClear_);
    chainEdit_->setAccessibleName(QStringLiteral("次のステージのファイル"));
    chainEdit_->setPlaceholderText(QStringLiteral("次のステージのファイル (.mt2)"));
    auto* chainReason = ReasonLabel(afterClear_);
    chainEdit_->setValidator(MakeValidator(
        chainEdit_,
        [](const QString& text) {
            return ItemRefusal(QString::fromUtf8(text::kChainPrefix) + text);
        },
        chainReason));
    chainEdit_->installEventFilter(new UndoKeysToWindow(chainEdit_));
    connect(chainEdit_, &QLineEdit::textEdited, this, &EditorWindow::ChainEdited);
    chooseChain_ = new QPushButton(QStringLiteral("選ぶ…"), afterClear_);
    connect(chooseChain_, &QPushButton::clicked, this, &EditorWindow::ChooseChain);
    openChain_ = new QPushButton(QStringLiteral("開く"), afterClear_);
    openChain_->setToolTip(QStringLiteral("次のステージのファイルをエディタで開きます"));
    connect(openChain_, &QPushButton::clicked, this, &EditorWindow::OpenChained);
    chainStatus_ = WrappingLabel(afterClear_);

    connect(messageRadio_, &QRadioButton::clicked, this, [this] { MessageModeChosen(false); });
    connect(chainRadio_, &QRadioButton::clicked, this, [this] { MessageModeChosen(true); });

    grid->addWidget(messageRadio_, 0, 0, 1, 3);
    grid->addWidget(messageEdit_, 1, 0, 1, 3);
    grid->addWidget(messageReason_, 2, 0, 1, 3);
    grid->addWidget(chainRadio_, 3, 0, 1, 3);
    grid->addWidget(chainEdit_, 4, 0);
    grid->addWidget(chooseChain_, 4, 1);
    grid->addWidget(openChain_, 4, 2);
    grid->addWidget(chainReason, 5, 0, 1, 3);
    grid->addWidget(chainStatus_, 6, 0, 1, 3);
    column->addWidget(afterClear_);

    labelBox_ = new QGroupBox(QStringLiteral("ラベル (ゲームは読みません)"), holder);
    auto* labelColumn = new QVBoxLayout(labelBox_);
    labelEdit_ = new QLineEdit(labelBox_);
    labelEdit_->setAccessibleName(QStringLiteral("ラベル"));
    labelReason_ = ReasonLabel(labelBox_);
    labelEdit_->setValidator(MakeValidator(labelEdit_, ItemRefusal, labelReason_));
    labelEdit_->installEventFilter(new UndoKeysToWindow(labelEdit_));
    connect(labelEdit_, &QLineEdit::textEdited, this, [this](const QString& text) {
        Do(SetItems(doc_, record_, {{doc_.ItemOf(ItemRole::Label), S(text)}}), kLabelGroup);
    });
    labelColumn->addWidget(labelEdit_);
    labelColumn->addWidget(labelReason_);
    column->addWidget(labelBox_);
    return holder;
}

QWidget* EditorWindow::BuildAnalysis() {
    auto* box = new QGroupBox(QStringLiteral("解析"), this);
    auto* column = new QVBoxLayout(box);
    verdict_ = WrappingLabel(box);
    QFont bold = verdict_->font();
    bold.setBold(true);
    verdict_->setFont(bold);
    firstMoves_ = WrappingLabel(box);
    column->addWidget(verdict_);
    column->addWidget(firstMoves_);
    // One above the other: the box stays narrow beside the limits.
    solutionButton_ = new QPushButton(QStringLiteral("解を見る"), box);
    testPlayButton_ = new QPushButton(QStringLiteral("試しに遊ぶ"), box);
    connect(solutionButton_, &QPushButton::clicked, this, &EditorWindow::ShowSolution);
    connect(testPlayButton_, &QPushButton::clicked, this, &EditorWindow::StartTestPlay);
    column->addWidget(solutionButton_);
    column->addWidget(testPlayButton_);
    return box;
}

QWidget* EditorWindow::BuildPlayBar() {
    playBar_ = new QWidget(this);
    auto* column = new QVBoxLayout(playBar_);
    column->setContentsMargins(0, 0, 0, 0);
    playStatus_ = WrappingLabel(playBar_);
    column->addWidget(playStatus_);
    auto* buttons = new QHBoxLayout;
    startButton_ = new QPushButton(QStringLiteral("スタート"), playBar_);
    startButton_->setToolTip(
        QStringLiteral("ゲームの「スタート」と同じです: 駒は元に戻り、減った歩数はそのままです"));
    reloadButton_ = new QPushButton(QStringLiteral("読み直す"), playBar_);
    reloadButton_->setToolTip(
        QStringLiteral("ファイルを開き直したときのように、歩数も元に戻します"));
    backButton_ = new QPushButton(QStringLiteral("◀ 戻る"), playBar_);
    forwardButton_ = new QPushButton(QStringLiteral("進む ▶"), playBar_);
    autoButton_ = new QPushButton(QStringLiteral("再生"), playBar_);
    leaveButton_ = new QPushButton(QStringLiteral("編集に戻る"), playBar_);
    for (QPushButton* b :
         {startButton_, reloadButton_, backButton_, forwardButton_, autoButton_, leaveButton_}) {
        b->setFocusPolicy(Qt::NoFocus);
        buttons->addWidget(b);
    }
    connect(startButton_, &QPushButton::clicked, this, [this] {
        if (play_) play_->Start();
        SyncPlay();
    });
    connect(reloadButton_, &QPushButton::clicked, this, [this] {
        if (play_) play_->Reload();
        SyncPlay();
    });
    connect(backButton_, &QPushButton::clicked, this, [this] {
        autoPlay_ = false;
        if (playback_) playback_->Back();
        SyncPlay();
    });
    connect(forwardButton_, &QPushButton::clicked, this, [this] {
        autoPlay_ = false;
        if (playback_) playback_->Forward();
        SyncPlay();
    });
    connect(autoButton_, &QPushButton::clicked, this, [this] {
        if (!playback_) return;
        autoPlay_ = !autoPlay_;
        // Playing again from the end starts from the beginning.
        if (autoPlay_ && playback_->step() == playback_->count() && !playback_->running())
            playback_.emplace(doc_.Values(record_), verdict()->moves);
        SyncPlay();
    });
    connect(leaveButton_, &QPushButton::clicked, this, &EditorWindow::BackToEditing);
    column->addLayout(buttons);
    playBar_->hide();
    return playBar_;
}

void EditorWindow::BuildMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("ファイル(&F)"));
    newAction = file->addAction(QStringLiteral("新規(&N)"), this, [this] { NewStage(); });
    newAction->setShortcut(QKeySequence::New);
    openAction = file->addAction(QStringLiteral("開く(&O)…"), this, [this] {
        if (!MaybeSave()) return;
        const QString path = dialogs_.FileToOpen(this, DialogFolder());
        if (!path.isEmpty()) Open(path, 0);
    });
    openAction->setShortcut(QKeySequence::Open);
    recentMenu_ = file->addMenu(QStringLiteral("最近使ったファイル(&R)"));
    file->addSeparator();
    saveAction = file->addAction(QStringLiteral("保存(&S)"), this, [this] { Save(); });
    saveAction->setShortcut(QKeySequence::Save);
    saveAsAction =
        file->addAction(QStringLiteral("名前を付けて保存(&A)…"), this, [this] { SaveAs(); });
    saveAsAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    file->addSeparator();
    quitAction = file->addAction(QStringLiteral("終了(&X)"), this, [this] { close(); });
    quitAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

    QMenu* edit = menuBar()->addMenu(QStringLiteral("編集(&E)"));
    undoAction = edit->addAction(QStringLiteral("元に戻す(&U)"), this, [this] { Undo(); });
    undoAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    redoAction = edit->addAction(QStringLiteral("やり直し(&R)"), this, [this] { Redo(); });
    redoAction->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    edit->addSeparator();
    recordUpAction = edit->addAction(QStringLiteral("ステージを上へ(&P)"), this,
                                     [this] { MoveRecord(record_, record_ - 1); });
    recordUpAction->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Up));
    recordDownAction = edit->addAction(QStringLiteral("ステージを下へ(&D)"), this,
                                       [this] { MoveRecord(record_, record_ + 1); });
    recordDownAction->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Down));

    QMenu* play = menuBar()->addMenu(QStringLiteral("遊ぶ(&P)"));
    testPlayAction =
        play->addAction(QStringLiteral("試しに遊ぶ(&T)"), this, [this] { StartTestPlay(); });
    testPlayAction->setShortcut(QKeySequence(Qt::Key_F5));
    solutionAction =
        play->addAction(QStringLiteral("解を見る(&V)"), this, [this] { ShowSolution(); });
    solutionAction->setShortcut(QKeySequence(Qt::Key_F6));
    editAction =
        play->addAction(QStringLiteral("編集に戻る(&E)"), this, [this] { BackToEditing(); });
    editAction->setShortcut(QKeySequence(Qt::Key_Escape));

    // Commands that make stages or pass them on.
    toolsMenu_ = menuBar()->addMenu(QStringLiteral("ツール(&T)"));
    generateAction = new QAction(QStringLiteral("自動生成(&G)…"), this);
    generateAction->setStatusTip(
        QStringLiteral("クリアできることを確かめたステージを作り、新しいステージとして開きます"));
    connect(generateAction, &QAction::triggered, this, &EditorWindow::ShowGenerator);
    toolsMenu_->addAction(generateAction);
    shareAction = new QAction(QStringLiteral("共有リンク(&L)…"), this);
    shareAction->setStatusTip(QStringLiteral("盤のステージを、ブラウザーで遊べるリンクにします"));
    connect(shareAction, &QAction::triggered, this, &EditorWindow::ShareLink);
    toolsMenu_->addAction(shareAction);

    QMenu* help = menuBar()->addMenu(QStringLiteral("ヘルプ(&H)"));
    helpAction = help->addAction(QStringLiteral("エディタの使い方(&H)"), this, [this] {
        auto* viewer = findChild<ui::HelpViewer*>();
        if (!viewer) {
            viewer = new ui::HelpViewer(QDir::currentPath());
            viewer->setParent(this, Qt::Window);
        }
        viewer->Open(QString::fromUtf8(text::kHelpFile));
        viewer->browser()->scrollToAnchor(QStringLiteral("editor"));
    });
    helpAction->setShortcut(QKeySequence::HelpContents);
}

// --- Tools -----------------------------------------------------------------------------------

void EditorWindow::ShowGenerator() {
    if (!generate_) {
        generate_ = new GenerateDialog(this);
        generate_->onMade = [this](const GeneratedStage& stage, std::uint64_t seed) {
            return OpenGenerated(stage, seed);
        };
    }
    generate_->show();
    generate_->raise();
    generate_->activateWindow();
}

bool EditorWindow::OpenGenerated(const GeneratedStage& made, std::uint64_t seed) {
    // The message is the player's to write; a stage made is a board and its limits.
    if (closing_ || !OpenUntitled(UserStage{made.values, {}})) return false;
    statusNote_->setText(QStringLiteral("自動生成したステージです: シード %1、最短 %2 手 (%3)")
                             .arg(seed)
                             .arg(made.solution.size())
                             .arg(Q(KindListText(made.kinds))));
    return true;
}

void EditorWindow::ShareLink() {
    if (doc_.recordCount() == 0) return;
    const bool user = doc_.kind() == DocumentKind::UserStage;
    // A record of the series travels as a user stage of its board and limits; the game shows
    // the message of a user stage at its clear, and a record has none.
    const UserStage stage = user ? doc_.AsUserStage() : UserStage{doc_.Values(record_), {}};
    const auto address = PageAddress(*settings_);
    auto link =
        address ? MakeStageLink(*address, stage) : Result<std::string>::Fail(address.error());
    if (!link) {
        dialogs_.Tell(this, QStringLiteral("共有リンクを作れません。\n%1").arg(Q(link.error())));
        return;
    }
    const QString about =
        user ? QStringLiteral("「%1」のステージのリンクです。").arg(DisplayName())
             : QStringLiteral(
                   "シリーズのステージ %1「%2」を、クリアしたときのメッセージがない"
                   "ユーザーステージにしたリンクです。")
                   .arg(record_ + 1)
                   .arg(Q(doc_.item(record_, doc_.ItemOf(ItemRole::Label))));
    QString caution;
    if (!BoardIsCheckable(record_))
        caution = QStringLiteral(
            "盤か歩数に問題があります。このままでは、リンクを開いてもゲームが"
            "ステージを読みません。");
    else if (const auto next = user ? ChainedName(stage.StageMessage) : std::nullopt)
        caution =
            QStringLiteral("クリアすると「%1」に続きますが、そのファイルはリンクに入りません。")
                .arg(Q(*next));
    if (!share_) share_ = new ShareLinkDialog(this);
    share_->Show(Q(*link), Q(*address), about, caution);
}

// --- Files -----------------------------------------------------------------------------------

QString EditorWindow::DisplayName() const {
    if (doc_.path().empty()) return QStringLiteral("無題");
    return QFileInfo(Q(doc_.path())).fileName();
}

std::string EditorWindow::NamingPath() const {
    if (!doc_.path().empty()) return doc_.path();
    // A stage not yet saved is checked as if it lay in the folder its dialogs open in.
    return S(QDir(DialogFolder()).filePath(QStringLiteral("無題.mt2")));
}

QString EditorWindow::DialogFolder() const {
    if (!doc_.path().empty()) return QFileInfo(Q(doc_.path())).absolutePath();
    const QString last = settings_->value(QStringLiteral("lastFolder")).toString();
    if (!last.isEmpty() && QFileInfo(last).isDir()) return last;
    return QDir::currentPath();
}

bool EditorWindow::MaybeSave() {
    if (!history_.IsModified()) return true;
    switch (dialogs_.AskToSave(this, DisplayName())) {
        case EditorDialogs::SaveAnswer::Save:
            return Save();
        case EditorDialogs::SaveAnswer::Discard:
            return true;
        case EditorDialogs::SaveAnswer::Cancel:
            return false;
    }
    return false;
}

bool EditorWindow::NewStage() {
    if (!MaybeSave()) return false;
    Take(StageDocument::NewUserStage(), 0);
    return true;
}

bool EditorWindow::OpenUntitled(const UserStage& stage) {
    if (!MaybeSave()) return false;
    Take(StageDocument::FromUserStage(stage), 0);
    // It is in no file yet, so closing asks to save it like any work in hand.
    history_.MarkUnsaved();
    SyncTitle();
    return true;
}

bool EditorWindow::OpenFile(const QString& path, int stage) {
    return MaybeSave() && Open(path, stage);
}

bool EditorWindow::Open(const QString& path, int stage) {
    const QString full = QFileInfo(path).absoluteFilePath();
    auto doc = StageDocument::Open(S(full));
    if (!doc) {
        dialogs_.Tell(this, QStringLiteral("「%1」を開けません。\n%2").arg(full, Q(doc.error())));
        return false;
    }
    int record = stage > 0 ? stage - 1 : 0;
    if (record >= doc->recordCount()) {
        dialogs_.Tell(this, QStringLiteral("「%1」にはステージ %2 がありません (%3 ステージです)。")
                                .arg(full)
                                .arg(stage)
                                .arg(doc->recordCount()));
        record = 0;
    }
    Take(std::move(doc.value()), record);
    AddRecent(full);
    return true;
}

void EditorWindow::Take(StageDocument doc, int record) {
    LeavePlay();
    doc_ = std::move(doc);
    history_.Clear();
    record_ = doc_.recordCount() > 0 ? std::clamp(record, 0, doc_.recordCount() - 1) : 0;
    lastMessage_.clear();
    statusNote_->clear();
    Sync();
    KeepWhole();
}

void EditorWindow::KeepWhole() {
    if (!isVisible() || isMaximized() || isFullScreen()) return;
    // A series' list of records widens the window: it grows at once, and moves as far as it must
    // to lie whole on the screen.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    layout()->activate();
    resize(size().expandedTo(minimumSizeHint()));
    ui::PlaceWindow(this, frameGeometry().topLeft());
}

bool EditorWindow::Save() {
    if (doc_.path().empty()) return SaveAs();
    return SaveTo(Q(doc_.path()));
}

bool EditorWindow::SaveAs() {
    const bool user = doc_.kind() == DocumentKind::UserStage;
    const QString suggested = doc_.path().empty()
                                  ? QDir(DialogFolder()).filePath(QStringLiteral("無題.mt2"))
                                  : Q(doc_.path());
    QString path = dialogs_.FileToSave(this, suggested, user);
    if (path.isEmpty()) return false;
    // The extension tells the game and the stage tool what a file holds.
    const bool isUser = IsUserStagePath(S(path));
    if (user && !isUser) path += QStringLiteral(".mt2");
    if (!user && isUser) path += QStringLiteral(".stg");
    return SaveTo(QFileInfo(path).absoluteFilePath());
}

bool EditorWindow::SaveTo(const QString& path) {
    // A chain given by a bare name is read beside the file; one saved elsewhere says so in its
    // problems, which are checked again below.
    if (Status saved = doc_.Save(S(path)); !saved) {
        dialogs_.Tell(this,
                      QStringLiteral("「%1」に保存できません。\n%2").arg(path, Q(saved.error())));
        return false;
    }
    history_.MarkSaved();
    AddRecent(path);
    Sync();
    return true;
}

void EditorWindow::AddRecent(const QString& path) {
    QStringList recent = settings_->value(QStringLiteral("recentFiles")).toStringList();
    recent.removeAll(path);
    recent.prepend(path);
    while (recent.size() > kRecentFiles) recent.removeLast();
    settings_->setValue(QStringLiteral("recentFiles"), recent);
    settings_->setValue(QStringLiteral("lastFolder"), QFileInfo(path).absolutePath());
    ShowRecent();
}

void EditorWindow::ShowRecent() {
    recentMenu_->clear();
    const QStringList recent = settings_->value(QStringLiteral("recentFiles")).toStringList();
    for (int i = 0; i < recent.size(); ++i) {
        const QString path = recent[i];
        QAction* a = recentMenu_->addAction(
            QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(path).fileName()), this,
            [this, path] { OpenFile(path); });
        a->setToolTip(path);
        a->setStatusTip(path);
    }
    recentMenu_->setEnabled(!recent.isEmpty());
}

void EditorWindow::closeEvent(QCloseEvent* event) {
    if (!MaybeSave()) {
        event->ignore();
        return;
    }
    LeavePlay();
    closing_ = true;
    worker_->Cancel();
    // A stage being made is not wanted any more; the dialogs go with the window.
    if (generate_) generate_->reject();
    if (share_) share_->close();
    settings_->setValue(QStringLiteral("geometry"), saveGeometry());
    // The guide goes with the window, so that the program ends with it.
    if (auto* viewer = findChild<ui::HelpViewer*>()) viewer->close();
    event->accept();
}

void EditorWindow::changeEvent(QEvent* event) {
    // The next stage's file may have been made or mended meanwhile, in the editor or elsewhere.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        SyncProblems();
        RefreshChainStatus();
        SyncAnalysis();
    }
    QMainWindow::changeEvent(event);
}

// --- Editing ---------------------------------------------------------------------------------

void EditorWindow::Do(Edit edit, int group) {
    if (mode_ != Mode::Edit) return;
    const bool changes = edit.IsMove() || !edit.changes.empty();
    history_.Do(doc_, std::move(edit), group);
    if (changes) Sync();
}

void EditorWindow::Undo() {
    if (mode_ != Mode::Edit || !history_.CanUndo()) return;
    const int record = history_.Undo(doc_);
    if (record >= 0) record_ = record;
    Sync();
}

void EditorWindow::Redo() {
    if (mode_ != Mode::Edit || !history_.CanRedo()) return;
    const int record = history_.Redo(doc_);
    if (record >= 0) record_ = record;
    Sync();
}

void EditorWindow::SelectRecord(int record) {
    if (record < 0 || record >= doc_.recordCount() || record == record_) return;
    LeavePlay();
    history_.EndGroup();
    record_ = record;
    Sync();
}

void EditorWindow::MoveRecord(int from, int to) {
    if (mode_ != Mode::Edit || doc_.kind() != DocumentKind::StageFile) return;
    if (from < 0 || to < 0 || from >= doc_.recordCount() || to >= doc_.recordCount()) return;
    record_ = to;
    Do(editor::MoveRecord(from, to));
}

void EditorWindow::ChooseKind(TileKind kind) { palette_->Choose(kind); }

void EditorWindow::Paint(const std::vector<int>& cells, TileKind kind, int group) {
    const int tile = doc_.ItemOf(ItemRole::TileMap), overlay = doc_.ItemOf(ItemRole::OverlayMap);
    std::string tileMap = doc_.item(record_, tile), overlayMap = doc_.item(record_, overlay);
    for (int cell : cells) PaintCell(tileMap, overlayMap, cell, kind);
    Do(SetItems(doc_, record_, {{tile, tileMap}, {overlay, overlayMap}}), group);
}

void EditorWindow::PressOnBoard(int x, int y, Qt::MouseButton button) {
    board_->setFocus();
    if (mode_ == Mode::TestPlay) {
        if (const auto b = ui::ButtonOf(button)) play_->Press(x, y, *b);
        SyncPlay();
        return;
    }
    if (mode_ != Mode::Edit) return;
    const int cell = CellAt(x, y);
    if (cell < 0 || (button != Qt::LeftButton && button != Qt::RightButton)) return;
    dragging_ = true;
    dragKind_ = button == Qt::LeftButton ? palette_->chosen() : TileKind::Empty;
    dragCell_ = cell;
    dragGroup_ = ++nextGroup_;
    cursor_ = cell;
    Paint({cell}, dragKind_, dragGroup_);
    SyncBoard();
}

void EditorWindow::DragOnBoard(int x, int y, Qt::MouseButtons buttons) {
    if (!dragging_ || mode_ != Mode::Edit) return;
    if (!(buttons & (Qt::LeftButton | Qt::RightButton))) {
        dragging_ = false;
        return;
    }
    const int cell = CellAt(std::clamp(x, 0, kBoardSize - 1), std::clamp(y, 0, kBoardSize - 1));
    if (cell < 0 || cell == dragCell_) return;
    Paint(CellsBetween(dragCell_, cell), dragKind_, dragGroup_);
    dragCell_ = cell;
    cursor_ = cell;
    SyncBoard();
}

bool EditorWindow::BoardKey(QKeyEvent* key) {
    if (mode_ != Mode::Edit) return false;
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    int direction = Up;
    switch (key->key()) {
        case Qt::Key_Up:
            direction = Up;
            break;
        case Qt::Key_Down:
            direction = Down;
            break;
        case Qt::Key_Left:
            direction = Left;
            break;
        case Qt::Key_Right:
            direction = Right;
            break;
        case Qt::Key_Space:
            Paint({cursor_}, palette_->chosen(), 0);
            history_.EndGroup();
            return true;
        case Qt::Key_Delete:
        case Qt::Key_Backspace:
            Paint({cursor_}, TileKind::Empty, 0);
            history_.EndGroup();
            return true;
        default: {
            const QString text = key->text();
            if (text.size() != 1 || text[0].unicode() > 0x7F) return false;
            const auto kind = KindOfKey(static_cast<char>(text[0].unicode()));
            if (!kind) return false;
            palette_->Choose(*kind);
            SyncBoard();
            return true;
        }
    }
    // The cursor stays on the board: at an edge a step towards it does nothing.
    if (!IsEdgeCell(cursor_, direction)) cursor_ += StepOffset(direction);
    SyncBoard();
    return true;
}

bool EditorWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == board_ && event->type() == QEvent::KeyPress)
        return BoardKey(static_cast<QKeyEvent*>(event));
    if (watched == board_ && event->type() == QEvent::ShortcutOverride) {
        // The board's own keys come before the menus' (Escape leaves play, not editing).
        auto* key = static_cast<QKeyEvent*>(event);
        if (mode_ == Mode::Edit && key->key() == Qt::Key_Space) key->accept();
    }
    return QMainWindow::eventFilter(watched, event);
}

void EditorWindow::MessageEdited(const QString& text) {
    Do(SetItems(doc_, record_, {{doc_.ItemOf(ItemRole::Message), S(text)}}), kMessageGroup);
}

void EditorWindow::ChainEdited(const QString& name) {
    Do(SetItems(doc_, record_,
                {{doc_.ItemOf(ItemRole::Message), std::string(text::kChainPrefix) + S(name)}}),
       kChainGroup);
}

void EditorWindow::MessageModeChosen(bool chain) {
    const int message = doc_.ItemOf(ItemRole::Message);
    const std::string now = doc_.item(record_, message);
    const bool isChain = ChainedName(now).has_value();
    if (chain == isChain) return;
    if (!chain) {
        Do(SetItems(doc_, record_, {{message, lastMessage_}}));
        history_.EndGroup();
        messageEdit_->setFocus();
        return;
    }
    // The name is typed or chosen next; until then the check says one is missing.
    lastMessage_ = now;
    Do(SetItems(doc_, record_, {{message, text::kChainPrefix}}));
    history_.EndGroup();
    chainEdit_->setFocus();
}

void EditorWindow::ChooseChain() {
    const QString path = dialogs_.NextStageFile(this, DialogFolder());
    if (path.isEmpty()) return;
    // A message given up for a chain comes back when the message is chosen again.
    const std::string now = doc_.item(record_, doc_.ItemOf(ItemRole::Message));
    if (!ChainedName(now)) lastMessage_ = now;
    const std::string name = ChainNameFor(doc_.path(), S(QFileInfo(path).absoluteFilePath()));
    const std::string message = std::string(text::kChainPrefix) + name;
    if (ItemRefusal(Q(message)).isEmpty()) {
        Do(SetItems(doc_, record_, {{doc_.ItemOf(ItemRole::Message), message}}));
        history_.EndGroup();
    } else {
        dialogs_.Tell(this, ItemRefusal(Q(message)));
    }
}

void EditorWindow::OpenChained() {
    const auto name = ChainedName(doc_.item(record_, doc_.ItemOf(ItemRole::Message)));
    if (!name || name->empty()) return;
    OpenFile(Q(ChainTarget(NamingPath(), *name)));
}

// --- Showing ---------------------------------------------------------------------------------

void EditorWindow::Sync() {
    syncing_ = true;
    problems_ = doc_.Problems(NamingPath());
    SyncBoard();
    SyncAfterClear();
    SyncProblems();
    SyncRecords();
    SyncTitle();
    syncing_ = false;
    Analyse();
    SyncAnalysis();
    SyncPlay();
}

void EditorWindow::SyncTitle() {
    setWindowTitle(kEditorName + QStringLiteral(" - ") + DisplayName() + QStringLiteral("[*]"));
    setWindowModified(history_.IsModified());
    undoAction->setEnabled(mode_ == Mode::Edit && history_.CanUndo());
    redoAction->setEnabled(mode_ == Mode::Edit && history_.CanRedo());
    const bool series = doc_.kind() == DocumentKind::StageFile;
    recordUpAction->setEnabled(series && mode_ == Mode::Edit && record_ > 0);
    recordDownAction->setEnabled(series && mode_ == Mode::Edit && record_ + 1 < doc_.recordCount());
}

void EditorWindow::SyncBoard() {
    if (mode_ != Mode::Edit || doc_.recordCount() == 0) return;
    const StageValues values = doc_.Values(record_);
    paint::BoardScene scene;
    scene.cells = CellsOfMaps(values.TileMap, values.OverlayMap);
    scene.cursorCell = cursor_;
    const int shown = doc_.kind() == DocumentKind::StageFile ? record_ + 1 : 0;
    for (const Problem& p : problems_)
        if (p.record == shown && p.cell >= 0 && p.cell < kCellCount)
            scene.markedCells.push_back(p.cell);
    board_->Show(scene);

    std::array<std::string, kLimitCount> problems;
    for (const Problem& p : problems_) {
        if (p.record != shown || p.item < 1) continue;
        const ItemSpec& item = doc_.layout()[static_cast<std::size_t>(p.item - 1)];
        if (item.role == ItemRole::Limit) problems[static_cast<std::size_t>(item.limit)] = p.what;
    }
    limits_->Show(values.limits, problems);

    const TileKind k = scene.cells[static_cast<std::size_t>(cursor_)];
    cursorLabel_->setText(QStringLiteral("行 %1, 列 %2: %3    描く: %4 (%5)")
                              .arg(RowOf(cursor_) + 1)
                              .arg(ColumnOf(cursor_) + 1)
                              .arg(QString::fromUtf8(Info(k).label))
                              .arg(QString::fromUtf8(Info(palette_->chosen()).label))
                              .arg(QChar(KeyOf(palette_->chosen()))));
}

void EditorWindow::SyncAfterClear() {
    const bool user = doc_.kind() == DocumentKind::UserStage;
    afterClear_->setVisible(user);
    labelBox_->setVisible(!user);
    recordsPane_->setVisible(!user);
    if (!user) {
        const QString label = Q(doc_.item(record_, doc_.ItemOf(ItemRole::Label)));
        if (labelEdit_->text() != label) labelEdit_->setText(label);
        return;
    }
    const std::string message = doc_.item(record_, doc_.ItemOf(ItemRole::Message));
    const auto chained = ChainedName(message);
    messageRadio_->setChecked(!chained);
    chainRadio_->setChecked(chained.has_value());
    messageEdit_->setEnabled(!chained);
    chainEdit_->setEnabled(chained.has_value());
    openChain_->setEnabled(chained && !chained->empty());
    if (!chained && messageEdit_->text() != Q(message)) messageEdit_->setText(Q(message));
    if (chained && chainEdit_->text() != Q(*chained)) chainEdit_->setText(Q(*chained));
    RefreshChainStatus();
}

void EditorWindow::RefreshChainStatus() {
    if (doc_.kind() != DocumentKind::UserStage) return;
    const auto chained = ChainedName(doc_.item(record_, doc_.ItemOf(ItemRole::Message)));
    if (!chained) {
        chainStatus_->setText(QStringLiteral("クリアするとメッセージが出て、シリーズに戻ります。"));
        return;
    }
    if (chained->empty()) {
        chainStatus_->setText(QStringLiteral(
            "次のステージのファイルの名前を入力するか、「選ぶ…」で選んでください。"));
        return;
    }
    // Looked at on the disk each time, as the problems are: the file may have been made or
    // mended since, in this editor or elsewhere.
    const std::string target = ChainTarget(NamingPath(), *chained);
    const QString where = QStringLiteral("ゲームは「%1」を読みます。").arg(Q(target));
    const QFileInfo file(Q(target));
    if (!file.exists()) {
        chainStatus_->setText(where + QStringLiteral("\n✗ このファイルはまだありません。"));
        return;
    }
    const std::vector<Problem> problems = CheckUserStageFile(target);
    if (problems.empty()) {
        chainStatus_->setText(where + QStringLiteral("\n✓ ファイルがあり、問題はありません。"));
        return;
    }
    chainStatus_->setText(where + QStringLiteral("\n⚠ ファイルに問題が %1 件あります: %2")
                                      .arg(problems.size())
                                      .arg(Q(problems.front().what)));
}

std::vector<Problem> EditorWindow::Listed() const {
    std::vector<Problem> listed = problems_;
    const bool series = doc_.kind() == DocumentKind::StageFile;
    for (int r = 0; r < doc_.recordCount(); ++r) {
        if (!BoardIsCheckable(r)) continue;
        const auto v = verdicts_.find(StageKey(doc_.Values(r)));
        if (v == verdicts_.end() || v->second.kind != Verdict::Unsolvable) continue;
        // A stage the solver proved impossible is a warning, as one the check finds impossible
        // on its face is; the check's own warning says why, and is enough.
        const int numbered = series ? r + 1 : 0;
        if (std::any_of(listed.begin(), listed.end(),
                        [numbered](const Problem& p) { return p.record == numbered && p.warning; }))
            continue;
        // After the record's problems, before those of the records after it and of the file.
        const auto after = std::find_if(listed.begin(), listed.end(), [&](const Problem& p) {
            return series && (p.record == 0 || p.record > numbered);
        });
        listed.insert(after, Problem{doc_.path(), numbered, 0, "", VerdictText(v->second), true});
    }
    return listed;
}

void EditorWindow::SyncProblems() {
    problemList_->clear();
    const QString name = DisplayName();
    const std::vector<Problem> listed = Listed();
    for (const Problem& p : listed) {
        Problem shown = p;
        shown.file = S(name);
        auto* item = new QListWidgetItem(Q(FormatProblem(shown)), problemList_);
        if (p.warning) item->setForeground(QColor(0x80, 0x60, 0x00));
        item->setData(Qt::UserRole, p.record);
        item->setData(Qt::UserRole + 1, p.item);
        item->setData(Qt::UserRole + 2, p.cell);
    }
    const auto warnings = static_cast<int>(
        std::count_if(listed.begin(), listed.end(), [](const Problem& p) { return p.warning; }));
    const int errors = static_cast<int>(listed.size()) - warnings;
    if (listed.empty())
        problemsTitle_->setText(
            QStringLiteral("チェック: 問題はありません。ゲームでそのまま遊べます。"));
    else if (errors > 0)
        problemsTitle_->setText(
            QStringLiteral("チェック: 問題が %1 件あります。このままではゲームが読みません。")
                .arg(errors) +
            (warnings > 0 ? QStringLiteral(" (警告 %1 件)").arg(warnings) : QString()));
    else
        problemsTitle_->setText(
            QStringLiteral("チェック: 警告が %1 件あります。ゲームは読みますが、クリアできません。")
                .arg(warnings));
}

void EditorWindow::SelectProblem(QListWidgetItem* item) {
    if (!item || mode_ != Mode::Edit) return;
    const int record = item->data(Qt::UserRole).toInt();
    const int index = item->data(Qt::UserRole + 1).toInt();
    const int cell = item->data(Qt::UserRole + 2).toInt();
    if (doc_.kind() == DocumentKind::StageFile && record > 0) SelectRecord(record - 1);
    if (cell >= 0 && cell < kCellCount) {
        cursor_ = cell;
        SyncBoard();
        board_->setFocus();
        return;
    }
    if (index < 1) return;
    const ItemSpec& chosen = doc_.layout()[static_cast<std::size_t>(index - 1)];
    switch (chosen.role) {
        case ItemRole::Limit:
            limits_->box(chosen.limit)->setFocus();
            limits_->box(chosen.limit)->selectAll();
            break;
        case ItemRole::Message:
            if (chainRadio_->isChecked())
                chainEdit_->setFocus();
            else
                messageEdit_->setFocus();
            break;
        case ItemRole::Label:
            labelEdit_->setFocus();
            break;
        case ItemRole::TileMap:
        case ItemRole::OverlayMap:
            board_->setFocus();
            break;
    }
}

void EditorWindow::SyncRecords() {
    if (doc_.kind() != DocumentKind::StageFile) {
        recordList_->clear();
        return;
    }
    while (recordList_->count() > doc_.recordCount()) delete recordList_->takeItem(0);
    while (recordList_->count() < doc_.recordCount()) recordList_->addItem(QString());
    for (int r = 0; r < doc_.recordCount(); ++r) {
        const StageValues values = doc_.Values(r);
        const std::string maps = values.TileMap + '|' + values.OverlayMap;
        // Pictures of boards no longer shown go now and then, so a long session stays small.
        if (thumbnails_.size() > kKeptAnswers) thumbnails_.clear();
        auto icon = thumbnails_.find(maps);
        if (icon == thumbnails_.end())
            icon =
                thumbnails_.emplace(maps, Thumbnail(CellsOfMaps(values.TileMap, values.OverlayMap)))
                    .first;
        QString state;
        if (!BoardIsCheckable(r))
            state = QStringLiteral("問題あり");
        else if (auto v = verdicts_.find(StageKey(values)); v != verdicts_.end())
            state = QStringLiteral("最短 ") + Q(VerdictShort(v->second));
        else
            state = QStringLiteral("…");
        QListWidgetItem* item = recordList_->item(r);
        item->setIcon(icon->second);
        item->setText(QStringLiteral("%1. %2\n%3")
                          .arg(r + 1)
                          .arg(Q(doc_.item(r, doc_.ItemOf(ItemRole::Label))), state));
    }
    recordList_->setCurrentRow(record_);
}

const Verdict* EditorWindow::verdict() const {
    if (!BoardIsCheckable(record_)) return nullptr;
    auto v = verdicts_.find(StageKey(doc_.Values(record_)));
    return v == verdicts_.end() ? nullptr : &v->second;
}

void EditorWindow::SyncAnalysis() {
    const bool checkable = BoardIsCheckable(record_);
    const Verdict* v = verdict();
    if (!checkable)
        verdict_->setText(
            QStringLiteral("盤か歩数に問題があります。直すと、クリアできるかどうかを調べます。"));
    else if (!v)
        verdict_->setText(QStringLiteral("クリアできるかどうか調べています…"));
    else
        verdict_->setText(Q(VerdictText(*v)));
    QString first;
    if (v && v->kind == Verdict::Solved) {
        auto c = firstMoveCounts_.find(StageKey(doc_.Values(record_)));
        first = c == firstMoveCounts_.end() ? QStringLiteral("最初の一手を調べています…")
                                            : Q(FirstMovesText(c->second));
    }
    firstMoves_->setText(first);
    firstMoves_->setVisible(!first.isEmpty());
    const bool editing = mode_ == Mode::Edit;
    solutionButton_->setEnabled(editing && v && v->kind == Verdict::Solved);
    solutionAction->setEnabled(solutionButton_->isEnabled());
    testPlayButton_->setEnabled(editing && checkable);
    testPlayAction->setEnabled(testPlayButton_->isEnabled());
}

// --- The solver ------------------------------------------------------------------------------

bool EditorWindow::BoardIsCheckable(int record) const {
    // The board and the limits must be as the game takes them; a message or a label does not
    // change how the stage plays.
    const int numbered = doc_.kind() == DocumentKind::StageFile ? record + 1 : 0;
    for (const Problem& p : problems_) {
        if (p.record != numbered || p.item < 1) continue;
        const ItemRole role = doc_.layout()[static_cast<std::size_t>(p.item - 1)].role;
        if (role == ItemRole::TileMap || role == ItemRole::OverlayMap || role == ItemRole::Limit)
            return false;
    }
    return doc_.recordCount() > 0;
}

void EditorWindow::Analyse() {
    if (!BoardIsCheckable(record_)) {
        solvingKey_.clear();
        asked_.clear();
        worker_->Cancel();
        return;
    }
    const StageValues values = doc_.Values(record_);
    const std::string key = StageKey(values);
    const bool solved = verdicts_.count(key) > 0;
    const bool counted = firstMoveCounts_.count(key) > 0;
    if (key == solvingKey_ || (solved && (counted || verdicts_[key].kind != Verdict::Solved)))
        return;
    solvingKey_ = key;
    Ask(values, key, true);
}

void EditorWindow::Ask(const StageValues& values, const std::string& key, bool firstMoves) {
    // A request cancels whatever the worker was doing, so no earlier one will be answered.
    asked_.clear();
    const quint64 id = nextRequest_++;
    asked_[id] = {key, firstMoves};
    worker_->Request(id, values, firstMoves);
}

void EditorWindow::WorkerIdle() {
    if (closing_ || worker_->busy()) return;
    // Nothing runs: the current record first, if it still lacks an answer, then the others.
    solvingKey_.clear();
    Analyse();
    SolveOthers();
}

void EditorWindow::SolveOthers() {
    if (closing_ || worker_->busy() || doc_.kind() != DocumentKind::StageFile) return;
    for (int r = 0; r < doc_.recordCount(); ++r) {
        if (!BoardIsCheckable(r)) continue;
        const StageValues values = doc_.Values(r);
        const std::string key = StageKey(values);
        if (verdicts_.count(key)) continue;
        Ask(values, key, false);
        return;
    }
}

void EditorWindow::Answered(quint64 id, const Verdict& v) {
    auto asked = asked_.find(id);
    if (asked == asked_.end()) return;
    if (verdicts_.size() > kKeptAnswers) verdicts_.clear();
    verdicts_[asked->second.key] = v;
    if (!asked->second.firstMoves || v.kind != Verdict::Solved) asked_.erase(asked);
    syncing_ = true;
    SyncRecords();
    syncing_ = false;
    SyncProblems();
    SyncAnalysis();
}

void EditorWindow::FirstMovesAnswered(quint64 id, const FirstMoveCount& count) {
    auto asked = asked_.find(id);
    if (asked == asked_.end()) return;
    if (firstMoveCounts_.size() > kKeptAnswers) firstMoveCounts_.clear();
    firstMoveCounts_[asked->second.key] = count;
    if (solvingKey_ == asked->second.key) solvingKey_.clear();
    asked_.erase(asked);
    SyncAnalysis();
}

// --- Play ------------------------------------------------------------------------------------

void EditorWindow::SetEditing(bool on) {
    palette_->setEnabled(on);
    limits_->SetEditable(on);
    afterClear_->setEnabled(on);
    labelBox_->setEnabled(on);
    recordList_->setEnabled(on);
    problemList_->setEnabled(on);
    cursorLabel_->setVisible(on);
    playBar_->setVisible(!on);
}

void EditorWindow::StartTestPlay() {
    if (mode_ != Mode::Edit || !BoardIsCheckable(record_)) return;
    dragging_ = false;
    history_.EndGroup();
    play_.emplace(doc_.Values(record_));
    mode_ = Mode::TestPlay;
    SetEditing(false);
    board_->setFocus();
    SyncPlay();
}

void EditorWindow::ShowSolution() {
    const Verdict* v = verdict();
    if (mode_ != Mode::Edit || !v || v->kind != Verdict::Solved) return;
    dragging_ = false;
    history_.EndGroup();
    playback_.emplace(doc_.Values(record_), v->moves);
    mode_ = Mode::Solution;
    autoPlay_ = true;
    SetEditing(false);
    SyncPlay();
}

void EditorWindow::LeavePlay() {
    playTimer_.stop();
    play_.reset();
    playback_.reset();
    autoPlay_ = false;
    if (mode_ == Mode::Edit) return;
    mode_ = Mode::Edit;
    SetEditing(true);
}

void EditorWindow::BackToEditing() {
    if (mode_ == Mode::Edit) return;
    LeavePlay();
    // The board shows the stage as edited, not as it was played.
    Sync();
    board_->setFocus();
}

void EditorWindow::PlayTick() {
    if (play_) {
        play_->Tick();
    } else if (playback_) {
        if (!playback_->running()) {
            if (autoPlay_ && playback_->current()) playback_->Forward();
        } else {
            playback_->Tick();
        }
        // At the end the player may play it again from the start.
        if (!playback_->running() && !playback_->current()) autoPlay_ = false;
    }
    SyncPlay();
}

void EditorWindow::SyncPlay() {
    const bool timer = (play_ && play_->moving()) ||
                       (playback_ && (playback_->running() || (autoPlay_ && playback_->current())));
    if (timer && !playTimer_.isActive()) playTimer_.start();
    if (!timer && playTimer_.isActive()) playTimer_.stop();
    const bool testing = play_.has_value(), showing = playback_.has_value();
    startButton_->setVisible(testing);
    reloadButton_->setVisible(testing);
    backButton_->setVisible(showing);
    forwardButton_->setVisible(showing);
    autoButton_->setVisible(showing);
    editAction->setEnabled(testing || showing);
    SyncTitle();
    SyncAnalysis();
    if (!testing && !showing) return;

    const PlayView view = testing ? play_->View() : playback_->View();
    board_->Show(
        paint::PlayScene(view.cells, view.move, view.drawMode, view.captionTop, view.caption));
    const std::array<std::string, kLimitCount> none{};
    limits_->Show(testing ? play_->position().limits : doc_.Values(record_).limits, none);

    if (testing) {
        playStatus_->setText(
            play_->cleared()
                ? QStringLiteral("試しに遊んでいます: %1 手でクリアしました。")
                      .arg(play_->movesMade())
                : QStringLiteral("試しに遊んでいます: %1 手。ゲームと同じように、駒を左クリックして"
                                 "から矢印を左クリックします。")
                      .arg(play_->movesMade()));
        return;
    }
    autoButton_->setText(autoPlay_ ? QStringLiteral("一時停止") : QStringLiteral("再生"));
    backButton_->setEnabled(playback_->step() > 0 || playback_->running());
    forwardButton_->setEnabled(playback_->current() != nullptr);
    const SolverMove* m = playback_->current();
    QString text = QStringLiteral("解: %1 / %2 手").arg(playback_->step()).arg(playback_->count());
    if (m && playback_->running())
        text += QStringLiteral(" — %1 手目: %2").arg(playback_->step() + 1).arg(Q(MoveText(*m)));
    else if (m)
        text += QStringLiteral(" — 次は %1").arg(Q(MoveText(*m)));
    else if (playback_->cleared())
        text += QStringLiteral(" — クリア");
    playStatus_->setText(text);
}

}  // namespace vantrel2::editor
