#include "TuningBand.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace {

struct NamedRegion {
    std::string_view name;
    BandRegion region;
    TunerBand band;
};

// 100 kHz where the channels lie on whole tenths of a MHz, 50 kHz elsewhere.
constexpr std::array<NamedRegion, 4> Regions{{
    {"world", BandRegion::World, {8750, 10800, 5}},
    {"america", BandRegion::NorthAmerica, {8810, 10790, 10}},
    {"japan", BandRegion::Japan, {7600, 9000, 10}},
    {"oirt", BandRegion::Oirt, {6500, 7400, 5}},
}};

std::string Lower(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

}

TunerBand RegionBand(BandRegion region)
{
    return std::find_if(Regions.begin(), Regions.end(), [region](const NamedRegion& r) {
        return r.region == region;
    })->band;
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
    if (code == "us" || code == "ca" || code == "mx" || code == "pr")
        return BandRegion::NorthAmerica;
    return BandRegion::World;
}

std::optional<TunerBand> ClippedBand(TunerBand band, std::int32_t deviceLow, std::int32_t deviceHigh)
{
    const std::int32_t low = std::max(band.low, deviceLow);
    const std::int32_t high = std::min(band.high, deviceHigh);
    if (low >= high)
        return std::nullopt;
    return TunerBand{low, high, band.step};
}

TunerBand BandOnDevice(TunerBand region, std::int32_t deviceLow, std::int32_t deviceHigh)
{
    if (const std::optional<TunerBand> band = ClippedBand(region, deviceLow, deviceHigh))
        return *band;
    if (const std::optional<TunerBand> band = ClippedBand(RegionBand(BandRegion::World), deviceLow, deviceHigh))
        return *band;
    return TunerBand{deviceLow, deviceHigh, region.step};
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
