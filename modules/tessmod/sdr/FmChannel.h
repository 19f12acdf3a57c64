#pragma once

#include "sdr/Liquid.h"

#include <cstdint>
#include <vector>

// The station's channel out of the dongle's span: moved to the centre by an
// oscillator (the dongle is tuned beside the station, away from its DC
// spike), filtered to the channel, decimated to the multiplex rate and
// FM-demodulated. The multiplex comes out with 1.0 for the full 75 kHz
// deviation.
class FmChannel {
public:
    static constexpr unsigned MultiplexRate = 256'000;

    // sampleRate is a multiple of MultiplexRate; the station lies offsetHz
    // above the dongle's centre.
    FmChannel(unsigned sampleRate, double offsetHz);
    ~FmChannel();
    FmChannel(const FmChannel&) = delete;
    FmChannel& operator=(const FmChannel&) = delete;

    void Reset();
    void Process(const Sample* samples, std::size_t count, std::vector<float>& multiplex);

private:
    unsigned m_decimation;
    nco_crcf m_shift;
    firdecim_crcf m_filter;
    freqdem m_discriminator;
    std::vector<Sample> m_pending;
    std::size_t m_held = 0;
};

// Samples of the dongle's unsigned 8-bit I and Q as complex values in -1..1.
void IqFromBytes(const std::uint8_t* bytes, std::size_t count, std::vector<Sample>& samples);
