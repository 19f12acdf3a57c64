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

// The regions of the FM band plans. Each has a band of the four the radio
// face's scale draws, and its real plan, which tuning and scanning follow.
enum class BandRegion { World, NorthAmerica, Japan, Oirt };

// The region's band plan: its edges and the step between its channels,
// which lie on a raster counted from the low edge.
TunerBand RegionBand(BandRegion region);

// The band the face's scale draws for the region, with the plan's step.
TunerBand ScaleBand(BandRegion region);

// A region named by the module's setting: "world", "america", "japan" or
// "oirt", in any case; nothing for any other text.
std::optional<BandRegion> RegionFromName(std::string_view name);

// The region of a country named by its ISO 3166 code ("JP", "US"): Japan
// has a band of its own, the countries and territories of the Americas
// share the North American plan (save France's, which keep France's),
// everywhere else the world band applies.
BandRegion RegionOfCountry(std::string_view countryCode);

// The band a device tunes (its edges in 10 kHz units): the part of the
// region's plan the device covers, edges the device cuts moved onto the
// plan's raster; else the world plan's part; else whatever FM the device
// has.
TunerBand BandOnDevice(BandRegion region, std::int32_t deviceLow, std::int32_t deviceHigh);

// The scale band of the plan BandOnDevice takes, cut to the device's edges,
// with that plan's step: the band the module reports to the face.
TunerBand ScaleOnDevice(BandRegion region, std::int32_t deviceLow, std::int32_t deviceHigh);

// The next frequency of the band's step raster (counted from its low edge)
// in the direction (1 up, 0 down), wrapping from one edge to the other.
std::int32_t NeighbourOnRaster(const TunerBand& band, std::int32_t frequency, std::int32_t direction);

// GetLocation's answer: the scale's edges and the step, each where the
// caller gave a place for it.
void ReportBand(const TunerBand& scale, std::int32_t step, std::int32_t* low, std::int32_t* high,
                std::int32_t* other);

// How many frequencies the raster holds: the steps of a scan once round.
std::int32_t RasterSize(const TunerBand& band);
