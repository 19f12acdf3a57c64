#include "RateConverter.h"
#include "SoundPath.h"
#include "SoundPump.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <thread>

namespace {

// 48 kHz stereo is what USB radios deliver and what the loop asks of both
// devices. A plug device converts anything else; a device without ALSA's
// plug layer (a "hw:" name) runs at a rate of its own, which the loop reads
// back and converts from or to itself. The device wakes the loop every
// 5 ms and the loop moves 5 ms at a time, so what is captured waits no
// longer than that; the delay from the antenna to the speakers is then
// about what the output's 30 ms buffer holds. The capture buffer holds far
// more than one block, which adds no delay (the loop takes each block as
// soon as it is there) but rides out a late wake-up on a busy machine, and
// suits sound cards that deliver in coarse blocks or insist on periods of
// their own: a buffer barely larger than one block is refused by some and
// overruns on others.
constexpr unsigned Rate = 48000;
constexpr unsigned Channels = 2;
constexpr unsigned PeriodUs = 5'000;
constexpr unsigned CaptureBufferUs = 100'000;
constexpr unsigned PlaybackBufferUs = 30'000;

// The module prints nothing; ALSA would complain on the terminal of a
// device that is missing or busy.
void SilentAlsaErrors(const char*, int, const char*, int, const char*, ...) {}

class AlsaStream : public PcmStream {
public:
    AlsaStream(snd_pcm_t* pcm, bool capture) : m_pcm(pcm), m_capture(capture) {}
    ~AlsaStream() override { snd_pcm_close(m_pcm); }

    long Transfer(std::int16_t* frames, std::size_t count) override
    {
        return m_capture ? snd_pcm_readi(m_pcm, frames, count) : snd_pcm_writei(m_pcm, frames, count);
    }

    int Recover(int error) override
    {
        if (snd_pcm_recover(m_pcm, error, 1) < 0)
            return error;
        // A capture stream recovered from an overrun stays prepared until
        // it is started again.
        return m_capture ? std::min(snd_pcm_start(m_pcm), 0) : 0;
    }

private:
    snd_pcm_t* m_pcm;
    bool m_capture;
};

// Each value is the device's nearest to the one asked for; rate, asked
// for, becomes the one the device runs at.
bool Configure(snd_pcm_t* pcm, bool capture, unsigned& rate)
{
    snd_pcm_hw_params_t* hardware = nullptr;
    snd_pcm_hw_params_alloca(&hardware);
    unsigned periodUs = PeriodUs;
    unsigned bufferUs = capture ? CaptureBufferUs : PlaybackBufferUs;
    int direction = 0;
    if (snd_pcm_hw_params_any(pcm, hardware) < 0
        || snd_pcm_hw_params_set_rate_resample(pcm, hardware, 1) < 0
        || snd_pcm_hw_params_set_access(pcm, hardware, SND_PCM_ACCESS_RW_INTERLEAVED) < 0
        || snd_pcm_hw_params_set_format(pcm, hardware, SND_PCM_FORMAT_S16_LE) < 0
        || snd_pcm_hw_params_set_channels(pcm, hardware, Channels) < 0
        || snd_pcm_hw_params_set_rate_near(pcm, hardware, &rate, nullptr) < 0
        || snd_pcm_hw_params_set_period_time_near(pcm, hardware, &periodUs, &direction) < 0
        || snd_pcm_hw_params_set_buffer_time_near(pcm, hardware, &bufferUs, &direction) < 0
        || snd_pcm_hw_params(pcm, hardware) < 0
        || snd_pcm_hw_params_get_rate(hardware, &rate, &direction) < 0)
        return false;

    snd_pcm_uframes_t period = 0;
    snd_pcm_uframes_t buffer = 0;
    if (snd_pcm_get_params(pcm, &buffer, &period) < 0)
        return false;
    // Playback starts once the output buffer is full, capture at once.
    snd_pcm_sw_params_t* software = nullptr;
    snd_pcm_sw_params_alloca(&software);
    return snd_pcm_sw_params_current(pcm, software) == 0
        && snd_pcm_sw_params_set_start_threshold(pcm, software, capture ? 1 : buffer) == 0
        && snd_pcm_sw_params_set_avail_min(pcm, software, period) == 0
        && snd_pcm_sw_params(pcm, software) == 0;
}

std::unique_ptr<AlsaStream> OpenStream(const std::string& name, bool capture, unsigned& rate)
{
    snd_pcm_t* pcm = nullptr;
    if (snd_pcm_open(&pcm, name.c_str(), capture ? SND_PCM_STREAM_CAPTURE : SND_PCM_STREAM_PLAYBACK, 0) < 0)
        return nullptr;
    if (!Configure(pcm, capture, rate)) {
        snd_pcm_close(pcm);
        return nullptr;
    }
    return std::make_unique<AlsaStream>(pcm, capture);
}

class AlsaSoundLoop : public SoundPath {
public:
    AlsaSoundLoop(std::string captureDevice, std::string outputDevice, SoundTap* tap)
        : m_captureDevice(std::move(captureDevice)), m_outputDevice(std::move(outputDevice)), m_tap(tap)
    {
    }
    ~AlsaSoundLoop() override { Stop(); }

    void Start() override
    {
        if (m_running)
            return;
        if (m_thread.joinable())
            m_thread.join();
        m_stop = false;
        m_running = true;
        m_thread = std::thread([this] { Run(); });
    }

    void Stop() override
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        m_running = false;
    }

    bool Running() const override { return m_running; }

private:
    // Ends by itself when a device goes away; the next Start tries again.
    // The output is asked for the capture's rate, so that a device that
    // can take it needs no conversion.
    void Run()
    {
        unsigned captureRate = Rate;
        const std::unique_ptr<AlsaStream> capture = OpenStream(m_captureDevice, true, captureRate);
        unsigned playbackRate = captureRate;
        const std::unique_ptr<AlsaStream> playback =
            capture ? OpenStream(m_outputDevice, false, playbackRate) : nullptr;
        if (capture && playback) {
            std::optional<RateConverter> converter;
            if (playbackRate != captureRate)
                converter.emplace(captureRate, playbackRate, Channels);
            if (m_tap)
                m_tap->SetRate(captureRate);
            SoundPump pump(*capture, *playback, std::size_t{captureRate} * PeriodUs / 1'000'000, Channels,
                           converter ? &*converter : nullptr, m_tap);
            while (!m_stop && pump.MoveOnePeriod()) {
            }
        }
        m_running = false;
    }

    std::string m_captureDevice;
    std::string m_outputDevice;
    SoundTap* m_tap;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_running{false};
};

}

std::unique_ptr<SoundPath> MakeAlsaSoundLoop(const std::string& captureDevice, const std::string& outputDevice,
                                             SoundTap* tap)
{
    snd_lib_error_set_handler(SilentAlsaErrors);
    return std::make_unique<AlsaSoundLoop>(captureDevice, outputDevice, tap);
}
