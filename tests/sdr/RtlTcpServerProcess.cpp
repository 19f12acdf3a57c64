/*
 * Runs the RtlTcpServer program as a child for a test. The constructor makes a temporary log file,
 * starts the program with port 0 and that log, and reads the child's first stdout line to learn
 * the port or record why it failed. Drop sends SIGUSR1. Log and WaitForLog read the file as the
 * child appends to it. The destructor stops the child with SIGTERM, waits for it and removes the
 * log.
 */
#include "RtlTcpServerProcess.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Loading the recording takes a while on a busy machine.
constexpr int StartTimeoutMs = 30'000;
const std::string ListeningPrefix = "listening on 127.0.0.1:";

// The first line the process writes, or what is there when it ends or
// the time is up.
std::string FirstLine(int fd)
{
    // Reads a byte at a time so nothing past the first line is consumed; stops at a newline, end
    // of file, a read error or StartTimeoutMs.
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(StartTimeoutMs);
    char c = 0;
    while (line.empty() || line.back() != '\n') {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd watched{fd, POLLIN, 0};
        if (left.count() <= 0 || poll(&watched, 1, static_cast<int>(left.count())) <= 0 || read(fd, &c, 1) != 1)
            break;
        line += c;
    }
    return line;
}

}

RtlTcpServerProcess::RtlTcpServerProcess(const std::string& recording, const std::vector<std::string>& options)
{
    // mkstemp creates the file to claim a unique name; the server reopens it for appending.
    char logTemplate[] = "/tmp/solvane-rtltcp-XXXXXX";
    const int logFd = mkstemp(logTemplate);
    if (logFd < 0) {
        m_error = "no log file for the server";
        return;
    }
    close(logFd);
    m_logPath = logTemplate;

    // SOLVANE_RTL_TCP_SERVER is the program's path, set at build time; the caller's options follow
    // the fixed ones.
    std::vector<std::string> arguments{SOLVANE_RTL_TCP_SERVER, recording, "--port", "0", "--log", m_logPath};
    arguments.insert(arguments.end(), options.begin(), options.end());
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    int out[2];
    if (pipe(out) != 0) {
        m_error = "no pipe for the server's output";
        return;
    }
    m_pid = fork();
    if (m_pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        execv(argv[0], argv.data());
        // If exec fails the child exits with 127, closing the pipe, so FirstLine sees end of file
        // at once.
        _exit(127);
    }
    // The parent closes its write end so the pipe reaches end of file when the child ends.
    close(out[1]);
    const std::string line = FirstLine(out[0]);
    close(out[0]);
    if (m_pid < 0 || line.rfind(ListeningPrefix, 0) != 0) {
        m_error = "the rtl_tcp server did not start: \"" + line + "\"";
        return;
    }
    // stoi stops at the newline after the port number.
    m_port = static_cast<unsigned short>(std::stoi(line.substr(ListeningPrefix.size())));
}

RtlTcpServerProcess::~RtlTcpServerProcess()
{
    // Only a started child is signalled and reaped.
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
    if (!m_logPath.empty())
        unlink(m_logPath.c_str());
}

std::string RtlTcpServerProcess::Address() const
{
    return "127.0.0.1:" + std::to_string(m_port);
}

void RtlTcpServerProcess::Drop() const
{
    if (m_pid > 0)
        kill(m_pid, SIGUSR1);
}

std::vector<std::string> RtlTcpServerProcess::Log() const
{
    std::vector<std::string> lines;
    std::ifstream log(m_logPath);
    for (std::string line; std::getline(log, line);)
        lines.push_back(line);
    return lines;
}

bool RtlTcpServerProcess::WaitForLog(const std::string& prefix, std::chrono::milliseconds timeout) const
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // Rereads the whole log every 20 ms; the do-while checks at least once, even with a zero
    // timeout.
    do {
        for (const std::string& line : Log())
            if (line.rfind(prefix, 0) == 0)
                return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}
