#pragma once

#include <sys/types.h>

#include <string>

// An X server of the benchmark's own (Xvfb, 1920x1080x24), optionally with
// openbox managing it. Both end with the object, or with the benchmark if it
// is killed.
class PrivateDisplay {
public:
    // Throws std::runtime_error when the server or the window manager does
    // not come up.
    explicit PrivateDisplay(bool windowManager);
    ~PrivateDisplay();
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    const std::string& Name() const { return m_name; }
    pid_t ServerProcess() const { return m_server; }

private:
    void AwaitWindowManager();

    pid_t m_server = 0;
    pid_t m_windowManager = 0;
    std::string m_name;
};
