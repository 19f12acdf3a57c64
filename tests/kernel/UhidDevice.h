#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A HID device created through the kernel's uhid driver: vendor-defined
// 8-byte input and output reports without report ids, on the USB bus. The
// kernel offers it as /dev/hidrawN. It records every output report it
// receives and, when echoing, answers each with an input report of the
// same data bytes.
class UhidDevice {
public:
    UhidDevice(std::uint16_t vendor, std::uint16_t product, std::string name, bool echo);
    ~UhidDevice();
    UhidDevice(const UhidDevice&) = delete;
    UhidDevice& operator=(const UhidDevice&) = delete;

    // Empty until the kernel has made the hidraw node (waits a while for it).
    std::string HidrawPath();

    // The output reports as the device received them.
    std::vector<std::vector<std::uint8_t>> Outputs();
    // How many openers the kernel reports (opens minus closes).
    int Openers();
    void SendInput(const std::vector<std::uint8_t>& data);

    // Waits until the condition holds, checking it whenever the device
    // heard from the kernel, for at most timeoutMs.
    bool WaitFor(const std::function<bool()>& condition, int timeoutMs);

private:
    void Run();
    bool Send(const void* event, std::size_t size);

    int m_fd = -1;
    std::string m_name;
    bool m_echo;
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::vector<std::uint8_t>> m_outputs;
    int m_openers = 0;
    std::thread m_thread;
};
