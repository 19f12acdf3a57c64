#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

// Hands the tuner's sound from the thread that plays it to the recorder's
// thread. The sound's thread only copies into a ring that was allocated
// before, never waits and never allocates, so a slow disk cannot make the
// sound stutter: when the recorder falls more than the ring behind, the
// newest sound is dropped from the recording (and counted), not from the
// speakers. One thread feeds, one thread takes.
class SoundTap {
public:
    // Interleaved 16-bit stereo frames.
    static constexpr unsigned Channels = 2;

    // capacityFrames is rounded up to a power of two.
    explicit SoundTap(std::size_t capacityFrames = 1u << 17);

    // The sound's thread, when its stream opens: the rate it will feed at.
    void SetRate(unsigned rate) { m_rate.store(rate, std::memory_order_relaxed); }
    unsigned Rate() const { return m_rate.load(std::memory_order_relaxed); }

    // The sound's thread: copies the frames in while the tap is open.
    void Feed(const std::int16_t* frames, std::size_t count);

    // The taking thread: Open forgets what was fed before, then keeps what
    // is fed until Close.
    void Open();
    void Close();
    // Copies up to maxFrames of what was fed into frames; the number taken.
    std::size_t Take(std::int16_t* frames, std::size_t maxFrames);
    // Frames dropped because the ring was full, since Open.
    std::uint64_t Dropped() const { return m_dropped.load(std::memory_order_relaxed); }

private:
    std::unique_ptr<std::int16_t[]> m_ring;
    std::size_t m_capacity;
    // Frame counts that only grow: the feeder owns m_written, the taker
    // m_read, so neither ever resets what the other is using.
    std::atomic<std::uint64_t> m_written{0};
    std::atomic<std::uint64_t> m_read{0};
    std::atomic<std::uint64_t> m_dropped{0};
    std::atomic<bool> m_open{false};
    std::atomic<unsigned> m_rate{48000};
};
