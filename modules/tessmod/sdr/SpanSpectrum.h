#pragma once

#include "sdr/Liquid.h"

#include <vector>

// The power spectrum of the dongle's whole span, averaged over frames of
// 1 kHz bins, and what it says about channels: their power over the
// span's noise floor.
class SpanSpectrum {
public:
    static constexpr double ChannelHalfWidthHz = 100'000;

    explicit SpanSpectrum(unsigned sampleRate);
    ~SpanSpectrum();
    SpanSpectrum(const SpanSpectrum&) = delete;
    SpanSpectrum& operator=(const SpanSpectrum&) = delete;

    void Clear();
    // Adds the samples' frames; a part frame at the end is completed by
    // the next call's samples, which must follow on in the stream.
    void Add(const Sample* samples, std::size_t count);
    unsigned Frames() const { return m_frames; }

    // The part of the span either side of the centre that the dongle's
    // filters leave flat.
    double UsableHalfSpanHz() const;
    // The mean noise per bin, from a low percentile of the usable span's
    // bins, which is noise even where stations crowd the span.
    double NoiseFloor() const;
    // A channel's power in its 200 kHz over the noise in the same width,
    // in dB; offsetHz from the span's centre.
    double ChannelSnrDb(double offsetHz) const;
    // The offset of the channel's centre of power within ±searchHz of the
    // offset: where a station really sits.
    double PowerCentre(double offsetHz, double searchHz) const;

private:
    unsigned Bin(double offsetHz) const;

    unsigned m_sampleRate;
    unsigned m_size;
    std::vector<Sample> m_in;
    std::vector<Sample> m_out;
    std::vector<float> m_window;
    std::vector<double> m_power;
    fftplan m_plan;
    unsigned m_frames = 0;
    // Samples of the frame being filled, windowed into m_in.
    unsigned m_held = 0;
};
