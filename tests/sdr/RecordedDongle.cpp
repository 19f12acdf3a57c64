/*
 * Emulates a dongle from a looped recording using overlap-save filtering. The constructor draws
 * noise spectra. Retune derives three things from the tuning: a frequency-domain filter for the
 * part of the recording the tuned span covers, a second one for the noise that fills the rest, and
 * a per-sample rotation that moves the recording by the tuning offset. Apply changes settings and
 * retunes after each handled command. Block shifts the next samples, filters them, adds noise,
 * decimates, applies gain and AGC, and quantises to bytes. Apply, Block and Rate share one mutex,
 * so a block is never made from a half-built filter.
 */
#include "RecordedDongle.h"

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <map>
#include <numbers>

namespace {

// The recording sounds as it was written at this tuner gain, which the
// automatic gain also keeps.
constexpr int RecordedGain = 297;
// What the RTL2832's digital AGC brings the level of each of I and Q to,
// within the range of its gain, and how fast it follows.
constexpr double AgcRms = 32;
constexpr double AgcLowest = 1.0 / 8;
constexpr double AgcHighest = 8;
// Each block moves the AGC factor a tenth of the way toward its target, clamped between 1/8 and 8.
constexpr double AgcSpeed = 0.1;
// Rates a dongle accepts.
constexpr std::pair<unsigned, unsigned> RateRanges[] = {{225'001, 300'000}, {900'001, 3'200'000}};
// Overlap-save: transforms of TransformSize samples through a filter of
// FilterTaps taps give BlockSize new samples, 3.75 ms at 2.048 Msps, so a
// tune is heard within a block, as on a dongle.
constexpr std::size_t TransformSize = 8192;
constexpr std::size_t FilterTaps = 513;
// Each transform reuses the last FilterTaps - 1 = 512 samples of the previous block, whose outputs
// wrap around, so only 8192 - 513 + 1 = 7680 outputs per transform are new and valid.
constexpr std::size_t BlockSize = TransformSize - FilterTaps + 1;
// Noise beyond the recorded span comes from spectra of noise drawn at the
// start, one picked at random for each block: drawing it afresh for every
// block would cost more than all the rest.
constexpr std::size_t NoiseSpectra = 32;

const std::map<std::uint8_t, const char*> CommandNames = {
    {0x01, "set_freq"}, {0x02, "set_sample_rate"}, {0x03, "set_gain_mode"}, {0x04, "set_gain"},
    {0x05, "set_freq_correction"}, {0x06, "set_if_gain"}, {0x07, "set_test_mode"}, {0x08, "set_agc_mode"},
    {0x09, "set_direct_sampling"}, {0x0A, "set_offset_tuning"}, {0x0B, "set_rtl_xtal"}, {0x0C, "set_tuner_xtal"},
    {0x0D, "set_gain_by_index"}, {0x0E, "set_bias_tee"}};

std::string CommandName(std::uint8_t command)
{
    const auto known = CommandNames.find(command);
    if (known != CommandNames.end())
        return known->second;
    // A byte without a name logs as its hex code, e.g. 0x20 becomes "command_0x20".
    char name[16];
    std::snprintf(name, sizeof name, "command_0x%02x", command);
    return name;
}

}

// 29 gains in tenths of a dB; their count goes in the greeting header, and set_gain_by_index
// indexes this table.
const std::vector<int> RecordedDongle::R820TGains = {0, 9, 14, 27, 37, 77, 87, 125, 144, 157, 166, 197, 207, 229, 254,
                                                     280, 297, 328, 338, 364, 372, 386, 402, 421, 434, 439, 445, 480, 496};

RecordedDongle::RecordedDongle(const BandRecording& band, const std::vector<std::complex<float>>& recording, double ppmError,
                               double dc)
    : m_recording(recording), m_centre(band.centreHz), m_recordedRate(band.rate),
      // The recording's own noise: what was added and its 8-bit steps.
      m_noiseRms(std::sqrt(band.noiseRms * band.noiseRms + 1.0 / 12)), m_ppmError(ppmError), m_dc(dc),
      m_frequency(static_cast<std::uint32_t>(band.centreHz)), m_rate(band.rate), m_gain(RecordedGain),
      m_history(FilterTaps - 1), m_forward(TransformSize, true), m_backward(TransformSize, false)
{
    // Each noise block is TransformSize complex samples at the recording's noise rms, transformed
    // once here so that Block only multiplies a stored spectrum by the fill filter.
    std::normal_distribution<float> noise(0, static_cast<float>(m_noiseRms));
    for (std::size_t i = 0; i < NoiseSpectra; ++i) {
        for (std::complex<float>& sample : m_forward.In())
            sample = {noise(m_random), noise(m_random)};
        m_noiseSpectra.push_back(m_forward.Run());
    }
    // Builds the filters for the initial tuning, the recording's centre at its own rate, so Block
    // can run before any command arrives.
    Retune();
}

unsigned RecordedDongle::Rate() const
{
    const std::lock_guard hold(m_lock);
    return m_rate;
}

std::vector<std::complex<float>> RecordedDongle::BandPass(double low, double high)
{
    // A windowed ideal band-pass; every band gets the same delay, so the
    // recorded part and the noise beside it line up.
    const double rate = m_recordedRate;
    std::vector<std::complex<float>>& taps = m_forward.In();
    std::fill(taps.begin(), taps.end(), 0);
    for (std::size_t i = 0; i < FilterTaps; ++i) {
        // n runs from -256 to 256, so every band built here has the same 256-sample delay.
        const double n = static_cast<double>(i) - (FilterTaps - 1) / 2.0;
        std::complex<double> tap = (high - low) / rate;
        if (n != 0)
            tap = (std::polar(1.0, 2 * std::numbers::pi * high * n / rate) - std::polar(1.0, 2 * std::numbers::pi * low * n / rate)) /
                  std::complex<double>(0, 2 * std::numbers::pi * n);
        const double x = 2 * std::numbers::pi * static_cast<double>(i) / (FilterTaps - 1);
        const double blackman = 0.42 - 0.5 * std::cos(x) + 0.08 * std::cos(2 * x);
        // Dividing by TransformSize is the only scaling between Block's forward and backward
        // transforms; taps past FilterTaps stay zero, as overlap-save needs.
        taps[i] = std::complex<float>(tap * blackman / static_cast<double>(TransformSize));
    }
    return m_forward.Run();
}

void RecordedDongle::Retune()
{
    // The emulated crystal error less the client's correction, in ppm; e.g. 99.45 MHz with 50 ppm
    // error and no correction gives 99,454,972.5 Hz, about 5 kHz high.
    const double actual = m_frequency * (1 + (m_ppmError - m_correction) * 1e-6);
    const double shift = actual - static_cast<double>(m_centre);
    const double half = m_rate / 2.0;
    const double recordedHalf = m_recordedRate / 2.0;
    // An output offset f shows recorded offset f + shift, so the recorded part covers
    // -recordedHalf - shift to recordedHalf - shift, cut to ±half; e.g. both rates 2.048 Msps and
    // shift +600 kHz give -1024 to 424 kHz.
    const double low = std::max(-half, -recordedHalf - shift);
    const double high = std::min(half, recordedHalf - shift);
    // With no overlap the recorded filter is all zeros and only noise is heard.
    m_recordedBand = low < high ? BandPass(low, high) : std::vector<std::complex<float>>(TransformSize);
    m_fillBand.assign(TransformSize, 0);
    m_fillActive = false;
    // Fill noise goes below low and above high, each side clipped to ±half; an empty side is
    // skipped, and when the tuning misses the recording, one side spans the whole band.
    for (const auto& [a, b] : {std::pair{-half, std::min(low, half)}, std::pair{std::max(high, -half), half}}) {
        if (a < b) {
            const std::vector<std::complex<float>> band = BandPass(a, b);
            for (std::size_t k = 0; k < TransformSize; ++k)
                m_fillBand[k] += band[k];
            m_fillActive = true;
        }
    }
    // Rotating by -2π·shift/recordedRate per sample moves the recording down by shift; both
    // filters stop at ±m_rate/2, so decimating in Block folds nothing in from beyond.
    const double step = -2 * std::numbers::pi * shift / m_recordedRate;
    m_rotation.resize(BlockSize);
    for (std::size_t n = 0; n < BlockSize; ++n)
        m_rotation[n] = std::complex<float>(std::polar(1.0, step * static_cast<double>(n)));
    // m_rotation covers one block; m_phase, advanced by m_blockStep after each block, keeps the
    // rotation continuous across blocks.
    m_blockStep = std::polar(1.0, step * static_cast<double>(BlockSize));
}

std::vector<std::string> RecordedDongle::Apply(std::uint8_t command, std::uint32_t value)
{
    // Logged as signed, so a correction of -3 reads as -3.
    const auto signedValue = static_cast<std::int32_t>(value);
    std::vector<std::string> log{CommandName(command) + " " + std::to_string(signedValue)};
    const std::lock_guard hold(m_lock);
    switch (command) {
    case 0x01:
        m_frequency = value;
        break;
    case 0x02: {
        // The rate must divide the recorded rate, and its decimation must divide BlockSize, so
        // each block yields whole samples; e.g. 1,024,000 of 2,048,000 decimates by 2, while
        // 2,000,000 is refused without a retune.
        const bool whole = value > 0 && m_recordedRate % value == 0 && BlockSize % (m_recordedRate / value) == 0;
        const bool accepted = std::any_of(std::begin(RateRanges), std::end(RateRanges),
                                          [value](const auto& range) { return value >= range.first && value <= range.second; });
        if (!whole || !accepted) {
            log.push_back("refused sample_rate " + std::to_string(value) + ": this recording serves " +
                          std::to_string(m_recordedRate) + " divided by a whole number");
            return log;
        }
        m_rate = value;
        break;
    }
    case 0x03:
        m_manualGain = value != 0;
        break;
    case 0x04:
        // The nearest tuner gain; ties go to the lower one because min_element keeps the first.
        // E.g. 110 picks 125 (15 away) over 87 (23 away).
        m_gain = *std::min_element(R820TGains.begin(), R820TGains.end(),
                                   [signedValue](int a, int b) { return std::abs(a - signedValue) < std::abs(b - signedValue); });
        break;
    case 0x05:
        m_correction = signedValue;
        break;
    case 0x08:
        m_agc = value != 0;
        break;
    case 0x0D:
        // An index past the table leaves the gain as it was.
        if (value < R820TGains.size())
            m_gain = R820TGains[value];
        break;
    default:
        // Other commands are only logged and leave the filters alone.
        return log;
    }
    Retune();
    return log;
}

std::vector<std::uint8_t> RecordedDongle::Block()
{
    const std::lock_guard hold(m_lock);
    std::vector<std::complex<float>>& window = m_forward.In();
    // The window starts with the 512 samples kept from the previous block, then takes BlockSize
    // new ones, wrapping at the recording's end.
    std::copy(m_history.begin(), m_history.end(), window.begin());
    const auto phase = std::complex<float>(m_phase);
    for (std::size_t n = 0; n < BlockSize; ++n)
        window[FilterTaps - 1 + n] = m_recording[(m_position + n) % m_recording.size()] * m_rotation[n] * phase;
    std::copy(window.end() - static_cast<long>(FilterTaps - 1), window.end(), m_history.begin());
    m_position = (m_position + BlockSize) % m_recording.size();
    m_phase *= m_blockStep;
    // Renormalising keeps |m_phase| at 1 as rounding builds up over many blocks.
    m_phase /= std::abs(m_phase);

    const std::vector<std::complex<float>>& spectrum = m_forward.Run();
    std::vector<std::complex<float>>& shaped = m_backward.In();
    for (std::size_t k = 0; k < TransformSize; ++k)
        shaped[k] = spectrum[k] * m_recordedBand[k];
    if (m_fillActive) {
        const std::vector<std::complex<float>>& noise = m_noiseSpectra[m_random() % NoiseSpectra];
        for (std::size_t k = 0; k < TransformSize; ++k)
            shaped[k] += noise[k] * m_fillBand[k];
    }
    const std::vector<std::complex<float>>& filtered = m_backward.Run();

    const std::size_t decimation = m_recordedRate / m_rate;
    std::vector<std::complex<float>> samples;
    samples.reserve(BlockSize / decimation);
    // The first FilterTaps - 1 outputs are the wrapped part and are dropped; every decimation-th
    // of the rest is kept, 7680 / decimation samples.
    for (std::size_t n = FilterTaps - 1; n < TransformSize; n += decimation)
        samples.push_back(filtered[n]);
    // Gains are tenths of a dB, so the difference from RecordedGain over 200 is a power of ten for
    // amplitude; e.g. 157 gives 10^-0.7, -14 dB.
    double gain = m_manualGain ? std::pow(10.0, (m_gain - RecordedGain) / 200.0) : 1.0;
    if (m_agc) {
        double power = 0;
        for (const std::complex<float>& sample : samples)
            power += std::norm(sample);
        const double rms = std::sqrt(power / static_cast<double>(samples.size()) / 2) * gain;
        if (rms > 0)
            m_agcLevel = std::clamp(m_agcLevel + AgcSpeed * (AgcRms / rms - m_agcLevel), AgcLowest, AgcHighest);
        gain *= m_agcLevel;
    }
    std::vector<std::uint8_t> bytes;
    bytes.reserve(samples.size() * 2);
    const auto convert = [&](float value) {
        // Centres on 128 plus the converter offset, floors and clamps to 0..255, so strong signals
        // clip as an 8-bit converter does.
        return static_cast<std::uint8_t>(std::clamp(std::floor(value * gain + 128 + m_dc), 0.0, 255.0));
    };
    for (const std::complex<float>& sample : samples) {
        bytes.push_back(convert(sample.real()));
        bytes.push_back(convert(sample.imag()));
    }
    return bytes;
}
