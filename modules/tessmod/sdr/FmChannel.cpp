#include "sdr/FmChannel.h"

#include <array>
#include <cmath>

namespace {

// A broadcast channel's signal reaches about 100 kHz from its centre; what
// lies past 156 kHz would fold back into it at the multiplex rate.
constexpr double PassHz = 100'000;
constexpr double StopHz = 156'000;
constexpr float StopBandDb = 60;
constexpr double DeviationHz = 75'000;

}

FmChannel::FmChannel(unsigned sampleRate, double offsetHz)
    : m_decimation(sampleRate / MultiplexRate), m_shift(nco_crcf_create(LIQUID_NCO)),
      m_discriminator(freqdem_create(static_cast<float>(DeviationHz / MultiplexRate))),
      m_pending(m_decimation)
{
    nco_crcf_set_frequency(m_shift, static_cast<float>(2 * M_PI * offsetHz / sampleRate));
    const float transition = static_cast<float>((StopHz - PassHz) / sampleRate);
    const unsigned length = estimate_req_filter_len(transition, StopBandDb);
    std::vector<float> taps(length);
    liquid_firdes_kaiser(length, static_cast<float>((PassHz + StopHz) / 2 / sampleRate), StopBandDb, 0,
                         taps.data());
    m_filter = firdecim_crcf_create(m_decimation, taps.data(), length);
    firdecim_crcf_set_scale(m_filter, 1.0f / m_decimation);
}

FmChannel::~FmChannel()
{
    nco_crcf_destroy(m_shift);
    firdecim_crcf_destroy(m_filter);
    freqdem_destroy(m_discriminator);
}

void FmChannel::Reset()
{
    firdecim_crcf_reset(m_filter);
    freqdem_reset(m_discriminator);
    m_held = 0;
}

void FmChannel::Process(const Sample* samples, std::size_t count, std::vector<float>& multiplex)
{
    for (std::size_t i = 0; i < count; ++i) {
        nco_crcf_mix_down(m_shift, samples[i], &m_pending[m_held]);
        nco_crcf_step(m_shift);
        if (++m_held < m_decimation)
            continue;
        m_held = 0;
        Sample channel;
        firdecim_crcf_execute(m_filter, m_pending.data(), &channel);
        float value = 0;
        freqdem_demodulate(m_discriminator, channel, &value);
        multiplex.push_back(value);
    }
}

void IqFromBytes(const std::uint8_t* bytes, std::size_t count, std::vector<Sample>& samples)
{
    static const std::array<float, 256> level = [] {
        std::array<float, 256> table{};
        for (unsigned i = 0; i < table.size(); ++i)
            table[i] = (static_cast<float>(i) - 127.5f) / 127.5f;
        return table;
    }();
    samples.resize(count / 2);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = {level[bytes[2 * i]], level[bytes[2 * i + 1]]};
}
