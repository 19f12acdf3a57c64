#pragma once

#include "IqSource.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

struct rtlsdr_dev;

// An RTL2832U dongle through librtlsdr, named by its index ("0") or its
// serial number; empty for the first one. Samples come from librtlsdr's
// asynchronous reads on the thread that calls Stream.
class RtlSdrSource : public IqSource {
public:
    explicit RtlSdrSource(std::string which);
    ~RtlSdrSource() override;

    bool Open() override;
    void Close() override;
    bool IsOpen() const override;
    void SetCenter(std::uint32_t hertz) override;
    void SetSampleRate(std::uint32_t rate) override;
    void SetPpm(int ppm) override;
    bool Stream(const Sink& sink) override;
    void Cancel() override;
    std::string Error() const override;

private:
    int Index() const;

    std::string m_which;
    mutable std::mutex m_lock;
    rtlsdr_dev* m_device = nullptr;
    std::atomic<bool> m_streaming{false};
    std::atomic<bool> m_cancel{false};
    std::uint32_t m_center = 100'000'000;
    std::uint32_t m_rate = 2'048'000;
    int m_ppm = 0;
    std::string m_error;
};

// What librtlsdr sees: one entry per dongle, and whether it opens.
struct DongleInfo {
    std::uint32_t index;
    std::string name;
    std::string serial;
    // The tuner chip, when the dongle opens.
    std::string tuner;
    // Empty when the dongle opens; else why not, and what to do about it.
    std::string problem;
};

std::vector<DongleInfo> ListDongles();
