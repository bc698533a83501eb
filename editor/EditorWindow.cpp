/*
 * Builds the stage editor's main window and keeps its widgets in step with an EditorSession, which
 * holds the document, its history and the play state. Widget signals, board presses and keys call
 * the session; an edit comes back through onChanged into Sync, which runs the check first and then
 * refills the board, fields, problems, records and title from the session. Play goes through
 * SyncPlay instead, which also starts and stops the move, poll and blink timers. Solver answers
 * arrive as signals and refresh just the parts that show them. Replacing the document takes two
 * steps in this order: MaybeSave, which may refuse, then Take. While syncing_ is set, row changes
 * in the record list come from the code and are not taken for a choice.
 */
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
#include <limits>

#include "editor/GenerateDialog.h"
#include "editor/Painting.h"
#include "editor/ShareLinkDialog.h"
#include "files/Folders.h"
#include "files/ItemReader.h"
#include "files/ItemWriter.h"
#include "files/StageLink.h"
#include "game/Game.h"
#include "game/StageCheck.h"
#include "game/Texts.h"
#include "ui/HelpViewer.h"
#include "ui/MainWindow.h"
#include "ui/Pictures.h"
#include "ui/Placement.h"
#include "ui/Twips.h"

namespace vantrel2::editor {
namespace {

// AddRecent drops the oldest paths beyond this. The menu numbers its entries from 1, so with eight
// of them each has a digit of its own as its access key; from ten on, two entries would share the
// key 1.
constexpr int kRecentFiles = 8;
constexpr int kThumbnailCell = 5;    // pixels a cell in the record list's pictures
constexpr int kLeastTextWidth = 60;  // pixels a text that wraps may be narrowed to

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

// Refuses, while it is typed, text that a stage file cannot hold so that it reads back equal.
class ItemValidator : public QValidator {
  public:
    // Gives the reason a text is refused, or nothing.
    std::function<QString(const QString&)> reason;
    // Optional. It hears the outcome of each validation, with an empty string for a text that is
    // accepted.
    std::function<void(const QString&)> told;

    // Invalid, and not Intermediate, makes the line edit drop the key just typed and keep the text
    // it had. reason must be set before the field is used, since calling an empty std::function
    // throws; told may stay empty.
    State validate(QString& input, int&) const override {
        const QString why = reason(input);
        if (told) told(why);
        return why.isEmpty() ? Acceptable : Invalid;
    }
};

// Why a text cannot be an item, naming the first character that is at fault.
QString ItemRefusal(const QString& text) {
    // The text is tried whole first, so the usual case costs one call. If that fails, its
    // characters are tried one by one, and the first that fails alone is quoted together with its
    // own error rather than the error of the whole text.
    auto line = ItemLine(S(text));
    if (line) return {};
    for (const QChar* c = text.constBegin(); c != text.constEnd(); ++c) {
        const QString one =
            c->isHighSurrogate() && c + 1 != text.constEnd() ? QString(c, 2) : QString(*c);
        if (!ItemLine(S(one)))
            return T(editor_text::kCharRefused).arg(one, Q(ItemLine(S(one)).error()));
    }
    // Reached when no character fails by itself: the fault then lies in the text as a whole, and
    // the error of the first try is the one to show.
    return T(editor_text::kTextRefused).arg(Q(line.error()));
}

// The validator belongs to parent, for which the callers pass the field itself. The label is held
// by a bare pointer and so must last as long as the field can be typed into; here the two are
// children of the same group box.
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

// A field for the text of an item. It holds every item the game reads, each character of which
// is at least one byte (Qt's own bound of 32767 characters would cut a longer one); the
// validator refuses what the game could not read.
QLineEdit* ItemField(QWidget* parent) {
    auto* field = new QLineEdit(parent);
    // setMaxLength takes an int. Should the byte limit outgrow it, the build stops here, where the
    // cast below would otherwise turn it into some other length without a word.
    static_assert(kMaxItemBytes <= static_cast<std::size_t>(std::numeric_limits<int>::max()));
    field->setMaxLength(static_cast<int>(kMaxItemBytes));
    return field;
}

// A label that wraps its words to the width its place gives it and asks for little width of its
// own, so that a long text or path never widens the window past the screen.
QLabel* WrappingLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setWordWrap(true);
    // A minimum set by hand takes the place of the one Qt works out from the text, so a path with
    // no place to break cannot push the layout wider.
    label->setMinimumWidth(kLeastTextWidth);
    return label;
}

// Starts hidden and takes no room in its layout until MakeValidator's callback has a reason to
// show.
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
    // Qt sends ShortcutOverride before a shortcut fires, and a text field accepts it to keep an
    // undo key for itself. Returning true here keeps the event from the field; it stays
    // unaccepted, so the key goes on to the window's undo and redo actions. Ctrl+Y is tested by
    // itself because not every platform counts it among its standard redo keys.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::ShortcutOverride) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        return key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo) ||
               (key->key() == Qt::Key_Y && key->modifiers() == Qt::ControlModifier);
    }
};

// The cell under a point of the board, as the game's stacking order gives it; -1 off the board.
int CellAt(int x, int y) {
    // The index is taken only from a hit on a cell. A hit of another kind also reads as -1, the
    // value the session's Press takes for a place off the board.
    const BoardHit hit = HitTest(MoveState{}, kParked, x, y);
    return hit.kind == BoardHit::Cell ? hit.index : -1;
}

QIcon Thumbnail(const Cells& cells) {
    const paint::PaintList ops = paint::PaintThumbnail(cells, kThumbnailCell);
    const paint::Rect whole = paint::ThumbnailRect(kThumbnailCell);
    // The pixels of a new pixmap are undefined and nothing fills them here, so the paint list has
    // to cover the whole of ThumbnailRect.
    QPixmap pixmap(whole.width, whole.height);
    QPainter p(&pixmap);
    ui::Execute(p, ops, pixmap.rect(), QPalette());
    // The painter must let go of the pixmap before the icon takes a copy of it; Qt does not allow
    // a pixmap to be copied freely while it is being painted on.
    p.end();
    return QIcon(pixmap);
}

}  // namespace

