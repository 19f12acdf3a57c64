#include "sdr/DotProduct.h"
#include "sdr/FirDecimator.h"

#include <algorithm>

namespace {

// The dot product runs four taps at a time: the filter is lengthened to a
// multiple of four with zero taps on its oldest samples.
constexpr std::size_t TapMultiple = 4;

}

FirDecimator::FirDecimator(const std::vector<float>& taps, unsigned factor)
    : m_taps((taps.size() + TapMultiple - 1) / TapMultiple * TapMultiple), m_factor(factor)
{
    // The newest sample comes last in the window, so the taps are reversed.
    std::reverse_copy(taps.begin(), taps.end(), m_taps.end() - static_cast<long>(taps.size()));
    Reset();
}

void FirDecimator::Reset()
{
    m_first.assign(m_taps.size() - 1, 0.0f);
    m_second.assign(m_taps.size() - 1, 0.0f);
    m_next = 0;
}

std::size_t FirDecimator::Process(float* first, float* second, std::size_t count)
{
    m_first.insert(m_first.end(), first, first + count);
    m_second.insert(m_second.end(), second, second + count);
    const std::size_t length = m_taps.size();
    std::size_t out = 0;
    for (; m_next + length <= m_first.size(); m_next += m_factor, ++out) {
        first[out] = DotProduct(m_taps.data(), m_first.data() + m_next, length);
        second[out] = DotProduct(m_taps.data(), m_second.data() + m_next, length);
    }
    m_first.erase(m_first.begin(), m_first.begin() + static_cast<long>(m_next));
    m_second.erase(m_second.begin(), m_second.begin() + static_cast<long>(m_next));
    m_next = 0;
    return out;
}
