#pragma once

#include "IqSource.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>

// A dongle on another machine, served by rtl_tcp: after connecting, the
// server sends a 12-byte header ("RTL0", the tuner type, the number of
// gains) and then samples without end; the client sends 5-byte commands
// (one byte of command, a 32-bit big-endian value) whenever it likes.
class RtlTcpSource : public IqSource {
public:
    RtlTcpSource(std::string host, std::string port,
                 std::chrono::milliseconds timeout = std::chrono::milliseconds(2000));
    ~RtlTcpSource() override;

    bool Open() override;
    void Close() override;
    bool IsOpen() const override;
    void SetCenter(std::uint32_t hertz) override;
    void SetSampleRate(std::uint32_t rate) override;
    void SetPpm(int ppm) override;
    bool Stream(const Sink& sink) override;
    void Cancel() override;
    std::string Error() const override;

    // The tuner type the server named in its header.
    std::uint32_t TunerType() const { return m_tunerType; }

    enum Command : std::uint8_t {
        Frequency = 0x01,
        SampleRate = 0x02,
        GainMode = 0x03,
        Gain = 0x04,
        FrequencyCorrection = 0x05,
        DigitalAgc = 0x08,
    };

private:
    int Connect();
    bool ReadHeader(int socket);
    void Send(Command command, std::uint32_t value);
    void Fail(std::string error);

    std::string m_host;
    std::string m_port;
    std::chrono::milliseconds m_timeout;
    mutable std::mutex m_lock;
    int m_socket = -1;
    int m_wake = -1;
    std::atomic<bool> m_cancel{false};
    std::uint32_t m_center = 100'000'000;
    std::uint32_t m_rate = 2'048'000;
    int m_ppm = 0;
    std::uint32_t m_tunerType = 0;
    std::string m_error;
};
