/*
 * Measures test sound in floats at full scale 1. ToneFrequency and ToneLevelDb read the
 * Hann-windowed transform at any frequency through WindowedAt, so a tone between FFT bins is
 * measured at its own frequency. ToneSnrDb instead sums Blackman-Harris FFT bins across 50 Hz to
 * 15 kHz. ToneLevelDb is only as exact as the frequency handed to it.
 */
#include "SoundMeasure.h"

#include "Fft.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <complex>
#include <numbers>

namespace {

constexpr double BandLowHz = 50;
constexpr double BandHighHz = 15000;
// The Blackman-Harris window's main lobe is four bins either side; a little
// more is left to the tone so none of it counts as noise.
constexpr long ToneBins = 6;

// The windowed transform of the sound at one frequency.
std::complex<double> WindowedAt(std::span<const float> sound, const std::vector<float>& window, double rate, double hz)
{
    // Turning the phasor by this step each sample avoids a sine and cosine per sample; window must
    // be at least as long as sound.
    const std::complex<double> step = std::polar(1.0, -2 * std::numbers::pi * hz / rate);
    std::complex<double> phasor = 1;
    std::complex<double> sum = 0;
    for (std::size_t i = 0; i < sound.size(); ++i) {
        sum += static_cast<double>(window[i]) * static_cast<double>(sound[i]) * phasor;
        phasor *= step;
        // Keeps the rotation's rounding from growing over a long sound.
        if (i % 1024 == 1023)
            phasor /= std::abs(phasor);
    }
    return sum;
}

// Periodic form, divided by size rather than size - 1, so window[0] is about 0.00006.
std::vector<float> BlackmanHarris(std::size_t size)
{
    std::vector<float> window(size);
    for (std::size_t i = 0; i < size; ++i) {
        const double x = 2 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(size);
        window[i] = static_cast<float>(0.35875 - 0.48829 * std::cos(x) + 0.14128 * std::cos(2 * x) - 0.01168 * std::cos(3 * x));
    }
    return window;
}

std::vector<std::complex<float>> Windowed(std::span<const float> sound, const std::vector<float>& window, std::size_t size)
{
    // Zero-pads to size, or keeps only the first size samples when the sound is longer.
    std::vector<std::complex<float>> windowed(size);
    for (std::size_t i = 0; i < std::min(size, sound.size()); ++i)
        windowed[i] = sound[i] * window[i];
    return windowed;
}

}

StereoSound SplitStereo(std::span<const std::int16_t> interleaved)
{
    StereoSound sound;
    // An odd last sample is dropped, and -32768 maps to exactly -1.
    for (std::size_t i = 0; i + 1 < interleaved.size(); i += 2) {
        sound.left.push_back(static_cast<float>(interleaved[i]) / 32768.0f);
        sound.right.push_back(static_cast<float>(interleaved[i + 1]) / 32768.0f);
    }
    return sound;
}

double ToneFrequency(std::span<const float> sound, double rate, double nearHz, double searchHz)
{
    if (sound.empty())
        return 0;
    const std::vector<float> window = HannWindow(sound.size());
    // The nearest bin of a transform padded to twice the length, then the
    // peak of the windowed transform between its neighbours.
    const std::size_t size = std::bit_ceil(sound.size() * 2);
    const std::vector<std::complex<float>> spectrum = Fft(Windowed(sound, window, size));
    const double binHz = rate / static_cast<double>(size);
    const auto first = static_cast<std::size_t>(std::max(1.0, (nearHz - searchHz) / binHz));
    const auto last = std::min(size / 2, static_cast<std::size_t>((nearHz + searchHz) / binHz));
    std::size_t peak = first;
    for (std::size_t k = first; k <= last; ++k)
        if (std::norm(spectrum[k]) > std::norm(spectrum[peak]))
            peak = k;
    double low = (static_cast<double>(peak) - 1) * binHz;
    double high = (static_cast<double>(peak) + 1) * binHz;
    // Golden-section search of |WindowedAt| between the peak's neighbours: each round keeps the
    // side holding the larger inner value and shrinks the span by 0.618. About 16 rounds take it
    // from 0.18 Hz to 0.0001 Hz.
    const double golden = (std::sqrt(5.0) - 1) / 2;
    while (high - low > 1e-4) {
        const double a = high - golden * (high - low);
        const double b = low + golden * (high - low);
        if (std::abs(WindowedAt(sound, window, rate, a)) > std::abs(WindowedAt(sound, window, rate, b)))
            high = b;
        else
            low = a;
    }
    return (low + high) / 2;
}

double ToneLevelDb(std::span<const float> sound, double rate, double hz)
{
    const std::vector<float> window = HannWindow(sound.size());
    double windowSum = 0;
    for (float w : window)
        windowSum += w;
    // A sine of amplitude A at its own frequency sums to A/2 times the window's sum, so this gives
    // A back: 1 is 0 dB and 0.01 is -40 dB.
    const double amplitude = 2 * std::abs(WindowedAt(sound, window, rate, hz)) / windowSum;
    return 20 * std::log10(amplitude);
}

double ToneSnrDb(std::span<const float> sound, double rate, double hz)
{
    const std::size_t size = std::bit_floor(sound.size());
    const std::vector<std::complex<float>> spectrum = Fft(Windowed(sound, BlackmanHarris(size), size));
    const double binHz = rate / static_cast<double>(size);
    // With 131072 samples at 48 kHz a bin is about 0.366 Hz, so the band is bins 137 to 40960 and
    // a 1000 Hz tone counts bins 2725 to 2737.
    const long toneBin = std::lround(hz / binHz);
    double tone = 0;
    double rest = 0;
    for (auto k = static_cast<long>(std::ceil(BandLowHz / binHz)); k <= static_cast<long>(BandHighHz / binHz); ++k) {
        const double power = std::norm(spectrum[static_cast<std::size_t>(k)]);
        if (std::abs(k - toneBin) <= ToneBins)
            tone += power;
        else
            rest += power;
    }
    return 10 * std::log10(tone / rest);
}

double DeemphasisDb(double hz, double tauSeconds)
{
    // First-order low-pass magnitude in dB: at 1000 Hz and 50 µs x is 0.314, giving -0.409 dB.
    const double x = 2 * std::numbers::pi * hz * tauSeconds;
    return -10 * std::log10(1 + x * x);
}
