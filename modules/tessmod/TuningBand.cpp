#include "TuningBand.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <iterator>
#include <string>

namespace {

struct NamedRegion {
    std::string_view name;
    BandRegion region;
    TunerBand plan;
    std::int32_t scaleLow;
    std::int32_t scaleHigh;
};

constexpr std::array<NamedRegion, 4> Regions{{
    // Channels every 100 kHz, and offsets of 50 kHz between them in use.
    {"world", BandRegion::World, {8750, 10800, 5}, 8750, 10800},
    // Channels on the odd tenths of a MHz, 200 kHz apart.
    {"america", BandRegion::NorthAmerica, {8810, 10790, 20}, 8810, 10790},
    // Widened to 95 MHz in 2014 for the FM relays of AM stations; the scale
    // still draws the band up to 90 MHz.
    {"japan", BandRegion::Japan, {7600, 9500, 10}, 7600, 9000},
    // Channels 30 kHz apart from 65.8 MHz; the scale draws from 65 MHz.
    {"oirt", BandRegion::Oirt, {6580, 7400, 3}, 6500, 7400},
}};

// ISO 3166 codes of the countries and territories of the Americas, whose
// channels lie on the North American raster; France's territories there
// keep France's plan.
constexpr std::string_view AmericanCountries[] = {
    "ag", "ai", "ar", "aw", "bb", "bm", "bo", "bq", "br", "bs", "bz", "ca", "cl", "co", "cr", "cu",
    "cw", "dm", "do", "ec", "fk", "gd", "gt", "gy", "hn", "ht", "jm", "kn", "ky", "lc", "ms", "mx",
    "ni", "pa", "pe", "pr", "py", "sr", "sv", "sx", "tc", "tt", "us", "uy", "vc", "ve", "vg", "vi",
};

const NamedRegion& Named(BandRegion region)
{
    return *std::find_if(Regions.begin(), Regions.end(), [region](const NamedRegion& r) { return r.region == region; });
}

std::string Lower(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

std::optional<TunerBand> ClippedBand(TunerBand band, std::int32_t deviceLow, std::int32_t deviceHigh)
{
    const std::int32_t low = std::max(band.low, deviceLow);
    const std::int32_t high = std::min(band.high, deviceHigh);
    if (low >= high)
        return std::nullopt;
    return TunerBand{low, high, band.step};
}

// The plan's part on the device, an edge the device cuts moved inwards onto
// the plan's raster, so that the channels stay where the plan has them.
std::optional<TunerBand> PlanOnDevice(TunerBand plan, std::int32_t deviceLow, std::int32_t deviceHigh)
{
    std::optional<TunerBand> band = ClippedBand(plan, deviceLow, deviceHigh);
    if (!band)
        return std::nullopt;
    if (band->low > plan.low)
        band->low = plan.low + (band->low - plan.low + plan.step - 1) / plan.step * plan.step;
    if (band->high < plan.high)
        band->high = plan.low + (band->high - plan.low) / plan.step * plan.step;
    if (band->low >= band->high)
        return std::nullopt;
    return band;
}

}

TunerBand RegionBand(BandRegion region)
{
    return Named(region).plan;
}

TunerBand ScaleBand(BandRegion region)
{
    const NamedRegion& named = Named(region);
    return TunerBand{named.scaleLow, named.scaleHigh, named.plan.step};
}

std::optional<BandRegion> RegionFromName(std::string_view name)
{
    const std::string lower = Lower(name);
    for (const NamedRegion& r : Regions) {
        if (r.name == lower)
            return r.region;
    }
    return std::nullopt;
}

BandRegion RegionOfCountry(std::string_view countryCode)
{
    const std::string code = Lower(countryCode);
    if (code == "jp")
        return BandRegion::Japan;
    if (std::find(std::begin(AmericanCountries), std::end(AmericanCountries), code) != std::end(AmericanCountries))
        return BandRegion::NorthAmerica;
    return BandRegion::World;
}

TunerBand BandOnDevice(BandRegion region, std::int32_t deviceLow, std::int32_t deviceHigh)
{
    if (const std::optional<TunerBand> band = PlanOnDevice(RegionBand(region), deviceLow, deviceHigh))
        return *band;
    if (const std::optional<TunerBand> band = PlanOnDevice(RegionBand(BandRegion::World), deviceLow, deviceHigh))
        return *band;
    return TunerBand{deviceLow, deviceHigh, RegionBand(region).step};
}

TunerBand ScaleOnDevice(BandRegion region, std::int32_t deviceLow, std::int32_t deviceHigh)
{
    const BandRegion tunedRegion = PlanOnDevice(RegionBand(region), deviceLow, deviceHigh) ? region : BandRegion::World;
    const TunerBand tuned = BandOnDevice(region, deviceLow, deviceHigh);
    const std::optional<TunerBand> scale = ClippedBand(ScaleBand(tunedRegion), deviceLow, deviceHigh);
    return scale ? TunerBand{scale->low, scale->high, tuned.step} : tuned;
}

std::int32_t NeighbourOnRaster(const TunerBand& band, std::int32_t frequency, std::int32_t direction)
{
    const std::int32_t offset = std::clamp(frequency, band.low, band.high) - band.low;
    if (direction == 1) {
        const std::int32_t next = band.low + (offset / band.step + 1) * band.step;
        return next > band.high ? band.low : next;
    }
    const std::int32_t next = band.low + ((offset + band.step - 1) / band.step - 1) * band.step;
    return next < band.low ? band.high : next;
}

std::int32_t RasterSize(const TunerBand& band)
{
    return (band.high - band.low) / band.step + 1;
}

void ReportBand(const TunerBand& scale, std::int32_t step, std::int32_t* low, std::int32_t* high,
                std::int32_t* other)
{
    if (low)
        *low = scale.low;
    if (high)
        *high = scale.high;
    if (other)
        *other = step;
}
