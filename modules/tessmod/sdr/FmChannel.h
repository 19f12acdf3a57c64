#pragma once

#include "sdr/FirDecimator.h"
#include "sdr/FrequencyShift.h"
#include "sdr/HalfBand.h"
#include "sdr/Liquid.h"

#include <cstdint>
#include <optional>
#include <vector>

// The station's channel out of the dongle's span: moved to the centre (the
// dongle is tuned beside the station, away from its DC spike), filtered to
// the channel, decimated to the multiplex rate and FM-demodulated. The
// multiplex comes out with 1.0 for the full 75 kHz deviation.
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
    FrequencyShift m_shift;
    // Each halving of the rate takes a half-band filter; an odd factor
    // left over, a filter of its own.
    std::vector<HalfBand> m_halves;
    std::optional<FirDecimator> m_rest;
    std::vector<float> m_re;
    std::vector<float> m_im;
    Sample m_previous{};
};

// Samples of the dongle's unsigned 8-bit I and Q as complex values in -1..1.
void IqFromBytes(const std::uint8_t* bytes, std::size_t count, std::vector<Sample>& samples);
