// The measurements made inside one game process: frames of the board, the move timer's
// intervals and the idle state. Each prints "key value" lines for the driver.
#include "PerfModes.h"

#include <unistd.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QPaintEvent>
#include <QSocketNotifier>
#include <QTimer>
#include <cstdio>
#include <memory>

#include "Perf.h"
#include "ui/GameApp.h"

namespace vantrel2::perf {

namespace {

constexpr int kLaneRow = 5;  // the row the plate slides along, emptied for it
constexpr int kRight = 3, kLeft = 1;

// Counts the board's paint events and the pixels they cover.
class PaintCounter : public QObject {
  public:
    explicit PaintCounter(QWidget* w) { w->installEventFilter(this); }
    int paints = 0;
    long long pixels = 0;

  protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) {
            ++paints;
            for (const QRect& r : static_cast<QPaintEvent*>(e)->region())
                pixels += static_cast<long long>(r.width()) * r.height();
        }
        return false;
    }
};

// The game as the executable runs it, started and showing stage 1 in play, with one row
// cleared for a plate that slides from end to end.
struct Session {
    ui::GameApp app;
    std::unique_ptr<PaintCounter> counter;
    int plateCell = kLaneRow * kColumns;
    bool ok = false;

    Session() {
        app.platform.answerMessage = [](const QString&, const QString&) {};
        if (!app.Start()) return;
        counter = std::make_unique<PaintCounter>(app.window->board());
        app.window->show();
        const QDeadlineTimer deadline(5000);
        while (counter->paints == 0 && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        app.game.StartB_Click();
        Cells& cells = app.game.form1.board.cells;
        for (int c = 0; c < kColumns; ++c) cells[kLaneRow * kColumns + c] = TileKind::Empty;
        cells[plateCell] = TileKind::Plate;
        app.window->Sync();
        QCoreApplication::processEvents();
        ok = counter->paints > 0;
    }

    Game& game() { return app.game; }

    // Selects the plate and presses the arrow toward the far end of its row.
    void StartSlide() {
        const int column = plateCell % kColumns;
        game().Block_MouseDown(plateCell, MouseButton::Left);
        game().Arrow_MouseDown(column == 0 ? kRight : kLeft, MouseButton::Left);
        app.window->Sync();
    }
    void FollowPlate() { plateCell = game().form1.move.SelectedCell; }
};

void Print(const char* key, double value) { std::printf("%s %.6f\n", key, value); }

void PrintSample(const std::string& key, const std::vector<double>& v) {
    Print((key + ".median").c_str(), Median(v));
    Print((key + ".p99").c_str(), P99(v));
    Print((key + ".count").c_str(), static_cast<double>(v.size()));
}

}  // namespace

int RunFrames(int frames) {
    Session s;
    if (!s.ok) return 1;
    // The timer must not tick behind the loop's back: the loop makes the ticks itself.
    s.game().form1.Timer1Interval = 120;

    std::vector<double> step, stepPixels;
    int stepPaints = 0;
    while (static_cast<int>(step.size()) < frames) {
        s.StartSlide();
        QCoreApplication::processEvents();
        while (s.game().form1.move.timerEnabled) {
            const Cells before = s.game().form1.board.cells;
            const int paints = s.counter->paints;
            const long long pixels = s.counter->pixels;
            const std::int64_t t0 = NowNs();
            s.game().Timer1_Timer();
            s.app.window->Sync();
            QCoreApplication::processEvents();
            const std::int64_t t1 = NowNs();
            if (s.game().form1.move.SelectedCell != kNoSelection) s.FollowPlate();
            if (s.game().form1.board.cells != before) {
                step.push_back((t1 - t0) / 1e6);
                stepPaints += s.counter->paints - paints;
                stepPixels.push_back(static_cast<double>(s.counter->pixels - pixels));
            }
        }
    }
    PrintSample("frame.step.ms", step);
    Print("frame.step.paints_per_frame", static_cast<double>(stepPaints) / step.size());
    Print("frame.step.pixels.median", Median(stepPixels));

    // The cleared board inverted and back: every change repaints the whole panel.
    std::vector<double> inverted, restored, fullPixels;
    for (int i = 0; i < 2 * frames; ++i) {
        s.game().form1.Shape1DrawMode = i % 2 == 0 ? 2 : 3;
        const long long pixels = s.counter->pixels;
        const std::int64_t t0 = NowNs();
        s.app.window->Sync();
        QCoreApplication::processEvents();
        const std::int64_t t1 = NowNs();
        (i % 2 == 0 ? inverted : restored).push_back((t1 - t0) / 1e6);
        fullPixels.push_back(static_cast<double>(s.counter->pixels - pixels));
    }
    PrintSample("frame.inverted.ms", inverted);
    PrintSample("frame.restored.ms", restored);
    Print("frame.full.pixels.median", Median(fullPixels));
    std::fflush(stdout);
    return 0;
}

