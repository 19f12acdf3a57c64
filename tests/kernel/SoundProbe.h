#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// Sound played into and recorded from ALSA devices by the tests, with the
// moment each frame passed the device, so that a loop's delay can be told.

using SoundClock = std::chrono::steady_clock;

// A sine tone played into an ALSA device (16-bit stereo) from a thread of
// its own: silence until ToneOn, the tone from then on, until destroyed;
// or a burst of a set number of frames and silence again after it.
class TonePlayer {
public:
    TonePlayer(const std::string& device, unsigned rate, double hertz);
    ~TonePlayer();
    TonePlayer(const TonePlayer&) = delete;
    TonePlayer& operator=(const TonePlayer&) = delete;

    // Empty while it plays; what went wrong otherwise.
    std::string Error() const;
    void ToneOn();
    void ToneFor(std::size_t frames);
    // When the tone's first frame left for the device's other end; set
    // once that frame has been written.
    std::optional<SoundClock::time_point> ToneStarted() const;

private:
    void Run(void* pcm);

    unsigned m_rate;
    double m_hertz;
    std::string m_openError;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    // Frames of tone still to play; Endless while it is on for good.
    static constexpr std::size_t Endless = static_cast<std::size_t>(-1);
    std::atomic<std::size_t> m_toneLeft{0};
    std::atomic<bool> m_failed{false};
    std::atomic<SoundClock::rep> m_toneStarted{0};
};

// What a Recorder took in: the first channel of each frame, and for some
// frames the moment they reached the device.
struct Recording {
    unsigned rate = 0;
    std::vector<std::int16_t> samples;
    std::vector<std::pair<std::size_t, SoundClock::time_point>> arrivals;

    // When frame reached the device, from the nearest arrival noted.
    SoundClock::time_point ArrivalOf(std::size_t frame) const;
    // The largest magnitude of the samples in [from, to).
    int Peak(std::size_t from, std::size_t to) const;
    // The first frame from `from` on whose magnitude reaches level.
    std::optional<std::size_t> FirstReaching(std::size_t from, int level) const;
    // The pitch in [from, to) from its rising zero crossings; 0 without two.
    double PitchHz(std::size_t from, std::size_t to) const;
    std::size_t FramesIn(std::chrono::milliseconds duration) const;
};

// Records an ALSA device (16-bit stereo) for as long as asked at a time.
class Recorder {
public:
    Recorder(const std::string& device, unsigned rate);
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // Empty while it records; what went wrong otherwise.
    std::string Error() const { return m_error; }
    // Records for the duration, after what was recorded before; false when
    // the device failed.
    bool Record(std::chrono::milliseconds duration);
    const Recording& Taken() const { return m_recording; }

private:
    void* m_pcm = nullptr;
    std::string m_error;
    Recording m_recording;
};
