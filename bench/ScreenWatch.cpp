/*
 * Times an X program's start and what pointer moves over its window cost, on one xcb connection
 * whose every wait goes through NextEvent. PrepareStart must snapshot the screen before the
 * program runs, because AwaitStart compares its probe pixel with that snapshot to find the first
 * paint. AwaitStart then follows DAMAGE reports until drawing pauses, and finds the client window
 * that answers pings. Moves and PointerAway fake pointer motion with XTEST and wait, after each
 * step, for a _NET_WM_PING to come back; its serial is counted in m_serial across calls. AwaitGone
 * then waits for the window to be unmapped or destroyed.
 */
#include "ScreenWatch.h"

#include "ProcFigures.h"

#include <xcb/damage.h>
#include <xcb/xtest.h>

#include <poll.h>
#include <sys/wait.h>

#include <cmath>
#include <cstring>
#include <stdexcept>

namespace {

// Long enough for a start under heavy load; a program that has not shown
// its window by then has failed.
constexpr auto StartTimeout = std::chrono::seconds(20);
// A frame goes to the screen in strips a few milliseconds apart; a pause
// this long between two damage reports ends it, even under load.
constexpr auto FrameGap = std::chrono::milliseconds(100);
// A program that answers no ping within this time has hung or ended.
constexpr auto PongTimeout = std::chrono::seconds(5);

double MillisecondsSince(BenchClock::time_point start)
{
    return std::chrono::duration<double, std::milli>(BenchClock::now() - start).count();
}

// xcb replies are allocated with malloc and belong to the caller; this frees each one when it
// leaves scope, and a failed request gives a null pointer that callers test.
template <typename Reply>
std::unique_ptr<Reply, decltype(&std::free)> Owned(Reply* reply)
{
    return {reply, &std::free};
}

// WNOHANG keeps this from blocking: waitpid returns 0 while the program runs, and reaps the
// program once it has ended.
bool ProgramEnded(pid_t program)
{
    int status = 0;
    return ::waitpid(program, &status, WNOHANG) == program;
}

} // namespace

ScreenWatch::ScreenWatch(const std::string& display)
{
    m_connection = xcb_connect(display.c_str(), nullptr);
    if (xcb_connection_has_error(m_connection))
        throw std::runtime_error("cannot open the X display " + display);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
    m_root = screen->root;
    m_width = screen->width_in_pixels;
    m_height = screen->height_in_pixels;

    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(m_connection, &xcb_damage_id);
    const xcb_query_extension_reply_t* test = xcb_get_extension_data(m_connection, &xcb_test_id);
    if (!damage || !damage->present || !test || !test->present)
        throw std::runtime_error("the X display " + display + " lacks the DAMAGE or XTEST extension");
    // DAMAGE numbers its events from this base; IsDamage adds XCB_DAMAGE_NOTIFY to it.
    m_damageEvent = damage->first_event;
    // DAMAGE expects its version to be negotiated before a damage object is created; the reply
    // itself is only freed.
    std::free(xcb_damage_query_version_reply(m_connection, xcb_damage_query_version(m_connection, 1, 1), nullptr));

    // Maps of top-level windows arrive on the root window, and so do the
    // programs' answers to pings (Qt sends them to those selecting the
    // root's structure events).
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
    m_protocols = Atom("WM_PROTOCOLS");
    m_ping = Atom("_NET_WM_PING");
}

ScreenWatch::~ScreenWatch()
{
    xcb_disconnect(m_connection);
}

