#pragma once

#include "sdr/FirDecimator.h"
#include "sdr/Liquid.h"

#include <cstdint>
#include <vector>

// The multiplex into stereo sound: the 19 kHz pilot locked by a PLL, the
// difference signal from the 38 kHz subcarrier at twice the pilot's phase,
// de-emphasis, and the rate of the sound output.
//
// The blend and the gain move towards what they are set to over a few
// milliseconds, so neither a weakening station nor a mute clicks.
class StereoDecoder {
public:
    static constexpr unsigned OutputRate = 48'000;

    explicit StereoDecoder(double deemphasisSeconds);
    ~StereoDecoder();
    StereoDecoder(const StereoDecoder&) = delete;
    StereoDecoder& operator=(const StereoDecoder&) = delete;

    void Reset();
    // 0 plays mono, 1 full stereo.
    void SetBlend(float stereo) { m_blendTarget = stereo; }
    // 0 mutes, 1 plays.
    void SetGain(float gain) { m_gainTarget = gain; }
    // Appends interleaved 16-bit left and right frames at OutputRate.
    void Process(const float* multiplex, std::size_t count, std::vector<std::int16_t>& frames);

    bool PilotLocked() const;

private:
    void Output(float sum, float difference, std::vector<std::int16_t>& frames);

    // The pilot's oscillator as a turning phasor, so that following it
    // takes no sine or arctangent of the library's.
    Sample m_pilot{1, 0};
    float m_pilotFrequency = 0;
    Sample m_pilotError{};
    Sample m_pilotLevel{};
    float m_deemphasis;
    float m_sumState = 0;
    float m_differenceState = 0;
    std::vector<float> m_sum;
    std::vector<float> m_difference;
    FirDecimator m_audio;
    rresamp_rrrf m_leftRate;
    rresamp_rrrf m_rightRate;
    float m_left[4] = {};
    float m_right[4] = {};
    unsigned m_rateHeld = 0;
    float m_blend = 0;
    float m_blendTarget = 1;
    float m_gain = 0;
    float m_gainTarget = 1;
};
