/*
 * Tests StationSweep, which follows the tuner across the band from Low to High and decides which
 * stops are new stations and when the scan has gone all the way round. Each case calls Start,
 * which is expected to return High. The case's Reads then go to Follow and its Stops to Landed.
 * The frequencies Landed accepts, and the final Done, must match the case. A second test checks
 * that Percent grows as the tuner moves round.
 */
#include "findall/StationSweep.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int Low = 8750;
constexpr int High = 10800;

// What the tuner reads while a scan runs, and where a scan stops by itself.
struct Event {
    enum Kind { Reads, Stops } kind;
    int frequency;
};

Event Reads(int frequency)
{
    return {Event::Reads, frequency};
}

Event Stops(int frequency)
{
    return {Event::Stops, frequency};
}

struct SweepCase {
    const char* name;
    std::vector<Event> events;
    std::vector<int> found;
    bool done;
};

class StationSweepTest : public testing::TestWithParam<SweepCase> {};

// Only Landed's answer decides whether a stop counts as a station. Reads only move the position
// the sweep tracks.
TEST_P(StationSweepTest, FindsEachStationOnceAndKnowsWhenItHasGoneRound)
{
    const SweepCase& sweepCase = GetParam();
    StationSweep sweep(Low, High);
    EXPECT_EQ(sweep.Start(), High);
    std::vector<int> found;
    for (const Event& event : sweepCase.events) {
        if (event.kind == Event::Reads)
            sweep.Follow(event.frequency);
        else if (sweep.Landed(event.frequency))
            found.push_back(event.frequency);
    }
    EXPECT_EQ(found, sweepCase.found);
    EXPECT_EQ(sweep.Done(), sweepCase.done);
}

// In StepByStepOverTheTopAgain, the reading of 10700 followed by 8800 after the two stations is a
// wrap, so the sweep is done. SettlingStepsBackAreNoWrap expects small downward moves such as 9010
// to 9005 and 9600 to 9590 not to count as a wrap, so that sweep stays not done.
// NothingCountsOnceDone expects the stop at 9500 after the wrap to be rejected.
INSTANTIATE_TEST_SUITE_P(
    Passes, StationSweepTest,
    testing::Values(
        SweepCase{"StepByStepOverTheTopAgain",
                  {Reads(High), Reads(Low), Stops(9000), Reads(9500), Stops(10000), Reads(10700), Reads(8800)},
                  {9000, 10000},
                  true},
        SweepCase{"StationsOnBothEdgesAndSideBySide",
                  {Stops(Low), Stops(9000), Stops(9005), Stops(High)},
                  {Low, 9000, 9005, High},
                  true},
        SweepCase{"TunerBackWhereItsFruitlessRoundBegan",
                  {Stops(9000), Reads(10000), Stops(9000)},
                  {9000},
                  true},
        SweepCase{"OneSeekThroughTheEdgeOntoAnEarlierStation",
                  {Stops(9000), Stops(10500), Stops(9500)},
                  {9000, 10500},
                  true},
        SweepCase{"SettlingStepsBackAreNoWrap",
                  {Reads(9010), Reads(9005), Stops(9000), Reads(9600), Reads(9590)},
                  {9000},
                  false},
        SweepCase{"EmptyBandTunerEndsAtTheStart", {Reads(Low), Reads(10000), Stops(High)}, {}, true},
        SweepCase{"TunerThatNeverMoves", {Reads(High), Stops(High)}, {}, true},
        SweepCase{"NothingCountsOnceDone", {Stops(9000), Reads(10700), Reads(8800), Stops(9500)}, {9000}, true}),
    [](const testing::TestParamInfo<SweepCase>& info) { return info.param.name; });

// Starting at High, a reading of 9775 is 1025 above Low, which is half of the band's width of
// 2050, so Percent is 50. Moving on up to 10700 and then over the edge to Low completes the round,
// so Percent is 100 and the sweep is done.
TEST(StationSweepProgress, GoesFromNothingToAllOverTheBand)
{
    StationSweep sweep(Low, High);
    EXPECT_EQ(sweep.Percent(), 0);
    sweep.Follow(High);
    EXPECT_EQ(sweep.Percent(), 0) << "not moved yet";
    sweep.Follow(9775);
    EXPECT_EQ(sweep.Percent(), 50);
    sweep.Follow(10700);
    sweep.Follow(Low);
    EXPECT_EQ(sweep.Percent(), 100);
    EXPECT_TRUE(sweep.Done());

    // When Low equals High there is no distance to cover, so the sweep is done before any reading.
    EXPECT_TRUE(StationSweep(9000, 9000).Done()) << "a band without width has nothing to scan";
}

} // namespace
