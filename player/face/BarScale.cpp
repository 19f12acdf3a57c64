/*
 * Works out where the scale bar lies for a band and converts between pointer positions,
 * frequencies and tick columns. Intermediate values are 64-bit and are clamped back to int. A band
 * listed in the table gets its hand-laid geometry, and any other gets one built leftward from x
 * 285 by FallbackBarGeometry. The conversions read the geometry through Units, the frequency units
 * per pixel. CheckScan judges a running scan's wrap from successive frequency readings.
 */
#include "BarScale.h"

#include <algorithm>
#include <array>
#include <climits>

namespace {

// A band matches a row only when both edges are exactly equal.
struct BandRow {
    int bandLow;
    int bandHigh;
    BarGeometry geometry;
};

// The bands the face artwork was drawn for; one pixel is 100 kHz on each.
constexpr std::array<BandRow, 4> BandTable{{
    {8750, 10800, {80, 285, 8750, 10800}},
    {8810, 10790, {87, 285, 8810, 10790}},
    {7600, 9000, {90, 230, 7600, 9000}},
    {6500, 7400, {110, 200, 6500, 7400}},
}};

constexpr int FallbackRight = 285;
constexpr long long FallbackMaxLength = 205;
// Used as the step whenever a geometry has no positive width or span, and as the smallest step a
// fallback bar may use.
constexpr long long TableUnitsPerPixel = 10;

int ClampToInt(long long value)
{
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

long long Units(const BarGeometry& geometry)
{
    const long long pixels = static_cast<long long>(geometry.BarRight) - geometry.BarLeft;
    const long long span = static_cast<long long>(geometry.BarFreqHigh) - geometry.BarFreqLow;
    if (pixels <= 0 || span <= 0)
        return TableUnitsPerPixel;
    // A span narrower than the bar would divide to 0, so 1 is the least value, which also keeps
    // the later divisions by Units away from zero.
    return std::max<long long>(1, span / pixels);
}

}

bool TableBarGeometry(int bandLow, int bandHigh, BarGeometry& geometry)
{
    for (const BandRow& row : BandTable) {
        if (row.bandLow == bandLow && row.bandHigh == bandHigh) {
            geometry = row.geometry;
            return true;
        }
    }
    return false;
}

BarGeometry FallbackBarGeometry(int bandLow, int bandHigh)
{
    BarGeometry geometry;
    geometry.BarRight = FallbackRight;
    if (bandHigh <= bandLow) {
        // A reversed or empty band gets the bar x 284..285 covering bandLow to bandLow + 10, so
        // Units gives 10.
        geometry.BarLeft = FallbackRight - 1;
        geometry.BarFreqLow = bandLow;
        geometry.BarFreqHigh = ClampToInt(static_cast<long long>(bandLow) + TableUnitsPerPixel);
        return geometry;
    }
    const long long span = static_cast<long long>(bandHigh) - bandLow;
    // Band 5000..8000: a span of 3000 needs ceil(3000/205) = 15 units a pixel, the length is 200
    // pixels and BarLeft is 85.
    const long long units =
        std::max(TableUnitsPerPixel, (span + FallbackMaxLength - 1) / FallbackMaxLength);
    const long long length = (span + units - 1) / units;
    geometry.BarLeft = FallbackRight - static_cast<int>(length);
    geometry.BarFreqHigh = bandHigh;
    // Band 8000..9003: 10 units a pixel, a length of ceil(100.3) = 101, BarLeft 184, and the low
    // end becomes 9003 - 1010 = 7993.
    geometry.BarFreqLow = ClampToInt(static_cast<long long>(bandHigh) - units * length);
    return geometry;
}

int UnitsPerPixel(const BarGeometry& geometry)
{
    return ClampToInt(Units(geometry));
}

int PointerLeftForFrequency(const BarGeometry& geometry, int frequency)
{
    // Band 8750..10800, frequency 9805: 1055 / 10 = 105, so the left is 80 + 105 - 11 = 174.
    const long long offset = (static_cast<long long>(frequency) - geometry.BarFreqLow) / Units(geometry);
    return ClampToInt(offset + geometry.BarLeft - PointerTipColumn);
}

int FrequencyAtPointer(const BarGeometry& geometry, int pointerLeft)
{
    // Counting back from the right end keeps the high edge exact: left 274 puts the tip on x 285
    // and reads 10800.
    const long long pixelsFromRight =
        static_cast<long long>(geometry.BarRight) - (static_cast<long long>(pointerLeft) + PointerTipColumn);
    return ClampToInt(geometry.BarFreqHigh - Units(geometry) * pixelsFromRight);
}

bool PointerOnBar(const BarGeometry& geometry, int pointerLeft)
{
    return geometry.BarLeft - PointerTipColumn <= pointerLeft && pointerLeft <= geometry.BarRight - PointerTipColumn;
}

int DraggedPointerLeft(const BarGeometry& geometry, int pointerLeft, int dx)
{
    long long left = static_cast<long long>(pointerLeft) + dx;
    // Both bounds put the tip on a bar end, so the tip can never leave the bar however far the
    // drag goes.
    if (left >= geometry.BarRight - PointerTipColumn)
        left = geometry.BarRight - PointerTipColumn;
    if (left <= geometry.BarLeft - PointerTipColumn)
        left = geometry.BarLeft - PointerTipColumn;
    return ClampToInt(left);
}

QString DragReadoutText(const QString& frequencyText)
{
    // A text of fewer than two characters gets the point in front: "5" becomes ".5".
    const qsizetype whole = std::max<qsizetype>(0, frequencyText.size() - 2);
    return frequencyText.left(whole) + QLatin1Char('.') + frequencyText.mid(whole);
}

std::vector<ScaleTick> ScaleTicks(int barLeft, int barRight)
{
    std::vector<ScaleTick> ticks;
    // On bar 80..285 this gives 42 ticks from 285 down to 80, with the long ones at 285, 265, ...,
    // 85.
    for (long long k = 0, x = barRight; x >= barLeft; ++k, x -= 5)
        ticks.push_back({static_cast<int>(x), k % 4 == 0});
    return ticks;
}

ScanCheck CheckScan(const ScanTrack& scan, int frequency)
{
    const bool down = scan.direction == 0;
    // A positive value means the frequency moved against the scan's direction, for example it rose
    // during a down scan.
    const long long againstStart = down ? 1LL * frequency - scan.startFrequency : 1LL * scan.startFrequency - frequency;
    const long long againstPrevious =
        down ? 1LL * frequency - scan.previousFrequency : 1LL * scan.previousFrequency - frequency;
    const long long band = std::max(0LL, 1LL * scan.bandHigh - scan.bandLow);
    // On 8750..10800 (band 2050), a down scan that rises by more than 1025 between ticks has gone
    // over the low edge.
    const bool overTheEdge = againstPrevious > 0 && 2 * againstPrevious > band;

    ScanCheck check;
    check.wrapped = scan.wrapped || againstStart > 0 || overTheEdge;
    const bool backAtStart = againstStart <= 0;
    // Down scan from 9000: a jump from 8760 to 10700 marks it wrapped but not ended; a later
    // reading of 8990 is back at or below the start and ends it.
    check.ended = (check.wrapped && backAtStart) || (scan.wrapped && overTheEdge);
    return check;
}
