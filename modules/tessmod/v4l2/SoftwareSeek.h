#pragma once

#include "TuningBand.h"

#include <cstdint>

// A scan done by the module itself: step along the band's raster, read the
// signal once the tuner has settled, and stop on a station: a signal at or
// above the threshold that the next step finds no stronger (a local peak).
//
// The scan first leaves the station it starts on: a strong signal counts
// only after a weak one or a rising one. A peak on a band edge does not
// count, since what lies beyond the edge is never heard and no broadcast
// channel sits on an edge. Once round the band without a station, the scan
// ends where it started.
class SoftwareSeek {
public:
    SoftwareSeek(TunerBand band, std::int32_t start, std::int32_t direction, std::uint16_t threshold);

    struct Move {
        // The frequency to tune next: the next step, or where the scan ends.
        std::int32_t frequency;
        bool done;
    };

    // Given the signal read where the tuner now is (first the start, then
    // each frequency this seek asked for), where to go.
    Move Next(std::uint16_t signal);

private:
    TunerBand m_band;
    std::int32_t m_start;
    std::int32_t m_direction;
    std::uint16_t m_threshold;
    std::int32_t m_at;
    std::int32_t m_stepsTaken = 0;
    bool m_started = false;
    bool m_armed = false;
    std::uint16_t m_previous = 0;
    bool m_haveCandidate = false;
    std::int32_t m_candidate = 0;
    std::uint16_t m_candidateSignal = 0;
};
