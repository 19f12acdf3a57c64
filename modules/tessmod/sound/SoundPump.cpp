#include "SoundPump.h"

#include <cerrno>

SoundPump::SoundPump(PcmStream& capture, PcmStream& playback, std::size_t periodFrames, unsigned channels)
    : m_capture(capture), m_playback(playback), m_periodFrames(periodFrames), m_channels(channels),
      m_buffer(periodFrames * channels)
{
}

bool SoundPump::MoveOnePeriod()
{
    const long got = m_capture.Transfer(m_buffer.data(), m_periodFrames);
    if (got < 0) {
        if (got == -EPIPE)
            ++m_overruns;
        return m_capture.Recover(static_cast<int>(got)) == 0;
    }
    return Play(m_buffer.data(), static_cast<std::size_t>(got));
}

bool SoundPump::Play(std::int16_t* frames, std::size_t count)
{
    std::int16_t* cursor = frames;
    while (count > 0) {
        const long put = m_playback.Transfer(cursor, count);
        if (put == 0)
            return false;
        if (put > 0) {
            cursor += static_cast<std::size_t>(put) * m_channels;
            count -= static_cast<std::size_t>(put);
            continue;
        }
        if (m_playback.Recover(static_cast<int>(put)) != 0)
            return false;
        if (put == -EPIPE) {
            ++m_underruns;
            std::vector<std::int16_t> silence(m_periodFrames * m_channels, 0);
            if (m_playback.Transfer(silence.data(), m_periodFrames) < 0)
                return false;
        }
    }
    return true;
}
