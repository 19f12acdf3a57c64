#include "sdr/SpanSpectrum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

constexpr unsigned Rate = 1'024'000;
// 1 kHz bins: a frame is a millisecond of samples.
constexpr std::size_t FrameSize = Rate / 1000;

// A carrier 300 kHz above the centre over noise.
std::vector<Sample> Span(std::size_t count)
{
    std::mt19937 random(7);
    std::normal_distribution<float> noise(0, 0.01f);
    std::vector<Sample> samples(count);
    for (std::size_t n = 0; n < count; ++n) {
        const double phase = 2 * M_PI * 300'000.0 * static_cast<double>(n) / Rate;
        samples[n] = Sample(static_cast<float>(0.2 * std::cos(phase)), static_cast<float>(0.2 * std::sin(phase)))
            + Sample(noise(random), noise(random));
    }
    return samples;
}

class SpanSpectrumBlocks : public testing::TestWithParam<std::size_t> {};

// Sources hand over blocks of any size: however the stream is cut, every
// whole millisecond in it is a frame, and the spectrum is the one of the
// stream in one piece.
TEST_P(SpanSpectrumBlocks, FramesStraddlingBlocksCount)
{
    const std::vector<Sample> samples = Span(8 * FrameSize);
    SpanSpectrum whole(Rate);
    whole.Add(samples.data(), samples.size());

    SpanSpectrum cut(Rate);
    for (std::size_t at = 0; at < samples.size(); at += GetParam())
        cut.Add(samples.data() + at, std::min(GetParam(), samples.size() - at));

    EXPECT_EQ(cut.Frames(), 8u);
    EXPECT_NEAR(cut.ChannelSnrDb(300'000), whole.ChannelSnrDb(300'000), 1e-6);
    EXPECT_GT(cut.ChannelSnrDb(300'000), 20) << "the carrier stands over the noise";
    EXPECT_LT(cut.ChannelSnrDb(-300'000), 3) << "noise alone is no channel";

    cut.Clear();
    cut.Add(samples.data(), FrameSize / 2);
    cut.Clear();
    cut.Add(samples.data(), FrameSize / 2);
    EXPECT_EQ(cut.Frames(), 0u) << "a cleared spectrum holds no part frame";
}

INSTANTIATE_TEST_SUITE_P(BlockSizes, SpanSpectrumBlocks, testing::Values(FrameSize, 1000, 8000, 16384 / 2 - 1));

}
