// The desktop benchmark: the real player against a bare Qt window showing
// the same face (FaceFloor), started in turns on an X display, with what
// the user waits for (the window, the painted face), what they pay for
// (memory, CPU per mouse move, wake-ups while nothing happens).
#include "BenchPrograms.h"
#include "BenchSummary.h"
#include "PrivateDisplay.h"
#include "ProcFigures.h"
#include "ScreenWatch.h"

#include <sys/types.h>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Defaults for each run; ParseOptions overrides them from the command line.
struct Options {
    int runs = 15;
    int moves = 2000;
    double idleSeconds = 10;
    double settleSeconds = 1;
    std::string display;
    // Only meaningful on the private display; ParseOptions rejects it together with --display.
    bool windowManager = false;
};

// A point of the face's silver body, below the keys: static from the first
// paint on, in the player and in the floor alike.
constexpr ScreenPoint Probe{300, 300};

// Corners of the mouse's round over the face: along the five keys, along
// the round buttons, over the knob and the power button, down the channel
// list and back across the display's empty part.
const std::vector<ScreenPoint> Corners{{80, 232}, {220, 232}, {125, 268}, {275, 268}, {370, 263},
                                       {461, 150}, {395, 80},  {270, 150}, {150, 100}};

// Walks the closed polygon of Corners back to the first corner, in steps of about 2 pixels along
// the longer axis. Each segment leaves its end point to the next one, so no point repeats at a
// join. Example: {80,232} to {220,232} gives 70 steps, x = 80, 82, …, 218.
std::vector<ScreenPoint> MousePath()
{
    constexpr int Step = 2;
    std::vector<ScreenPoint> path;
    for (std::size_t corner = 0; corner < Corners.size(); ++corner) {
        const ScreenPoint from = Corners[corner];
        const ScreenPoint to = Corners[(corner + 1) % Corners.size()];
        // A zero-length segment gives 0 steps and adds nothing, so the division by steps below
        // never divides by zero.
        const int steps = std::max(std::abs(to.x - from.x), std::abs(to.y - from.y)) / Step;
        for (int i = 0; i < steps; ++i)
            path.push_back({from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps});
    }
    return path;
}

struct Program {
    std::string name;
    std::vector<std::string> command;
    bool idle = false;
    // One entry per counted run for each figure; server stays empty without a private server, and
    // wakeups stays empty when idle is false.
    std::vector<double> mapped{}, painted{}, whole{}, rss{}, cpu{}, server{}, damage{}, wakeups{};
};

// The pid the signal handler must kill; it is 0 between runs, and sig_atomic_t lets the handler
// read it whole.
volatile sig_atomic_t runningProgram = 0;

// An interrupted benchmark leaves no program on a display it was given.
void EndOnSignal(int signal)
{
    if (runningProgram > 0)
        ::kill(runningProgram, SIGKILL);
    // _Exit skips destructors and atexit handlers; the private Xvfb and openbox end through their
    // parent-death signal instead. The status 128 + signal follows the shell convention.
    std::_Exit(128 + signal);
}

// Ties one started program to a scope: the pid is kept both here and in runningProgram, and every
// exit path, including exceptions from the measuring calls, kills and reaps it.
class RunningProgram {
public:
    explicit RunningProgram(pid_t pid) : m_pid(pid) { runningProgram = pid; }
    ~RunningProgram() { Stop(); }
    void Stop()
    {
        if (m_pid > 0)
            StopProgram(m_pid);
        // Zeroed so that a second Stop, from the destructor after an explicit call, does nothing.
        m_pid = 0;
        runningProgram = 0;
    }
    pid_t Pid() const { return m_pid; }

private:
    pid_t m_pid;
};

