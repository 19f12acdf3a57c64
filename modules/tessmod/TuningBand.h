#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The band a tuner covers, in 10 kHz units, and its tuning step.
struct TunerBand {
    std::int32_t low;
    std::int32_t high;
    std::int32_t step;
};

// The four FM bands the radio face's scale knows, with the step of the
// regions that use them.
enum class BandRegion { World, NorthAmerica, Japan, Oirt };

TunerBand RegionBand(BandRegion region);

// A region named by the module's setting: "world", "america", "japan" or
// "oirt", in any case; nothing for any other text.
std::optional<BandRegion> RegionFromName(std::string_view name);

// The region of a country named by its ISO 3166 code ("JP", "US"): Japan
// and North America have bands of their own, everywhere else the world
// band applies.
BandRegion RegionOfCountry(std::string_view countryCode);

// The part of the band the device covers (device edges in 10 kHz units);
// nothing when the device covers none of it.
std::optional<TunerBand> ClippedBand(TunerBand band, std::int32_t deviceLow, std::int32_t deviceHigh);

// The band a device tunes: the region's band where the device covers it,
// else the world band, else whatever FM the device has.
TunerBand BandOnDevice(TunerBand region, std::int32_t deviceLow, std::int32_t deviceHigh);

// The next frequency of the band's step raster (counted from its low edge)
// in the direction (1 up, 0 down), wrapping from one edge to the other.
std::int32_t NeighbourOnRaster(const TunerBand& band, std::int32_t frequency, std::int32_t direction);

// How many frequencies the raster holds: the steps of a scan once round.
std::int32_t RasterSize(const TunerBand& band);
