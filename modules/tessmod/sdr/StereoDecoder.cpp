#include "sdr/FmChannel.h"
#include "sdr/StereoDecoder.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double PilotHz = 19'000;
// The sound reaches 15 kHz; the pilot at 19 kHz must be gone from it.
constexpr double AudioHz = 15'000;
constexpr double AudioStopHz = 18'500;
constexpr float StopBandDb = 60;
// 256 kHz to 32 kHz, then 3/2 to the output's 48 kHz.
constexpr unsigned AudioDecimation = 8;
constexpr unsigned RateUp = 3;
constexpr unsigned RateDown = 2;
// The pilot's error is smoothed over ~1 ms before it steers the PLL, whose
// loop settles in a few milliseconds; the lock is judged over ~50 ms.
constexpr float ErrorSmoothing = 0.005f;
constexpr float PhaseGain = 7e-4f;
constexpr float FrequencyGain = 5e-7f;
constexpr float LevelSmoothing = 1.0f / (FmChannel::MultiplexRate * 0.05f);
// A pilot of a tenth of the deviation reads 0.05 here; under 0.015 there is
// none worth locking to.
constexpr float LockLevel = 0.015f;
// Per output sample: about 5 ms from one blend or gain to another.
constexpr float Glide = 1.0f / (StereoDecoder::OutputRate * 0.005f);

}

StereoDecoder::StereoDecoder(double deemphasisSeconds)
    : m_deemphasis(static_cast<float>(1 - std::exp(-1 / (deemphasisSeconds * FmChannel::MultiplexRate)))),
      m_sum(AudioDecimation), m_difference(AudioDecimation)
{
    const float transition = static_cast<float>((AudioStopHz - AudioHz) / FmChannel::MultiplexRate);
    const unsigned length = estimate_req_filter_len(transition, StopBandDb);
    std::vector<float> taps(length);
    liquid_firdes_kaiser(length, static_cast<float>((AudioHz + AudioStopHz) / 2 / FmChannel::MultiplexRate),
                         StopBandDb, 0, taps.data());
    float total = 0;
    for (float tap : taps)
        total += tap;
    for (float& tap : taps)
        tap /= total;
    m_sumFilter = firdecim_rrrf_create(AudioDecimation, taps.data(), length);
    m_differenceFilter = firdecim_rrrf_create(AudioDecimation, taps.data(), length);
    m_leftRate = rresamp_rrrf_create_default(RateUp, RateDown);
    m_rightRate = rresamp_rrrf_create_default(RateUp, RateDown);
    // The resampler's own scale leaves the sound sqrt(3/2) too quiet.
    for (rresamp_rrrf rate : {m_leftRate, m_rightRate}) {
        float scale = 1;
        rresamp_rrrf_get_scale(rate, &scale);
        rresamp_rrrf_set_scale(rate, scale * std::sqrt(static_cast<float>(RateUp) / RateDown));
    }
    Reset();
}

StereoDecoder::~StereoDecoder()
{
    firdecim_rrrf_destroy(m_sumFilter);
    firdecim_rrrf_destroy(m_differenceFilter);
    rresamp_rrrf_destroy(m_leftRate);
    rresamp_rrrf_destroy(m_rightRate);
}

void StereoDecoder::Reset()
{
    m_pilotPhase = 0;
    m_pilotFrequency = static_cast<float>(2 * M_PI * PilotHz / FmChannel::MultiplexRate);
    m_pilotError = {};
    m_pilotLevel = {};
    m_sumState = 0;
    m_differenceState = 0;
    firdecim_rrrf_reset(m_sumFilter);
    firdecim_rrrf_reset(m_differenceFilter);
    rresamp_rrrf_reset(m_leftRate);
    rresamp_rrrf_reset(m_rightRate);
    m_held = 0;
    m_rateHeld = 0;
    m_blend = 0;
    m_gain = 0;
}

bool StereoDecoder::PilotLocked() const
{
    return m_pilotLevel.real() > LockLevel && m_pilotLevel.real() > 2 * std::abs(m_pilotLevel.imag());
}

void StereoDecoder::Process(const float* multiplex, std::size_t count, std::vector<std::int16_t>& frames)
{
    for (std::size_t i = 0; i < count; ++i) {
        const float x = multiplex[i];
        // Locked, the oscillator runs a quarter turn behind the pilot
        // (sin φ); the subcarrier is sin 2φ = -sin 2θ.
        const Sample oscillator = std::polar(1.0f, m_pilotPhase);
        const Sample mixed = x * std::conj(oscillator);
        m_pilotError += ErrorSmoothing * (mixed - m_pilotError);
        m_pilotLevel += LevelSmoothing * (mixed - m_pilotLevel);
        const float error = std::arg(m_pilotError);
        m_pilotFrequency += FrequencyGain * error;
        m_pilotPhase = std::remainder(m_pilotPhase + m_pilotFrequency + PhaseGain * error,
                                      static_cast<float>(2 * M_PI));
        const float subcarrier = -2 * oscillator.imag() * oscillator.real();

        m_sumState += m_deemphasis * (x - m_sumState);
        m_differenceState += m_deemphasis * (2 * subcarrier * x - m_differenceState);
        m_sum[m_held] = m_sumState;
        m_difference[m_held] = m_differenceState;
        if (++m_held < AudioDecimation)
            continue;
        m_held = 0;
        float sum = 0;
        float difference = 0;
        firdecim_rrrf_execute(m_sumFilter, m_sum.data(), &sum);
        firdecim_rrrf_execute(m_differenceFilter, m_difference.data(), &difference);
        Output(sum, difference, frames);
    }
}

void StereoDecoder::Output(float sum, float difference, std::vector<std::int16_t>& frames)
{
    const float blendTarget = PilotLocked() ? m_blendTarget : 0;
    m_blend += std::clamp(blendTarget - m_blend, -Glide, Glide);
    m_left[m_rateHeld] = sum + m_blend * difference;
    m_right[m_rateHeld] = sum - m_blend * difference;
    if (++m_rateHeld < RateDown)
        return;
    m_rateHeld = 0;
    float left[RateUp];
    float right[RateUp];
    rresamp_rrrf_execute(m_leftRate, m_left, left);
    rresamp_rrrf_execute(m_rightRate, m_right, right);
    for (unsigned i = 0; i < RateUp; ++i) {
        m_gain += std::clamp(m_gainTarget - m_gain, -Glide, Glide);
        frames.push_back(static_cast<std::int16_t>(std::clamp(left[i] * m_gain, -1.0f, 1.0f) * 32767));
        frames.push_back(static_cast<std::int16_t>(std::clamp(right[i] * m_gain, -1.0f, 1.0f) * 32767));
    }
}
