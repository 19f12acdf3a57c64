#include "sdr/FastArg.h"
#include "sdr/FirDecimator.h"
#include "sdr/FmChannel.h"
#include "sdr/FrequencyShift.h"
#include "sdr/HalfBand.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <vector>

namespace {

// Chunks of 0 to 40 samples, as a stream may hand them over, so that every
// filter's carry from one call to the next is crossed many times.
std::vector<std::size_t> Chunks(std::size_t total, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::size_t> size(0, 40);
    std::vector<std::size_t> chunks;
    for (std::size_t sum = 0; sum < total;) {
        chunks.push_back(std::min(size(random), total - sum));
        sum += chunks.back();
    }
    return chunks;
}

std::vector<float> Noise(std::size_t count, unsigned seed)
{
    std::mt19937 random(seed);
    std::normal_distribution<float> noise(0, 1);
    std::vector<float> samples(count);
    for (float& sample : samples)
        sample = noise(random);
    return samples;
}

// Both streams through the filter in uneven chunks, as liquid-dsp's own
// decimator takes them whole: the outputs must be the same.
template <typename Filter>
void ExpectLikeLiquid(Filter& filter, const std::vector<float>& taps, unsigned factor)
{
    const std::vector<float> first = Noise(4800, 1);
    const std::vector<float> second = Noise(4800, 2);
    std::vector<float> gotFirst;
    std::vector<float> gotSecond;
    std::size_t at = 0;
    for (const std::size_t chunk : Chunks(first.size(), factor)) {
        std::vector<float> a(first.begin() + static_cast<long>(at), first.begin() + static_cast<long>(at + chunk));
        std::vector<float> b(second.begin() + static_cast<long>(at), second.begin() + static_cast<long>(at + chunk));
        const std::size_t out = filter.Process(a.data(), b.data(), chunk);
        gotFirst.insert(gotFirst.end(), a.begin(), a.begin() + static_cast<long>(out));
        gotSecond.insert(gotSecond.end(), b.begin(), b.begin() + static_cast<long>(out));
        at += chunk;
    }

    std::vector<float> liquidTaps = taps;
    firdecim_rrrf reference = firdecim_rrrf_create(factor, liquidTaps.data(), static_cast<unsigned>(taps.size()));
    std::vector<float> wantFirst(first.size() / factor);
    std::vector<float> wantSecond(first.size() / factor);
    std::vector<float> in = first;
    firdecim_rrrf_execute_block(reference, in.data(), static_cast<unsigned>(wantFirst.size()), wantFirst.data());
    firdecim_rrrf_reset(reference);
    in = second;
    firdecim_rrrf_execute_block(reference, in.data(), static_cast<unsigned>(wantSecond.size()), wantSecond.data());
    firdecim_rrrf_destroy(reference);

    ASSERT_EQ(gotFirst.size(), wantFirst.size());
    for (std::size_t i = 0; i < wantFirst.size(); ++i) {
        ASSERT_NEAR(gotFirst[i], wantFirst[i], 1e-4) << "output " << i;
        ASSERT_NEAR(gotSecond[i], wantSecond[i], 1e-4) << "output " << i;
    }
}

struct FirCase {
    std::size_t taps;
    unsigned factor;
};

class FirDecimatorTest : public testing::TestWithParam<FirCase> {};

// Lengths that are and are not a multiple of the four taps the dot
// product takes at once; no decimation, the channel's and the sound's.
TEST_P(FirDecimatorTest, FiltersAsLiquidDoes)
{
    const std::vector<float> taps = Noise(GetParam().taps, 3);
    FirDecimator filter(taps, GetParam().factor);
    ExpectLikeLiquid(filter, taps, GetParam().factor);
}

INSTANTIATE_TEST_SUITE_P(Shapes, FirDecimatorTest,
                         testing::Values(FirCase{1, 1}, FirCase{18, 1}, FirCase{33, 3}, FirCase{97, 8}, FirCase{30, 4}),
                         [](const testing::TestParamInfo<FirCase>& info) {
                             return std::to_string(info.param.taps) + "taps" + std::to_string(info.param.factor);
                         });

// The response of a filter's taps at a frequency, in dB.
double ResponseDb(const std::vector<float>& taps, double frequency)
{
    std::complex<double> sum;
    for (std::size_t i = 0; i < taps.size(); ++i)
        sum += static_cast<double>(taps[i]) * std::polar(1.0, -2 * M_PI * frequency * static_cast<double>(i));
    return 20 * std::log10(std::abs(sum));
}

class HalfBandTest : public testing::TestWithParam<double> {};

// The channel's half-band filters at each rate they run at: flat over the
// channel's 100 kHz, 60 dB down from where the halved rate would fold
// anything onto it, and run on the odd taps as liquid runs all of them.
TEST_P(HalfBandTest, PassesTheChannelAndStopsWhatWouldFoldOntoIt)
{
    const double rate = GetParam();
    const std::vector<float> taps = HalfBand::Design(rate, 100'000, 60);
    ASSERT_EQ(taps.size() % 4, 1u);
    for (double hertz = 0; hertz <= 100'000; hertz += 5'000)
        EXPECT_NEAR(ResponseDb(taps, hertz / rate), 0, 0.05) << hertz;
    for (double hertz = rate / 2 - 100'000; hertz <= rate / 2; hertz += 5'000)
        EXPECT_LT(ResponseDb(taps, hertz / rate), -60) << hertz;

    HalfBand filter(taps);
    ExpectLikeLiquid(filter, taps, 2);
}

INSTANTIATE_TEST_SUITE_P(Rates, HalfBandTest, testing::Values(2'048'000.0, 1'536'000.0, 1'024'000.0, 512'000.0),
                         [](const testing::TestParamInfo<double>& info) {
                             return std::to_string(static_cast<int>(info.param / 1000)) + "k";
                         });

// Whole and fractional frequencies, both ways, over many of the shift's
// table blocks in uneven chunks: every sample is turned by exactly its
// phase, for complex and for real samples.
TEST(FrequencyShiftTest, TurnsEverySampleByItsPhase)
{
    constexpr double Rate = 1'024'000;
    for (const double hertz : {250'000.0, -57'000.0, 12'345.678}) {
        FrequencyShift shift(hertz, Rate);
        const std::vector<float> real = Noise(5000, 4);
        const std::vector<float> imag = Noise(5000, 5);
        std::vector<float> re(real.size());
        std::vector<float> im(real.size());
        std::vector<float> fromReal(real.size());
        std::vector<float> fromRealIm(real.size());
        FrequencyShift realShift(hertz, Rate);
        std::size_t at = 0;
        for (const std::size_t chunk : Chunks(real.size(), 6)) {
            std::vector<Sample> in;
            for (std::size_t i = at; i < at + chunk; ++i)
                in.emplace_back(real[i], imag[i]);
            shift.Process(in.data(), re.data() + at, im.data() + at, chunk);
            realShift.Process(real.data() + at, fromReal.data() + at, fromRealIm.data() + at, chunk);
            at += chunk;
        }
        for (std::size_t n = 0; n < real.size(); ++n) {
            const std::complex<double> turn = std::polar(1.0, -2 * M_PI * hertz / Rate * static_cast<double>(n));
            const std::complex<double> want = std::complex<double>(real[n], imag[n]) * turn;
            ASSERT_NEAR(re[n], want.real(), 1e-5) << hertz << " Hz, sample " << n;
            ASSERT_NEAR(im[n], want.imag(), 1e-5) << hertz << " Hz, sample " << n;
            ASSERT_NEAR(fromReal[n], real[n] * turn.real(), 1e-5) << hertz << " Hz, sample " << n;
            ASSERT_NEAR(fromRealIm[n], real[n] * turn.imag(), 1e-5) << hertz << " Hz, sample " << n;
        }
        shift.Reset();
        const Sample one(1, 0);
        shift.Process(&one, re.data(), im.data(), 1);
        EXPECT_EQ(re[0], 1);
        EXPECT_EQ(im[0], 0);
    }
}

// All round the circle, on the axes, on the diagonals and just off them,
// large and tiny: within 1e-5 rad of std::arg, and 0 for 0.
TEST(FastArgTest, FollowsTheAngleAllRound)
{
    for (int step = -3600; step <= 3600; ++step) {
        const double angle = M_PI * step / 3600;
        for (const double length : {1e-6, 1.0, 300.0}) {
            const Sample z(static_cast<float>(length * std::cos(angle)), static_cast<float>(length * std::sin(angle)));
            const double error = std::remainder(FastArg(z) - std::arg(z), 2 * M_PI);
            ASSERT_LT(std::abs(error), 1e-5) << "at " << angle << " rad, length " << length;
        }
    }
    EXPECT_EQ(FastArg({0, 0}), 0);
    EXPECT_NEAR(FastArg({-1, 0}), M_PI, 1e-6);
    EXPECT_NEAR(FastArg({0, -1}), -M_PI / 2, 1e-6);
}

class FmChannelTest : public testing::TestWithParam<unsigned> {};

// At every rate a dongle may run at, each with its own chain of filters: a
// station 250 kHz above the centre, a 1 kHz tone at half the deviation,
// and an unmodulated neighbour 300 kHz below it, ten times as strong. The
// multiplex carries the tone at its level and, of the neighbour, what a
// channel filter lets through: without one the neighbour would take the
// discriminator over.
TEST_P(FmChannelTest, DemodulatesTheStationAndNotItsNeighbour)
{
    const unsigned rate = GetParam();
    constexpr double Offset = 250'000;
    constexpr double ToneHz = 1'000;
    std::vector<Sample> samples(rate / 10);
    double phase = 0;
    for (std::size_t n = 0; n < samples.size(); ++n) {
        const double t = static_cast<double>(n) / rate;
        phase += 2 * M_PI * (Offset + 0.5 * 75'000 * std::sin(2 * M_PI * ToneHz * t)) / rate;
        const double neighbour = 2 * M_PI * (Offset - 300'000) * t;
        samples[n] = Sample(std::polar(0.1, phase) + std::polar(1.0, neighbour));
    }
    FmChannel channel(rate, Offset);
    std::vector<float> multiplex;
    std::size_t at = 0;
    for (const std::size_t chunk : Chunks(samples.size(), 7)) {
        channel.Process(samples.data() + at, chunk, multiplex);
        at += chunk;
    }
    ASSERT_EQ(multiplex.size(), samples.size() * FmChannel::MultiplexRate / rate);

    // The tone's sine and cosine parts over the last 50 ms, and what is
    // left once the tone is taken away.
    const std::size_t from = multiplex.size() / 2;
    const auto count = static_cast<double>(multiplex.size() - from);
    std::complex<double> tone;
    for (std::size_t n = from; n < multiplex.size(); ++n)
        tone += 2.0 * multiplex[n] * std::polar(1.0, -2 * M_PI * ToneHz * static_cast<double>(n) / FmChannel::MultiplexRate) / count;
    double residual = 0;
    for (std::size_t n = from; n < multiplex.size(); ++n) {
        const double heard = (tone * std::polar(1.0, 2 * M_PI * ToneHz * static_cast<double>(n) / FmChannel::MultiplexRate)).real();
        residual += (multiplex[n] - heard) * (multiplex[n] - heard) / count;
    }
    EXPECT_NEAR(std::abs(tone), 0.5, 0.005);
    EXPECT_LT(10 * std::log10(residual / (std::norm(tone) / 2)), -35);
}

INSTANTIATE_TEST_SUITE_P(Rates, FmChannelTest,
                         testing::Values(1'024'000u, 1'280'000u, 1'536'000u, 1'792'000u, 2'048'000u, 2'304'000u),
                         [](const testing::TestParamInfo<unsigned>& info) {
                             return std::to_string(info.param / 1000) + "ksps";
                         });

}