void MeasureOnce(Program& program, ScreenWatch& watch, const std::vector<std::string>& environment,
                 const std::string& log, const Options& options, pid_t server, bool counted)
{
    // Built once and reused by every run of both programs, so all runs move over the same points.
    static const std::vector<ScreenPoint> path = MousePath();
    // Empties the log of this program's previous run, since StartProgram only appends.
    std::ofstream(log, std::ios::trunc);
    // PrepareStart comes before the clock reading, so its own cost is not counted in the times
    // measured from exec.
    watch.PrepareStart();
    // The mapped, painted and whole start times are all milliseconds after this point.
    const BenchClock::time_point exec = BenchClock::now();
    RunningProgram running(StartProgram(program.command, environment, log));
    const WindowStart start = watch.AwaitStart(exec, running.Pid(), Probe);

    // Sleeps until settleSeconds after the first paint, not after now, so every run reads memory
    // at the same moment relative to its start; if that moment has passed, it returns at once.
    std::this_thread::sleep_until(exec + std::chrono::duration<double, std::milli>(start.paintedMs) +
                                  std::chrono::duration<double>(options.settleSeconds));
    // VmRSS in kilobytes divided by 1024 gives megabytes.
    const double rss = ResidentKilobytes(running.Pid()) / 1024.0;
    const MoveFigures moves = watch.Moves(start, path, options.moves, running.Pid(), server);
    double wakeups = std::nan("");
    // Only a program flagged idle (the player) gets the idle wait; for the floor, wakeups stays
    // NaN and is not recorded.
    if (program.idle) {
        watch.PointerAway(start);
        const auto before = ContextSwitches(running.Pid());
        std::this_thread::sleep_for(std::chrono::duration<double>(options.idleSeconds));
        // Switches summed over all threads during the wait, per second: 50 switches over 10 s give
        // 5.0.
        wakeups = WakeupsBetween(before, ContextSwitches(running.Pid())) / options.idleSeconds;
    }
    // Stopped before AwaitGone, so the window is seen to vanish before the next program starts on
    // the same display.
    running.Stop();
    watch.AwaitGone(start.window);
    // The warm-up run is measured in full but discarded, so first-start costs do not enter the
    // figures.
    if (!counted)
        return;
    program.mapped.push_back(start.mappedMs);
    program.painted.push_back(start.paintedMs);
    program.whole.push_back(start.wholeMs);
    program.rss.push_back(rss);
    program.cpu.push_back(moves.cpuMsPerMove);
    // server is 0 without a private display, and then no server CPU is recorded.
    if (server)
        program.server.push_back(moves.serverMsPerMove);
    program.damage.push_back(moves.damagePerMove);
    if (program.idle)
        program.wakeups.push_back(wakeups);
}

