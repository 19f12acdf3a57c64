#pragma once

#include <xcb/xcb.h>

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using BenchClock = std::chrono::steady_clock;

struct ScreenPoint {
    int x = 0;
    int y = 0;
};

// How a program's window reached the screen, and where it stands.
struct WindowStart {
    double mappedMs = 0;
    // The first damage after which the probe pixel shows the program.
    double paintedMs = 0;
    // The last damage of the burst that brought the first frame: the face
    // reaches the screen as many strips, and the user sees it whole only
    // when the last has arrived.
    double wholeMs = 0;
    // The top-level window as the root sees it: a window manager's frame
    // when one runs, else the program's own window.
    xcb_window_t window = 0;
    // The program's own window, which answers pings.
    xcb_window_t client = 0;
    ScreenPoint origin;
};

struct MoveFigures {
    double cpuMsPerMove = 0;
    // Not a number when the X server's process is not known.
    double serverMsPerMove = 0;
    double damagePerMove = 0;
};

// Watches an X display for the benchmark: the map and first paint of a
// program's window (through XDAMAGE on the root window, so the watcher only
// wakes when something is drawn), and mouse moves made with XTEST, each paced
// by a _NET_WM_PING the program answers after it has read the move.
class ScreenWatch {
public:
    // Throws std::runtime_error when the display does not open or lacks
    // the DAMAGE or XTEST extension.
    explicit ScreenWatch(const std::string& display);
    ~ScreenWatch();
    ScreenWatch(const ScreenWatch&) = delete;
    ScreenWatch& operator=(const ScreenWatch&) = delete;

    // Notes the screen as it is before a program starts: its first paint is
    // a probe pixel that no longer shows what was there.
    void PrepareStart();
    // Waits for the next top-level window to be mapped, for the pixel at
    // `probe` inside it to change and for the drawing that began then to
    // stop (no damage for a while). Throws when the program ends first or
    // nothing comes within the time allowed.
    WindowStart AwaitStart(BenchClock::time_point exec, pid_t program, ScreenPoint probe);

    // Moves the pointer along `path` (points inside the window), `count`
    // moves in all, and measures what they cost the program and the server
    // (`server` 0: not measured).
    MoveFigures Moves(const WindowStart& start, const std::vector<ScreenPoint>& path, int count, pid_t program,
                      pid_t server);
    // Puts the pointer in the screen's corner and waits until the program has
    // read it.
    void PointerAway(const WindowStart& start);
    // Waits until the window has left the screen.
    void AwaitGone(xcb_window_t window);

private:
    using Event = std::unique_ptr<xcb_generic_event_t, decltype(&std::free)>;
    Event NextEvent(BenchClock::time_point deadline);
    std::uint32_t PixelAt(int x, int y);
    std::uint32_t SnapshotPixel(int x, int y) const;
    ScreenPoint OriginOf(xcb_window_t window);
    xcb_window_t FindClient(xcb_window_t window);
    bool HasPingProtocol(xcb_window_t window);
    void Ping(xcb_window_t client, std::uint32_t serial);
    bool IsPong(const xcb_generic_event_t& event, std::uint32_t serial) const;
    bool IsDamage(const xcb_generic_event_t& event, std::uint32_t damage) const;
    xcb_atom_t Atom(const char* name);

    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = 0;
    int m_width = 0;
    int m_height = 0;
    std::uint8_t m_damageEvent = 0;
    xcb_atom_t m_protocols = 0;
    xcb_atom_t m_ping = 0;
    std::uint32_t m_serial = 0;
    std::vector<std::uint8_t> m_snapshot;
    int m_snapshotStride = 0;
    int m_snapshotPixelBytes = 0;
};
