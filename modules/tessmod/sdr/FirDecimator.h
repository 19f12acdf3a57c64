#pragma once

#include <cstddef>
#include <vector>

// A filter with real taps that keeps every factor-th output, run on two
// streams at once: the I and Q of complex samples, or the sum and the
// difference of stereo sound. Each output is a dot product over the last
// samples, which it keeps one after the other for that.
class FirDecimator {
public:
    FirDecimator(const std::vector<float>& taps, unsigned factor);

    void Reset();
    // Filters count samples of each stream and writes the outputs over
    // their start; returns how many. An output comes with the first sample
    // and every factor-th after it, counted across calls, as liquid-dsp's
    // decimators give theirs.
    std::size_t Process(float* first, float* second, std::size_t count);

private:
    std::vector<float> m_taps;
    unsigned m_factor;
    std::vector<float> m_first;
    std::vector<float> m_second;
    std::size_t m_next = 0;
};
