/*
 * Checks RateConverter on a stereo test signal for each parameter row. It feeds a generated second
 * of two sine tones in fixed blocks and collects the output. It then measures each channel's pitch
 * from its zero crossings and its level from its peak. The first 50 ms of output are skipped
 * before measuring.
 */
#include "sound/RateConverter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>

namespace {

constexpr unsigned Channels = 2;
constexpr double LeftHz = 1000;
constexpr double RightHz = 440;
constexpr double Level = 16000;

struct RatesCase {
    const char* name;
    unsigned from;
    unsigned to;
};

// Gives failure messages the row's name instead of its bytes.
void PrintTo(const RatesCase& row, std::ostream* os)
{
    *os << row.name;
}

// The pitch of one channel from its rising zero crossings, each placed
// between its two samples.
double PitchHz(const std::vector<std::int16_t>& frames, unsigned channel, std::size_t from, unsigned rate)
{
    std::optional<double> first;
    double last = 0;
    int crossings = 0;
    for (std::size_t i = from + 1; i < frames.size() / Channels; ++i) {
        const double before = frames[(i - 1) * Channels + channel];
        const double now = frames[i * Channels + channel];
        if (before < 0 && now >= 0) {
            // Puts the crossing between the two samples by linear interpolation. With before =
            // −100 and now = 300, the crossing lands 0.25 past sample i − 1.
            last = static_cast<double>(i - 1) + before / (before - now);
            if (!first)
                first = last;
            ++crossings;
        }
    }
    // Full cycles over the span between the first and last crossings give the pitch. Fewer than
    // two crossings give 0.
    return crossings < 2 ? 0 : (crossings - 1) * rate / (last - *first);
}

int Peak(const std::vector<std::int16_t>& frames, unsigned channel, std::size_t from)
{
    int peak = 0;
    for (std::size_t i = from; i < frames.size() / Channels; ++i)
        peak = std::max(peak, std::abs(static_cast<int>(frames[i * Channels + channel])));
    return peak;
}

class RateConverterTest : public testing::TestWithParam<RatesCase> {};

// A second of two tones, one per channel, converted in the sound loop's
// 5 ms blocks: as many frames come out as the new rate holds in that time,
// and each tone keeps its pitch, its level and its channel.
TEST_P(RateConverterTest, TonesKeepTheirPitchAcrossBlocks)
{
    const unsigned from = GetParam().from;
    const unsigned to = GetParam().to;
    RateConverter converter(from, to, Channels);
    // 5 ms of input, for example 480 frames at 96 kHz. At 44.1 kHz it is 220, since the integer
    // division drops the half frame.
    const std::size_t block = from / 200;
    std::vector<std::int16_t> in(block * Channels);
    std::vector<std::int16_t> out;
    std::vector<std::int16_t> heard;
    std::size_t given = 0;
    // The loop stops at or past a second. At 44.1 kHz, 201 blocks give 44,220 frames, so the check
    // below uses given and not from.
    for (; given < from; given += block) {
        for (std::size_t i = 0; i < block; ++i) {
            // Time comes from the absolute frame index, so each tone runs on unbroken from one
            // block to the next.
            const double t = static_cast<double>(given + i) / from;
            in[i * Channels] = static_cast<std::int16_t>(Level * std::sin(2 * std::numbers::pi * LeftHz * t));
            in[i * Channels + 1] = static_cast<std::int16_t>(Level * std::sin(2 * std::numbers::pi * RightHz * t));
        }
        converter.Convert(in.data(), block, out);
        heard.insert(heard.end(), out.begin(), out.end());
    }
    // Output frames must match given × to / from within 4.
    EXPECT_NEAR(static_cast<double>(heard.size() / Channels), static_cast<double>(given) * to / from, 4);
    // Past the filters' start.
    const std::size_t steady = to / 20;
    EXPECT_NEAR(PitchHz(heard, 0, steady, to), LeftHz, 0.5);
    EXPECT_NEAR(PitchHz(heard, 1, steady, to), RightHz, 0.5);
    // The peak must be within 2% of Level, that is 320.
    EXPECT_NEAR(Peak(heard, 0, steady), Level, Level * 0.02);
    EXPECT_NEAR(Peak(heard, 1, steady), Level, Level * 0.02);
}

INSTANTIATE_TEST_SUITE_P(Rates, RateConverterTest,
                         testing::Values(RatesCase{"HalfFrom96kTo48k", 96000, 48000},
                                         RatesCase{"From48kTo44k1", 48000, 44100},
                                         RatesCase{"From44k1To48k", 44100, 48000},
                                         RatesCase{"From32kTo48k", 32000, 48000}),
                         [](const testing::TestParamInfo<RatesCase>& info) { return info.param.name; });

}