// The session is built on a reference to *worker_, so worker_ must be declared before session_ in
// the class: members are initialised in the order of their declaration, whatever order is written
// here. The dialogs are held by reference too and have to outlive the window.
EditorWindow::EditorWindow(EditorDialogs& dialogs, const QString& settingsFile, std::size_t bound)
    : dialogs_(dialogs), worker_(std::make_unique<SolveWorker>(bound)), session_(*worker_) {
    // An empty settingsFile selects the user's own settings where the platform keeps them. A path
    // selects an INI file instead, so that a caller can keep a window's settings apart from the
    // user's.
    settings_ = settingsFile.isEmpty() ? new QSettings(QStringLiteral("vantrel2"),
                                                       QStringLiteral("vantrel2-editor"), this)
                                       : new QSettings(settingsFile, QSettings::IniFormat, this);
    // Handlers such as MessageEdited, ChainEdited and MoveRecord call the session and refresh
    // nothing themselves; they rely on this callback to show what the edit changed.
    session_.onChanged = [this] { Sync(); };
    // These connections are of Qt's automatic kind with the window as receiver: a signal raised in
    // another thread is queued and its slot runs in the window's thread, so the slots may touch
    // widgets.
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
    // Gives the keyboard back to the board after a choice, so that the arrows and Space work at
    // once. board_ is made further down; the callback reads it through this when a kind is chosen,
    // by which time it exists.
    palette_->onChosen = [this](TileKind) { board_->setFocus(); };
    row->addWidget(palette_, 0, Qt::AlignTop);

    auto* middle = new QVBoxLayout;
    board_ = new ui::BoardView(central);
    board_->setFixedSize(ui::PxRect(layout::kBoardPanel).size());
    // Focus matters here because the board's keys reach BoardKey only while the board has it.
    // StrongFocus lets it be taken by Tab as well as by a click.
    board_->setFocusPolicy(Qt::StrongFocus);
    board_->setAccessibleName(T(editor_text::kBoardName));
    board_->installEventFilter(this);
    board_->onPress = [this](int x, int y, Qt::MouseButton b) { PressOnBoard(x, y, b); };
    board_->onDrag = [this](int x, int y, Qt::MouseButtons b) { DragOnBoard(x, y, b); };
    board_->onRelease = [this] { session_.Release(); };
    middle->addWidget(board_);
    cursorLabel_ = WrappingLabel(central);
    middle->addWidget(cursorLabel_);
    middle->addWidget(BuildPlayBar());
    middle->addStretch(1);
    row->addLayout(middle);

    auto* right = new QVBoxLayout;
    limits_ = new LimitsPanel(central);
    // The number travels as text, like the other items, so one undo step can gather the changes
    // made to one field. Its item is looked up at each edit and not captured, since a document of
    // another kind may have been opened in the meantime.
    limits_->onEdited = [this](int k, int value) {
        session_.TypeInto(Doc().ItemOf(ItemRole::Limit, k), std::to_string(value));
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
    problemList_->setAccessibleName(T(editor_text::kProblemsName));
    // Two signals lead to the same slot: the click serves the mouse, and activation serves Enter
    // from the keyboard.
    connect(problemList_, &QListWidget::itemClicked, this, &EditorWindow::SelectProblem);
    connect(problemList_, &QListWidget::itemActivated, this, &EditorWindow::SelectProblem);
    right->addWidget(problemList_, 1);
    row->addLayout(right, 1);

    // A spin box takes the focus itself and hands its keys to the line edit inside it, so the
    // filter is set on the box. Each filter is a child of its box and is deleted with it.
    for (QSpinBox* box :
         {limits_->box(0), limits_->box(1), limits_->box(2), limits_->box(3), limits_->box(4)})
        box->installEventFilter(new UndoKeysToWindow(box));

    // The menus have to exist before the first Take below, because SyncTitle, SyncAnalysis and
    // SyncPlay set the state of their actions. ShowRecent fills a submenu made here and so comes
    // after it.
    BuildMenus();
    ShowRecent();

    // Qt's default timer may shift its ticks by a few percent to save wake-ups; a precise one
    // keeps the moves even.
    playTimer_.setTimerType(Qt::PreciseTimer);
    playTimer_.setInterval(kStartInterval);
    connect(&playTimer_, &QTimer::timeout, this, &EditorWindow::PlayTick);
    // Asks ten times a second whether the analysis for the play aids is in, and redraws just when
    // it has arrived. SyncPlay runs this timer while the aids are waiting and stops it afterwards.
    aidPoll_.setInterval(100);
    connect(&aidPoll_, &QTimer::timeout, this, [this] {
        if (session_.PollAids()) SyncPlay();
    });
    aidBlink_.setInterval(kBlinkTick);
    connect(&aidBlink_, &QTimer::timeout, this, [this] {
        session_.BlinkTick();
        SyncPlay();
    });

    // A widget of the status bar rather than a message: the menus' tips cover it only for a while.
    statusNote_ = new QLabel(this);
    // Without a least width of its own, a long note would set the least width of the window; with
    // it, the note is cut instead.
    statusNote_->setMinimumWidth(kLeastTextWidth);
    statusBar()->addWidget(statusNote_, 1);
    // The first time, the window is as large as it likes to be, as far as the screen holds it;
    // later it comes back as the player left it (Qt fits a restored window to its screen).
    if (!restoreGeometry(settings_->value(QStringLiteral("geometry")).toByteArray()))
        resize(FirstSize());
    // Comes after all the building: Take clears statusNote_ and runs Sync, which fills the widgets
    // and sets the actions made above. A widget that Sync uses must therefore be made before this
    // line.
    Take(StageDocument::NewUserStage(), 0);
    board_->setFocus();
}

QSize EditorWindow::FirstSize() const {
    const QSize wanted(1060, 680);
    const QRect area = screen() ? screen()->availableGeometry() : QRect();
    // With no screen to measure, or one that reports no area, there is nothing to fit to and the
    // wanted size stands.
    if (area.isEmpty()) return wanted;
    // Before the window manager has framed a window its frame is not known; room for a title
    // bar and borders is kept then.
    QMargins frame = ui::FrameMargins(this);
    if (frame.isNull()) frame = QMargins(8, 40, 8, 8);
    // The smaller of the two is taken for width and height apart. On a free area of 1024 by 768
    // with the assumed frame there is room for 1008 by 720, so the window becomes 1008 by 680.
    return wanted.boundedTo(area.size().shrunkBy(frame));
}

// generate_ is also a child of the window. Deleting it here takes it off the list of children, so
// Qt does not delete it a second time later.
EditorWindow::~EditorWindow() {
    // The workers' threads end before the window's state goes.
    delete generate_;
    // The session still holds a reference to the worker, so nothing after this may have it ask the
    // solver for an answer.
    worker_.reset();
}

QWidget* EditorWindow::BuildRecords() {
    recordsPane_ = new QWidget(this);
    auto* column = new QVBoxLayout(recordsPane_);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new QLabel(T(editor_text::kStagesTitle), recordsPane_));
    recordList_ = new QListWidget(recordsPane_);
    const paint::Rect thumbnail = paint::ThumbnailRect(kThumbnailCell);
    recordList_->setIconSize(QSize(thumbnail.width, thumbnail.height));
    recordList_->setMinimumWidth(230);
    recordList_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    recordList_->setTextElideMode(Qt::ElideRight);
    recordList_->setAccessibleName(T(editor_text::kStageListName));
    // The signal is raised by changes from the code as well as by the player: when SyncRecords
    // adds rows or sets the current one, and with row -1 when the list is emptied. Both tests are
    // needed to act on the player's choice alone.
    connect(recordList_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!syncing_ && row >= 0) SelectRecord(row);
    });
    column->addWidget(recordList_, 1);
    auto* buttons = new QHBoxLayout;
    auto* up = new QPushButton(T(editor_text::kUpButton), recordsPane_);
    auto* down = new QPushButton(T(editor_text::kDownButton), recordsPane_);
    connect(up, &QPushButton::clicked, this,
            [this] { MoveRecord(session_.record(), session_.record() - 1); });
    connect(down, &QPushButton::clicked, this,
            [this] { MoveRecord(session_.record(), session_.record() + 1); });
    buttons->addWidget(up);
    buttons->addWidget(down);
    column->addLayout(buttons);
    return recordsPane_;
}

