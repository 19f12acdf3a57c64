#include "SoundMeasure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

namespace {

constexpr double Rate = 48000;
// GNU Radio's stereo PLL locks and its filters fill in this time.
constexpr std::size_t Settling = 24000;

// What GNU Radio's stock stereo receiver heard of a station of the test
// transmitter (the fixture SdrGnuRadioSound writes it): both sides agreeing
// tells that the transmitter sends standard broadcast FM, not our own idea
// of it.
StereoSound HeardByGnuRadio(long frequencyHz)
{
    const std::string path = std::string(SOLVANE_SDR_RECORDINGS) + "/gnuradio-" + std::to_string(frequencyHz) + ".f32";
    std::ifstream file(path, std::ios::binary);
    std::vector<float> frames;
    for (float value; file.read(reinterpret_cast<char*>(&value), sizeof value);)
        frames.push_back(value);
    StereoSound sound;
    for (std::size_t i = Settling * 2; i + 1 < frames.size(); i += 2) {
        sound.left.push_back(frames[i]);
        sound.right.push_back(frames[i + 1]);
    }
    return sound;
}

TEST(Transmitter, SendsTheStereoStationsToneOnTheLeftOnly)
{
    const StereoSound sound = HeardByGnuRadio(99'700'000);
    ASSERT_GT(sound.left.size(), Rate) << "no sound from GNU Radio";
    const double hz = ToneFrequency(sound.left, Rate, 1000);
    EXPECT_NEAR(hz, 1000, 0.05);
    EXPECT_GT(ToneLevelDb(sound.left, Rate, hz) - ToneLevelDb(sound.right, Rate, hz), 25);
    EXPECT_GT(ToneSnrDb(sound.left, Rate, hz), 40);
}

TEST(Transmitter, SendsTheMonoStationAlikeOnBothSides)
{
    const StereoSound sound = HeardByGnuRadio(100'300'000);
    ASSERT_GT(sound.left.size(), Rate) << "no sound from GNU Radio";
    const double hz = ToneFrequency(sound.left, Rate, 2000);
    EXPECT_NEAR(ToneLevelDb(sound.left, Rate, hz), ToneLevelDb(sound.right, Rate, hz), 0.1);
    EXPECT_GT(ToneSnrDb(sound.right, Rate, hz), 40);
}

// Equal tones before the transmitter's pre-emphasis come out of GNU
// Radio's de-emphasis equal again, up to its low-pass near 15 kHz.
TEST(Transmitter, PreEmphasisesAsTheReceiversDeEmphasisUndoes)
{
    const StereoSound sound = HeardByGnuRadio(100'700'000);
    ASSERT_GT(sound.left.size(), Rate) << "no sound from GNU Radio";
    std::vector<double> levels;
    for (double hz : {1000.0, 5000.0, 10000.0})
        levels.push_back(ToneLevelDb(sound.left, Rate, hz));
    const auto [lowest, highest] = std::minmax_element(levels.begin(), levels.end());
    EXPECT_LT(*highest - *lowest, 1.0) << levels[0] << " " << levels[1] << " " << levels[2];
}

}
