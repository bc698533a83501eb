// vantrel2-perf: the game's performance beside a baseline, in one run, as a Markdown table.
//
// The driver measures from outside: it starts the start-up probes (the game and a bare Qt main
// window) as separate processes, and itself again in a mode for the measurements made inside a
// game process (frames, the move timer, idle). It runs each under the offscreen platform and
// under a private Xvfb server, so that a real X connection is part of the figures.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Perf.h"
#include "PerfModes.h"
#include "ui/GameApp.h"

// Turns the output of child processes into rows of Markdown tables. main either runs one measuring
// mode inside a QApplication, or parses the options and calls Drive, which works without a
// QApplication of its own. Drive makes a temporary play folder its working directory before it
// spawns anything, so the children inherit it and their logs land there until the folder is
// removed at the end. The sections start their children through Spawn, read them line by line
// through Child, and get back a first-paint line, idle-ready lines, key and value pairs or JSON.
// Reading comes before Wait or Kill, because both close the pipes.
extern char** environ;

namespace vantrel2::perf {
namespace {

namespace fs = std::filesystem;
using Env = std::map<std::string, std::string>;

// Defaults of a full run; main overwrites them from the command line, and Drive takes them as they
// are, without checking ranges again.
struct Options {
    int runs = 20;
    int frames = 2000;
    int timerSteps = 300;
    int idleSeconds = 10;
    bool xvfb = true;
    bool strace = true;
    std::string sections = "startup,frames,timer,idle,core";
    // Both the list and the wanted name get commas around them, so only whole names match: "time"
    // is not found in ",startup,timer,", while "timer" is. An empty list matches no section.
    bool Want(const char* section) const {
        return ("," + sections + ",").find("," + std::string(section) + ",") != std::string::npos;
    }
    // The source folder is fixed when the program is built, so a binary used away from its source
    // tree needs --stages.
    std::string stages = std::string(VANTREL2_SOURCE_DIR) + "/stages/Vantrel2.stg";
};

// Resolves the running binary rather than argv[0], so the sibling programs are still found after
// Drive has changed the working directory.
fs::path SelfDir() { return fs::read_symlink("/proc/self/exe").parent_path(); }

// Checks the folders of PATH in order for an executable entry of that name. An unset PATH acts as
// an empty one and gives false, and empty entries are skipped instead of standing for the current
// folder.
bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    std::string dir;
    while (std::getline(dirs, dir, ':'))
        if (!dir.empty() && access((fs::path(dir) / program).c_str(), X_OK) == 0) return true;
    return false;
}

// A child process with its standard output (and optionally input) on pipes; its standard
// error goes to a log in the play folder.
struct Child {
    // In these three fields -1 means that there is no process or no open descriptor; Wait sets
    // them back to it, so a second Wait or Kill does nothing more.
    pid_t pid = -1;
    int out = -1;
    int in = -1;
    // Bytes read but not yet returned. One read may bring "a\nb\n": the first ReadLine returns "a"
    // and leaves "b\n" here for the next call.
    std::string buffer;