// Makes the boxes for both kinds of document once, in one holder. SyncAfterClear shows the one
// that suits the open document and hides the other.
QWidget* EditorWindow::BuildAfterClear() {
    auto* holder = new QWidget(this);
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);

    afterClear_ = new QGroupBox(T(editor_text::kAfterClearBox), holder);
    auto* grid = new QGridLayout(afterClear_);
    messageRadio_ = new QRadioButton(T(editor_text::kMessageRadio), afterClear_);
    chainRadio_ = new QRadioButton(T(editor_text::kChainRadio), afterClear_);
    messageEdit_ = ItemField(afterClear_);
    messageEdit_->setAccessibleName(T(text::kMessageItemName));
    messageEdit_->setPlaceholderText(T(editor_text::kMessagePlaceholder));
    messageReason_ = ReasonLabel(afterClear_);
    messageEdit_->setValidator(MakeValidator(
        messageEdit_,
        [](const QString& text) {
            // A text with this prefix would turn the item into a chain, since the text itself is
            // what tells the two apart. It is tested ahead of ItemRefusal so that the player is
            // pointed to the other radio button.
            if (text.startsWith(T(text::kChainPrefix)))
                return T(editor_text::kChainInMessage)
                    .arg(T(text::kChainPrefix), T(editor_text::kChainRadio));
            return ItemRefusal(text);
        },
        messageReason_));
    messageEdit_->installEventFilter(new UndoKeysToWindow(messageEdit_));
    // textEdited follows typing but not setText. SyncAfterClear can therefore fill the field
    // without its text coming back as a new edit; textChanged would not make that difference.
    connect(messageEdit_, &QLineEdit::textEdited, this, &EditorWindow::MessageEdited);

    chainEdit_ = ItemField(afterClear_);
    chainEdit_->setAccessibleName(T(editor_text::kChainName));
    chainEdit_->setPlaceholderText(T(editor_text::kChainPlaceholder));
    auto* chainReason = ReasonLabel(afterClear_);
    // The item stores the prefix and the name as one text, so they are checked as one. A name that
    // would fit by itself can be too long once the prefix stands before it.
    chainEdit_->setValidator(MakeValidator(
        chainEdit_, [](const QString& text) { return ItemRefusal(T(text::kChainPrefix) + text); },
        chainReason));
    chainEdit_->installEventFilter(new UndoKeysToWindow(chainEdit_));
    connect(chainEdit_, &QLineEdit::textEdited, this, &EditorWindow::ChainEdited);
    chooseChain_ = new QPushButton(T(editor_text::kChooseMore), afterClear_);
    connect(chooseChain_, &QPushButton::clicked, this, &EditorWindow::ChooseChain);
    openChain_ = new QPushButton(T(editor_text::kOpen), afterClear_);
    openChain_->setToolTip(T(editor_text::kOpenChainTip));
    connect(openChain_, &QPushButton::clicked, this, &EditorWindow::OpenChained);
    chainStatus_ = WrappingLabel(afterClear_);

    // clicked is raised by the player's choice and not by setChecked, which SyncAfterClear calls
    // on each refresh; toggled would be raised by both.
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

    labelBox_ = new QGroupBox(T(editor_text::kLabelBox), holder);
    auto* labelColumn = new QVBoxLayout(labelBox_);
    labelEdit_ = ItemField(labelBox_);
    labelEdit_->setAccessibleName(T(text::kLabelItemName));
    labelReason_ = ReasonLabel(labelBox_);
    labelEdit_->setValidator(MakeValidator(labelEdit_, ItemRefusal, labelReason_));
    labelEdit_->installEventFilter(new UndoKeysToWindow(labelEdit_));
    connect(labelEdit_, &QLineEdit::textEdited, this, [this](const QString& text) {
        session_.TypeInto(Doc().ItemOf(ItemRole::Label), S(text));
    });
    labelColumn->addWidget(labelEdit_);
    labelColumn->addWidget(labelReason_);
    column->addWidget(labelBox_);
    return holder;
}

QWidget* EditorWindow::BuildAnalysis() {
    auto* box = new QGroupBox(T(editor_text::kAnalysisBox), this);
    auto* column = new QVBoxLayout(box);
    verdict_ = WrappingLabel(box);
    QFont bold = verdict_->font();
    bold.setBold(true);
    verdict_->setFont(bold);
    firstMoves_ = WrappingLabel(box);
    column->addWidget(verdict_);
    column->addWidget(firstMoves_);
    // One above the other: the box stays narrow beside the limits.
    solutionButton_ = new QPushButton(T(editor_text::kSolutionButton), box);
    testPlayButton_ = new QPushButton(T(editor_text::kTestPlayButton), box);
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
    playRecord_ = WrappingLabel(playBar_);
    QFont bold = playRecord_->font();
    bold.setBold(true);
    playRecord_->setFont(bold);
    column->addWidget(playRecord_);
    aidNote_ = WrappingLabel(playBar_);
    aidNote_->setFrameStyle(QFrame::Box | QFrame::Plain);
    aidNote_->setMargin(3);
    aidNote_->setAutoFillBackground(true);
    {
        QPalette p = aidNote_->palette();
        const auto ground = layout::kAidNoteGround;
        const auto ink = layout::kAidNoteColour;
        p.setColor(QPalette::Window, QColor(ground.red, ground.green, ground.blue));
        p.setColor(QPalette::WindowText, QColor(ink.red, ink.green, ink.blue));
        aidNote_->setPalette(p);
    }
    aidNote_->hide();
    column->addWidget(aidNote_);
    auto* buttons = new QHBoxLayout;
    startButton_ = new QPushButton(T(text::kStartButton), playBar_);
    startButton_->setToolTip(T(editor_text::kStartTip).arg(T(text::kStartButton)));
    reloadButton_ = new QPushButton(T(editor_text::kReloadButton), playBar_);
    reloadButton_->setToolTip(T(editor_text::kReloadTip));
    backButton_ = new QPushButton(T(editor_text::kBackButton), playBar_);
    forwardButton_ = new QPushButton(T(editor_text::kForwardButton), playBar_);
    autoButton_ = new QPushButton(T(editor_text::kPlayButton), playBar_);
    leaveButton_ = new QPushButton(T(editor_text::kLeaveButton), playBar_);
    for (QPushButton* b :
         {startButton_, reloadButton_, backButton_, forwardButton_, autoButton_, leaveButton_}) {
        // Without focus of their own, the buttons leave the keyboard with the board, so H and D
        // still work after one of them has been pressed.
        b->setFocusPolicy(Qt::NoFocus);
        buttons->addWidget(b);
    }
    // These commands answer nothing, so one loop wires them alike: call the session, then show the
    // result with SyncPlay. leaveButton_ is not among them because leaving also has to bring the
    // editing panels back, which BackToEditing does.
    const std::pair<QPushButton*, void (EditorSession::*)()> commands[] = {
        {startButton_, &EditorSession::StartAgain}, {reloadButton_, &EditorSession::Reload},
        {backButton_, &EditorSession::StepBack},    {forwardButton_, &EditorSession::StepForward},
        {autoButton_, &EditorSession::TogglePlay},
    };
    for (const auto& [button, command] : commands)
        connect(button, &QPushButton::clicked, this, [this, command = command] {
            (session_.*command)();
            SyncPlay();
        });
    connect(leaveButton_, &QPushButton::clicked, this, &EditorWindow::BackToEditing);
    column->addLayout(buttons);
    // Stays hidden until SetEditing(false) puts it in the place of the cursor line.
    playBar_->hide();
    return playBar_;
}