xcb_atom_t ScreenWatch::Atom(const char* name)
{
    // only_if_exists is 0, so the server creates a missing atom; a failed request gives
    // XCB_ATOM_NONE.
    const auto reply = Owned(xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// Queued events are handed out before the deadline is checked, so a late caller still drains them;
// a null event means the deadline passed with nothing queued.
ScreenWatch::Event ScreenWatch::NextEvent(BenchClock::time_point deadline)
{
    while (true) {
        if (xcb_generic_event_t* event = xcb_poll_for_event(m_connection))
            return {event, &std::free};
        if (xcb_connection_has_error(m_connection))
            throw std::runtime_error("lost the connection to the X display");
        // The cast truncates: with 2.7 ms left, left is 2 and poll waits 3 ms, so the +1 keeps it
        // from waking just short of the deadline and spinning.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - BenchClock::now());
        if (left.count() <= 0)
            return {nullptr, &std::free};
        pollfd descriptor{xcb_get_file_descriptor(m_connection), POLLIN, 0};
        ::poll(&descriptor, 1, static_cast<int>(left.count()) + 1);
    }
}

std::uint32_t ScreenWatch::PixelAt(int x, int y)
{
    const auto reply = Owned(xcb_get_image_reply(
        m_connection,
        xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, m_root, static_cast<std::int16_t>(x),
                      static_cast<std::int16_t>(y), 1, 1, ~0U),
        nullptr));
    std::uint32_t pixel = 0;
    if (reply)
        std::memcpy(&pixel, xcb_get_image_data(reply.get()),
                    std::min<std::size_t>(sizeof pixel, xcb_get_image_data_length(reply.get())));
    // Only the low 24 bits are kept, so a padding or alpha byte plays no part; a failed read gives
    // 0.
    return pixel & 0xFFFFFF;
}

void ScreenWatch::PrepareStart()
{
    const auto reply = Owned(xcb_get_image_reply(
        m_connection,
        xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, m_root, 0, 0, static_cast<std::uint16_t>(m_width),
                      static_cast<std::uint16_t>(m_height), ~0U),
        nullptr));
    if (!reply)
        throw std::runtime_error("cannot read the screen");
    const std::uint8_t* data = xcb_get_image_data(reply.get());
    m_snapshot.assign(data, data + xcb_get_image_data_length(reply.get()));
    // Both are derived from the data length: a 1920 by 1080 screen returned as 8,294,400 bytes
    // gives a stride of 7,680 and 4 bytes per pixel.
    m_snapshotStride = static_cast<int>(m_snapshot.size()) / m_height;
    m_snapshotPixelBytes = m_snapshotStride / m_width;
}

std::uint32_t ScreenWatch::SnapshotPixel(int x, int y) const
{
    std::uint32_t pixel = 0;
    std::memcpy(&pixel, m_snapshot.data() + y * m_snapshotStride + x * m_snapshotPixelBytes,
                std::min<std::size_t>(sizeof pixel, static_cast<std::size_t>(m_snapshotPixelBytes)));
    return pixel & 0xFFFFFF;
}

ScreenPoint ScreenWatch::OriginOf(xcb_window_t window)
{
    const auto reply = Owned(xcb_translate_coordinates_reply(
        m_connection, xcb_translate_coordinates(m_connection, window, m_root, 0, 0), nullptr));
    // The window's (0, 0) in root coordinates, which is its top-left corner on the screen; a
    // failed request gives (0, 0).
    return reply ? ScreenPoint{reply->dst_x, reply->dst_y} : ScreenPoint{};
}

