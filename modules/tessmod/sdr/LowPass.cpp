/*
 * Designs low-pass taps with liquid-dsp's Kaiser window, then scales them so their sum, which is
 * the response at 0 Hz, equals the asked gain.
 */
#include "sdr/Liquid.h"
#include "sdr/LowPass.h"

#include <numeric>

std::vector<float> LowPass(double passHz, double stopHz, double rate, float stopDb, float gain, std::size_t length)
{
    std::vector<float> taps(length > 0 ? length : LowPassLength(passHz, stopHz, rate, stopDb));
    // The cutoff sits midway through the transition, as a fraction of the rate. For example, 2.4
    // and 12 kHz at 256 kHz give 0.028125.
    liquid_firdes_kaiser(static_cast<unsigned>(taps.size()), static_cast<float>((passHz + stopHz) / 2 / rate), stopDb,
                         0, taps.data());
    const float sum = std::accumulate(taps.begin(), taps.end(), 0.0f);
    for (float& tap : taps)
        tap *= gain / sum;
    return taps;
}

std::size_t LowPassLength(double passHz, double stopHz, double rate, float stopDb)
{
    return estimate_req_filter_len(static_cast<float>((stopHz - passHz) / rate), stopDb);
}