void EditorWindow::BuildMenus() {
    QMenu* file = menuBar()->addMenu(T(editor_text::kFileMenu));
    newAction = file->addAction(T(editor_text::kNewItem), this, [this] { NewStage(); });
    newAction->setShortcut(QKeySequence::New);
    openAction = file->addAction(T(editor_text::kOpenItem), this, [this] {
        // The question about unsaved work comes before the file dialog. The choice then goes to
        // Open and not to OpenFile, which would ask the same question again after a discard.
        if (!MaybeSave()) return;
        const QString path = dialogs_.FileToOpen(this, DialogFolder());
        if (!path.isEmpty()) Open(path, 0);
    });
    openAction->setShortcut(QKeySequence::Open);
    recentMenu_ = file->addMenu(T(editor_text::kRecentMenu));
    file->addSeparator();
    saveAction = file->addAction(T(editor_text::kSaveItem), this, [this] { Save(); });
    saveAction->setShortcut(QKeySequence::Save);
    saveAsAction = file->addAction(T(editor_text::kSaveAsItem), this, [this] { SaveAs(); });
    saveAsAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    file->addSeparator();
    quitAction = file->addAction(T(editor_text::kQuitItem), this, [this] { close(); });
    quitAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

    QMenu* edit = menuBar()->addMenu(T(editor_text::kEditMenu));
    undoAction = edit->addAction(T(editor_text::kUndoItem), this, [this] { Undo(); });
    undoAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    redoAction = edit->addAction(T(editor_text::kRedoItem), this, [this] { Redo(); });
    // A key that UndoKeysToWindow withholds from the text fields does something only if it is
    // listed here or at undoAction, so the two places have to be changed together.
    redoAction->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    edit->addSeparator();
    recordUpAction = edit->addAction(T(editor_text::kRecordUpItem), this, [this] {
        MoveRecord(session_.record(), session_.record() - 1);
    });
    recordUpAction->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Up));
    recordDownAction = edit->addAction(T(editor_text::kRecordDownItem), this, [this] {
        MoveRecord(session_.record(), session_.record() + 1);
    });
    recordDownAction->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Down));

    QMenu* play = menuBar()->addMenu(T(editor_text::kPlayMenu));
    testPlayAction =
        play->addAction(T(editor_text::kTestPlayItem), this, [this] { StartTestPlay(); });
    testPlayAction->setShortcut(QKeySequence(Qt::Key_F5));
    solutionAction =
        play->addAction(T(editor_text::kSolutionItem), this, [this] { ShowSolution(); });
    solutionAction->setShortcut(QKeySequence(Qt::Key_F6));
    editAction = play->addAction(T(editor_text::kEditItem), this, [this] { BackToEditing(); });
    // SyncPlay enables this action only during test play or the solution. While editing, Escape is
    // left to whatever has the focus.
    editAction->setShortcut(QKeySequence(Qt::Key_Escape));

    // Commands that make stages or pass them on.
    toolsMenu_ = menuBar()->addMenu(T(editor_text::kToolsMenu));
    generateAction = new QAction(T(editor_text::kGenerateItem), this);
    generateAction->setStatusTip(T(editor_text::kGenerateTip));
    connect(generateAction, &QAction::triggered, this, &EditorWindow::ShowGenerator);
    toolsMenu_->addAction(generateAction);
    shareAction = new QAction(T(editor_text::kShareItem), this);
    shareAction->setStatusTip(T(editor_text::kShareTip));
    connect(shareAction, &QAction::triggered, this, &EditorWindow::ShareLink);
    toolsMenu_->addAction(shareAction);

    QMenu* help = menuBar()->addMenu(T(text::kHelpMenu));
    helpAction = help->addAction(T(editor_text::kEditorHelpItem), this, [this] {
        // The viewer is a window of its own but a child of this one, so findChild gets back the
        // one made earlier and it is deleted along with the editor. The Window flag has to be
        // passed, or the new parent would make it a widget inside the editor.
        auto* viewer = findChild<ui::HelpViewer*>();
        if (!viewer) {
            viewer = new ui::HelpViewer;
            viewer->setParent(this, Qt::Window);
        }
        std::vector<std::string> folders{QDir::currentPath().toStdString()};
        for (const std::string& f : ui::HelpViewer::InstalledFolders()) folders.push_back(f);
        viewer->Open(text::kHelpFile, folders);
        // The anchor can be found only in a text that is loaded, so the scroll has to follow Open.
        viewer->browser()->scrollToAnchor(QStringLiteral("editor"));
    });
    helpAction->setShortcut(QKeySequence::HelpContents);
}

// --- Tools -----------------------------------------------------------------------------------

