#include "sdr/FastArg.h"
#include "sdr/FmChannel.h"
#include "sdr/LowPass.h"

#include <array>
#include <cmath>

namespace {

// A broadcast channel's signal reaches about 100 kHz from its centre; what
// lies past 156 kHz would fold back into it at the multiplex rate. The
// half-band filters stop from half their output rate less PassHz, all that
// would fold onto the channel: the last one, at 512 kHz, from StopHz.
constexpr double PassHz = 100'000;
constexpr double StopHz = 156'000;
constexpr float StopBandDb = 60;
constexpr double DeviationHz = 75'000;

}

FmChannel::FmChannel(unsigned sampleRate, double offsetHz) : m_shift(offsetHz, sampleRate)
{
    unsigned factor = sampleRate / MultiplexRate;
    double rate = sampleRate;
    for (; factor % 2 == 0; factor /= 2, rate /= 2)
        m_halves.emplace_back(HalfBand::Design(rate, PassHz, StopBandDb));
    if (factor == 1)
        return;
    m_rest.emplace(LowPass(PassHz, StopHz, rate, StopBandDb), factor);
}

FmChannel::~FmChannel() = default;

void FmChannel::Reset()
{
    m_shift.Reset();
    for (HalfBand& half : m_halves)
        half.Reset();
    if (m_rest)
        m_rest->Reset();
    m_previous = {};
}

void FmChannel::Process(const Sample* samples, std::size_t count, std::vector<float>& multiplex)
{
    m_re.resize(count);
    m_im.resize(count);
    m_shift.Process(samples, m_re.data(), m_im.data(), count);
    for (HalfBand& half : m_halves)
        count = half.Process(m_re.data(), m_im.data(), count);
    if (m_rest)
        count = m_rest->Process(m_re.data(), m_im.data(), count);
    const auto gain = static_cast<float>(MultiplexRate / (2 * M_PI * DeviationHz));
    for (std::size_t i = 0; i < count; ++i) {
        // The phase turned since the last sample is the frequency.
        const Sample x(m_re[i], m_im[i]);
        multiplex.push_back(gain * FastArg({x.real() * m_previous.real() + x.imag() * m_previous.imag(),
                                            x.imag() * m_previous.real() - x.real() * m_previous.imag()}));
        m_previous = x;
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
