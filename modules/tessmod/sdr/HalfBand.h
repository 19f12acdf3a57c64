#pragma once

#include "sdr/FirDecimator.h"

#include <cstddef>
#include <vector>

// Halves the rate of two streams (I and Q) through a half-band filter,
// whose every other tap but the centre one is zero: the odd samples go
// through a filter of the odd taps at the halved rate, the even ones only
// meet the centre tap. So an output costs half the taps of the filter.
class HalfBand {
public:
    // taps: 4m + 1 of them, zero at even distances from the centre.
    explicit HalfBand(const std::vector<float>& taps);

    void Reset();
    // As FirDecimator::Process with factor 2.
    std::size_t Process(float* first, float* second, std::size_t count);

    // The taps of a half-band filter for rate that passes passHz and stops
    // stopDb beneath: its transition is centred on a quarter of the rate.
    static std::vector<float> Design(double rate, double passHz, float stopDb);

private:
    FirDecimator m_odd;
    float m_centre;
    std::size_t m_delay;
    std::vector<float> m_evenFirst;
    std::vector<float> m_evenSecond;
    bool m_holding = false;
    float m_heldFirst = 0;
    float m_heldSecond = 0;
};