void EditorWindow::ShowGenerator() {
    // Made at the first use and kept, so that later calls bring back the same dialog. show returns
    // at once, which means that a stage can arrive much later, even while the window closes;
    // OpenGenerated deals with that. Its answer is passed on to the dialog.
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

// Answers false when the stage was not taken: the window is closing, or MaybeSave kept the work in
// hand.
bool EditorWindow::OpenGenerated(const GeneratedStage& made, std::uint64_t seed) {
    // The message is the player's to write; a stage made is a board and its limits.
    if (closing_ || !OpenUntitled(UserStage{made.values, {}})) return false;
    // Set after OpenUntitled, because Take clears the note on its way.
    statusNote_->setText(T(editor_text::kGeneratedNote)
                             .arg(seed)
                             .arg(made.solution.size())
                             .arg(Q(KindListText(made.kinds))));
    return true;
}

void EditorWindow::ShareLink() {
    // A series may hold no records, and then there is no board to make a link of.
    if (Doc().recordCount() == 0) return;
    const bool user = Doc().kind() == DocumentKind::UserStage;
    // A record of the series travels as a user stage of its board and limits; the game shows
    // the message of a user stage at its clear, and a record has none.
    const UserStage stage =
        user ? Doc().AsUserStage() : UserStage{Doc().Values(session_.record()), {}};
    // Without an address no link is tried, and the address's error takes the place of the link's,
    // so both failures are told at the one place below.
    const auto address = PageAddress(*settings_);
    auto link =
        address ? MakeStageLink(*address, stage) : Result<std::string>::Fail(address.error());
    if (!link) {
        dialogs_.Tell(this, T(editor_text::kNoShareLink).arg(Q(link.error())));
        return;
    }
    const QString about =
        user ? T(editor_text::kShareUserAbout).arg(DisplayName())
             : T(editor_text::kShareRecordAbout)
                   .arg(session_.record() + 1)
                   .arg(Q(Doc().item(session_.record(), Doc().ItemOf(ItemRole::Label))));
    // At most one caution is shown. A record that the solver cannot take comes before a chain that
    // is left behind, and a chain is looked for only in a user stage. The link is offered in
    // either case.
    QString caution;
    if (!session_.IsAnalysable(session_.record()))
        caution = T(editor_text::kShareUnreadable);
    else if (const auto next = user ? ChainedName(stage.StageMessage) : std::nullopt)
        caution = T(editor_text::kShareChainLeft).arg(Q(*next));
    if (!share_) share_ = new ShareLinkDialog(this);
    share_->Show(Q(*link), Q(*address), about, caution);
}

// --- Files -----------------------------------------------------------------------------------

QString EditorWindow::DisplayName() const {
    if (Doc().path().empty()) return T(editor_text::kUntitled);
    return QFileInfo(Q(Doc().path())).fileName();
}

std::string EditorWindow::NamingPath() const {
    if (!Doc().path().empty()) return Doc().path();
    // A stage not yet saved is checked as if it lay in the folder its dialogs open in.
    return S(QDir(DialogFolder()).filePath(T(editor_text::kUntitled) + QStringLiteral(".mt2")));
}

QString EditorWindow::DialogFolder() const {
    if (!Doc().path().empty()) return QFileInfo(Q(Doc().path())).absolutePath();
    // The remembered folder is looked up on the disk because it may have been removed since the
    // settings were written; the working folder serves when it is gone or none was remembered.
    const QString last = settings_->value(QStringLiteral("lastFolder")).toString();
    if (!last.isEmpty() && QFileInfo(last).isDir()) return last;
    return QDir::currentPath();
}

// True means that the caller may give up the document. The answer of Save is passed on as it is,
// so a failed write or a file dialog left without a choice stops the caller just as Cancel does.
bool EditorWindow::MaybeSave() {
    if (!session_.history().IsModified()) return true;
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
    session_.MarkUnsaved();
    // Take has already shown the title, but with a fresh history, before the mark was set. The
    // mark has to follow Take, which would wipe it, and so the title is set once more.
    SyncTitle();
    return true;
}

bool EditorWindow::OpenFile(const QString& path, int stage) {
    return MaybeSave() && Open(path, stage);
}

// Does not ask about unsaved work; callers go through MaybeSave first. The file is read before
// Take is called, so one that cannot be opened leaves the present document as it was.
bool EditorWindow::Open(const QString& path, int stage) {
    // Made absolute at once, so that the path kept in the document and in the recent files does
    // not depend on the working folder of a later run.
    const QString full = QFileInfo(path).absoluteFilePath();
    auto doc = StageDocument::Open(S(full));
    if (!doc) {
        dialogs_.Tell(this, T(editor_text::kCannotOpen).arg(full, Q(doc.error())));
        return false;
    }
    // stage counts from 1 and records from 0: stage 3 opens record 2. Zero or less stands for no
    // choice and opens the first. Stage 7 of a file with five gives record 6, which is reported
    // and replaced by record 0.
    int record = stage > 0 ? stage - 1 : 0;
    if (record >= doc->recordCount()) {
        dialogs_.Tell(this,
                      T(editor_text::kNoSuchStage).arg(full).arg(stage).arg(doc->recordCount()));
        record = 0;
    }
    Take(std::move(doc.value()), record);
    AddRecent(full);
    return true;
}

void EditorWindow::Take(StageDocument doc, int record) {
    // Has to come before the session takes the document. The session ends play by itself there,
    // after which LeavePlay would find nothing to leave and the editing panels would stay
    // disabled.
    LeavePlay();
    session_.Take(std::move(doc), record);
    statusNote_->clear();
    Sync();
    KeepWhole();
}

void EditorWindow::KeepWhole() {
    // Before it is first shown, the window's size is the constructor's business; maximized or full
    // screen, it fills the screen already.
    if (!isVisible() || isMaximized() || isFullScreen()) return;
    // A series' list of records widens the window: it grows at once, and moves as far as it must
    // to lie whole on the screen.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // Showing or hiding the pane reaches the layout through posted events. They are delivered and
    // the layout is worked out now, or minimumSizeHint below would still speak of the old
    // contents.
    layout()->activate();
    // The window grows but does not shrink: at 1060 by 680 with a hint of 1200 by 640 it becomes
    // 1200 by 680.
    resize(size().expandedTo(minimumSizeHint()));
    ui::PlaceWindow(this, frameGeometry().topLeft());
}

bool EditorWindow::Save() {
    if (Doc().path().empty()) return SaveAs();
    return SaveTo(Q(Doc().path()));
}

bool EditorWindow::SaveAs() {
    const bool user = Doc().kind() == DocumentKind::UserStage;
    const QString suggested =
        Doc().path().empty()
            ? QDir(DialogFolder()).filePath(T(editor_text::kUntitled) + QStringLiteral(".mt2"))
            : Q(Doc().path());
    QString path = dialogs_.FileToSave(this, suggested, user);
    if (path.isEmpty()) return false;
    // The extension tells the game and the stage tool what a file holds.
    const bool isUser = IsUserStagePath(S(path));
    // The extension is added to the name and does not replace one: a series given the name x.mt2
    // is written as x.mt2.stg. A series whose name is not taken for a user stage keeps it as
    // typed, even without an extension.
    if (user && !isUser) path += QStringLiteral(".mt2");
    if (!user && isUser) path += QStringLiteral(".stg");
    return SaveTo(QFileInfo(path).absoluteFilePath());
}

bool EditorWindow::SaveTo(const QString& path) {
    // A chain given by a bare name is read beside the file; one saved elsewhere says so in its
    // problems, which are checked again below.
    if (Status saved = session_.Save(S(path)); !saved) {
        dialogs_.Tell(this, T(editor_text::kCannotSave).arg(path, Q(saved.error())));
        return false;
    }
    // Done after the write, so that a path that failed does not enter the list. Sync then shows
    // the new name and repeats the check, since names beside the file may now lead elsewhere.
    AddRecent(path);
    Sync();
    return true;
}

void EditorWindow::AddRecent(const QString& path) {
    QStringList recent = settings_->value(QStringLiteral("recentFiles")).toStringList();
    // Taken out before it is put in front, so a file opened again moves to the top and does not
    // stand twice. Paths are compared as text, which is why callers pass absolute ones.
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
        // The action keeps its own copy of the path, since the list read here is gone by the time
        // it is chosen. The entries go through OpenFile, which asks about unsaved work first.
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
    // Set before the dialogs are ended, so that a stage handed over on the way is refused by
    // OpenGenerated and does not replace the document of a closing window.
    closing_ = true;
    session_.analysis().Stop();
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

void EditorWindow::Undo() {
    if (session_.Undo()) Sync();
}

void EditorWindow::Redo() {
    if (session_.Redo()) Sync();
}

void EditorWindow::SelectRecord(int record) {
    // Read before the call: choosing another record ends play, and afterwards the session would
    // say that it is editing.
    const bool playing = !session_.editing();
    if (!session_.SelectRecord(record)) return;
    playTimer_.stop();
    if (playing) SetEditing(true);
    Sync();
}

void EditorWindow::MoveRecord(int from, int to) { session_.MoveRecord(from, to); }

void EditorWindow::ChooseKind(TileKind kind) { palette_->Choose(kind); }

void EditorWindow::PressOnBoard(int x, int y, Qt::MouseButton button) {
    board_->setFocus();
    if (session_.mode() == Mode::TestPlay) {
        if (const auto b = ui::ButtonOf(button)) session_.PressInPlay(x, y, *b);
        SyncPlay();
        return;
    }
    if (button != Qt::LeftButton && button != Qt::RightButton) return;
    // The left button paints the chosen kind and the right one clears the cell by painting Empty.
    // A press beside the cells goes in as -1 and is left to the session to turn down.
    if (session_.Press(CellAt(x, y),
                       button == Qt::LeftButton ? palette_->chosen() : TileKind::Empty))
        SyncBoard();
}

void EditorWindow::DragOnBoard(int x, int y, Qt::MouseButtons buttons) {
    // A drag with neither button down means that the release was not seen here, so the stroke is
    // ended now and does not go on painting.
    if (!(buttons & (Qt::LeftButton | Qt::RightButton))) {
        session_.Release();
        return;
    }
    // Clamping lets a stroke led past the edge run on along the outermost cells: x = -20 counts as
    // 0, and anything beyond the board as kBoardSize - 1, the last position on it.
    if (session_.DragTo(CellAt(std::clamp(x, 0, kBoardSize - 1), std::clamp(y, 0, kBoardSize - 1))))
        SyncBoard();
}

bool EditorWindow::BoardKey(QKeyEvent* key) {
    // The answer is also that of the event filter: true uses the key up, and false lets it go on
    // to the board and the window.
    if (session_.mode() == Mode::TestPlay) {
        // The game's play aids: H and D (the palette's keys are for editing only).
        if (const auto aid = ui::AidKeyOf(*key)) {
            if (*aid == ui::AidKey::Hint) {
                // Stopped so that SyncPlay starts it afresh if the hint blinks. A timer left
                // running would cut the first phase of the new blink to whatever remained of the
                // old interval.
                aidBlink_.stop();
                session_.HintInPlay();
            } else {
                session_.WarningInPlay();
            }
            SyncPlay();
            return true;
        }
        session_.DismissAids();
        SyncPlay();
        return false;
    }
    if (!session_.editing()) return false;
    // Keys held with Ctrl, Alt or Meta are left to the menus, so Alt+Up moves a record and not the
    // cursor. Shift is not among them and makes no difference here.
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    if (const auto k = ui::KeyOf(*key); k && DirectionOfKey(*k) >= 0) {
        session_.StepCursor(DirectionOfKey(*k));
        SyncBoard();
        return true;
    }
    switch (key->key()) {
        case Qt::Key_Space:
            // No SyncBoard follows, unlike after a cursor step: painting is an edit, and a change
            // comes back through onChanged.
            session_.PaintAtCursor(palette_->chosen());
            return true;
        case Qt::Key_Delete:
        case Qt::Key_Backspace:
            session_.PaintAtCursor(TileKind::Empty);
            return true;
        default: {
            const QString text = key->text();
            // KindOfKey takes a char, so the text must be a single ASCII character. Without the
            // bound the cast would cut others down to a wrong key: U+0141 would become 0x41, the
            // letter A.
            if (text.size() != 1 || text[0].unicode() > 0x7F) return false;
            const auto kind = KindOfKey(static_cast<char>(text[0].unicode()));
            if (!kind) return false;
            palette_->Choose(*kind);
            // The board itself is the same, but the line below it names the chosen kind and its
            // key, and SyncBoard writes that line.
            SyncBoard();
            return true;
        }
    }
}

bool EditorWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == board_ && event->type() == QEvent::KeyPress)
        return BoardKey(static_cast<QKeyEvent*>(event));
    if (watched == board_ && event->type() == QEvent::ShortcutOverride) {
        // The board's own keys come before the menus' (Escape leaves play, not editing).
        auto* key = static_cast<QKeyEvent*>(event);
        // Accepting this event tells Qt that the key is wanted as an ordinary press. Space then
        // arrives at BoardKey as a KeyPress and is not spent on a shortcut.
        if (session_.editing() && key->key() == Qt::Key_Space) key->accept();
    }
    return QMainWindow::eventFilter(watched, event);
}