WindowStart ScreenWatch::AwaitStart(BenchClock::time_point exec, pid_t program, ScreenPoint probe)
{
    // Raw rectangles: every drawing wakes the watcher once, with no request
    // to send back before the next one is reported.
    const xcb_damage_damage_t damage = xcb_generate_id(m_connection);
    // The damage object covers the whole root, so drawing anywhere wakes the loop; only reports
    // after the first map can set paintedMs.
    xcb_damage_create(m_connection, damage, m_root, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
    xcb_flush(m_connection);

    WindowStart start;
    ScreenPoint at;
    std::uint32_t before = 0;
    // The deadline runs from exec, so time spent before this call counts against StartTimeout.
    const auto deadline = exec + StartTimeout;
    while (start.paintedMs == 0) {
        // Waking at least every 100 ms lets an ended program be noticed even when no events come.
        Event event = NextEvent(std::min(deadline, BenchClock::now() + std::chrono::milliseconds(100)));
        if (!event) {
            if (ProgramEnded(program))
                throw std::runtime_error("the program ended before its window was painted");
            if (BenchClock::now() >= deadline)
                throw std::runtime_error("the program's window was not painted in time");
            continue;
        }
        const double now = MillisecondsSince(exec);
        const std::uint8_t type = event->response_type & 0x7F;
        if (type == XCB_MAP_NOTIFY && start.window == 0) {
            const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event.get());
            // Only maps reported on the root count, and override-redirect windows such as menus
            // are skipped.
            if (map->event != m_root || map->override_redirect)
                continue;
            start.mappedMs = now;
            start.window = map->window;
            start.origin = OriginOf(map->window);
            // Example: a window at (100, 50) with probe (10, 20) is read at (110, 70).
            at = {start.origin.x + probe.x, start.origin.y + probe.y};
            if (at.x < 0 || at.y < 0 || at.x >= m_width || at.y >= m_height)
                throw std::runtime_error("the window stands off the screen");
            // The colour that stood there before the program ran, taken from PrepareStart, which
            // must therefore have been called.
            before = SnapshotPixel(at.x, at.y);
        }
        else if (start.window != 0 && IsDamage(*event, damage) && PixelAt(at.x, at.y) != before) {
            start.paintedMs = now;
        }
    }
    // wholeMs moves to each damage report that comes within FrameGap of the one before, so strips
    // 10 ms apart extend it to the final strip.
    start.wholeMs = start.paintedMs;
    auto lastDamage = BenchClock::now();
    while (Event event = NextEvent(lastDamage + FrameGap)) {
        if (IsDamage(*event, damage)) {
            lastDamage = BenchClock::now();
            start.wholeMs = MillisecondsSince(exec);
        }
    }
    xcb_damage_destroy(m_connection, damage);
    // Throws when neither the window nor any direct child advertises _NET_WM_PING.
    start.client = FindClient(start.window);
    return start;
}

bool ScreenWatch::IsDamage(const xcb_generic_event_t& event, std::uint32_t damage) const
{
    // The high bit of response_type marks events sent by another client and is masked off; the id
    // check ignores reports from other damage objects.
    return (event.response_type & 0x7F) == m_damageEvent + XCB_DAMAGE_NOTIFY &&
           reinterpret_cast<const xcb_damage_notify_event_t&>(event).damage == damage;
}

bool ScreenWatch::HasPingProtocol(xcb_window_t window)
{
    const auto reply = Owned(xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, 0, window, m_protocols, XCB_ATOM_ATOM, 0, 32), nullptr));
    if (!reply || reply->format != 32)
        return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    for (int i = 0; i < count; ++i)
        if (atoms[i] == m_ping)
            return true;
    return false;
}

xcb_window_t ScreenWatch::FindClient(xcb_window_t window)
{
    if (HasPingProtocol(window))
        return window;
    // A window manager's frame holds the program's window as a child.
    const auto tree = Owned(xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, window), nullptr));
    if (tree) {
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i)
            if (HasPingProtocol(children[i]))
                return children[i];
    }
    throw std::runtime_error("the program's window does not answer pings");
}

void ScreenWatch::Ping(xcb_window_t client, std::uint32_t serial)
{
    // This follows the _NET_WM_PING layout: the ping atom, then a value the client sends back
    // unchanged, then the window. Putting the serial in the echoed slot matches each answer to
    // exactly one ping.
    xcb_client_message_event_t ping{};
    ping.response_type = XCB_CLIENT_MESSAGE;
    ping.format = 32;
    ping.window = client;
    ping.type = m_protocols;
    ping.data.data32[0] = m_ping;
    ping.data.data32[1] = serial;
    ping.data.data32[2] = client;
    // An empty event mask delivers the message to the client that created the window.
    xcb_send_event(m_connection, 0, client, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&ping));
}

