/*
 * Checks the bar-scale arithmetic that places the tuning pointer: table and fallback bar
 * geometries, tick marks and end labels, the mapping between frequency and pointer position in
 * both directions, dragging, the drag readout text, and the check that ends a scan once it has
 * gone round the band. Parameterised suites give each band or sequence a named row. Band() turns a
 * table band into its geometry so that later checks can start from it. Every table band spends ten
 * frequency units per pixel, and the worked pointer numbers below rest on that.
 */
#include "face/BarScale.h"

#include <gtest/gtest.h>

#include <ostream>

#include <climits>
#include <vector>

namespace {

// Marks the calling test failed, without stopping it, when the band has no table row; the returned
// geometry then holds no table values.
BarGeometry Band(int low, int high)
{
    BarGeometry geometry;
    EXPECT_TRUE(TableBarGeometry(low, high, geometry)) << low << ".." << high;
    return geometry;
}

// Expected values for one table band: the geometry the table should give, the number of ticks, and
// the x of the lowest tick. For Fm87_108 the ticks run from 285 down to 80 in 5-pixel steps, so
// there are (285 - 80) / 5 + 1 = 42 of them.
struct TableBandCase {
    const char* name;
    int low, high;
    BarGeometry expected;
    int tickCount, lowestTick;
};

// Cases print as their names in test listings.
void PrintTo(const TableBandCase& row, std::ostream* out)
{
    *out << row.name;
}

class BarScaleTableBand : public testing::TestWithParam<TableBandCase> {};

TEST_P(BarScaleTableBand, GeometryAndTicks)
{
    const TableBandCase& row = GetParam();
    const BarGeometry geometry = Band(row.low, row.high);
    EXPECT_EQ(geometry.BarLeft, row.expected.BarLeft);
    EXPECT_EQ(geometry.BarRight, row.expected.BarRight);
    EXPECT_EQ(geometry.BarFreqLow, row.expected.BarFreqLow);
    EXPECT_EQ(geometry.BarFreqHigh, row.expected.BarFreqHigh);
    // Every table row spans ten units per pixel. For example, the 88.10 band gives (10790 - 8810)
    // / (285 - 87) = 1980 / 198 = 10.
    EXPECT_EQ(UnitsPerPixel(geometry), 10);

    // Ticks are listed from BarRight downward every 5 pixels and stop at the last one not left of
    // BarLeft. In the 88.10 band, whose BarLeft is 87, the lowest tick is therefore 90 and the
    // count is (285 - 90) / 5 + 1 = 40.
    const std::vector<ScaleTick> ticks = ScaleTicks(geometry.BarLeft, geometry.BarRight);
    ASSERT_EQ(static_cast<int>(ticks.size()), row.tickCount);
    EXPECT_EQ(ticks.front().x, geometry.BarRight);
    EXPECT_EQ(ticks.back().x, row.lowestTick);
    for (std::size_t k = 0; k < ticks.size(); ++k) {
        EXPECT_EQ(ticks[k].x, geometry.BarRight - 5 * static_cast<int>(k));
        // Every fourth tick, counting from the one at BarRight as index 0, is long.
        EXPECT_EQ(ticks[k].longTick, k % 4 == 0) << "tick at " << ticks[k].x;
    }
}

INSTANTIATE_TEST_SUITE_P(Bands, BarScaleTableBand,
                         testing::Values(TableBandCase{"Fm87_108", 8750, 10800, {80, 285, 8750, 10800}, 42, 80},
                                         TableBandCase{"Fm88_107", 8810, 10790, {87, 285, 8810, 10790}, 40, 90},
                                         TableBandCase{"Japan76_90", 7600, 9000, {90, 230, 7600, 9000}, 29, 90},
                                         TableBandCase{"Oirt65_74", 6500, 7400, {110, 200, 6500, 7400}, 19, 110}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BarScale, LongTicksEveryTwentyPixelsFromTheHighEnd)
{
    std::vector<int> longTicks;
    for (const ScaleTick& tick : ScaleTicks(80, 285))
        if (tick.longTick)
            longTicks.push_back(tick.x);
    // Long ticks fall at 285 down to 85 in 20-pixel steps, giving (285 - 85) / 20 + 1 = 11. The
    // tick at 80 is index (285 - 80) / 5 = 41, and 41 % 4 is 1, so it is short.
    ASSERT_EQ(longTicks.size(), 11u);
    EXPECT_EQ(longTicks.front(), 285);
    EXPECT_EQ(longTicks[1], 265);
    EXPECT_EQ(longTicks.back(), 85);
}

TEST(BarScale, LabelsStandUnderTheEnds)
{
    // In both bands checked, the low label stands 12 pixels left of the bar's low end and the high
    // label 24 pixels left of its high end.
    EXPECT_EQ(LowLabelX(80), 68);
    EXPECT_EQ(HighLabelX(285), 261);
    EXPECT_EQ(LowLabelX(110), 98);
    EXPECT_EQ(HighLabelX(200), 176);
}

TEST(BarScale, BandsNotInTheTableAreNotMatched)
{
    // These preset values show that a failed lookup leaves the caller's geometry as it was. A band
    // whose edges match no row is not matched, and neither is a table band given with its edges
    // reversed.
    BarGeometry geometry{1, 2, 3, 4};
    EXPECT_FALSE(TableBarGeometry(8750, 10790, geometry));
    EXPECT_FALSE(TableBarGeometry(10800, 8750, geometry));
    EXPECT_EQ(geometry.BarLeft, 1);
    EXPECT_EQ(geometry.BarFreqHigh, 4);
}

// One worked case of the frequency-to-pointer mapping: the band edges, the frequency, and the
// pointer's expected left edge.
struct MappingCase {
    const char* name;
    int low, high, frequency, left;
};

// Cases print as their names in test listings.
void PrintTo(const MappingCase& row, std::ostream* out)
{
    *out << row.name;
}

class BarScaleMapping : public testing::TestWithParam<MappingCase> {};

TEST_P(BarScaleMapping, FrequencyToPointer)
{
    const MappingCase& row = GetParam();
    // The pointer's left edge is BarLeft + (frequency - BarFreqLow) / 10 - 11, with integer
    // division truncating toward zero. So 9800 gives 80 + 105 - 11 = 174, 8745 gives 80 + 0 - 11 =
    // 69 because -5 / 10 is 0, and 8740 gives 80 - 1 - 11 = 68.
    EXPECT_EQ(PointerLeftForFrequency(Band(row.low, row.high), row.frequency), row.left);
}

INSTANTIATE_TEST_SUITE_P(WorkedNumbers, BarScaleMapping,
                         testing::Values(MappingCase{"Middle", 8750, 10800, 9800, 174},
                                         MappingCase{"LowEnd", 8750, 10800, 8750, 69},
                                         MappingCase{"HighEnd", 8750, 10800, 10800, 274},
                                         MappingCase{"TruncatesToTheLowEnd", 8750, 10800, 8755, 69},
                                         MappingCase{"BelowTheBandTruncatesTowardZero", 8750, 10800, 8745, 69},
                                         MappingCase{"FarBelowTheBand", 8750, 10800, 8740, 68},
                                         MappingCase{"JapanBand", 7600, 9000, 8000, 119}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BarScale, PointerToFrequency)
{
    const BarGeometry geometry = Band(8750, 10800);
    // The reverse mapping: pointer 174 plus 11 is pixel 185, which is 105 pixels above BarLeft 80,
    // so the frequency is 8750 + 1050 = 9800.
    EXPECT_EQ(FrequencyAtPointer(geometry, 174), 9800);
    EXPECT_EQ(FrequencyAtPointer(geometry, 69), 8750);
    EXPECT_EQ(FrequencyAtPointer(geometry, 274), 10800);
    // The 88.10 band counts from its top: the pointer chooses whole 100 kHz
    // steps below 107.90.
    EXPECT_EQ(FrequencyAtPointer(Band(8810, 10790), 76), 8810);
}

TEST(BarScale, DragStaysOnTheBar)
{
    const BarGeometry geometry = Band(8750, 10800);
    // A drag moves the pointer by the given pixels but keeps it on the bar. From 174, +500 stops
    // at 274 (BarRight 285 less 11), -500 stops at 69 (BarLeft 80 less 11), and +11 lands at 185.
    EXPECT_EQ(DraggedPointerLeft(geometry, 174, 500), 274);
    EXPECT_EQ(DraggedPointerLeft(geometry, 174, -500), 69);
    EXPECT_EQ(DraggedPointerLeft(geometry, 174, 11), 185);
    // The pointer is on the bar from 69 to 274 inclusive, the same offset of 11 from each bar end.
    EXPECT_TRUE(PointerOnBar(geometry, 69));
    EXPECT_TRUE(PointerOnBar(geometry, 274));
    EXPECT_FALSE(PointerOnBar(geometry, 68));
    EXPECT_FALSE(PointerOnBar(geometry, 275));
}

TEST(BarScale, DragReadoutPutsThePointBeforeTheLastTwoDigits)
{
    // A point goes in before the last two characters. With fewer than two characters the point
    // leads the whole string, so "5" becomes ".5" and "" becomes ".".
    EXPECT_EQ(DragReadoutText("9800"), "98.00");
    EXPECT_EQ(DragReadoutText("10800"), "108.00");
    EXPECT_EQ(DragReadoutText("5"), ".5");
    EXPECT_EQ(DragReadoutText(""), ".");
}

struct FallbackCase {
    const char* name;
    int low, high;
};

// Cases print as their names in test listings.
void PrintTo(const FallbackCase& row, std::ostream* out)
{
    *out << row.name;
}

class BarScaleFallback : public testing::TestWithParam<FallbackCase> {};

// Any band gets a bar inside the scale area whose ends cover the band, and
// whose pointer follows the frequency from end to end.
TEST_P(BarScaleFallback, UsableBar)
{
    const FallbackCase& row = GetParam();
    // FallbackBarGeometry serves bands without a table row, including the reversed, empty and
    // extreme rows below.
    const BarGeometry geometry = FallbackBarGeometry(row.low, row.high);
    EXPECT_EQ(geometry.BarRight, 285);
    EXPECT_GE(geometry.BarLeft, 80);
    EXPECT_LT(geometry.BarLeft, geometry.BarRight);
    EXPECT_LE(geometry.BarFreqLow, row.low);
    EXPECT_GE(geometry.BarFreqHigh, row.high);

    // The bar's frequency span must equal whole units per pixel times its width in pixels, so
    // pointer and frequency convert without remainder. The products are taken in long long because
    // the Extreme row's span may not fit in int.
    const int units = UnitsPerPixel(geometry);
    EXPECT_GE(units, 10);
    EXPECT_EQ(static_cast<long long>(geometry.BarFreqHigh) - geometry.BarFreqLow,
              static_cast<long long>(units) * (geometry.BarRight - geometry.BarLeft));

    const int lowLeft = PointerLeftForFrequency(geometry, row.low);
    // In the reversed row, row.low is already the larger edge, so both positions are the same and
    // the EXPECT_LE below still holds.
    const int highLeft = PointerLeftForFrequency(geometry, std::max(row.low, row.high));
    EXPECT_TRUE(PointerOnBar(geometry, lowLeft));
    EXPECT_TRUE(PointerOnBar(geometry, highLeft));
    EXPECT_LE(lowLeft, highLeft);
    // Eleven pixels left of BarRight is the pointer's highest position, and it must read back as
    // the bar's top frequency.
    EXPECT_EQ(FrequencyAtPointer(geometry, geometry.BarRight - 11), geometry.BarFreqHigh);
}

INSTANTIATE_TEST_SUITE_P(Bands, BarScaleFallback,
                         testing::Values(FallbackCase{"Narrow", 9000, 9500}, FallbackCase{"NotAWholePixel", 8755, 10802},
                                         FallbackCase{"WiderThanTheBar", 6400, 10800},
                                         FallbackCase{"Extreme", INT_MIN / 2, INT_MAX / 2},
                                         FallbackCase{"EdgesReversed", 10800, 8750},
                                         FallbackCase{"Empty", 9000, 9000}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BarScale, FallbackKeepsTenUnitsAPixelWhileTheBandFits)
{
    const BarGeometry geometry = FallbackBarGeometry(9000, 9500);
    // At ten units per pixel, 500 units need 50 pixels, so the bar starts at 285 - 50 = 235. Then
    // 9250 maps to 235 + 25 - 11 = 249.
    EXPECT_EQ(geometry.BarLeft, 235);
    EXPECT_EQ(geometry.BarFreqLow, 9000);
    EXPECT_EQ(PointerLeftForFrequency(geometry, 9250), 249);
}

// In these rows, direction is 1 for a scan up and 0 for a scan down. start is the frequency the
// scan began at, and readings are the frequencies read one after another while it runs.
struct ScanCase {
    const char* name;
    int direction, start;
    std::vector<int> readings;
    int endingReading;  // index of the reading that ends the scan, -1 none
};

// Cases print as their names in test listings.
void PrintTo(const ScanCase& row, std::ostream* out)
{
    *out << row.name;
}

class BarScaleScan : public testing::TestWithParam<ScanCase> {};

// The band of these sequences: 87.50 to 108.00 MHz.
TEST_P(BarScaleScan, EndsOnceRoundTheBand)
{
    const ScanCase& row = GetParam();
    // The track begins with its previous frequency equal to the start and no wrap seen, inside the
    // 87.50 to 108.00 band.
    ScanTrack scan{row.direction, row.start, row.start, false, 8750, 10800};
    int ended = -1;
    for (std::size_t i = 0; i < row.readings.size() && ended < 0; ++i) {
        const ScanCheck check = CheckScan(scan, row.readings[i]);
        // CheckScan only reports. The loop carries the wrap flag and the latest reading into the
        // track itself, so the next call sees them, and it stops at the first reading that ends
        // the scan.
        scan.wrapped = check.wrapped;
        scan.previousFrequency = row.readings[i];
        if (check.ended)
            ended = static_cast<int>(i);
    }
    EXPECT_EQ(ended, row.endingReading);
}

// In UpFrom10000, the fall from 10700 to 8800 is more than half the band, so it is the wrap. 10050
// is the first reading at or past the start after that wrap, so reading 4 ends the scan. A reading
// equal to the start before any wrap never ends it.
INSTANTIATE_TEST_SUITE_P(
    Sequences, BarScaleScan,
    testing::Values(ScanCase{"UpFrom10000", 1, 10000, {10200, 10700, 8800, 9500, 10050}, 4},
                    ScanCase{"DownFrom9000", 0, 9000, {8900, 8760, 10700, 9600, 8990}, 4},
                    ScanCase{"StartReadingBeforeTheWrapUp", 1, 10000, {10000, 10000, 10100}, -1},
                    ScanCase{"StartReadingBeforeTheWrapDown", 0, 9000, {9000, 8900}, -1},
                    ScanCase{"WrappedAndBackExactlyAtStart", 1, 10000, {8800, 10000}, 1},
                    // Nothing lies below the low edge: the jump back from the top is the wrap.
                    ScanCase{"UpFromTheLowEdge", 1, 8750, {8750, 9200, 10400, 10800, 8750}, 4},
                    ScanCase{"UpFromTheLowEdgeWrapNotSeenAtTheEdge", 1, 8750, {9600, 10700, 8800}, 2},
                    ScanCase{"DownFromTheHighEdge", 0, 10800, {10800, 10000, 8750, 10800}, 3},
                    ScanCase{"DownFromTheHighEdgeWrapNotSeenAtTheEdge", 0, 10800, {9400, 8760, 10750}, 2},
                    // A start outside the band is never reached again: the second
                    // jump over the edge closes the round.
                    ScanCase{"UpFromAboveTheBand", 1, 10850, {8750, 9800, 10800, 8760}, 3},
                    ScanCase{"DownFromBelowTheBand", 0, 8700, {10800, 9000, 8750, 10790}, 3},
                    // Steps back smaller than half the band are not a wrap.
                    ScanCase{"SmallStepBackAboveTheStart", 1, 8750, {9000, 8950, 9100, 10700}, -1}),
    [](const auto& info) { return std::string(info.param.name); });

}