std::string FileText(const std::string& path)
{
    std::ifstream file(path);
    // A missing or unreadable file yields an empty string, so the failure message below still
    // forms.
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// One start of the program, measured; a failure names the program and
// shows what it printed.
void RunOnce(Program& program, ScreenWatch& watch, const std::vector<std::string>& environment,
             const std::string& folder, const Options& options, pid_t server, bool counted)
{
    // The log sits in the throwaway folder under the program's name, so player and floor keep
    // separate logs, each emptied by its next run.
    const std::string log = folder + "/" + program.name + ".log";
    try {
        MeasureOnce(program, watch, environment, log, options, server, counted);
    } catch (const std::runtime_error& error) {
        // Only runtime_error is wrapped with the log; other exceptions reach main unchanged.
        throw std::runtime_error(program.name + ": " + error.what() + "\nIts output:\n" + FileText(log));
    }
}

void PrintRow(const char* figure, const std::string& player, const std::string& floor, const std::string& ratio)
{
    std::printf("| %s | %s | %s | %s |\n", figure, player.c_str(), floor.c_str(), ratio.c_str());
}

void PrintFigures(const Program& player, const Program& floor)
{
    // Ratios appear only for the start times and memory; the per-move and idle rows leave the
    // ratio cell empty.
    std::printf("| figure | Solvane | floor | Solvane / floor |\n|---|---|---|---|\n");
    PrintRow("exec to window mapped", SpreadCell(player.mapped, "ms", 1), SpreadCell(floor.mapped, "ms", 1),
             RatioCell(player.mapped, floor.mapped));
    PrintRow("exec to first strip painted", SpreadCell(player.painted, "ms", 1), SpreadCell(floor.painted, "ms", 1),
             RatioCell(player.painted, floor.painted));
    PrintRow("exec to whole face painted", SpreadCell(player.whole, "ms", 1), SpreadCell(floor.whole, "ms", 1),
             RatioCell(player.whole, floor.whole));
    PrintRow("RSS after settling", SpreadCell(player.rss, "MB", 1), SpreadCell(floor.rss, "MB", 1),
             RatioCell(player.rss, floor.rss));
    PrintRow("CPU per mouse move", SpreadCell(player.cpu, "ms", 3), SpreadCell(floor.cpu, "ms", 3), "");
    PrintRow("X server CPU per mouse move", SpreadCell(player.server, "ms", 3), SpreadCell(floor.server, "ms", 3),
             "");
    PrintRow("damage rectangles per mouse move", SpreadCell(player.damage, "", 1), SpreadCell(floor.damage, "", 1),
             "");
    // The floor never records wake-ups, so its cell is "–".
    PrintRow("idle wake-ups per second", SpreadCell(player.wakeups, "", 1), SpreadCell(floor.wakeups, "", 1), "");
}

void Usage()
{
    std::printf(
                 "Usage: DesktopBench [--runs N] [--moves N] [--idle SECONDS] [--settle SECONDS]\n"
                 "                    [--display NAME | --openbox]\n"
                 "Starts the Solvane player (simulated tuner, a throwaway copy of its folder) and a bare Qt\n"
                 "window with the same face in turns, N runs each (default 15) after one warm-up each, and\n"
                 "prints the medians as a Markdown table, the quartiles in brackets:\n"
                 "  exec to window mapped, to the face's first strip on the screen and to the whole\n"
                 "  face painted (the last damage before the screen stays still for 100 ms); RSS once\n"
                 "  settled (--settle, default 1 s after the paint), the tuned one of its 60 stations\n"
                 "  named; CPU of the program, of all its threads, per mouse move (--moves, default\n"
                 "  2000 per run), and of the X server when the display is private; damage rectangles\n"
                 "  per move; the player's wake-ups per second with no input (context\n"
                 "  switches of all its threads over --idle, default 10 s).\n"
                 "Without --display it runs on a private Xvfb (1920x1080x24), under openbox with --openbox.\n"
                 "It refuses to run while a Solvane player runs for this user.\n");
}

// Options as given, or an explanation of what is wrong.
std::optional<Options> ParseOptions(int argc, char* argv[], std::string& problem)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--openbox") {
            options.windowManager = true;
            continue;
        }
        // Every option but --openbox takes a value.
        if (i + 1 >= argc) {
            problem = option + " needs a value";
            return std::nullopt;
        }
        const std::string value = argv[++i];
        char* end = nullptr;
        const double number = std::strtod(value.c_str(), &end);
        // strtod leaves end where parsing stopped; requiring the terminator there rejects trailing
        // text such as "15x", and number > 0 rejects zero and negatives.
        const bool positive = end && *end == '\0' && number > 0;
        // --display accepts any text; counts must be whole, so "2.5" is rejected while "15.0"
        // becomes 15.
        if (option == "--display")
            options.display = value;
        else if ((option == "--runs" || option == "--moves") && positive && number == std::floor(number))
            (option == "--runs" ? options.runs : options.moves) = static_cast<int>(number);
        else if (option == "--idle" && positive)
            options.idleSeconds = number;
        else if (option == "--settle" && positive)
            options.settleSeconds = number;
        else {
            problem = "unknown option or bad value: " + option + " " + value;
            return std::nullopt;
        }
    }
    // Combining the two options is an error, because openbox is only started on the private
    // display.
    if (options.windowManager && !options.display.empty()) {
        problem = "--openbox starts a window manager on the private display only";
        return std::nullopt;
    }
    return options;
}

} // namespace