void EditorWindow::MessageEdited(const QString& text) {
    session_.TypeInto(Doc().ItemOf(ItemRole::Message), S(text));
}

void EditorWindow::ChainEdited(const QString& name) {
    // The field shows the name without the prefix, so the prefix is put back before storing. An
    // emptied field leaves the prefix alone in the item: still a chain, but one without a name,
    // for which RefreshChainStatus has its own text.
    session_.TypeInto(Doc().ItemOf(ItemRole::Message), std::string(text::kChainPrefix) + S(name));
}

void EditorWindow::MessageModeChosen(bool chain) {
    if (!session_.ChooseChain(chain)) return;
    // By now the edit has come through onChanged and SyncAfterClear has enabled the chosen field.
    // The order matters, since a disabled field cannot take the focus.
    if (chain)
        chainEdit_->setFocus();
    else
        messageEdit_->setFocus();
}

void EditorWindow::ChooseChain() {
    const QString path = dialogs_.NextStageFile(this, DialogFolder());
    if (path.isEmpty()) return;
    const std::string name = ChainNameFor(Doc().path(), S(QFileInfo(path).absoluteFilePath()));
    const std::string message = std::string(text::kChainPrefix) + name;
    // The name comes from a dialog and not from typing, so the field's validator has not seen it.
    // The whole message is tested here by the same rule before it is stored.
    if (const QString refused = ItemRefusal(Q(message)); !refused.isEmpty())
        dialogs_.Tell(this, refused);
    else
        session_.ChainTo(message);
}

void EditorWindow::OpenChained() {
    const auto name = ChainedName(Doc().item(session_.record(), Doc().ItemOf(ItemRole::Message)));
    // Stops for a plain message and for a chain whose name is still empty.
    if (!name || name->empty()) return;
    // The target is worked out just as RefreshChainStatus does it, so the file opened is the one
    // named in the status. It is settled before OpenFile asks about saving, and saving the stage
    // elsewhere at that point does not change it.
    OpenFile(Q(ChainTarget(NamingPath(), *name)));
}

// --- Showing ---------------------------------------------------------------------------------

void EditorWindow::Sync() {
    // Covers SyncRecords below: adding rows or setting the current one raises currentRowChanged,
    // which would otherwise call SelectRecord in the middle of the refresh.
    syncing_ = true;
    // First, because the board's marks, the messages at the limits, the problem list and the
    // states of the records are all drawn from the problems found here.
    session_.Check(NamingPath());
    SyncBoard();
    SyncAfterClear();
    SyncProblems();
    SyncRecords();
    SyncTitle();
    syncing_ = false;
    SyncAnalysis();
    SyncPlay();
}

void EditorWindow::SyncTitle() {
    // Qt replaces [*] with the platform's mark for unsaved work while the window is set as
    // modified, and with nothing otherwise. The placeholder must be in the title for
    // setWindowModified to show.
    setWindowTitle(EditorName() + QStringLiteral(" - ") + DisplayName() + QStringLiteral("[*]"));
    setWindowModified(session_.history().IsModified());
    undoAction->setEnabled(session_.editing() && session_.history().CanUndo());
    redoAction->setEnabled(session_.editing() && session_.history().CanRedo());
    const bool series = Doc().kind() == DocumentKind::StageFile;
    // Records can be moved in a series alone, and not past its ends: of five records, record 0
    // cannot go up and record 4 cannot go down, as 4 + 1 is not less than 5.
    recordUpAction->setEnabled(series && session_.editing() && session_.record() > 0);
    recordDownAction->setEnabled(series && session_.editing() &&
                                 session_.record() + 1 < Doc().recordCount());
}

void EditorWindow::SyncBoard() {
    // In play the board is drawn by SyncPlay, and drawing the stage here would cover it. A series
    // without records has no values to read.
    if (!session_.editing() || Doc().recordCount() == 0) return;
    const StageValues values = Doc().Values(session_.record());
    paint::BoardScene scene;
    scene.cells = CellsOfMaps(values.TileMap, values.OverlayMap);
    scene.cursorCell = session_.cursor();
    // Problems count the records of a series from 1 and carry 0 in a user stage. With record 2 of
    // a series on the board, those with the number 3 are the ones that belong to it.
    const int shown = Doc().kind() == DocumentKind::StageFile ? session_.record() + 1 : 0;
    for (const Problem& p : session_.problems())
        if (p.record == shown && p.cell >= 0 && p.cell < kCellCount)
            scene.markedCells.push_back(p.cell);
    board_->Show(scene);

    std::array<std::string, kLimitCount> problems;
    for (const Problem& p : session_.problems()) {
        // Items count from 1 in a problem, and a lower number means that no item is at fault. If a
        // limit has several problems, the last one in the list is the one shown beside it.
        if (p.record != shown || p.item < 1) continue;
        const ItemSpec& item = Doc().layout()[static_cast<std::size_t>(p.item - 1)];
        if (item.role == ItemRole::Limit) problems[static_cast<std::size_t>(item.limit)] = p.what;
    }
    limits_->Show(values.limits, problems);

    const TileKind k = scene.cells[static_cast<std::size_t>(session_.cursor())];
    cursorLabel_->setText(T(editor_text::kCursorLine)
                              .arg(RowOf(session_.cursor()) + 1)
                              .arg(ColumnOf(session_.cursor()) + 1)
                              .arg(T(Info(k).label))
                              .arg(T(Info(palette_->chosen()).label))
                              .arg(QChar(KeyOf(palette_->chosen()))));
}

