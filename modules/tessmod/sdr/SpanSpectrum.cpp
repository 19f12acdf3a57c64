#include "sdr/SpanSpectrum.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double BinHz = 1'000;
// The RTL2832's decimation filter rolls off in the outer fifth of the span.
constexpr double UsableShare = 0.8;
constexpr double FloorPercentile = 0.2;
// The standard normal's quantile at that percentile, negated.
constexpr double FloorQuantileZ = 0.8416;

// Where the percentile of a bin averaged over frames of noise lies, as a
// share of its mean: such a bin's power follows a gamma distribution of
// shape frames (the Wilson-Hilferty approximation).
double PercentileOverMean(unsigned frames)
{
    const double n = std::max(frames, 1u);
    return std::pow(1 - 1 / (9 * n) - FloorQuantileZ / (3 * std::sqrt(n)), 3);
}

}

SpanSpectrum::SpanSpectrum(unsigned sampleRate)
    : m_sampleRate(sampleRate), m_size(static_cast<unsigned>(sampleRate / BinHz)), m_in(m_size), m_out(m_size),
      m_window(m_size), m_power(m_size),
      m_plan(fft_create_plan(m_size, m_in.data(), m_out.data(), LIQUID_FFT_FORWARD, 0))
{
    // Hann: a strong station's leakage stays near it instead of raising the
    // floor across the span.
    for (unsigned i = 0; i < m_size; ++i)
        m_window[i] = static_cast<float>(0.5 - 0.5 * std::cos(2 * M_PI * i / m_size));
}

SpanSpectrum::~SpanSpectrum()
{
    fft_destroy_plan(m_plan);
}

void SpanSpectrum::Clear()
{
    std::fill(m_power.begin(), m_power.end(), 0.0);
    m_frames = 0;
    m_held = 0;
}

// Sources hand over blocks of whatever size their transfers have: a frame
// straddling two of them still counts, so a look takes no longer than its
// frames' worth of samples.
void SpanSpectrum::Add(const Sample* samples, std::size_t count)
{
    while (count > 0) {
        const std::size_t taken = std::min<std::size_t>(count, m_size - m_held);
        for (std::size_t i = 0; i < taken; ++i)
            m_in[m_held + i] = samples[i] * m_window[m_held + i];
        samples += taken;
        count -= taken;
        m_held += static_cast<unsigned>(taken);
        if (m_held < m_size)
            return;
        m_held = 0;
        fft_execute(m_plan);
        for (unsigned i = 0; i < m_size; ++i)
            m_power[i] += std::norm(m_out[i]);
        ++m_frames;
    }
}

double SpanSpectrum::UsableHalfSpanHz() const
{
    return m_sampleRate * UsableShare / 2;
}

unsigned SpanSpectrum::Bin(double offsetHz) const
{
    const long bin = std::lround(offsetHz / BinHz);
    return static_cast<unsigned>((bin % static_cast<long>(m_size) + m_size) % m_size);
}

double SpanSpectrum::NoiseFloor() const
{
    std::vector<double> usable;
    const double half = UsableHalfSpanHz();
    for (double offset = -half; offset <= half; offset += BinHz) {
        // The DC spike is the dongle's own.
        if (std::abs(offset) > 2 * BinHz)
            usable.push_back(m_power[Bin(offset)]);
    }
    if (usable.empty())
        return 0;
    const auto nth = usable.begin() + static_cast<long>(usable.size() * FloorPercentile);
    std::nth_element(usable.begin(), nth, usable.end());
    return *nth / PercentileOverMean(m_frames);
}

double SpanSpectrum::ChannelSnrDb(double offsetHz) const
{
    const double floor = NoiseFloor();
    double power = 0;
    unsigned bins = 0;
    for (double offset = -ChannelHalfWidthHz; offset < ChannelHalfWidthHz; offset += BinHz, ++bins)
        power += m_power[Bin(offsetHz + offset)];
    const double noise = floor * bins;
    if (noise <= 0)
        return power > 0 ? 100 : 0;
    return 10 * std::log10(std::max(power - noise, noise * 1e-3) / noise);
}

double SpanSpectrum::PowerCentre(double offsetHz, double searchHz) const
{
    const double floor = NoiseFloor();
    double weighted = 0;
    double total = 0;
    for (double offset = -searchHz; offset <= searchHz; offset += BinHz) {
        const double excess = std::max(m_power[Bin(offsetHz + offset)] - floor, 0.0);
        weighted += excess * offset;
        total += excess;
    }
    return total > 0 ? offsetHz + weighted / total : offsetHz;
}
