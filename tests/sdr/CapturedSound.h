#pragma once

#include "sound/SoundOutput.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <iterator>
#include <mutex>
#include <optional>
#include <vector>

// A sound output that keeps what the receiver plays, and when each piece
// of it was handed over, for the tests to measure.
class CapturedSound : public SoundOutput {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr double Rate = 48'000;

    bool Open() override { return true; }
    void Play(std::int16_t* frames, std::size_t count) override
    {
        std::lock_guard guard(m_lock);
        m_handedOver.push_back({m_samples.size() / 2, Clock::now()});
        m_samples.insert(m_samples.end(), frames, frames + 2 * count);
    }
    void Close() override
    {
        std::lock_guard guard(m_lock);
        m_closes.push_back(Clock::now());
    }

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
    // When the frame leaves an output that plays each piece as it is handed
    // over: the time of the Play that carried it, plus the frames before it
    // in that piece; nothing for a frame not played yet.
    std::optional<Clock::time_point> Due(std::size_t frame) const
    {
        std::lock_guard guard(m_lock);
        if (frame >= m_samples.size() / 2)
            return std::nullopt;
        const auto after = std::upper_bound(m_handedOver.begin(), m_handedOver.end(), frame,
                                            [](std::size_t wanted, const Piece& piece) { return wanted < piece.firstFrame; });
        const Piece& piece = *std::prev(after);
        return piece.at + std::chrono::duration_cast<Clock::duration>(
                              std::chrono::duration<double>(static_cast<double>(frame - piece.firstFrame) / Rate));
    }
    unsigned Closes() const
    {
        std::lock_guard guard(m_lock);
        return static_cast<unsigned>(m_closes.size());
    }
    std::optional<Clock::time_point> LastClose() const
    {
        std::lock_guard guard(m_lock);
        return m_closes.empty() ? std::nullopt : std::optional(m_closes.back());
    }

private:
    struct Piece {
        std::size_t firstFrame = 0;
        Clock::time_point at;
    };

    mutable std::mutex m_lock;
    std::vector<std::int16_t> m_samples;
    std::vector<Piece> m_handedOver;
    std::vector<Clock::time_point> m_closes;
};
