#pragma once

#include "sound/SoundOutput.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

// A sound output that keeps what the receiver plays, for the tests to
// measure.
class CapturedSound : public SoundOutput {
public:
    bool Open() override { return true; }
    void Play(std::int16_t* frames, std::size_t count) override
    {
        std::lock_guard guard(m_lock);
        m_samples.insert(m_samples.end(), frames, frames + 2 * count);
    }
    void Close() override { ++m_closes; }

    std::size_t Frames() const
    {
        std::lock_guard guard(m_lock);
        return m_samples.size() / 2;
    }
    // Interleaved left and right, from frame onwards.
    std::vector<std::int16_t> Samples(std::size_t frame = 0) const
    {
        std::lock_guard guard(m_lock);
        return {m_samples.begin() + static_cast<long>(std::min(2 * frame, m_samples.size())), m_samples.end()};
    }
    unsigned Closes() const { return m_closes; }

private:
    mutable std::mutex m_lock;
    std::vector<std::int16_t> m_samples;
    std::atomic<unsigned> m_closes{0};
};