bool ScreenWatch::IsPong(const xcb_generic_event_t& event, std::uint32_t serial) const
{
    if ((event.response_type & 0x7F) != XCB_CLIENT_MESSAGE)
        return false;
    const auto& message = reinterpret_cast<const xcb_client_message_event_t&>(event);
    return message.type == m_protocols && message.data.data32[0] == m_ping && message.data.data32[1] == serial;
}

MoveFigures ScreenWatch::Moves(const WindowStart& start, const std::vector<ScreenPoint>& path, int count,
                               pid_t program, pid_t server)
{
    const xcb_damage_damage_t damage = xcb_generate_id(m_connection);
    // Here only the program's top-level window is watched, so drawing in other windows is not
    // counted.
    xcb_damage_create(m_connection, damage, start.window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
    xcb_flush(m_connection);

    long long rectangles = 0;
    const long long programBefore = CpuNanoseconds(program);
    const long long serverBefore = server ? CpuNanoseconds(server) : -1;
    // One ping more after the last move: the program draws what a move
    // changes after it has answered that move's ping.
    for (int move = 0; move <= count; ++move) {
        if (move < count) {
            // The path repeats: 3 points with count 7 visit points 0, 1, 2, 0, 1, 2, 0.
            const ScreenPoint& point = path[static_cast<std::size_t>(move) % path.size()];
            // Motion relative to the root takes screen coordinates, which is why the window origin
            // is added.
            xcb_test_fake_input(m_connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, m_root,
                                static_cast<std::int16_t>(start.origin.x + point.x),
                                static_cast<std::int16_t>(start.origin.y + point.y), 0);
        }
        // The serial keeps rising across calls, so a late answer to an earlier ping never matches.
        const std::uint32_t serial = ++m_serial;
        Ping(start.client, serial);
        xcb_flush(m_connection);
        const auto deadline = BenchClock::now() + PongTimeout;
        while (true) {
            Event event = NextEvent(deadline);
            if (!event)
                throw std::runtime_error("the program stopped answering during the mouse moves");
            // Damage is counted until the pong arrives; other events are dropped.
            if (IsDamage(*event, damage))
                ++rectangles;
            else if (IsPong(*event, serial))
                break;
        }
    }
    const long long programAfter = CpuNanoseconds(program);
    const long long serverAfter = server ? CpuNanoseconds(server) : -1;
    xcb_damage_destroy(m_connection, damage);

    MoveFigures figures;
    // Nanoseconds become milliseconds per move: 50,000,000 ns over 100 moves gives 0.5 ms. The
    // work for the final ping is included but divided over the moves only.
    figures.cpuMsPerMove = (programAfter - programBefore) / 1e6 / count;
    figures.serverMsPerMove = server ? (serverAfter - serverBefore) / 1e6 / count : std::nan("");
    figures.damagePerMove = static_cast<double>(rectangles) / count;
    return figures;
}

void ScreenWatch::PointerAway(const WindowStart& start)
{
    // (0, 0) on the root is the screen's corner; the pong confirms the program has read the move.
    xcb_test_fake_input(m_connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, m_root, 0, 0, 0);
    const std::uint32_t serial = ++m_serial;
    Ping(start.client, serial);
    xcb_flush(m_connection);
    const auto deadline = BenchClock::now() + PongTimeout;
    while (Event event = NextEvent(deadline))
        if (IsPong(*event, serial))
            return;
    throw std::runtime_error("the program did not answer after the pointer left it");
}

void ScreenWatch::AwaitGone(xcb_window_t window)
{
    const auto deadline = BenchClock::now() + StartTimeout;
    while (Event event = NextEvent(deadline)) {
        const std::uint8_t type = event->response_type & 0x7F;
        // Either an unmap or a destroy ends the wait; events for other windows are dropped.
        if (type == XCB_UNMAP_NOTIFY && reinterpret_cast<const xcb_unmap_notify_event_t*>(event.get())->window == window)
            return;
        if (type == XCB_DESTROY_NOTIFY &&
            reinterpret_cast<const xcb_destroy_notify_event_t*>(event.get())->window == window)
            return;
    }
    throw std::runtime_error("the program's window stayed on the screen after it ended");
}