void EditorWindow::SyncAfterClear() {
    const bool user = Doc().kind() == DocumentKind::UserStage;
    afterClear_->setVisible(user);
    labelBox_->setVisible(!user);
    recordsPane_->setVisible(!user);
    if (!user) {
        const QString label = Q(Doc().item(session_.record(), Doc().ItemOf(ItemRole::Label)));
        // Typing comes back here through onChanged. setText moves the text cursor to the end, so
        // calling it with an equal text would throw the cursor there after each key typed in the
        // middle of a word.
        if (labelEdit_->text() != label) labelEdit_->setText(label);
        return;
    }
    const std::string message = Doc().item(session_.record(), Doc().ItemOf(ItemRole::Message));
    const auto chained = ChainedName(message);
    messageRadio_->setChecked(!chained);
    chainRadio_->setChecked(chained.has_value());
    // The field of the other mode is disabled but keeps its last text, as the two lines below fill
    // just the field in use.
    messageEdit_->setEnabled(!chained);
    chainEdit_->setEnabled(chained.has_value());
    openChain_->setEnabled(chained && !chained->empty());
    if (!chained && messageEdit_->text() != Q(message)) messageEdit_->setText(Q(message));
    if (chained && chainEdit_->text() != Q(*chained)) chainEdit_->setText(Q(*chained));
    RefreshChainStatus();
}

void EditorWindow::RefreshChainStatus() {
    // changeEvent calls this for a document of either kind, and a series has no message item to
    // look up.
    if (Doc().kind() != DocumentKind::UserStage) return;
    const auto chained =
        ChainedName(Doc().item(session_.record(), Doc().ItemOf(ItemRole::Message)));
    if (!chained) {
        chainStatus_->setText(T(editor_text::kChainNone));
        return;
    }
    if (chained->empty()) {
        chainStatus_->setText(T(editor_text::kChainEmpty).arg(T(editor_text::kChooseMore)));
        return;
    }
    // Looked at on the disk each time, as the problems are: the file may have been made or
    // mended since, in this editor or elsewhere.
    const std::string target = ChainTarget(NamingPath(), *chained);
    const QString where = T(editor_text::kChainReads).arg(Q(target));
    const QFileInfo file(Q(target));
    // Asked before the check, so that a file that is not there is told apart from one that is
    // there but has problems.
    if (!file.exists()) {
        chainStatus_->setText(where + QLatin1Char('\n') + T(editor_text::kChainMissing));
        return;
    }
    const std::vector<Problem> problems = CheckUserStageFile(target);
    if (problems.empty()) {
        chainStatus_->setText(where + QLatin1Char('\n') + T(editor_text::kChainFine));
        return;
    }
    chainStatus_->setText(
        where + QLatin1Char('\n') +
        T(editor_text::kChainFaulty).arg(problems.size()).arg(Q(problems.front().what)));
}

void EditorWindow::SyncProblems() {
    problemList_->clear();
    const QString name = DisplayName();
    const std::vector<Problem> listed = session_.Listed();
    for (const Problem& p : listed) {
        // A copy is changed, so that the line shows the short name of the document while the
        // session's problem keeps its own.
        Problem shown = p;
        shown.file = S(name);
        auto* item = new QListWidgetItem(Q(FormatProblem(shown)), problemList_);
        if (p.warning) item->setForeground(QColor(0x80, 0x60, 0x00));
        // SelectProblem reads these three back under the same role numbers, so the two places must
        // agree. The text of the line is not parsed again.
        item->setData(Qt::UserRole, p.record);
        item->setData(Qt::UserRole + 1, p.item);
        item->setData(Qt::UserRole + 2, p.cell);
    }
    // What is not a warning counts as an error: five problems with two warnings make three errors,
    // and the title then mentions the two warnings as well. Without errors, the title speaks of
    // warnings alone.
    const auto warnings = static_cast<int>(
        std::count_if(listed.begin(), listed.end(), [](const Problem& p) { return p.warning; }));
    const int errors = static_cast<int>(listed.size()) - warnings;
    if (listed.empty())
        problemsTitle_->setText(T(editor_text::kCheckFine));
    else if (errors > 0)
        problemsTitle_->setText(
            T(editor_text::kCheckErrors).arg(errors) +
            (warnings > 0 ? T(editor_text::kCheckAlsoWarnings).arg(warnings) : QString()));
    else
        problemsTitle_->setText(T(editor_text::kCheckWarnings).arg(warnings));
}

void EditorWindow::SelectProblem(QListWidgetItem* item) {
    if (!item || !session_.editing()) return;
    // All three values are read before anything else is done. SelectRecord below runs Sync, which
    // clears the problem list and deletes this item.
    const int record = item->data(Qt::UserRole).toInt();
    const int index = item->data(Qt::UserRole + 1).toInt();
    const int cell = item->data(Qt::UserRole + 2).toInt();
    // The record comes first, since the cell and the fields chosen below belong to the one on the
    // board. A record of 0 names none, and the present one stays.
    if (Doc().kind() == DocumentKind::StageFile && record > 0) SelectRecord(record - 1);
    // A cell is the closest place a problem can name, so it goes before the item; the cursor is
    // put there, ready to paint.
    if (cell >= 0 && cell < kCellCount) {
        session_.SetCursor(cell);
        SyncBoard();
        board_->setFocus();
        return;
    }
    // A problem with neither a cell nor an item concerns its record as a whole, and showing that
    // record is all there is to do.
    if (index < 1) return;
    const ItemSpec& chosen = Doc().layout()[static_cast<std::size_t>(index - 1)];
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
    if (Doc().kind() != DocumentKind::StageFile) {
        recordList_->clear();
        return;
    }
    while (recordList_->count() > Doc().recordCount()) delete recordList_->takeItem(0);
    while (recordList_->count() < Doc().recordCount()) recordList_->addItem(QString());
    // The loops above only bring the number of rows into line. Each row is then written anew, so
    // it makes no difference which ones were removed or added.
    for (int r = 0; r < Doc().recordCount(); ++r) {
        const StageValues values = Doc().Values(r);
        // The key holds the two maps and no limits, because the picture shows the board alone.
        // Records with equal boards share one picture, and changing a limit does not draw it
        // again.
        const std::string maps = values.TileMap + '|' + values.OverlayMap;
        // Pictures of boards long gone from the list go, so a long session stays small.
        const QIcon* icon = thumbnails_.Find(maps);
        if (!icon) {
            thumbnails_.Put(maps, Thumbnail(CellsOfMaps(values.TileMap, values.OverlayMap)));
            // Looked up again so that the pointer leads to the picture in the cache. It is used
            // within this turn of the loop, before another Put can make older pictures go.
            icon = thumbnails_.Find(maps);
        }
        QString state;
        if (!session_.IsAnalysable(r))
            state = T(editor_text::kRecordFaulty);
        else if (const Verdict* v = session_.analysis().VerdictOf(values))
            state = T(editor_text::kRecordPar).arg(Q(VerdictShort(*v)));
        else
            state = QStringLiteral("…");
        QListWidgetItem* item = recordList_->item(r);
        item->setIcon(*icon);
        // The label and the state are filled in by one call. Given one after the other, a label
        // that contains %3 would have its own text replaced by the state.
        item->setText(QStringLiteral("%1. %2\n%3")
                          .arg(r + 1)
                          .arg(Q(Doc().item(r, Doc().ItemOf(ItemRole::Label))), state));
    }
    // The row change raised here must not count as a choice, so callers set syncing_ before they
    // call this function.
    recordList_->setCurrentRow(session_.record());
}

