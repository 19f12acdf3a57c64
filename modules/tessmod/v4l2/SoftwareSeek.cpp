/*
 * Chooses the next frequency for the module's own scan. The first signal read, taken at the start,
 * only decides whether the scan begins armed. Each later reading can mark a candidate; the next
 * reading that is no stronger ends the scan on it. For example, with a threshold of 0x6000,
 * readings of 0x7000 and then 0x6800 end the scan on the first of those two frequencies.
 */
#include "SoftwareSeek.h"

SoftwareSeek::SoftwareSeek(TunerBand band, std::int32_t start, std::int32_t direction, std::uint16_t threshold)
    : m_band(band), m_start(start), m_direction(direction), m_threshold(threshold), m_at(start)
{
}

SoftwareSeek::Move SoftwareSeek::Next(std::uint16_t signal)
{
    if (!m_started) {
        m_started = true;
        m_armed = signal < m_threshold;
    } else {
        if (m_haveCandidate && signal <= m_candidateSignal)
            return {m_candidate, true};
        const bool strong = signal >= m_threshold;
        const bool onEdge = m_at == m_band.low || m_at == m_band.high;
        if (strong && !onEdge && (m_armed || signal > m_previous)) {
            m_haveCandidate = true;
            m_candidate = m_at;
            m_candidateSignal = signal;
        }
        // Once armed, the scan stays armed; a weak or rising reading arms it.
        m_armed = m_armed || !strong || signal > m_previous;
    }
    m_previous = signal;

    // After one step per raster position without a station, the scan returns to the start.
    if (m_stepsTaken >= RasterSize(m_band))
        return {m_start, true};
    m_at = NeighbourOnRaster(m_band, m_at, m_direction);
    ++m_stepsTaken;
    return {m_at, false};
}
