/*
 * Copies sound one capture period at a time. MoveOnePeriod reads into a buffer sized once for a
 * whole period, feeds the tap, converts where there is a converter and hands the frames to Play.
 * Play keeps writing until every frame is taken.
 */
#include "SoundPump.h"

#include <cerrno>
#include <cmath>

SoundPump::SoundPump(PcmStream& capture, PcmStream& playback, std::size_t periodFrames, unsigned channels,
                     RateConverter* converter, SoundTap* tap)
    : m_capture(capture), m_playback(playback), m_periodFrames(periodFrames),
      m_playbackPeriodFrames(converter ? static_cast<std::size_t>(std::lround(periodFrames * converter->Ratio()))
                                       : periodFrames),
      m_channels(channels), m_converter(converter), m_tap(tap), m_buffer(periodFrames * channels)
{
}

bool SoundPump::MoveOnePeriod()
{
    const long got = m_capture.Transfer(m_buffer.data(), m_periodFrames);
    if (got < 0) {
        if (got == -EPIPE)
            ++m_overruns;
        // After an overrun the period's sound is lost, but the loop goes on when recovery
        // succeeds.
        return m_capture.Recover(static_cast<int>(got)) == 0;
    }
    if (m_tap)
        m_tap->Feed(m_buffer.data(), static_cast<std::size_t>(got));
    if (!m_converter)
        return Play(m_buffer.data(), static_cast<std::size_t>(got));
    m_converter->Convert(m_buffer.data(), static_cast<std::size_t>(got), m_converted);
    // m_converted holds interleaved samples, so dividing by the channel count gives frames.
    return Play(m_converted.data(), m_converted.size() / m_channels);
}

bool SoundPump::Play(std::int16_t* frames, std::size_t count)
{
    std::int16_t* cursor = frames;
    while (count > 0) {
        const long put = m_playback.Transfer(cursor, count);
        // A stream that takes no frames would spin here forever, so it ends the copying instead.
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
            // Allocated only on an underrun; the silence goes out before the rest of this period
            // is retried.
            std::vector<std::int16_t> silence(m_playbackPeriodFrames * m_channels, 0);
            if (m_playback.Transfer(silence.data(), m_playbackPeriodFrames) < 0)
                return false;
        }
    }
    return true;
}
