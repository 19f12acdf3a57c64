#include "RateConverter.h"

// liquid.h uses C's complex types unless told that C++'s stand in for them.
#include <complex>
#include <liquid/liquid.h>

#include <algorithm>
#include <cmath>

namespace {

// Far below what 16-bit samples resolve near the band's edges, and cheap
// enough for a stereo loop at 96 kHz.
constexpr float StopBandAttenuationDb = 80.0f;

msresamp_rrrf Resampler(void* resampler)
{
    return static_cast<msresamp_rrrf>(resampler);
}

}

RateConverter::RateConverter(unsigned fromRate, unsigned toRate, unsigned channels)
    : m_ratio(static_cast<double>(toRate) / fromRate), m_channels(channels)
{
    for (unsigned channel = 0; channel < channels; ++channel)
        m_resamplers.push_back(msresamp_rrrf_create(static_cast<float>(m_ratio), StopBandAttenuationDb));
}

RateConverter::~RateConverter()
{
    for (void* resampler : m_resamplers)
        msresamp_rrrf_destroy(Resampler(resampler));
}

void RateConverter::Convert(const std::int16_t* frames, std::size_t count, std::vector<std::int16_t>& converted)
{
    // Every channel's resampler gets as many samples and so gives as many
    // back: the frames stay whole.
    m_in.resize(count);
    m_out.resize(static_cast<std::size_t>(std::ceil(1 + 2 * m_ratio * static_cast<double>(count))));
    unsigned produced = 0;
    for (unsigned channel = 0; channel < m_channels; ++channel) {
        for (std::size_t i = 0; i < count; ++i)
            m_in[i] = frames[i * m_channels + channel];
        msresamp_rrrf_execute(Resampler(m_resamplers[channel]), m_in.data(), static_cast<unsigned>(count),
                              m_out.data(), &produced);
        if (channel == 0)
            converted.assign(static_cast<std::size_t>(produced) * m_channels, 0);
        for (unsigned i = 0; i < produced; ++i) {
            const float sample = std::clamp(std::round(m_out[i]), -32768.0f, 32767.0f);
            converted[i * m_channels + channel] = static_cast<std::int16_t>(sample);
        }
    }
}
