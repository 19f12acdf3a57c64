#include "sound/SoundOutput.h"

#include <alsa/asoundlib.h>

namespace {

// 48 kHz stereo, ALSA's plug layer converting for devices that want other;
// 50 ms of buffer rides out a late wake-up of the receiver's thread.
constexpr unsigned Rate = 48000;
constexpr unsigned Channels = 2;
constexpr unsigned LatencyUs = 50'000;

// The module prints nothing; ALSA would complain on the terminal of a
// device that is missing or busy.
void SilentAlsaErrors(const char*, int, const char*, int, const char*, ...) {}

class AlsaSoundOutput : public SoundOutput {
public:
    explicit AlsaSoundOutput(std::string device) : m_device(std::move(device)) {}
    ~AlsaSoundOutput() override { Close(); }

    bool Open() override
    {
        Close();
        if (snd_pcm_open(&m_pcm, m_device.c_str(), SND_PCM_STREAM_PLAYBACK, 0) < 0) {
            m_pcm = nullptr;
            return false;
        }
        if (snd_pcm_set_params(m_pcm, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, Channels, Rate, 1,
                               LatencyUs)
            < 0) {
            Close();
            return false;
        }
        return true;
    }

    // An underrun is recovered and played over; a device that went away is
    // opened again with the next sound.
    void Play(std::int16_t* frames, std::size_t count) override
    {
        if (!m_pcm && !Open())
            return;
        while (count > 0) {
            const snd_pcm_sframes_t put = snd_pcm_writei(m_pcm, frames, count);
            if (put < 0) {
                if (snd_pcm_recover(m_pcm, static_cast<int>(put), 1) < 0) {
                    Close();
                    return;
                }
                continue;
            }
            frames += static_cast<std::size_t>(put) * Channels;
            count -= static_cast<std::size_t>(put);
        }
    }

    // Closing drops what is buffered: the sound stops at once.
    void Close() override
    {
        if (m_pcm)
            snd_pcm_close(m_pcm);
        m_pcm = nullptr;
    }

private:
    std::string m_device;
    snd_pcm_t* m_pcm = nullptr;
};

}

std::unique_ptr<SoundOutput> MakeAlsaSoundOutput(const std::string& outputDevice)
{
    snd_lib_error_set_handler(SilentAlsaErrors);
    return std::make_unique<AlsaSoundOutput>(outputDevice);
}
