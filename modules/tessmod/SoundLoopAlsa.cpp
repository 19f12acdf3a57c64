#include "SoundPath.h"
#include "SoundPump.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <atomic>
#include <thread>

namespace {

// 48 kHz stereo is what USB radios deliver; the plug layer converts
// anything else. Moving 5 ms at a time out of a 10 ms capture buffer keeps
// the delay from the antenna to the speakers near what the output's 30 ms
// buffer holds, with room for a late wake-up on a busy machine.
constexpr unsigned Rate = 48000;
constexpr unsigned Channels = 2;
constexpr unsigned CaptureLatencyUs = 10'000;
constexpr unsigned PlaybackLatencyUs = 30'000;
constexpr std::size_t PeriodFrames = Rate / 200;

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

std::unique_ptr<AlsaStream> OpenStream(const std::string& name, bool capture)
{
    snd_pcm_t* pcm = nullptr;
    if (snd_pcm_open(&pcm, name.c_str(), capture ? SND_PCM_STREAM_CAPTURE : SND_PCM_STREAM_PLAYBACK, 0) < 0)
        return nullptr;
    if (snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, Channels, Rate, 1,
                           capture ? CaptureLatencyUs : PlaybackLatencyUs)
        < 0) {
        snd_pcm_close(pcm);
        return nullptr;
    }
    return std::make_unique<AlsaStream>(pcm, capture);
}

class AlsaSoundLoop : public SoundPath {
public:
    AlsaSoundLoop(std::string captureDevice, std::string outputDevice)
        : m_captureDevice(std::move(captureDevice)), m_outputDevice(std::move(outputDevice))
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
    void Run()
    {
        const std::unique_ptr<AlsaStream> capture = OpenStream(m_captureDevice, true);
        const std::unique_ptr<AlsaStream> playback = capture ? OpenStream(m_outputDevice, false) : nullptr;
        if (capture && playback) {
            SoundPump pump(*capture, *playback, PeriodFrames, Channels);
            while (!m_stop && pump.MoveOnePeriod()) {
            }
        }
        m_running = false;
    }

    std::string m_captureDevice;
    std::string m_outputDevice;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_running{false};
};

}

std::unique_ptr<SoundPath> MakeAlsaSoundLoop(const std::string& captureDevice, const std::string& outputDevice)
{
    snd_lib_error_set_handler(SilentAlsaErrors);
    return std::make_unique<AlsaSoundLoop>(captureDevice, outputDevice);
}
