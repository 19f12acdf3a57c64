#include "sdr/HalfBand.h"
#include "sdr/Liquid.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numeric>

namespace {

// The highest response of the taps from half the rate less passHz to half
// the rate, in dB.
double StopBandPeakDb(const std::vector<float>& taps, double rate, double passHz)
{
    constexpr int Steps = 200;
    double peak = 0;
    for (int step = 0; step <= Steps; ++step) {
        const double frequency = 0.5 - passHz / rate * step / Steps;
        std::complex<double> sum;
        for (std::size_t i = 0; i < taps.size(); ++i)
            sum += static_cast<double>(taps[i]) * std::polar(1.0, -2 * M_PI * frequency * static_cast<double>(i));
        peak = std::max(peak, std::abs(sum));
    }
    return 20 * std::log10(peak);
}

std::vector<float> OddTaps(const std::vector<float>& taps)
{
    std::vector<float> odd;
    for (std::size_t i = 1; i < taps.size(); i += 2)
        odd.push_back(taps[i]);
    return odd;
}

}

HalfBand::HalfBand(const std::vector<float>& taps)
    : m_odd(OddTaps(taps), 1), m_centre(taps[taps.size() / 2]), m_delay((taps.size() - 1) / 4)
{
    Reset();
}

void HalfBand::Reset()
{
    m_odd.Reset();
    m_evenFirst.assign(m_delay, 0.0f);
    m_evenSecond.assign(m_delay, 0.0f);
    // Output k comes with sample 2k, as liquid-dsp's decimators give theirs:
    // the samples pair up as 2k - 1 and 2k, the first pair with a zero.
    m_holding = true;
    m_heldFirst = 0;
    m_heldSecond = 0;
}

std::size_t HalfBand::Process(float* first, float* second, std::size_t count)
{
    // Output k takes the odd samples 2k - 1, 2k - 3 ... through the odd
    // taps and the even sample 2k - 2m through the centre tap. The odd
    // samples are gathered over the input's start, the even ones after the
    // last m.
    if (count == 0)
        return 0;
    const std::size_t pairs = (count + (m_holding ? 1 : 0)) / 2;
    m_evenFirst.resize(m_delay + pairs);
    m_evenSecond.resize(m_delay + pairs);
    float* evenFirst = m_evenFirst.data() + m_delay;
    float* evenSecond = m_evenSecond.data() + m_delay;
    std::size_t i = 0;
    std::size_t pair = 0;
    if (m_holding) {
        evenFirst[0] = first[0];
        evenSecond[0] = second[0];
        first[0] = m_heldFirst;
        second[0] = m_heldSecond;
        i = 1;
        pair = 1;
    }
    for (; i + 1 < count; i += 2, ++pair) {
        evenFirst[pair] = first[i + 1];
        evenSecond[pair] = second[i + 1];
        first[pair] = first[i];
        second[pair] = second[i];
    }
    m_holding = i < count;
    if (m_holding) {
        m_heldFirst = first[i];
        m_heldSecond = second[i];
    }
    m_odd.Process(first, second, pairs);
    for (std::size_t k = 0; k < pairs; ++k) {
        first[k] += m_centre * m_evenFirst[k];
        second[k] += m_centre * m_evenSecond[k];
    }
    m_evenFirst.erase(m_evenFirst.begin(), m_evenFirst.begin() + static_cast<long>(pairs));
    m_evenSecond.erase(m_evenSecond.begin(), m_evenSecond.begin() + static_cast<long>(pairs));
    return pairs;
}

std::vector<float> HalfBand::Design(double rate, double passHz, float stopDb)
{
    // Kaiser-windowed, as the other filters (liquid-dsp's equiripple
    // half-band design leaks its search's memory), as short as reaches
    // stopDb over the stop band, which the estimate of the length for a
    // transition does not promise for a half-band filter.
    std::vector<float> taps;
    for (unsigned semiLength = 1; taps.empty() || StopBandPeakDb(taps, rate, passHz) > -stopDb; ++semiLength) {
        taps.resize(4 * semiLength + 1);
        liquid_firdes_kaiser(static_cast<unsigned>(taps.size()), 0.25f, stopDb, 0, taps.data());
        // Unity gain at 0 Hz; the taps that are zero in theory are so in
        // fact.
        const float sum = std::accumulate(taps.begin(), taps.end(), 0.0f);
        for (std::size_t i = 0; i < taps.size(); ++i) {
            const bool zero = i != taps.size() / 2 && (i - taps.size() / 2) % 2 == 0;
            taps[i] = zero ? 0 : taps[i] / sum;
        }
    }
    return taps;
}
