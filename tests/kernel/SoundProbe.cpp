/*
 * Plays a sine tone into one ALSA device and records another, stamping frames with steady-clock
 * times so a test can tell how long the tone takes to come back. TonePlayer's constructor opens
 * the playback device and hands it to a thread running Run, which writes 10 ms chunks of silence
 * or tone; ToneOn and ToneFor steer that thread only through the atomic m_toneLeft, and
 * ToneStarted reads the time Run stored when the first tone chunk went out. Recorder opens and
 * starts capture at construction, and each Record call appends left-channel samples to its
 * Recording and notes one arrival time per chunk read. ArrivalOf later works back from those
 * times, while Peak, FirstReaching and PitchHz analyse the samples by frame index.
 */
#include "SoundProbe.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace {

// Both devices carry two interleaved channels, so every buffer holds Channels samples per frame.
constexpr unsigned Channels = 2;
// Half of the 32767 full scale, so the rounded sine always fits in int16.
constexpr std::int16_t ToneLevel = 16384;
// Both ends keep enough in their buffers that a busy guest does not run
// them dry; the delay is told from the devices' own positions, not from it.
constexpr unsigned PlayerLatencyUs = 50'000;
constexpr unsigned RecorderLatencyUs = 500'000;

// Opens the device in blocking mode, then sets S16 little-endian interleaved frames, the channel
// count, the rate, resampling allowed (the 1) and the latency in microseconds; on any failure it
// closes what it opened, writes "device: reason" into error and returns null, and on success it
// leaves error untouched.
snd_pcm_t* OpenPcm(const std::string& device, snd_pcm_stream_t stream, unsigned rate, unsigned latencyUs,
                   std::string& error)
{
    snd_pcm_t* pcm = nullptr;
    int result = snd_pcm_open(&pcm, device.c_str(), stream, 0);
    if (result == 0) {
        result = snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, Channels, rate, 1,
                                    latencyUs);
        if (result < 0) {
            snd_pcm_close(pcm);
            pcm = nullptr;
        }
    }
    if (result < 0)
        error = device + ": " + snd_strerror(result);
    return pcm;
}

// Goes through double seconds so fractional frames count, e.g. 480 frames at 48000 Hz give 0.01 s;
// the cast truncates to the clock's tick.
SoundClock::duration FramesToTime(double frames, unsigned rate)
{
    return std::chrono::duration_cast<SoundClock::duration>(std::chrono::duration<double>(frames / rate));
}

}

TonePlayer::TonePlayer(const std::string& device, unsigned rate, double hertz) : m_rate(rate), m_hertz(hertz)
{
    // When the open fails no thread starts, Error reports m_openError and ToneStarted stays empty.
    snd_pcm_t* pcm = OpenPcm(device, SND_PCM_STREAM_PLAYBACK, rate, PlayerLatencyUs, m_openError);
    if (pcm)
        m_thread = std::thread([this, pcm] { Run(pcm); });
}

TonePlayer::~TonePlayer()
{
    // Run sees the flag after at most the chunk it is writing, then drops and closes the device on
    // its own thread.
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
}

std::string TonePlayer::Error() const
{
    if (!m_openError.empty())
        return m_openError;
    return m_failed ? "the tone's device failed" : "";
}

void TonePlayer::ToneOn()
{
    // Endless is never counted down by Run.
    m_toneLeft = Endless;
}

void TonePlayer::ToneFor(std::size_t frames)
{
    // Replaces whatever is left, so a call during a burst restarts the count, and 0 silences the
    // tone from the next chunk on.
    m_toneLeft = frames;
}

std::optional<SoundClock::time_point> TonePlayer::ToneStarted() const
{
    const SoundClock::rep started = m_toneStarted;
    // Zero serves as "not yet stamped".
    if (started == 0)
        return std::nullopt;
    return SoundClock::time_point(SoundClock::duration(started));
}