int RunTimer(int interval, int steps, bool raw) {
    Session s;
    if (!s.ok) return 1;
    s.game().form1.Timer1Interval = interval;

    // Each tick is stamped as it is handled, just after the game's own handler; a move's ticks
    // are kept apart, since the wait before the first tick of a move is not an interval.
    std::vector<std::vector<std::int64_t>> moves(1);
    int taken = 0;
    QTimer* timer = s.app.window->moveTimer();
    QObject::connect(timer, &QTimer::timeout, [&] {
        moves.back().push_back(NowNs());
        if (s.game().form1.move.SelectedCell != kNoSelection) s.FollowPlate();
        if (s.game().form1.move.timerEnabled) return;
        taken += static_cast<int>(moves.back().size()) - 1;
        if (taken >= steps) {
            QCoreApplication::quit();
            return;
        }
        moves.emplace_back();
        QTimer::singleShot(0, [&] { s.StartSlide(); });
    });
    s.StartSlide();
    QCoreApplication::exec();

    std::vector<double> intervals, deviation;
    for (const auto& ticks : moves)
        for (std::size_t i = 1; i < ticks.size(); ++i) {
            const double ms = (ticks[i] - ticks[i - 1]) / 1e6;
            intervals.push_back(ms);
            deviation.push_back(std::abs(ms - interval));
            if (raw)
                std::printf("# move %zu tick %zu interval %.3f\n", &ticks - moves.data(), i, ms);
        }
    const std::string key = "timer." + std::to_string(interval);
    PrintSample(key + ".interval_ms", intervals);
    PrintSample(key + ".abs_deviation_ms", deviation);
    Print((key + ".max_abs_deviation_ms").c_str(),
          deviation.empty() ? 0 : *std::max_element(deviation.begin(), deviation.end()));
    std::fflush(stdout);
    return 0;
}

int RunIdle() {
    auto s = std::make_unique<Session>();
    if (!s->ok) return 1;
    // The driver reads this process's wake-ups while it sits here; a line on standard input
    // moves it to the next phase.
    auto report = [&](const char* phase) {
        QTimer* ending =
            s->app.platform.endingWindow() ? s->app.platform.endingWindow()->timer() : nullptr;
        std::printf("idle-ready %s move_timer_active=%d ending_timer_active=%d\n", phase,
                    s->app.window && s->app.window->moveTimer()->isActive() ? 1 : 0,
                    ending && ending->isActive() ? 1 : 0);
        std::fflush(stdout);
    };
    report("main-window");

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    int phase = 0;
    QTimer poll;  // only while the ending's animation runs
    poll.setInterval(250);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (s->app.platform.endingWindow()->timer()->isActive()) return;
        poll.stop();
        report("ending-finished");
    });
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[64];
        if (read(STDIN_FILENO, buffer, sizeof buffer) <= 0 || phase == 1) {
            input.setEnabled(false);
            QCoreApplication::quit();
            return;
        }
        phase = 1;
        // As the ending does it: the ending window opens and the main window closes.
        s->game().form3 = Form3State{};
        s->app.platform.OpenEndingWindow();
        s->app.platform.CloseMainWindow();
        poll.start();
    });
    QCoreApplication::exec();
    return 0;
}

}  // namespace vantrel2::perf
