#pragma once

#include <chrono>
#include <string>
#include <sys/types.h>
#include <vector>

// The RtlTcpServer program running for a test: it plays a recording to one rtl_tcp
// client at a time on a loopback port of its choosing, logs the commands it
// receives and drops its client when told.
class RtlTcpServerProcess {
public:
    // options go to the server as they are ("--ppm-error", "50").
    explicit RtlTcpServerProcess(const std::string& recording, const std::vector<std::string>& options = {});
    ~RtlTcpServerProcess();
    RtlTcpServerProcess(const RtlTcpServerProcess&) = delete;
    RtlTcpServerProcess& operator=(const RtlTcpServerProcess&) = delete;

    // Empty once it listens; why it does not otherwise.
    std::string Error() const { return m_error; }
    unsigned short Port() const { return m_port; }
    // "127.0.0.1:PORT", as SOLVANE_TUNER=rtl_tcp:HOST:PORT names it.
    std::string Address() const;
    // Drops the connected client at once; the next one is served again.
    void Drop() const;
    // The log so far, a line per command or event ("set_freq 99450000",
    // "connected 127.0.0.1:40000", "dropped", "refused sample_rate ...").
    std::vector<std::string> Log() const;
    // Waits until a line of the log starts with prefix; false on timeout.
    bool WaitForLog(const std::string& prefix, std::chrono::milliseconds timeout) const;

private:
    pid_t m_pid = -1;
    unsigned short m_port = 0;
    std::string m_logPath;
    std::string m_error;
};