void TonePlayer::Run(void* handle)
{
    auto* pcm = static_cast<snd_pcm_t*>(handle);
    // A hundredth of a second per chunk, e.g. 480 frames at 48000 Hz.
    const std::size_t chunk = m_rate / 100;
    std::vector<std::int16_t> frames(chunk * Channels);
    double phase = 0;
    // Radians per frame: a 1000 Hz tone at 48000 Hz advances 2π/48, one cycle every 48 frames.
    const double advance = 2 * std::numbers::pi * m_hertz / m_rate;
    while (!m_stop) {
        const std::size_t left = m_toneLeft;
        // Only the first toneFrames of the chunk carry tone and the rest stay zero, so a 700-frame
        // burst at 480 per chunk fills one chunk and 220 frames of the next.
        const std::size_t toneFrames = std::min(left, chunk);
        const bool tone = toneFrames > 0;
        for (std::size_t i = 0; i < chunk; ++i) {
            std::int16_t sample = 0;
            if (i < toneFrames) {
                sample = static_cast<std::int16_t>(std::lround(ToneLevel * std::sin(phase)));
                // The phase moves only over tone frames, so a later burst continues the sine where
                // the last one stopped; fmod keeps it within one cycle so it does not grow without
                // bound.
                phase = std::fmod(phase + advance, 2 * std::numbers::pi);
            }
            frames[i * Channels] = sample;
            frames[i * Channels + 1] = sample;
        }
        // A new burst asked for meanwhile stands as asked.
        std::size_t expected = left;
        // Endless stays as it is; a finite count only drops if it still holds the value read at
        // the chunk's start.
        if (left != Endless)
            m_toneLeft.compare_exchange_strong(expected, left - toneFrames);
        // Only the first tone chunk stamps the start; later bursts leave the stamp as it is.
        if (tone && m_toneStarted == 0) {
            // What is queued plays first; the tone's first frame follows it.
            snd_pcm_sframes_t queued = 0;
            // The delay is the frames written but not yet played; if it cannot be read it counts
            // as zero and the stamp is simply now.
            if (snd_pcm_delay(pcm, &queued) < 0)
                queued = 0;
            m_toneStarted = (SoundClock::now() + FramesToTime(static_cast<double>(queued), m_rate)).time_since_epoch().count();
        }
        // The blocking write paces the loop at the device's rate.
        const snd_pcm_sframes_t written = snd_pcm_writei(pcm, frames.data(), chunk);
        // Errors such as underruns are recovered silently (the 1); only an error that cannot be
        // recovered marks the player failed and ends the thread.
        if (written < 0 && snd_pcm_recover(pcm, static_cast<int>(written), 1) < 0) {
            m_failed = true;
            break;
        }
    }
    // Dropping discards what is still queued instead of playing it out.
    snd_pcm_drop(pcm);
    snd_pcm_close(pcm);
}

// Finds the first noted arrival at or after frame and steps back the frames between them at the
// rate, e.g. arrival (959, t) at 48000 Hz puts frame 479 at t − 10 ms; a frame past the last
// arrival is measured from that last one and lands after it. Arrivals are in frame order because
// Record only appends.
SoundClock::time_point Recording::ArrivalOf(std::size_t frame) const
{
    auto after = std::lower_bound(arrivals.begin(), arrivals.end(), frame,
                                  [](const auto& arrival, std::size_t index) { return arrival.first < index; });
    if (after == arrivals.end())
        after = std::prev(arrivals.end());
    const double frames = static_cast<double>(after->first) - static_cast<double>(frame);
    return after->second - FramesToTime(frames, rate);
}

int Recording::Peak(std::size_t from, std::size_t to) const
{
    int peak = 0;
    // The end is clamped to the samples held; an empty or reversed range gives 0.
    for (std::size_t i = from; i < std::min(to, samples.size()); ++i)
        peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    return peak;
}

