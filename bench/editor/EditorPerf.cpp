// vantrel2-editor-perf: how the stage editor keeps up while its solver works.
//
//   frames   the board's frames while the solver runs on its thread: a cell cursor moved by a
//            key (a repaint only), and a cell painted by a mouse press (an edit: the history,
//            the problems, the side panel, a new request to the solver that cancels the one
//            running, and the repaint); the same frames with the solver idle beside them
//   verdict  for every stage of the series, from an edit that makes the stage (a wall erased
//            with the mouse from the stage with that wall more) to the verdict on view, and to
//            the count of ruinous first moves
//
// The whole process runs on one CPU unless --all-cores is given, so the window and the solver
// share that core. Prints a Markdown table for docs/performance.md.
//
// Usage: vantrel2-editor-perf [--frames N] [--bound N] [--runs N] [--only frames|verdict]
//                             [--all-cores] [SERIES.stg]
// (--bound: the positions the solver may keep while the frames are measured; --runs: the
// windows opened for each stage, 3 unless told)
#include <sched.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "editor/EditorDialogs.h"
#include "editor/EditorWindow.h"
#include "editor/Painting.h"
#include "files/StageFile.h"
#include "ui/GameApp.h"

using namespace vantrel2;
using namespace vantrel2::editor;
using Clock = std::chrono::steady_clock;

