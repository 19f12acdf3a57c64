#pragma once

#include "RateConverter.h"
#include "sound/SoundTap.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// One direction of an ALSA stream of interleaved 16-bit frames, so that the
// copying loop can be driven by scripted streams in tests.
class PcmStream {
public:
    virtual ~PcmStream() = default;

    // Frames moved (possibly fewer than asked), or a negative errno value:
    // -EPIPE for an overrun or underrun, -ESTRPIPE while suspended.
    virtual long Transfer(std::int16_t* frames, std::size_t count) = 0;
    // Makes the stream usable again after Transfer failed with error;
    // 0, or a negative errno value when it cannot be.
    virtual int Recover(int error) = 0;
};

// Copies the capture stream to the playback stream one period at a time,
// through the converter where the two run at different rates. An overrun
// loses that period's sound and goes on; after an underrun the output is
// first given a period of silence, so it does not run dry again at once.
// Any other error, or a stream that takes no frames, ends the copying.
// What is captured is also fed to the tap, where there is one.
class SoundPump {
public:
    // periodFrames counts capture frames; converter and tap may be null.
    SoundPump(PcmStream& capture, PcmStream& playback, std::size_t periodFrames, unsigned channels,
              RateConverter* converter = nullptr, SoundTap* tap = nullptr);

    // Moves one period; false once the loop has to end.
    bool MoveOnePeriod();

    unsigned Overruns() const { return m_overruns; }
    unsigned Underruns() const { return m_underruns; }

private:
    bool Play(std::int16_t* frames, std::size_t count);

    PcmStream& m_capture;
    PcmStream& m_playback;
    std::size_t m_periodFrames;
    std::size_t m_playbackPeriodFrames;
    unsigned m_channels;
    RateConverter* m_converter;
    SoundTap* m_tap;
    std::vector<std::int16_t> m_buffer;
    std::vector<std::int16_t> m_converted;
    unsigned m_overruns = 0;
    unsigned m_underruns = 0;
};
