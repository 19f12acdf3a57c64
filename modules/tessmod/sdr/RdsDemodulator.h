#pragma once

#include "sdr/FirDecimator.h"
#include "sdr/FrequencyShift.h"
#include "sdr/Liquid.h"

#include <cstdint>
#include <vector>

// The RDS bits out of the multiplex: the 57 kHz subcarrier brought to
// baseband, its phase followed by a loop on the squared signal (which BPSK
// leaves unmodulated), the biphase symbols at 1187.5 per second found on
// the best of sixteen timing phases, and the differential coding undone,
// which also undoes the loop's half-turn ambiguity.
class RdsDemodulator {
public:
    RdsDemodulator();
    ~RdsDemodulator();
    RdsDemodulator(const RdsDemodulator&) = delete;
    RdsDemodulator& operator=(const RdsDemodulator&) = delete;

    void Reset();
    // Appends the data bits (0 or 1) found in the multiplex.
    void Process(const float* multiplex, std::size_t count, std::vector<std::uint8_t>& bits);

private:
    void Symbol(Sample baseband, std::vector<std::uint8_t>& bits);

    static constexpr unsigned SamplesPerBit = 16;

    FrequencyShift m_subcarrier;
    FirDecimator m_filter;
    std::vector<float> m_re;
    std::vector<float> m_im;
    rresamp_crcf m_rate;
    std::vector<Sample> m_rateIn;
    std::vector<Sample> m_rateOut;
    std::size_t m_rateHeld = 0;
    float m_phase = 0;
    float m_frequency = 0;
    float m_power = 0;
    unsigned m_powerSamples = 0;
    float m_history[SamplesPerBit] = {};
    float m_energy[SamplesPerBit] = {};
    unsigned m_position = 0;
    unsigned m_best = 0;
    unsigned m_sinceBit = 0;
    std::uint8_t m_previous = 0;
};
