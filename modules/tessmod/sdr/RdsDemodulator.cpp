#include "sdr/FmChannel.h"
#include "sdr/LowPass.h"
#include "sdr/RdsDemodulator.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double SubcarrierHz = 57'000;
// 256 kHz to 32 kHz, then 19/32 to 19 kHz: sixteen samples a bit.
constexpr unsigned Decimation = 8;
constexpr unsigned RateUp = 19;
constexpr unsigned RateDown = 32;
constexpr double LoopRate = FmChannel::MultiplexRate / Decimation * RateUp / RateDown;
constexpr double PassHz = 2'400;
constexpr double StopHz = 12'000;
constexpr float StopBandDb = 60;
// The loop follows a few hertz of the transmitter's and the dongle's
// clocks within ~10 ms.
constexpr float PhaseGain = 0.01f;
constexpr float FrequencyGain = 0.00005f;
// The subcarrier is three times the pilot, so only the clocks' errors move
// it: the loop never needs more than this, and once wound beyond it by the
// junk a retune leaves in the multiplex it would take a second to unwind.
constexpr double MostOffsetHz = 20;
constexpr float PowerSmoothing = 0.001f;
constexpr float EnergyMemory = 0.995f;

}

RdsDemodulator::RdsDemodulator()
    : m_subcarrier(SubcarrierHz, FmChannel::MultiplexRate),
      m_filter(LowPass(PassHz, StopHz, FmChannel::MultiplexRate, StopBandDb), Decimation),
      m_rate(rresamp_crcf_create_default(RateUp, RateDown)), m_rateIn(RateDown), m_rateOut(RateUp)
{
    Reset();
}

RdsDemodulator::~RdsDemodulator()
{
    rresamp_crcf_destroy(m_rate);
}

void RdsDemodulator::Reset()
{
    m_subcarrier.Reset();
    m_filter.Reset();
    rresamp_crcf_reset(m_rate);
    m_rateHeld = 0;
    m_phase = 0;
    m_frequency = 0;
    m_power = 0;
    m_powerSamples = 0;
    std::fill(std::begin(m_history), std::end(m_history), 0.0f);
    std::fill(std::begin(m_energy), std::end(m_energy), 0.0f);
    m_position = 0;
    m_best = 0;
    m_sinceBit = 0;
    m_previous = 0;
}

void RdsDemodulator::Process(const float* multiplex, std::size_t count, std::vector<std::uint8_t>& bits)
{
    m_re.resize(count);
    m_im.resize(count);
    m_subcarrier.Process(multiplex, m_re.data(), m_im.data(), count);
    const std::size_t filtered = m_filter.Process(m_re.data(), m_im.data(), count);
    for (std::size_t i = 0; i < filtered; ++i) {
        m_rateIn[m_rateHeld] = {m_re[i], m_im[i]};
        if (++m_rateHeld < RateDown)
            continue;
        m_rateHeld = 0;
        rresamp_crcf_execute(m_rate, m_rateIn.data(), m_rateOut.data());
        for (const Sample& baseband : m_rateOut)
            Symbol(baseband, bits);
    }
}

void RdsDemodulator::Symbol(Sample baseband, std::vector<std::uint8_t>& bits)
{
    const Sample turned = baseband * std::polar(1.0f, -m_phase);
    // The power is the mean of all samples until the smoothing's memory
    // is full: a smoothed figure still rising from zero would make the
    // first errors huge.
    ++m_powerSamples;
    m_power += std::max(PowerSmoothing, 1.0f / static_cast<float>(m_powerSamples)) * (std::norm(turned) - m_power);
    // For BPSK the product of I and Q is the phase error's sine doubled,
    // scaled by the power, which the loop divides out.
    const float error = m_power > 0 ? std::clamp(turned.real() * turned.imag() / m_power, -1.0f, 1.0f) : 0;
    const auto mostStep = static_cast<float>(2 * M_PI * MostOffsetHz / LoopRate);
    m_frequency = std::clamp(m_frequency + FrequencyGain * error, -mostStep, mostStep);
    m_phase = std::remainder(m_phase + m_frequency + PhaseGain * error, static_cast<float>(2 * M_PI));

    // A biphase symbol is one level for the first half of the bit and the
    // opposite for the second: the correlation of the last bit's samples
    // with that shape peaks on the bit's boundary.
    const unsigned slot = m_position % SamplesPerBit;
    m_history[slot] = turned.real();
    float correlation = 0;
    for (unsigned k = 0; k < SamplesPerBit; ++k) {
        const float value = m_history[(slot + 1 + k) % SamplesPerBit];
        correlation += k < SamplesPerBit / 2 ? value : -value;
    }
    m_energy[slot] = EnergyMemory * m_energy[slot] + std::abs(correlation);
    ++m_position;
    // A bit at the best phase, but never two within half a bit nor none
    // for a bit and a half: the best phase may move across the count's
    // wrap.
    ++m_sinceBit;
    const bool due = slot == m_best && m_sinceBit > SamplesPerBit / 2;
    if (!due && m_sinceBit < SamplesPerBit * 3 / 2)
        return;
    m_sinceBit = 0;
    m_best = static_cast<unsigned>(std::max_element(std::begin(m_energy), std::end(m_energy)) - std::begin(m_energy));
    const std::uint8_t level = correlation > 0 ? 1 : 0;
    bits.push_back(level ^ m_previous);
    m_previous = level;
}
