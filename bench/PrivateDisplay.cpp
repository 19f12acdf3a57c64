/*
 * Runs a private X server for the benchmark, optionally with a window manager on it. The
 * constructor starts Xvfb through StartHelper, reads the display number it chose from a pipe, and
 * with a window manager requested starts openbox and polls the root window until openbox reports
 * itself. EndHelper terminates and reaps each helper, either in the destructor or on a failed
 * start. The helpers get a parent-death signal, so they also end when the benchmark is killed.
 */
#include "PrivateDisplay.h"

#include <xcb/xcb.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// Forks and runs the command; the child dies with the benchmark, so a
// benchmark that is killed leaves no server behind. `keepFd` stays open in
// the child, every other output goes nowhere.
pid_t StartHelper(std::vector<std::string> command, int keepFd = -1)
{
    // part.data() needs non-const strings, which is why command is taken by value.
    std::vector<char*> arguments;
    for (std::string& part : command)
        arguments.push_back(part.data());
    arguments.push_back(nullptr);
    // Read before fork so the child can compare it with its parent afterwards.
    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    if (child < 0)
        throw std::runtime_error(std::string("cannot fork: ") + std::strerror(errno));
    // In the child, exit code 127 below reports that exec failed.
    if (child == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // If the parent died between fork and prctl, the death signal would never come; the child
        // has been reparented and exits instead.
        if (::getppid() != parent)
            ::_exit(1);
        // stdout and stderr go to /dev/null; stdin stays as inherited.
        const int nowhere = ::open("/dev/null", O_WRONLY);
        ::dup2(nowhere, 1);
        ::dup2(nowhere, 2);
        // Closes inherited descriptors up to 255 except keepFd, so a helper keeps no file of the
        // benchmark; Xvfb needs the pipe's write end for -displayfd.
        for (int fd = 3; fd < 256; ++fd)
            if (fd != keepFd)
                ::close(fd);
        ::execvp(arguments[0], arguments.data());
        ::_exit(127);
    }
    return child;
}

void EndHelper(pid_t helper)
{
    // A pid of 0 marks a helper that was never started, such as the window manager without
    // --openbox.
    if (helper <= 0)
        return;
    ::kill(helper, SIGTERM);
    int status = 0;
    ::waitpid(helper, &status, 0);
}

} // namespace

PrivateDisplay::PrivateDisplay(bool windowManager)
{
    // -displayfd: the server picks a free display and writes its number.
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        throw std::runtime_error("cannot make a pipe");
    m_server = StartHelper({"Xvfb", "-displayfd", std::to_string(pipeFds[1]), "-screen", "0", "1920x1080x24",
                            "-nolisten", "tcp"},
                           pipeFds[1]);
    ::close(pipeFds[1]);
    // The write end was closed just above, so if Xvfb exits, read sees end of file instead of
    // waiting.
    std::string number;
    pollfd reader{pipeFds[0], POLLIN, 0};
    char c = 0;
    // Reads one byte at a time up to a newline, and stops when 10 s pass with nothing to read, or
    // on end of file or an error.
    while (number.find('\n') == std::string::npos && ::poll(&reader, 1, 10000) > 0 && ::read(pipeFds[0], &c, 1) == 1)
        number += c;
    ::close(pipeFds[0]);
    if (number.find('\n') == std::string::npos) {
        EndHelper(m_server);
        throw std::runtime_error("Xvfb did not start (is it installed?)");
    }
    // Example: "1\n" from Xvfb gives the name ":1".
    m_name = ":" + number.substr(0, number.find('\n'));
    if (windowManager) {
        // env sets DISPLAY for openbox alone; --sm-disable keeps openbox from using a session
        // manager.
        m_windowManager = StartHelper({"env", "DISPLAY=" + m_name, "openbox", "--sm-disable"});
        AwaitWindowManager();
    }
}

PrivateDisplay::~PrivateDisplay()
{
    EndHelper(m_windowManager);
    EndHelper(m_server);
}

void PrivateDisplay::AwaitWindowManager()
{
    // A window manager that has taken the screen names itself on the root.
    xcb_connection_t* connection = xcb_connect(m_name.c_str(), nullptr);
    // The first screen's root window; Xvfb is started here with screen 0 only.
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const char name[] = "_NET_SUPPORTING_WM_CHECK";
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr);
    bool managed = false;
    // Up to 200 polls 50 ms apart, about 10 s in all; if the atom lookup failed, the loop never
    // runs and the screen counts as unmanaged.
    for (int attempt = 0; atom && !managed && attempt < 200; ++attempt) {
        xcb_get_property_reply_t* property = xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, root, atom->atom, XCB_ATOM_WINDOW, 0, 1), nullptr);
        // A non-empty property means a window manager has set it.
        managed = property && xcb_get_property_value_length(property) > 0;
        std::free(property);
        if (!managed)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::free(atom);
    xcb_disconnect(connection);
    if (!managed) {
        // Both helpers are ended here, because a constructor that throws never reaches the
        // destructor.
        EndHelper(m_windowManager);
        EndHelper(m_server);
        throw std::runtime_error("openbox did not take the screen (is it installed?)");
    }
}