    // The next line of output, or nothing when the child closed it or the time ran out.
    std::optional<std::string> ReadLine(int timeoutMs = 60000) {
        // The limit is a fixed point in time, so output arriving in small pieces cannot extend it.
        const std::int64_t deadline = NowNs() + static_cast<std::int64_t>(timeoutMs) * 1000000;
        for (;;) {
            // Buffered lines are served before the clock or the pipe is looked at, so lines that
            // are already here are returned even after the child has exited.
            if (auto nl = buffer.find('\n'); nl != std::string::npos) {
                std::string line = buffer.substr(0, nl);
                buffer.erase(0, nl + 1);
                return line;
            }
            const int left = static_cast<int>((deadline - NowNs()) / 1000000);
            if (left <= 0) return std::nullopt;
            pollfd p{out, POLLIN, 0};
            // A timeout or an interrupted poll goes back to the top, where the remaining time
            // decides whether to wait again or give up.
            if (poll(&p, 1, left) <= 0) continue;
            char chunk[4096];
            const ssize_t n = read(out, chunk, sizeof chunk);
            // End of file or a read error ends the reading. Text after the last newline stays in
            // the buffer and is not returned as a line.
            if (n <= 0) return std::nullopt;
            buffer.append(chunk, static_cast<std::size_t>(n));
        }
    }
    // Collects lines until ReadLine gives nothing. The timeout applies to each line anew, not to
    // the whole output, and every line gets its newline back.
    std::string ReadAll(int timeoutMs = 600000) {
        std::string all;
        while (auto line = ReadLine(timeoutMs)) all += *line + "\n";
        return all;
    }
    // Closes the pipes before waiting, so a child blocked on reading its input sees the end of it
    // instead of holding up waitpid. The result follows the shell's convention: the exit code, or
    // 128 plus the signal number, so a child ended by SIGKILL (9) gives 137.
    int Wait() {
        if (out >= 0) close(out);
        if (in >= 0) close(in);
        out = in = -1;
        int status = 0;
        if (pid > 0) waitpid(pid, &status, 0);
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    // Sends the signal and then blocks until the process is gone, so no zombie remains. A child
    // that ignores the signal would hold the caller here.
    void Kill(int signal = SIGTERM) {
        if (pid > 0) kill(pid, signal);
        Wait();
    }
};

// Starts a program with the driver's environment plus the overrides, and returns it with the
// driver's ends of the pipes. If the start fails, the Child has pid -1. The log name is relative,
// so it lands in the current folder; it is opened for appending because many children share it.
Child Spawn(const std::vector<std::string>& args, const Env& overrides, bool withInput,
            const std::string& errorLog = "children.log") {
    Env env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const auto eq = entry.find('=');
        if (eq != std::string::npos) env[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    for (const auto& [k, v] : overrides) {
        // An empty override removes the variable from the child's environment instead of setting
        // it to an empty string.
        if (v.empty())
            env.erase(k);
        else
            env[k] = v;
    }
    std::vector<std::string> envStrings;
    for (const auto& [k, v] : env) envStrings.push_back(k + "=" + v);
    // The pointer arrays point into envStrings and argsCopy. They are filled only once those
    // vectors are complete, since growth would move the strings, and both vectors must live until
    // posix_spawnp has returned. The closing null pointers are what exec expects.
    std::vector<char*> envp, argv;
    for (auto& s : envStrings) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<std::string> argsCopy = args;
    for (auto& s : argsCopy) argv.push_back(s.data());
    argv.push_back(nullptr);

    int outPipe[2], inPipe[2] = {-1, -1};
    // Close-on-exec keeps the pipe ends from leaking into children. The copies that dup2 makes on
    // the standard descriptors do not carry the flag, so those stay open.
    if (pipe2(outPipe, O_CLOEXEC) != 0) return {};
    if (withInput && pipe2(inPipe, O_CLOEXEC) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
    if (withInput)
        posix_spawn_file_actions_adddup2(&actions, inPipe[0], STDIN_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorLog.c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0644);
    Child child;
    const int rc = posix_spawnp(&child.pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The driver has to drop its copy of the write end; while that is open, ReadLine would never
    // see the end of the child's output.
    close(outPipe[1]);
    if (withInput) close(inPipe[0]);
    if (rc != 0) {
        close(outPipe[0]);
        if (withInput) close(inPipe[1]);
        child.pid = -1;
        return child;
    }
    child.out = outPipe[0];
    child.in = withInput ? inPipe[1] : -1;
    return child;
}

// Reads pairs separated by white space, such as "frame.step.ms.p99 0.31". A repeated key keeps its
// last value, and reading stops at the first value that is not a number, so later pairs are lost.
std::map<std::string, double> ParseKeys(const std::string& text) {
    std::map<std::string, double> values;
    std::istringstream in(text);
    std::string key;
    double value;
    while (in >> key >> value) values[key] = value;
    return values;
}

// A private X server on a display nobody else uses (from :120 up).
struct Xvfb {
    Child server;
    std::string display;

    // Tries displays :120 to :199 and returns true once the server's socket exists, which is the
    // sign that clients can connect. If the program cannot be started at all, it gives up at once,
    // as another display number would not help.
    bool Start() {
        for (int n = 120; n < 200; ++n) {
            const std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
            const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
            // Either a lock file or a socket marks a display as taken, even if it is left over
            // from a server that has ended.
            if (fs::exists(lock) || fs::exists(socket)) continue;
            display = ":" + std::to_string(n);
            server = Spawn(
                {"Xvfb", display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset"},
                {}, false, "xvfb.log");
            if (server.pid <= 0) return false;
            // Up to 100 waits of 50 ms, so about five seconds for a server to come up. If it exits
            // earlier, for example because another process took the display meanwhile, the loop
            // moves on to the next number.
            for (int i = 0; i < 100; ++i) {
                if (fs::exists(socket)) return true;
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                if (waitpid(server.pid, nullptr, WNOHANG) == server.pid) {
                    // waitpid has just reaped the server, so its pid may no longer be signalled;
                    // with -1 the Kill below only closes the pipe.
                    server.pid = -1;
                    break;
                }
            }
            server.Kill();
        }
        return false;
    }
    ~Xvfb() {
        if (server.pid > 0) server.Kill();
    }
};

// The variables in env are laid over the driver's own environment by Spawn, and they alone decide
// which Qt platform a child uses.
struct Platform {
    std::string name;  // as the table shows it
    Env env;
};

// ---- start-up -------------------------------------------------------------------------------

struct StartupSample {
    // The two vectors grow together, one entry per successful start; a failed start adds only to
    // failures and leaves the medians alone.
    std::vector<double> ms, peakKb;
    int failures = 0;
};

// Times one start from just before Spawn to the moment the child reports. Both ends come from
// NowNs, whose clock is shared between processes, so they can be subtracted: a difference of
// 250000000 ns is stored as 250 ms.
void RunStartupOnce(const std::string& program, const Platform& platform, StartupSample& out) {
    // Removed before each start, so that no run finds a settings file in the play folder and all
    // begin alike.
    fs::remove("Vantrel2.ini");
    const std::int64_t t0 = NowNs();
    Child child = Spawn({program}, platform.env, false);
    const auto line = child.ReadLine(20000);
    child.Kill(SIGKILL);
    long long paintedNs = 0;
    long peak = 0, rss = 0;
    // The first line has to be the first-paint report with all three numbers. A timeout after 20
    // s, an early exit or other text counts as a failure.
    if (!line ||
        std::sscanf(line->c_str(), "first-paint %lld %ld %ld", &paintedNs, &peak, &rss) != 3) {
        ++out.failures;
        return;
    }
    out.ms.push_back((paintedNs - t0) / 1e6);
    out.peakKb.push_back(static_cast<double>(peak));
}

// ---- idle -----------------------------------------------------------------------------------

struct ThreadCounts {
    std::string name;
    long voluntary = 0, involuntary = 0;
};

// Takes a snapshot of the context switch counters, keyed by thread id. With the error code, a
// process that has already gone gives an empty map instead of an exception.
std::map<int, ThreadCounts> CountsOf(pid_t pid) {
    std::map<int, ThreadCounts> out;
    const fs::path tasks = "/proc/" + std::to_string(pid) + "/task";
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(tasks, ec)) {
        ThreadCounts c;
        std::ifstream comm(entry.path() / "comm");
        std::getline(comm, c.name);
        // StatusField compares from the start of the line, so this name does not pick up the
        // "nonvoluntary" line as well.
        c.voluntary = StatusField(entry.path() / "status", "voluntary_ctxt_switches");
        c.involuntary = StatusField(entry.path() / "status", "nonvoluntary_ctxt_switches");
        out[std::stoi(entry.path().filename())] = c;
    }
    return out;
}

struct IdleResult {
    bool ok = false;
    std::string timers;                               // the child's own report of its timers
    long mainWakeups = 0, otherWakeups = 0;           // voluntary switches over the window
    std::vector<std::string> threads;                 // "name: n" per thread
    std::vector<std::pair<std::string, long>> calls;  // syscalls strace saw, most first
};

// Attaches strace to a running process for the given time and returns its call counts, largest
// first. The list is empty when strace cannot be started.
std::vector<std::pair<std::string, long>> StraceWindow(pid_t pid, int seconds) {
    const std::string log = "strace-" + std::to_string(pid) + ".txt";
    fs::remove(log);
    Child tracer = Spawn({"strace", "-f", "-c", "-p", std::to_string(pid), "-o", log}, {}, false);
    if (tracer.pid <= 0) return {};
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    // On SIGINT strace detaches and writes its summary; the log is complete only after the Wait
    // that follows, so it must not be read sooner.
    kill(tracer.pid, SIGINT);
    tracer.Wait();
    std::vector<std::pair<std::string, long>> calls;
    std::ifstream in(log);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string s; words >> s;) w.push_back(s);
        // The errors column is blank for calls that never failed, so a row has five or six words.
        // The count is always the fourth and the name the last: "40.00 0.000100 10 10 2 futex"
        // gives futex with 10.
        if (w.size() < 5 || w.back() == "total" || w.back() == "syscall") continue;
        try {
            // Called only for its exception: the dashed rules of the table do not parse as a
            // number and are skipped that way.
            std::stod(w[0]);
            calls.emplace_back(w.back(), std::stol(w[3]));
        } catch (...) {
        }
    }
    std::sort(calls.begin(), calls.end(), [](auto& a, auto& b) { return a.second > b.second; });
    return calls;
}

IdleResult IdleWindow(Child& child, const std::string& readyLine, int seconds, bool strace) {
    IdleResult r;
    // "idle-ready " is 11 characters long, so the search starts at the phase name and finds the
    // space behind it; what follows is the timer report.
    r.timers = readyLine.substr(readyLine.find(' ', 11) + 1);
    // Let the last paints and the window manager's traffic of the phase change settle.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const auto before = CountsOf(child.pid);
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    const auto after = CountsOf(child.pid);
    for (const auto& [tid, c] : after) {
        // The counters run from the start of a thread, so the window is the difference: 120 before
        // and 150 after make 30. A thread born within the window counts from zero, and one that
        // ended in it is left out.
        const auto it = before.find(tid);
        const long woke = c.voluntary - (it == before.end() ? 0 : it->second.voluntary);
        if (tid == child.pid)
            r.mainWakeups += woke;
        else
            r.otherWakeups += woke;
        r.threads.push_back(c.name + (tid == child.pid ? " (main)" : "") + ": " +
                            std::to_string(woke));
    }
    // Runs as a second window after the counting, because being traced would itself add context
    // switches to the figures.
    if (strace) r.calls = StraceWindow(child.pid, seconds);
    r.ok = true;
    return r;
}

// Follows one idle child through two phases, measuring each when its ready line arrives. A phase
// that is not reached leaves its result with ok false, and Drive then prints "(no report)".
std::pair<IdleResult, IdleResult> MeasureIdle(const Platform& platform, const Options& o) {
    std::pair<IdleResult, IdleResult> results;
    Child child =
        Spawn({(SelfDir() / "vantrel2-perf").string(), "--mode", "idle"}, platform.env, true);
    // Skips other output until the line for the phase comes; the 30 s limit starts again with each
    // line.
    auto wait = [&](const char* phase) -> std::optional<std::string> {
        while (auto line = child.ReadLine(30000))
            if (line->rfind(std::string("idle-ready ") + phase, 0) == 0) return line;
        return std::nullopt;
    };
    if (auto line = wait("main-window")) {
        results.first = IdleWindow(child, *line, o.idleSeconds, o.strace);
        // The newline tells the child that the first measurement is over, so it must not be sent
        // before IdleWindow has returned.
        if (write(child.in, "\n", 1) == 1)
            if (auto ended = wait("ending-finished"))
                results.second = IdleWindow(child, *ended, o.idleSeconds, o.strace);
    }
    close(child.in);
    // Marks the input as closed, so that Wait does not close the same number again after it may
    // have been reused.
    child.in = -1;
    // With its input closed the child has three seconds to leave by itself, checked every 20 ms,
    // before SIGKILL.
    const std::int64_t deadline = NowNs() + 3000000000LL;
    while (NowNs() < deadline && waitpid(child.pid, nullptr, WNOHANG) == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    child.Kill(SIGKILL);
    return results;
}

// ---- engine and solver ----------------------------------------------------------------------

std::map<std::string, double> EngineAndSolver() {
    std::map<std::string, double> out;
    Child bench = Spawn({(SelfDir() / "vantrel2-bench").string(), "--benchmark_format=json",
                         "--benchmark_filter=BM_TickSteps|BM_WholeMoves|BM_SolveSeries"},
                        {}, false);
    const std::string json = bench.ReadAll();
    bench.Wait();
    const QJsonObject root = QJsonDocument::fromJson(QByteArray::fromStdString(json)).object();
    for (const QJsonValue& b : root.value(QStringLiteral("benchmarks")).toArray()) {
        const QJsonObject o = b.toObject();
        const std::string name = o.value(QStringLiteral("name")).toString().toStdString();
        // The filter is a pattern and may let through longer names; the exact comparison here
        // decides what is used.
        if (name == "BM_TickSteps") out["ticks/s"] = o.value(QStringLiteral("ticks/s")).toDouble();
        if (name == "BM_WholeMoves") out["moves/s"] = o.value(QStringLiteral("moves/s")).toDouble();
        if (name == "BM_SolveSeries") {
            // Taken over without conversion, so the key is right only as long as the benchmark
            // reports its time in milliseconds.
            out["series ms"] = o.value(QStringLiteral("real_time")).toDouble();
            out["positions/s"] = o.value(QStringLiteral("positions/s")).toDouble();
        }
    }
    return out;
}

// ---- the report -----------------------------------------------------------------------------

std::string Fmt(double v, int decimals = 2) {
    char s[64];
    std::snprintf(s, sizeof s, "%.*f", decimals, v);
    return s;
}

std::string Verdict(bool met) { return met ? "met" : "NOT MET"; }

std::string MachineLine() {
    std::ifstream cpu("/proc/cpuinfo");
    std::string line, model = "unknown CPU";
    while (std::getline(cpu, line))
        if (line.rfind("model name", 0) == 0) {
            // The text after the colon and one space; the first processor's entry stands for the
            // whole machine.
            model = line.substr(line.find(':') + 2);
            break;
        }
    std::ifstream loadavg("/proc/loadavg");
    std::string one, five;
    loadavg >> one >> five;
    return std::to_string(std::thread::hardware_concurrency()) + " CPUs, " + model +
           "; load average at the start " + one + " (1 min), " + five + " (5 min)";
}

void Usage() {
    std::puts(
        "usage: vantrel2-perf [--runs N] [--frames N] [--timer-steps N] [--idle-seconds N]\n"
        "                     [--no-xvfb] [--no-strace] [--stages FILE]\n"
        "                     [--only startup,frames,timer,idle,core]");
}

// Runs the wanted sections in a fixed order, whatever their order in the option, and returns 0
// even if a goal is not met; 1 means the play folder could not be set up.
int Drive(const Options& o) {
    const fs::path self = SelfDir();
    // A play folder of its own: the stage file beside the program, as the game expects.
    char pattern[] = "/tmp/vantrel2-perf-XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    const fs::path play = pattern;
    std::error_code ec;
    fs::copy_file(o.stages, play / "Vantrel2.stg", ec);
    if (ec) {
        std::fprintf(stderr, "cannot copy %s: %s\n", o.stages.c_str(), ec.message().c_str());
        return 1;
    }
    fs::current_path(play);

    std::vector<Platform> platforms{{"offscreen", {{"QT_QPA_PLATFORM", "offscreen"}}}};
    // Declared at this level because its destructor stops the server, which has to outlive all the
    // sections below.
    Xvfb xvfb;
    if (o.xvfb) {
        if (OnPath("Xvfb") && xvfb.Start())
            platforms.push_back(
                {"Xvfb (xcb)", {{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", xvfb.display}}});
        else
            std::fprintf(stderr, "Xvfb could not be started; measuring offscreen only\n");
    }
    // Decides only the text of the table cell; MeasureIdle goes by o.strace and gets an empty list
    // when the program is not there.
    const bool strace = o.strace && OnPath("strace");

    std::printf(
        "# vantrel2-perf\n\nMachine: %s. Runs: %d start-ups of each, %d frames, %d timer "
        "steps, %d s idle windows.\n\n",
        MachineLine().c_str(), o.runs, o.frames, o.timerSteps, o.idleSeconds);
    std::fflush(stdout);

    // Start-up: the game and the baseline in turn, so that a busy moment hits both.
    if (o.Want("startup")) {
        std::puts("## Start-up (process start to first painted board), medians\n");
        std::puts(
            "| Platform | Game ms | Baseline ms | Ratio | Game peak RSS MiB | Baseline peak RSS "
            "MiB | Ratio | Goal (<= 1.15 both) |");
        std::puts("|---|---|---|---|---|---|---|---|");
        for (const Platform& p : platforms) {
            StartupSample game, bare;
            // One warm-up each, so that the page cache holds the libraries and the fonts.
            RunStartupOnce((self / "vantrel2-perf-startup-game").string(), p, game);
            RunStartupOnce((self / "vantrel2-perf-startup-bare").string(), p, bare);
            // Throws away the warm-up's times and also its failures, so the table holds the
            // counted runs alone.
            game = {};
            bare = {};
            for (int i = 0; i < o.runs; ++i) {
                RunStartupOnce((self / "vantrel2-perf-startup-game").string(), p, game);
                RunStartupOnce((self / "vantrel2-perf-startup-bare").string(), p, bare);
            }
            const double tg = Median(game.ms), tb = Median(bare.ms);
            const double mg = Median(game.peakKb) / 1024, mb = Median(bare.peakKb) / 1024;
            // Both ratios have to hold: 220 ms against 200 ms is 1.10, but 60 MiB against 50 MiB
            // is 1.20, so the verdict is "NOT MET". Without a successful run the median is NaN,
            // the comparison is false, and the goal counts as missed too.
            std::printf("| %s | %s | %s | %s | %s | %s | %s | %s |\n", p.name.c_str(),
                        Fmt(tg).c_str(), Fmt(tb).c_str(), Fmt(tg / tb).c_str(), Fmt(mg, 1).c_str(),
                        Fmt(mb, 1).c_str(), Fmt(mg / mb).c_str(),
                        Verdict(tg / tb <= 1.15 && mg / mb <= 1.15).c_str());
            if (game.failures || bare.failures)
                std::printf("\n(failed runs: game %d, baseline %d; see %s/children.log)\n\n",
                            game.failures, bare.failures, play.c_str());
            // Flushed row by row, so that finished results show up at once even when the output
            // goes to a file or a pipe.
            std::fflush(stdout);
        }
    }

    if (o.Want("frames")) {
        std::puts("\n## Frames (tick + Sync + repaint, in the game process)\n");
        std::puts(
            "| Platform | Step median ms | Step p99 ms | Step pixels | Inverted median ms | "
            "Inverted p99 ms | Full pixels | Goal (step well under 1 ms) |");
        std::puts("|---|---|---|---|---|---|---|---|");
        for (const Platform& p : platforms) {
            Child c = Spawn(
                {(self / "vantrel2-perf").string(), "--mode", "frames", std::to_string(o.frames)},
                p.env, false);
            auto v = ParseKeys(c.ReadAll());
            c.Wait();
            std::printf(
                "| %s | %s | %s | %s | %s | %s | %s | %s |\n", p.name.c_str(),
                Fmt(v["frame.step.ms.median"], 3).c_str(), Fmt(v["frame.step.ms.p99"], 3).c_str(),
                Fmt(v["frame.step.pixels.median"], 0).c_str(),
                Fmt(v["frame.inverted.ms.median"], 3).c_str(),
                Fmt(v["frame.inverted.ms.p99"], 3).c_str(),
                Fmt(v["frame.full.pixels.median"], 0).c_str(),
                Verdict(v.count("frame.step.ms.median") && v["frame.step.ms.p99"] < 0.5).c_str());
            std::fflush(stdout);
        }
    }

    if (o.Want("timer")) {
        std::puts("\n## Move timer (interval between Timer1_Timer calls over long slides)\n");
        std::puts(
            "| Platform | Set ms | Intervals | Median ms | Median abs dev ms | p99 abs dev ms | "
            "Max abs dev ms | Goal (0.5 / 2 ms) |");
        std::puts("|---|---|---|---|---|---|---|---|");
        for (const Platform& p : platforms) {
            for (int interval : {10, 61}) {
                // The short interval gets twice the steps to make up some of its shorter run: by
                // default 600 steps of 10 ms are 6 s, and 300 of 61 ms are 18.3 s.
                const int steps = interval == 10 ? 2 * o.timerSteps : o.timerSteps;
                Child c = Spawn({(self / "vantrel2-perf").string(), "--mode", "timer",
                                 std::to_string(interval), std::to_string(steps)},
                                p.env, false);
                auto v = ParseKeys(c.ReadAll());
                c.Wait();
                const std::string k = "timer." + std::to_string(interval);
                const double med = v[k + ".abs_deviation_ms.median"],
                             p99 = v[k + ".abs_deviation_ms.p99"];
                std::printf(
                    "| %s | %d | %s | %s | %s | %s | %s | %s |\n", p.name.c_str(), interval,
                    Fmt(v[k + ".interval_ms.count"], 0).c_str(),
                    Fmt(v[k + ".interval_ms.median"], 3).c_str(), Fmt(med, 3).c_str(),
                    Fmt(p99, 3).c_str(), Fmt(v[k + ".max_abs_deviation_ms"], 3).c_str(),
                    Verdict(v.count(k + ".interval_ms.median") && med <= 0.5 && p99 <= 2).c_str());
                std::fflush(stdout);
            }
        }
    }

    if (o.Want("idle")) {
        std::printf("\n## Idle (voluntary context switches over %d s, no move running)\n\n",
                    o.idleSeconds);
        std::puts(
            "| Platform | State | Game timers | Main thread | Other threads | Per thread | "
            "System calls seen (strace -f -c) |");
        std::puts("|---|---|---|---|---|---|---|");
        for (const Platform& p : platforms) {
            // Takes at least 41 s per platform with the default 10 s and strace: two phases of 0.5
            // s settling, 10 s counting and 10 s tracing.
            const auto [main, ending] = MeasureIdle(p, o);
            for (const auto& [state, r] :
                 {std::pair{"main window", &main}, std::pair{"ending finished", &ending}}) {
                if (!r->ok) {
                    std::printf("| %s | %s | (no report) | | | | |\n", p.name.c_str(), state);
                    continue;
                }
                std::string threads, calls;
                for (const auto& t : r->threads) threads += (threads.empty() ? "" : ", ") + t;
                for (const auto& [name, n] : r->calls)
                    calls += (calls.empty() ? "" : ", ") + name + " " + std::to_string(n);
                if (!strace) calls = "(strace not run)";
                // Stands for any empty list, so it also appears when strace started but left no
                // table.
                if (calls.empty()) calls = "none";
                std::printf("| %s | %s | %s | %ld | %ld | %s | %s |\n", p.name.c_str(), state,
                            r->timers.c_str(), r->mainWakeups, r->otherWakeups, threads.c_str(),
                            calls.c_str());
            }
            std::fflush(stdout);
        }
    }

    if (o.Want("core")) {
        std::puts("\n## Engine and solver (vantrel2-bench)\n");
        const auto e = EngineAndSolver();
        std::puts(
            "| Tick steps/s | Whole moves/s | Solve the 30-stage series ms | Solver positions/s |");
        std::puts("|---|---|---|---|");
        // The lookup goes through count and at because the map is const; a missing figure becomes
        // NaN instead of a believable zero.
        auto get = [&](const char* k) { return e.count(k) ? e.at(k) : std::nan(""); };
        std::printf("| %s | %s | %s | %s |\n", Fmt(get("ticks/s") / 1e6, 1).append(" M").c_str(),
                    Fmt(get("moves/s") / 1e3, 1).append(" k").c_str(),
                    Fmt(get("series ms"), 1).c_str(),
                    Fmt(get("positions/s") / 1e6, 2).append(" M").c_str());
    }

    // Leaves the play folder first, so that the process does not remain in a directory that no
    // longer exists.
    fs::current_path("/");
    fs::remove_all(play, ec);
    return 0;
}

}  // namespace
}  // namespace vantrel2::perf

int main(int argc, char* argv[]) {
    using namespace vantrel2::perf;
    // The mode has to be the first argument. Only these child runs create a QApplication, so the
    // driver itself needs no display; an unknown mode returns 2.
    if (argc >= 3 && std::strcmp(argv[1], "--mode") == 0) {
        const std::string mode = argv[2];
        QApplication app(argc, argv);
        vantrel2::ui::SetUpApplication();
        if (mode == "frames") return RunFrames(argc > 3 ? std::atoi(argv[3]) : 2000);
        if (mode == "timer")
            return RunTimer(argc > 3 ? std::atoi(argv[3]) : 61, argc > 4 ? std::atoi(argv[4]) : 300,
                            argc > 5 && std::strcmp(argv[5], "raw") == 0);
        if (mode == "idle") return RunIdle();
        return 2;
    }
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the following argument and moves the loop past it; at the end of the line it gives
        // an empty string. atoi turns that, or any text that is not a number, into 0, which the
        // minimum then raises: a bare --runs means one run.
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--runs")
            o.runs = std::max(1, std::atoi(next().c_str()));
        else if (a == "--frames")
            o.frames = std::max(10, std::atoi(next().c_str()));
        else if (a == "--timer-steps")
            o.timerSteps = std::max(10, std::atoi(next().c_str()));
        else if (a == "--idle-seconds")
            o.idleSeconds = std::max(1, std::atoi(next().c_str()));
        else if (a == "--no-xvfb")
            o.xvfb = false;
        else if (a == "--no-strace")
            o.strace = false;
        else if (a == "--only")
            o.sections = next();
        else if (a == "--stages")
            o.stages = fs::absolute(next()).string();
        else {
            Usage();
            return a == "--help" || a == "-h" ? 0 : 2;
        }
    }
    // Without this, writing to an idle child that has already exited would end the driver; now the
    // write in MeasureIdle fails and the second phase is simply not reported.
    signal(SIGPIPE, SIG_IGN);
    return Drive(o);
}
