/*
 * Tests the sound measures against synthesised sound whose tones, amplitudes and noise are known,
 * so each expected figure follows from the case's own numbers. Parameterised suites take one row
 * per case and print its name. The stereo, de-emphasis and splitting checks are single cases with
 * fixed figures.
 */
#include "SoundMeasure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

namespace {

struct Sine {
    double hz;
    double amplitude;
};

// Seconds of sound: the sines, then white noise of that rms.
std::vector<float> Synthesise(double rate, double seconds, std::vector<Sine> sines, double noiseRms = 0)
{
    // A fixed seed gives the same noise on every run, so the tolerances hold repeatably.
    std::mt19937 random(24);
    // normal_distribution needs a positive deviation; with noiseRms zero no sample is drawn from
    // it.
    std::normal_distribution<double> noise(0, noiseRms > 0 ? noiseRms : 1);
    std::vector<float> sound(static_cast<std::size_t>(rate * seconds));
    for (std::size_t i = 0; i < sound.size(); ++i) {
        double value = noiseRms > 0 ? noise(random) : 0;
        for (const Sine& sine : sines)
            value += sine.amplitude * std::sin(2 * std::numbers::pi * sine.hz * static_cast<double>(i) / rate + 0.3);
        sound[i] = static_cast<float>(value);
    }
    return sound;
}

double Db(double amplitude)
{
    return 20 * std::log10(amplitude);
}

struct FrequencyCase {
    const char* name;
    double rate;
    double hz;
    std::vector<Sine> others;
    double noiseRms;
};

// Makes test names and failure output show the row's name.
void PrintTo(const FrequencyCase& row, std::ostream* out)
{
    *out << row.name;
}

class ToneFrequencyTest : public testing::TestWithParam<FrequencyCase> {};

// Off the transform's bins, beside a louder tone outside the search and in
// noise, the frequency is still found to well within a tenth of a hertz.
TEST_P(ToneFrequencyTest, FindsTheToneBetweenBins)
{
    const FrequencyCase& row = GetParam();
    std::vector<Sine> sines = row.others;
    // The measured tone at 0.3. The louder 9900 Hz tone lies 100.21 Hz from 10000.21, outside the
    // default 50 Hz search round the rounded frequency.
    sines.push_back({row.hz, 0.3});
    const std::vector<float> sound = Synthesise(row.rate, 3, sines, row.noiseRms);
    EXPECT_NEAR(ToneFrequency(sound, row.rate, std::round(row.hz)), row.hz, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Tones, ToneFrequencyTest, testing::Values(
    FrequencyCase{"OnTheHertz", 48000, 1000.0, {}, 0},
    FrequencyCase{"BetweenBins", 44100, 997.37, {}, 0},
    FrequencyCase{"InNoise", 48000, 1000.06, {}, 0.03},
    FrequencyCase{"HighBesideALouderTone", 48000, 10000.21, {{9900, 0.9}}, 0.01}),
    [](const auto& info) { return std::string(info.param.name); });

struct LevelCase {
    const char* name;
    double hz;
    double amplitude;
};

void PrintTo(const LevelCase& row, std::ostream* out)
{
    *out << row.name;
}

class ToneLevelTest : public testing::TestWithParam<LevelCase> {};

// The level of one tone among others and noise, as the de-emphasis and the
// separation are measured.
TEST_P(ToneLevelTest, MeasuresTheAmplitude)
{
    const LevelCase& row = GetParam();
    // None of these shares a frequency with any row's tone, so each row's level comes from its own
    // tone alone.
    std::vector<Sine> sines{{1000, 0.2}, {5000, 0.1}, {10000, 0.05}};
    sines.push_back({row.hz, row.amplitude});
    const std::vector<float> sound = Synthesise(48000, 3, sines, 0.001);
    // Db(0.01) is -40 dB, and the measure must agree within 0.05 dB.
    EXPECT_NEAR(ToneLevelDb(sound, 48000, row.hz), Db(row.amplitude), 0.05);
}

INSTANTIATE_TEST_SUITE_P(Levels, ToneLevelTest, testing::Values(
    LevelCase{"FullScale", 440, 1.0},
    LevelCase{"Between", 2500, 0.25},
    LevelCase{"FortyDbDown", 7000, 0.01},
    LevelCase{"NearTheTop", 14000, 0.1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ToneLevel, TellsTheSeparationOfAStereoPair)
{
    const double separationDb = 35;
    const std::vector<float> left = Synthesise(48000, 3, {{1000, 0.5}}, 0.0005);
    // 35 dB down is 0.5 × 10^(-35/20), about 0.0089.
    const std::vector<float> right = Synthesise(48000, 3, {{1000, 0.5 * std::pow(10, -separationDb / 20)}}, 0.0005);
    // Measured on the loud channel and reused on the quiet one.
    const double hz = ToneFrequency(left, 48000, 1000);
    EXPECT_NEAR(ToneLevelDb(left, 48000, hz) - ToneLevelDb(right, 48000, hz), separationDb, 0.3);
}

struct SnrCase {
    const char* name;
    double snrDb;
    std::vector<Sine> others;
    // How the others add to the noise, in the tone's terms.
    double othersDb;
};

void PrintTo(const SnrCase& row, std::ostream* out)
{
    *out << row.name;
}

class ToneSnrTest : public testing::TestWithParam<SnrCase> {};

// White noise has the audio band's share of its power in the band; another
// tone in the band counts against the tone, one above the band does not.
TEST_P(ToneSnrTest, WeighsTheToneAgainstTheRestOfTheBand)
{
    const SnrCase& row = GetParam();
    const double rate = 48000;
    const double amplitude = 0.5;
    // Share of white noise power between 50 Hz and 15 kHz at 48 kHz: 14950 / 24000, about 0.623.
    const double inBand = (15000.0 - 50.0) / (rate / 2);
    // Deviation that puts the in-band noise snrDb below the tone's power A²/2. For 20 dB, 0.125 /
    // 100 / 0.623 gives a variance of about 0.0020 and a deviation of about 0.045.
    const double noiseRms = std::sqrt(amplitude * amplitude / 2 / std::pow(10, row.snrDb / 10) / inBand);
    std::vector<Sine> sines = row.others;
    sines.push_back({1000, amplitude});
    const std::vector<float> sound = Synthesise(rate, 3, sines, noiseRms);
    // Powers relative to the tone add: 60 dB of noise with a harmonic 30 dB down gives about
    // 29.996 dB, and othersDb of 1000 adds nothing.
    const double expected = -10 * std::log10(std::pow(10, -row.snrDb / 10) + std::pow(10, -row.othersDb / 10));
    EXPECT_NEAR(ToneSnrDb(sound, rate, 1000), expected, 0.3);
}

INSTANTIATE_TEST_SUITE_P(Ratios, ToneSnrTest, testing::Values(
    SnrCase{"Noisy", 20, {}, 1000},
    SnrCase{"Clean", 40, {}, 1000},
    SnrCase{"VeryClean", 60, {}, 1000},
    SnrCase{"AHarmonicCounts", 60, {{3000, 0.5 * std::pow(10, -30.0 / 20)}}, 30},
    SnrCase{"ThePilotAboveTheBandDoesNot", 50, {{19000, 0.1}}, 1000}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Deemphasis, FollowsTheCurveOfEachTimeConstant)
{
    // At 1000 Hz and 50 µs, x = 0.314 and -10·log10(1.0987) = -0.409.
    EXPECT_NEAR(DeemphasisDb(1000, 50e-6), -0.409, 0.001);
    EXPECT_NEAR(DeemphasisDb(10000, 50e-6), -10.362, 0.001);
    EXPECT_NEAR(DeemphasisDb(5000, 75e-6), -8.164, 0.001);
}

TEST(SplitStereo, TakesTheChannelsApartAtFullScale)
{
    // -32768 is exactly -1 and ±16384 exactly ±0.5, so the floats compare exactly.
    const std::vector<std::int16_t> interleaved{-32768, 16384, 0, -16384};
    const StereoSound sound = SplitStereo(interleaved);
    EXPECT_EQ(sound.left, (std::vector<float>{-1.0f, 0.0f}));
    EXPECT_EQ(sound.right, (std::vector<float>{0.5f, -0.5f}));
}

}