namespace {

// Dialogs are never shown in a measurement; a question would be a fault of the run.
class NoDialogs : public EditorDialogs {
  public:
    SaveAnswer AskToSave(QWidget*, const QString&) override { return SaveAnswer::Discard; }
    QString FileToOpen(QWidget*, const QString&) override { return {}; }
    QString FileToSave(QWidget*, const QString&, bool) override { return {}; }
    QString NextStageFile(QWidget*, const QString&) override { return {}; }
    void Tell(QWidget*, const QString& text) override {
        std::fprintf(stderr, "editor-perf: %s\n", qPrintable(text));
    }
};

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Stats {
    double median = 0, p99 = 0, max = 0;
};

Stats Of(std::vector<double> v) {
    Stats s;
    if (v.empty()) return s;
    std::sort(v.begin(), v.end());
    s.median = v[v.size() / 2];
    s.p99 = v[std::min(v.size() - 1, v.size() * 99 / 100)];
    s.max = v.back();
    return s;
}

QPoint At(int cell) {
    return QPoint(ui::BoardView::kBorder + 32 * ColumnOf(cell) + 16,
                  ui::BoardView::kBorder + 32 * RowOf(cell) + 16);
}

void Press(QWidget* board, int cell, Qt::MouseButton button) {
    const QPointF at = At(cell);
    QMouseEvent press(QEvent::MouseButtonPress, at, board->mapToGlobal(at), button, button,
                      Qt::NoModifier);
    QApplication::sendEvent(board, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, board->mapToGlobal(at), button,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(board, &release);
}

void Key(QWidget* board, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(board, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(board, &release);
}

// A stage whose search goes on far longer than a measurement: many pieces in open space.
UserStage EndlessStage() {
    UserStage stage;
    stage.values.TileMap.assign(kCellCount, '0');
    stage.values.OverlayMap.assign(kCellCount, '0');
    const char gems[] = {'1', '2', '3', '4', '5', '6'};
    for (int i = 0; i < 24; ++i)
        stage.values.TileMap[static_cast<std::size_t>(i * 3 + 22)] = gems[i % 6];
    stage.values.limits.fill("9");
    return stage;
}

// Waits in the event loop, as the window waits between events: asleep until the solver posts
// its answer (a loop that kept asking would take the one CPU from the solver).
void Wait(const std::function<bool()>& done, int ms) {
    const QDeadlineTimer deadline(ms);
    QTimer wake;  // looks again now and then, in case no event comes
    wake.start(50);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

struct FrameRow {
    const char* what;
    bool solving;
    Stats stats;
    int frames;
};

std::vector<FrameRow> MeasureFrames(int n, std::size_t bound) {
    std::vector<FrameRow> rows;
    NoDialogs dialogs;
    QTemporaryDir dir;
    for (const bool solving : {true, false}) {
        EditorWindow w(dialogs, dir.filePath(QStringLiteral("settings.ini")), bound);
        w.show();
        QWidget* board = w.board();
        board->setFocus();
        if (solving) {
            w.OpenUntitled(EndlessStage());
        }
        Wait([&] { return solving ? w.worker().busy() : !w.worker().busy(); }, 5000);
        QCoreApplication::processEvents();
        std::vector<double> cursor, paint;
        bool stayedBusy = true;
        for (int i = 0; i < n; ++i) {
            const auto t0 = Clock::now();
            Key(board, i % 2 ? Qt::Key_Left : Qt::Key_Right);
            QCoreApplication::processEvents();
            cursor.push_back(Ms(Clock::now() - t0));
        }
        for (int i = 0; i < n; ++i) {
            // Walls painted and erased on the bottom row, each a step of the history.
            const int cell = 110 + i % 11;
            const auto t0 = Clock::now();
            Press(board, cell, (i / 11) % 2 ? Qt::RightButton : Qt::LeftButton);
            QCoreApplication::processEvents();
            paint.push_back(Ms(Clock::now() - t0));
            if (!solving) Wait([&] { return !w.worker().busy(); }, 5000);
            stayedBusy = stayedBusy && (!solving || w.worker().busy());
        }
        if (solving && !stayedBusy) std::fprintf(stderr, "editor-perf: the solver stopped\n");
        rows.push_back({"cursor moved by a key", solving, Of(cursor), n});
        rows.push_back({"cell painted by a mouse press", solving, Of(paint), n});
        w.close();
    }
    return rows;
}

struct VerdictRow {
    int stage;
    std::string label;
    std::string verdict;
    std::vector<double> toVerdict;
    std::vector<double> toFirstMoves;
};

double Median(std::vector<double> v) {
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// For each stage: the stage with a wall more on an empty cell is opened in a fresh window and
// solved; then that wall is erased with the mouse, which gives the stage of the series, never
// solved in that window, and the time runs until its verdict (and its first moves) are on view.
std::vector<VerdictRow> MeasureVerdicts(const QString& series, int runs) {
    std::vector<VerdictRow> rows;
    NoDialogs dialogs;
    QTemporaryDir dir;
    auto doc = StageDocument::Open(series.toStdString());
    if (!doc) return rows;
    const int tile = doc->ItemOf(ItemRole::TileMap), overlay = doc->ItemOf(ItemRole::OverlayMap);
    for (int r = 0; r < doc->recordCount(); ++r) {
        const Cells cells = CellsOfMaps(doc->item(r, tile), doc->item(r, overlay));
        int empty = 0;
        while (empty < kCellCount && cells[static_cast<std::size_t>(empty)] != TileKind::Empty)
            ++empty;
        StageDocument altered = doc.value();
        std::string tiles = altered.item(r, tile), over = altered.item(r, overlay);
        PaintCell(tiles, over, empty, TileKind::Wall);
        altered.SetItem(r, tile, tiles);
        altered.SetItem(r, overlay, over);
        const QString path = dir.filePath(QStringLiteral("altered.stg"));
        if (!altered.Save(path.toStdString())) break;
        VerdictRow row{r + 1, doc->item(r, 0), "", {}, {}};
        for (int run = 0; run < runs; ++run) {
            EditorWindow w(dialogs, dir.filePath(QStringLiteral("settings.ini")));
            if (!w.OpenFile(path, r + 1)) break;
            Wait([&] { return w.verdict() != nullptr && !w.worker().busy(); }, 60000);
            const auto t0 = Clock::now();
            Press(w.board(), empty, Qt::RightButton);
            Wait([&] { return w.verdict() != nullptr; }, 60000);
            const Verdict* v = w.verdict();
            if (!v) continue;
            row.toVerdict.push_back(Ms(Clock::now() - t0));
            row.verdict = VerdictText(*v);
            Wait(
                [&] {
                    return !w.firstMovesLabel()->text().contains(QStringLiteral("調べています"));
                },
                60000);
            row.toFirstMoves.push_back(Ms(Clock::now() - t0));
        }
        rows.push_back(row);
        std::fprintf(stderr, "stage %d: %.1f ms, %.1f ms\n", row.stage, Median(row.toVerdict),
                     Median(row.toFirstMoves));
    }
    return rows;
}

}  // namespace

int main(int argc, char* argv[]) {
    int frames = 500;
    int runs = 3;
    std::size_t bound = 50'000'000;  // far more than the frames take to paint
    bool allCores = false;
    std::string only;
    QString series = QStringLiteral(VANTREL2_SOURCE_DIR "/stages/Vantrel2.stg");
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--frames") && i + 1 < argc)
            frames = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--only") && i + 1 < argc)
            only = argv[++i];
        else if (!std::strcmp(argv[i], "--runs") && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--bound") && i + 1 < argc)
            bound = static_cast<std::size_t>(std::atoll(argv[++i]));
        else if (!std::strcmp(argv[i], "--all-cores"))
            allCores = true;
        else if (argv[i][0] != '-')
            series = QString::fromLocal8Bit(argv[i]);
    }
    int cpu = -1;
    if (!allCores) {
        // The CPU this starts on, for every thread to come.
        cpu = sched_getcpu();
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(cpu, &one);
        if (sched_setaffinity(0, sizeof one, &one) != 0) cpu = -1;
    }
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::SetUpApplication();

    std::printf("Platform %s, %s.\n\n", qPrintable(QApplication::platformName()),
                cpu >= 0 ? "the window and the solver on one CPU" : "all CPUs");
    if (only.empty() || only == "frames") {
        std::printf("| Frame | Solver | Frames | Median ms | p99 ms | Max ms | Goal (< 16 ms) |\n");
        std::printf("|---|---|---|---|---|---|---|\n");
        for (const FrameRow& r : MeasureFrames(frames, bound))
            std::printf("| %s | %s | %d | %.3f | %.3f | %.3f | %s |\n", r.what,
                        r.solving ? "solving" : "idle", r.frames, r.stats.median, r.stats.p99,
                        r.stats.max, r.stats.max < 16 ? "met" : "NOT MET");
        std::printf("\n");
    }
    if (only.empty() || only == "verdict") {
        std::printf(
            "| Stage | Label | Verdict | Edit to verdict ms (median, max of %d) |"
            " Edit to first moves ms (median) | Goal (verdict <= 300 ms) |\n",
            runs);
        std::printf("|---|---|---|---|---|---|\n");
        double worst = 0;
        for (const VerdictRow& r : MeasureVerdicts(series, runs)) {
            const double most = r.toVerdict.empty()
                                    ? -1
                                    : *std::max_element(r.toVerdict.begin(), r.toVerdict.end());
            worst = std::max(worst, most);
            std::printf("| %d | %s | %s | %.1f, %.1f | %.1f | %s |\n", r.stage, r.label.c_str(),
                        r.verdict.c_str(), Median(r.toVerdict), most, Median(r.toFirstMoves),
                        most >= 0 && most <= 300 ? "met" : "NOT MET");
        }
        std::printf("\nThe slowest verdict: %.1f ms.\n", worst);
    }
    return 0;
}
