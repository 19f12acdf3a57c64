#include "StationSweep.h"

#include <algorithm>

StationSweep::StationSweep(int bandLow, int bandHigh)
    : m_low(bandLow), m_high(bandHigh), m_done(bandHigh <= bandLow), m_last(bandLow)
{
}

void StationSweep::Follow(int frequency)
{
    if (m_done)
        return;
    // Until the scan has moved, the tuner still reads the start.
    if (!m_left) {
        if (frequency == m_high)
            return;
        m_left = true;
    }
    // Small steps back belong to a tuner settling on a station's centre;
    // only a drop of more than half the band is the edge gone over.
    if (2LL * (m_last - frequency) > 1LL * m_high - m_low)
        m_done = true;
    else
        m_last = std::max(m_last, frequency);
}

bool StationSweep::Landed(int frequency)
{
    if (m_done)
        return false;
    if (!m_left && frequency == m_high) {
        // Back at the start without a move: nothing to scan.
        m_done = true;
        return false;
    }
    Follow(frequency);
    const bool beyond = m_found ? frequency > m_lastFound : frequency != m_high;
    if (m_done || !beyond || frequency < m_low || frequency > m_high) {
        m_done = true;
        return false;
    }
    m_found = true;
    m_lastFound = frequency;
    // Nothing lies beyond the top.
    if (frequency == m_high)
        m_done = true;
    return true;
}

int StationSweep::Percent() const
{
    if (m_done)
        return 100;
    if (!m_left)
        return 0;
    return static_cast<int>(100LL * (m_last - m_low) / (m_high - m_low));
}
