#pragma once

#include "sdr/Liquid.h"

#include <complex>
#include <cstddef>
#include <vector>

// Moves a signal down by a fixed frequency: every sample times a turning
// phasor, taken from a table of one block's turns and the block's first
// turn, which is carried in double precision. So the oscillator costs two
// products a sample and no sine, and neither drifts nor wanders in level
// over hours. liquid's oscillator took 18 ns a sample here, as much as the
// whole channel filter at the dongle's rate.
class FrequencyShift {
public:
    // hertz at rate samples a second; negative hertz moves the signal up.
    FrequencyShift(double hertz, double rate);

    void Reset();
    // The shifted samples' real parts go to re, their imaginary ones to
    // im, as the filters after it take them.
    void Process(const Sample* in, float* re, float* im, std::size_t count);
    void Process(const float* in, float* re, float* im, std::size_t count);

private:
    template <typename Input>
    void Shift(const Input* in, float* re, float* im, std::size_t count);

    static constexpr std::size_t Block = 1024;

    std::vector<float> m_cos;
    std::vector<float> m_sin;
    std::complex<double> m_blockTurn;
    std::complex<double> m_start{1, 0};
    std::size_t m_at = 0;
};
