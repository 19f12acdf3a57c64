/*
 * Checks the pure rules behind the media player interface without any window. These rules are the
 * mapping between the 0 to 24 knob steps and a 0.0 to 1.0 volume, the choice of the neighbouring
 * preset channel, the title shown for a station and the playback status for a radio mode. The
 * parameterised suites hold one case per row. The preset rows carry a name that becomes both the
 * test's name and its printed value.
 */
#include "desktop/MediaPlayerRules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

TEST(MediaPlayerVolume, EveryKnobStepComesBackAsItself)
{
    // Round trip over all 25 steps. With step 12 at 0.5 and step 24 at 1.0, a step is volume × 24.
    for (int step = 0; step <= 24; ++step)
        EXPECT_EQ(KnobStepForPlayerVolume(PlayerVolumeForKnobStep(step)), step) << "step " << step;
    EXPECT_EQ(PlayerVolumeForKnobStep(0), 0.0);
    EXPECT_EQ(PlayerVolumeForKnobStep(12), 0.5);
    EXPECT_EQ(PlayerVolumeForKnobStep(24), 1.0);
}

struct VolumeCase {
    double volume;
    int step;
};

class MediaPlayerVolumeToStep : public ::testing::TestWithParam<VolumeCase> {};

TEST_P(MediaPlayerVolumeToStep, NearestStepWithinTheKnob)
{
    EXPECT_EQ(KnobStepForPlayerVolume(GetParam().volume), GetParam().step) << GetParam().volume;
}

// Volumes go to the nearest step, clamped to the knob. For example, 0.02 × 24 = 0.48 gives 0 and
// 0.03 × 24 = 0.72 gives 1. Values beyond either end give 0 or 24, and NaN gives -1, no step.
INSTANTIATE_TEST_SUITE_P(Volumes, MediaPlayerVolumeToStep,
                         ::testing::Values(VolumeCase{0.0, 0}, VolumeCase{0.02, 0}, VolumeCase{0.03, 1},
                                           VolumeCase{0.5, 12}, VolumeCase{0.99, 24}, VolumeCase{1.0, 24},
                                           VolumeCase{1.7, 24}, VolumeCase{-0.3, 0},
                                           VolumeCase{std::numeric_limits<double>::infinity(), 24},
                                           VolumeCase{std::numeric_limits<double>::quiet_NaN(), -1}));

// Channels are 1-based positions in presets. A lastChosen of 0 means no earlier choice, and an
// expected channel of 0 means none.
struct PresetCase {
    const char* name;
    std::vector<int> presets;
    int frequency;
    int lastChosen;
    int direction;
    int channel;
};

// Lets gtest print a failing row by its name instead of its raw bytes.
void PrintTo(const PresetCase& row, std::ostream* out)
{
    *out << row.name;
}

class MediaPlayerPresets : public ::testing::TestWithParam<PresetCase> {};

TEST_P(MediaPlayerPresets, NeighbourInChannelOrder)
{
    const PresetCase& row = GetParam();
    EXPECT_EQ(NeighbourPreset(row.presets, row.frequency, row.lastChosen, row.direction), row.channel);
}

// In the first row 8800 is channel 2, so Next gives channel 3. A frequency that no preset holds
// starts from the first or the last channel. A lastChosen that holds another frequency, or lies
// beyond the list, falls back to the first channel with the frequency.
INSTANTIATE_TEST_SUITE_P(
    Presets, MediaPlayerPresets,
    ::testing::Values(
        PresetCase{"NextFollowsTheChannelPlaying", {9000, 8800, 10100}, 8800, 0, 1, 3},
        PresetCase{"NextGoesRoundAfterTheLast", {9000, 8800, 10100}, 10100, 0, 1, 1},
        PresetCase{"PreviousGoesRoundBeforeTheFirst", {9000, 8800, 10100}, 9000, 0, -1, 3},
        PresetCase{"PreviousTakesTheChannelBefore", {9000, 8800, 10100}, 10100, 0, -1, 2},
        PresetCase{"NextFromNoPresetIsTheFirst", {9000, 8800, 10100}, 9555, 0, 1, 1},
        PresetCase{"PreviousFromNoPresetIsTheLast", {9000, 8800, 10100}, 9555, 0, -1, 3},
        PresetCase{"OnePresetLeadsToItself", {9000}, 9000, 0, 1, 1},
        PresetCase{"NoPresetsNoChannel", {}, 9000, 0, 1, 0},
        // A frequency stored twice: the channel last gone to says which of
        // the two plays, so Next passes through both.
        PresetCase{"TwiceStoredFollowsTheLastChosen", {9000, 9500, 9000, 10000}, 9000, 3, 1, 4},
        PresetCase{"TwiceStoredWithoutChoiceTakesTheFirst", {9000, 9500, 9000, 10000}, 9000, 0, 1, 2},
        PresetCase{"LastChosenThatNoLongerPlaysIsIgnored", {9000, 9500, 9000, 10000}, 9500, 3, 1, 3},
        PresetCase{"LastChosenBeyondTheListIsIgnored", {9000, 9500}, 9500, 7, -1, 1}),
    [](const ::testing::TestParamInfo<PresetCase>& info) { return std::string(info.param.name); });

// Radio text wins over the name, and text of blanks only counts as none. The frequency in 10 kHz
// units gives the fallback, so 9830 becomes 98.30 MHz.
TEST(MediaPlayerTitle, RadioTextElseTheStationNameElseTheFrequency)
{
    EXPECT_EQ(StationTitle(QStringLiteral("Jazz till midnight"), QStringLiteral("Kanal Drei"), 9140),
              QStringLiteral("Jazz till midnight"));
    EXPECT_EQ(StationTitle(QStringLiteral("Jazz till midnight"), QString(), 9140), QStringLiteral("Jazz till midnight"));
    EXPECT_EQ(StationTitle(QString(), QStringLiteral("Kanal Drei"), 9140), QStringLiteral("Kanal Drei"));
    EXPECT_EQ(StationTitle(QStringLiteral(" "), QStringLiteral("Kanal Drei"), 9140), QStringLiteral("Kanal Drei"));
    EXPECT_EQ(StationTitle(QString(), QString(), 9830), QStringLiteral("98.30 MHz"));
    EXPECT_EQ(StationTitle(QString(), QStringLiteral("  "), 8750), QStringLiteral("87.50 MHz"));
}

TEST(MediaPlayerStatus, PlayingWhileTheRadioIsOn)
{
    EXPECT_EQ(PlaybackStatusFor(1), QStringLiteral("Playing"));
    EXPECT_EQ(PlaybackStatusFor(0), QStringLiteral("Stopped"));
}

} // namespace
