#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Converts interleaved 16-bit frames from one sample rate to another with
// liquid-dsp's multi-stage resampler, one per channel. The filters keep
// their state from one block to the next, so that blocks converted one
// after another join without a seam and without drifting from the rate.
class RateConverter {
public:
    RateConverter(unsigned fromRate, unsigned toRate, unsigned channels);
    ~RateConverter();
    RateConverter(const RateConverter&) = delete;
    RateConverter& operator=(const RateConverter&) = delete;

    // The frames converted from the block of input frames, in place of what
    // converted held.
    void Convert(const std::int16_t* frames, std::size_t count, std::vector<std::int16_t>& converted);
    // Output frames per input frame.
    double Ratio() const { return m_ratio; }

private:
    double m_ratio;
    unsigned m_channels;
    // msresamp_rrrf objects, one per channel.
    std::vector<void*> m_resamplers;
    std::vector<float> m_in;
    std::vector<float> m_out;
};
