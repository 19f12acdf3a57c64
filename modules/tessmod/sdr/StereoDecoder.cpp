#include "sdr/FastArg.h"
#include "sdr/FmChannel.h"
#include "sdr/LowPass.h"
#include "sdr/StereoDecoder.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double PilotHz = 19'000;
// The sound reaches 15 kHz; the pilot at 19 kHz must be gone from it.
constexpr double AudioHz = 15'000;
constexpr double AudioStopHz = 18'500;
constexpr float StopBandDb = 60;
// 256 kHz to 64 kHz through a filter that only stops what would fold onto
// the sound, then 3/4 to the output's 48 kHz through the sharp one, which
// so runs at the lower rate.
constexpr unsigned AudioDecimation = 4;
constexpr double AudioRate = FmChannel::MultiplexRate / AudioDecimation;
constexpr unsigned RateUp = 3;
constexpr unsigned RateDown = 4;
// The pilot's error is smoothed over ~1 ms before it steers the PLL, whose
// loop settles in a few milliseconds; the lock is judged over ~50 ms.
constexpr float ErrorSmoothing = 0.005f;
constexpr float PhaseGain = 7e-4f;
constexpr float FrequencyGain = 5e-7f;
constexpr float LevelSmoothing = 1.0f / (FmChannel::MultiplexRate * 0.05f);
// A pilot of a tenth of the deviation reads 0.05 here; under 0.015 there is
// none worth locking to.
constexpr float LockLevel = 0.015f;
// Samples between two steerings of the loop: 62 µs, against the loop's
// milliseconds.
constexpr std::size_t LoopEvery = 16;
// About 5 ms from one blend or gain to another: the blend moves at the
// 64 kHz rate, the gain at the output's.
constexpr float BlendGlide = static_cast<float>(1 / (AudioRate * 0.005));
constexpr float GainGlide = 1.0f / (StereoDecoder::OutputRate * 0.005f);

constexpr auto PilotStep = static_cast<float>(2 * M_PI * PilotHz / FmChannel::MultiplexRate);
const Sample PilotTurn = std::polar(1.0f, PilotStep);

rresamp_rrrf OutputRateFilter()
{
    // The filter runs at three times the 64 kHz, as the resampler's three
    // phases of it; each phase passes 0 Hz with gain 1.
    const std::size_t semiLength = (LowPassLength(AudioHz, AudioStopHz, AudioRate, StopBandDb) + 1) / 2;
    std::vector<float> taps = LowPass(AudioHz, AudioStopHz, AudioRate * RateUp, StopBandDb, RateUp,
                                      2 * RateUp * semiLength);
    return rresamp_rrrf_create(RateUp, RateDown, static_cast<unsigned>(semiLength), taps.data());
}

}

StereoDecoder::StereoDecoder(double deemphasisSeconds)
    : m_deemphasis(static_cast<float>(1 - std::exp(-1 / (deemphasisSeconds * FmChannel::MultiplexRate)))),
      m_audio(LowPass(AudioHz, AudioRate - AudioStopHz, FmChannel::MultiplexRate, StopBandDb), AudioDecimation),
      m_leftRate(OutputRateFilter()), m_rightRate(OutputRateFilter())
{
    Reset();
}

StereoDecoder::~StereoDecoder()
{
    rresamp_rrrf_destroy(m_leftRate);
    rresamp_rrrf_destroy(m_rightRate);
}

void StereoDecoder::Reset()
{
    m_pilot = {1, 0};
    m_pilotFrequency = PilotStep;
    m_pilotError = {};
    m_pilotLevel = {};
    m_sumState = 0;
    m_differenceState = 0;
    m_audio.Reset();
    rresamp_rrrf_reset(m_leftRate);
    rresamp_rrrf_reset(m_rightRate);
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
    m_sum.resize(count);
    m_difference.resize(count);
    for (std::size_t start = 0; start < count; start += LoopEvery) {
        // The loop is steered once every few samples: the error, smoothed
        // over a millisecond, changes little in between, and each sample
        // then only turns the oscillator by the same step.
        const float error = FastArg(m_pilotError);
        m_pilotFrequency += LoopEvery * FrequencyGain * error;
        // The step is the pilot's own and a correction of well under a
        // hundredth of a radian, whose turn its series' first terms give.
        const float correction = m_pilotFrequency + PhaseGain * error - PilotStep;
        const Sample turn = PilotTurn * Sample(1 - correction * correction / 2,
                                               correction * (1 - correction * correction / 6));
        const std::size_t end = std::min(count, start + LoopEvery);
        for (std::size_t i = start; i < end; ++i) {
            const float x = multiplex[i];
            // Locked, the oscillator runs a quarter turn behind the pilot
            // (sin φ); the subcarrier is sin 2φ = -sin 2θ.
            const Sample oscillator = m_pilot;
            const Sample mixed(x * oscillator.real(), -x * oscillator.imag());
            m_pilotError += ErrorSmoothing * (mixed - m_pilotError);
            m_pilotLevel += LevelSmoothing * (mixed - m_pilotLevel);
            m_pilot = {oscillator.real() * turn.real() - oscillator.imag() * turn.imag(),
                       oscillator.real() * turn.imag() + oscillator.imag() * turn.real()};
            const float subcarrier = -2 * oscillator.imag() * oscillator.real();
            m_sumState += m_deemphasis * (x - m_sumState);
            m_differenceState += m_deemphasis * (2 * subcarrier * x - m_differenceState);
            m_sum[i] = m_sumState;
            m_difference[i] = m_differenceState;
        }
        m_pilot *= 1.5f - 0.5f * std::norm(m_pilot);
    }
    const std::size_t audio = m_audio.Process(m_sum.data(), m_difference.data(), count);
    for (std::size_t i = 0; i < audio; ++i)
        Output(m_sum[i], m_difference[i], frames);
}

void StereoDecoder::Output(float sum, float difference, std::vector<std::int16_t>& frames)
{
    const float blendTarget = PilotLocked() ? m_blendTarget : 0;
    m_blend += std::clamp(blendTarget - m_blend, -BlendGlide, BlendGlide);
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
        m_gain += std::clamp(m_gainTarget - m_gain, -GainGlide, GainGlide);
        frames.push_back(static_cast<std::int16_t>(std::clamp(left[i] * m_gain, -1.0f, 1.0f) * 32767));
        frames.push_back(static_cast<std::int16_t>(std::clamp(right[i] * m_gain, -1.0f, 1.0f) * 32767));
    }
}