int main(int argc, char* argv[])
{
    // Help counts only as the sole argument; mixed with other options, "--help" fails parsing like
    // any unknown option.
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        Usage();
        return 0;
    }
    std::string problem;
    const std::optional<Options> options = ParseOptions(argc, argv, problem);
    if (!options) {
        std::fprintf(stderr, "DesktopBench: %s (see --help)\n", problem.c_str());
        // Status 2 marks a usage error, 1 a failure while running.
        return 2;
    }
    // One player runs per user: the benchmark's copies would end at once.
    const std::string lock = RunningPlayerLock();
    if (!lock.empty()) {
        std::fprintf(stderr, "DesktopBench: a Solvane player is running (it holds %s); quit it first.\n",
                     lock.c_str());
        return 1;
    }
    // Installed after the lock check and before any server or program starts, so from here on an
    // interrupt kills the running program.
    std::signal(SIGINT, EndOnSignal);
    std::signal(SIGTERM, EndOnSignal);

    try {
        std::optional<PrivateDisplay> privateDisplay;
        // Without --display a private Xvfb is started, and its destructor ends it when main leaves
        // the try block.
        if (options->display.empty())
            privateDisplay.emplace(options->windowManager);
        const std::string display = privateDisplay ? privateDisplay->Name() : options->display;
        // Server CPU is measured only on the private display, the one case where the server's pid
        // is known.
        const pid_t server = privateDisplay ? privateDisplay->ServerProcess() : 0;

        // The copy's folder also holds the logs and the session bus path, and it is removed when
        // main leaves the try block, also on an exception.
        const PlayerCopy copy(SOLVANE_APPDIR_BUILT);
        std::map<std::string, std::string> changes{
            {"DISPLAY", display}, {"QT_QPA_PLATFORM", "xcb"}, {"SOLVANE_TUNER", "simulated"}};
        // On a display of its own neither program may meet the user's
        // desktop session: no session manager, no session bus.
        if (privateDisplay) {
            // An empty value makes ChangedEnvironment remove the variable.
            changes["SESSION_MANAGER"] = "";
            // The session bus address points at a path in the throwaway folder that nothing here
            // creates.
            changes["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=" + copy.Folder() + "/no-session-bus";
        }
        const std::vector<std::string> environment = ChangedEnvironment(changes);

        ScreenWatch watch(display);
        // Only the player is flagged for the idle measurement.
        Program player{"Solvane", {copy.Program()}, true};
        // The floor shows main_on.jpg from the built folder's skin.
        Program floor{"floor", {FACE_FLOOR_PROGRAM, std::string(SOLVANE_APPDIR_BUILT) + "/RES/main_on.jpg"}, false};
        // Load is read before and after the runs to show whether the machine was busy meanwhile.
        const std::string loadBefore = LoadAverage();
        // Run 0 is the warm-up and runs 1 to runs are counted, so each program starts runs + 1
        // times, alternating player and floor so that drift in machine load touches both alike.
        for (int run = 0; run <= options->runs; ++run)
            for (Program* program : {&player, &floor})
                RunOnce(*program, watch, environment, copy.Folder(), *options, server, run > 0);

        std::printf("Machine: %s; load average %s at the start, %s at the end\n", MachineDescription().c_str(),
                    loadBefore.c_str(), LoadAverage().c_str());
        std::printf("Display: %s\n", privateDisplay ? (options->windowManager ? "private Xvfb 1920x1080x24 under openbox"
                                                                              : "private Xvfb 1920x1080x24, no window manager")
                                                    : display.c_str());
        std::printf("Runs: %d of each, interleaved, after one warm-up each; %d mouse moves per run; %g s idle\n\n",
                    options->runs, options->moves, options->idleSeconds);
        PrintFigures(player, floor);
        std::printf("\nMedians, with the quartiles of the runs in brackets.\n");
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "DesktopBench: %s\n", error.what());
        return 1;
    }
}