void EditorWindow::SyncAnalysis() {
    const bool checkable = session_.IsAnalysable(session_.record());
    const Verdict* v = session_.verdict();
    // The fault comes first: while the record cannot be taken by the solver there is nothing to
    // wait for, and the pending text would promise an answer.
    if (!checkable)
        verdict_->setText(T(editor_text::kVerdictFaulty));
    else if (!v)
        verdict_->setText(T(editor_text::kVerdictPending));
    else
        verdict_->setText(Q(VerdictText(*v)));
    QString first;
    // First moves are shown for a stage that can be solved. The count comes in a later answer than
    // the verdict, and until then the line says that it is pending.
    if (v && v->kind == Verdict::Solved) {
        const FirstMoveCount* c = session_.firstMoves();
        first = !c ? T(editor_text::kFirstMovesPending) : Q(FirstMovesText(*c));
    }
    firstMoves_->setText(first);
    firstMoves_->setVisible(!first.isEmpty());
    const bool editing = session_.editing();
    // Showing the solution needs a verdict with one in it; test play needs no more than a record
    // that can be read, so it is open before the solver has answered.
    solutionButton_->setEnabled(editing && v && v->kind == Verdict::Solved);
    solutionAction->setEnabled(solutionButton_->isEnabled());
    testPlayButton_->setEnabled(editing && checkable);
    testPlayAction->setEnabled(testPlayButton_->isEnabled());
}

// --- The solver ------------------------------------------------------------------------------

void EditorWindow::WorkerIdle() { session_.SolverIdle(); }

void EditorWindow::Answered(quint64 id, const Verdict& v) {
    // An answer may come for a board that has been edited since. The session knows by the id
    // whether it is still wanted, and if not, nothing is redrawn.
    if (!session_.Solved(id, v)) return;
    syncing_ = true;
    SyncRecords();
    syncing_ = false;
    // Needed although the check has not run again: Listed adds the solver's word on stages that
    // cannot be cleared, and that may just have come in.
    SyncProblems();
    SyncAnalysis();
}

void EditorWindow::FirstMovesAnswered(quint64 id, const FirstMoveCount& count) {
    if (!session_.Counted(id, count)) return;
    SyncAnalysis();
}

// --- Play ------------------------------------------------------------------------------------

void EditorWindow::SetEditing(bool on) {
    // Changes the widgets and not the session's mode, which the callers have changed before they
    // come here. The menu actions are left to SyncTitle, SyncAnalysis and SyncPlay.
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
    if (!session_.StartTestPlay()) return;
    SetEditing(false);
    // H and D are read in BoardKey, which sees them only while the board has the focus.
    board_->setFocus();
    SyncPlay();
}

void EditorWindow::ShowSolution() {
    if (!session_.ShowSolution()) return;
    SetEditing(false);
    SyncPlay();
}

void EditorWindow::LeavePlay() {
    // The timers are stopped here whether play was on or not, since SyncPlay returns before it
    // reaches the two aid timers once play is over. Showing the stage again is left to the caller.
    playTimer_.stop();
    aidPoll_.stop();
    aidBlink_.stop();
    if (session_.LeavePlay()) SetEditing(true);
}

void EditorWindow::BackToEditing() {
    if (session_.editing()) return;
    LeavePlay();
    // The board shows the stage as edited, not as it was played.
    Sync();
    board_->setFocus();
}

void EditorWindow::PlayTick() {
    session_.Tick();
    SyncPlay();
}

void EditorWindow::SyncPlay() {
    const bool timer = session_.TimerWanted();
    const std::optional<TestPlay>& play = session_.testPlay();
    const std::optional<SolutionPlayback>& playback = session_.playback();
    // Starting a QTimer that runs begins its interval again. As this function is called far more
    // often than play begins, an unguarded start could put off the next tick time after time.
    if (timer && !playTimer_.isActive()) playTimer_.start();
    if (!timer && playTimer_.isActive()) playTimer_.stop();
    const bool testing = play.has_value(), showing = playback.has_value();
    startButton_->setVisible(testing);
    reloadButton_->setVisible(testing);
    backButton_->setVisible(showing);
    forwardButton_->setVisible(showing);
    autoButton_->setVisible(showing);
    editAction->setEnabled(testing || showing);
    SyncTitle();
    SyncAnalysis();
    // While editing, the board and the limits belong to SyncBoard. The code below reads either
    // play or playback, so one of them must be there.
    if (!testing && !showing) return;

    const PlayView view = testing ? play->View() : playback->View();
    board_->Show(testing ? session_.PlayBoard()
                         : paint::PlayScene(view.cells, view.move, view.drawMode, view.captionTop,
                                            view.caption));
    const PlayAids& aids = session_.aids();
    // The same guards as for the move timer. The aids count in test play alone, so during the
    // solution both of their timers are stopped even if the aids still wait or blink.
    if (testing && aids.waiting() && !aidPoll_.isActive()) aidPoll_.start();
    if (!(testing && aids.waiting()) && aidPoll_.isActive()) aidPoll_.stop();
    if (testing && aids.blinking() && !aidBlink_.isActive()) aidBlink_.start();
    if (!(testing && aids.blinking()) && aidBlink_.isActive()) aidBlink_.stop();
    playRecord_->setVisible(testing);
    aidNote_->setVisible(testing && !aids.note().empty());
    aidNote_->setText(Q(aids.note()));
    const std::array<std::string, kLimitCount> none{};
    // In test play the limits are those of the position reached, so they follow the moves; during
    // the solution they are those of the record. The problems are passed empty, as faults are
    // marked while editing only.
    limits_->Show(testing ? play->position().limits : Doc().Values(session_.record()).limits, none);

    if (testing) {
        playRecord_->setText(Q(session_.PlayRecord()));
        playStatus_->setText(play->cleared() ? T(editor_text::kTestCleared)
                                             : T(editor_text::kTestPlaying));
        return;
    }
    autoButton_->setText(session_.autoPlay() ? T(editor_text::kPauseButton)
                                             : T(editor_text::kPlayButton));
    // step counts the moves that are finished. During the first one it is still 0, and without the
    // second test that move could not be taken back while it runs.
    backButton_->setEnabled(playback->step() > 0 || playback->running());
    forwardButton_->setEnabled(playback->current() != nullptr);
    const SolverMove* m = playback->current();
    // The move in hand is not yet part of the count: with two moves done, the text says 2, and a
    // third under way is named as 3. When it is not running, the same move is given as the next.
    // With no move left, the clear is reported if the board was cleared.
    QString text = T(editor_text::kSolutionSteps).arg(playback->step()).arg(playback->count());
    if (m && playback->running())
        text += T(editor_text::kSolutionMoving).arg(playback->step() + 1).arg(Q(MoveText(*m)));
    else if (m)
        text += T(editor_text::kSolutionNext).arg(Q(MoveText(*m)));
    else if (playback->cleared())
        text += T(editor_text::kSolutionClear);
    playStatus_->setText(text);
}

}  // namespace vantrel2::editor