std::optional<std::size_t> Recording::FirstReaching(std::size_t from, int level) const
{
    for (std::size_t i = from; i < samples.size(); ++i)
        if (std::abs(static_cast<int>(samples[i])) >= level)
            return i;
    return std::nullopt;
}

double Recording::PitchHz(std::size_t from, std::size_t to) const
{
    std::optional<std::size_t> first;
    std::size_t last = 0;
    int crossings = 0;
    // Starting at 1 or later keeps samples[i - 1] in range; a rising crossing is a step from below
    // zero to zero or above.
    for (std::size_t i = std::max<std::size_t>(from, 1); i < std::min(to, samples.size()); ++i) {
        if (samples[i - 1] < 0 && samples[i] >= 0) {
            if (!first)
                first = i;
            last = i;
            ++crossings;
        }
    }
    if (crossings < 2)
        return 0;
    // Whole cycles between the first and last crossing over their span in seconds: 11 crossings
    // spanning 480 frames at 48000 Hz give 10 × 48000 / 480 = 1000 Hz.
    return (crossings - 1) * static_cast<double>(rate) / static_cast<double>(last - *first);
}

std::size_t Recording::FramesIn(std::chrono::milliseconds duration) const
{
    // Multiplies before dividing and drops the remainder, e.g. 15 ms at 44100 Hz gives 661 frames.
    return static_cast<std::size_t>(duration.count()) * rate / 1000;
}

Recorder::Recorder(const std::string& device, unsigned rate)
{
    // The rate is set even when the open fails, so FramesIn works either way.
    m_recording.rate = rate;
    snd_pcm_t* pcm = OpenPcm(device, SND_PCM_STREAM_CAPTURE, rate, RecorderLatencyUs, m_error);
    // Capture starts here, so the device keeps taking frames between Record calls as well.
    if (pcm && snd_pcm_start(pcm) < 0) {
        m_error = device + ": does not start";
        snd_pcm_close(pcm);
        pcm = nullptr;
    }
    // A null handle makes every Record call return false.
    m_pcm = pcm;
}

Recorder::~Recorder()
{
    if (m_pcm)
        snd_pcm_close(static_cast<snd_pcm_t*>(m_pcm));
}

bool Recorder::Record(std::chrono::milliseconds duration)
{
    auto* pcm = static_cast<snd_pcm_t*>(m_pcm);
    if (!pcm)
        return false;
    const std::size_t chunk = m_recording.rate / 100;
    std::vector<std::int16_t> frames(chunk * Channels);
    // The target counts from what is already recorded, so calls append; the last read may pass it
    // by less than a chunk.
    const std::size_t end = m_recording.samples.size() + m_recording.FramesIn(duration);
    while (m_recording.samples.size() < end) {
        const snd_pcm_sframes_t got = snd_pcm_readi(pcm, frames.data(), chunk);
        if (got < 0) {
            // Recovery prepares the stream again after an overrun or similar error, and capture
            // then has to be started before the next read.
            if (snd_pcm_recover(pcm, static_cast<int>(got), 1) < 0 || snd_pcm_start(pcm) < 0) {
                m_error = "the recording failed";
                return false;
            }
            continue;
        }
        // What is still waiting in the device arrived after the last frame read.
        snd_pcm_sframes_t waiting = 0;
        // If the delay cannot be read it counts as zero and the last frame is stamped with now.
        if (snd_pcm_delay(pcm, &waiting) < 0)
            waiting = 0;
        const SoundClock::time_point now = SoundClock::now();
        for (snd_pcm_sframes_t i = 0; i < got; ++i)
            m_recording.samples.push_back(frames[static_cast<std::size_t>(i) * Channels]);
        // Stamps the last frame read: now less the frames still waiting behind it, e.g. 240
        // waiting at 48000 Hz puts it 5 ms earlier.
        m_recording.arrivals.emplace_back(m_recording.samples.size() - 1,
                                          now - FramesToTime(static_cast<double>(waiting), m_recording.rate));
    }
    return true;
}
