/*
 * Converts between 10 kHz steps and a tuner's units, 62.5 Hz when lowUnits is set and 62.5 kHz
 * otherwise, rounding to nearest.
 */
#include "FrequencyUnits.h"

#include <algorithm>

namespace {

// 10 kHz is 160 units of 62.5 Hz, or 4/25 of a unit of 62.5 kHz.
std::uint64_t Rounded(std::uint64_t numerator, std::uint64_t denominator)
{
    // Adding half the denominator rounds halves up: 1 unit of 62.5 kHz is 6.25 steps, which gives
    // 6.
    return (numerator + denominator / 2) / denominator;
}

}

std::uint32_t ToDeviceUnits(std::int32_t tenKilohertz, bool lowUnits)
{
    // Negative frequencies count as 0; 9850 becomes 1576000 low units or 1576 high ones.
    const auto frequency = static_cast<std::uint64_t>(std::max(tenKilohertz, 0));
    return static_cast<std::uint32_t>(lowUnits ? frequency * 160 : Rounded(frequency * 4, 25));
}

std::int32_t FromDeviceUnits(std::uint32_t units, bool lowUnits)
{
    const std::uint64_t tenKilohertz = lowUnits ? Rounded(units, 160) : Rounded(std::uint64_t{units} * 25, 4);
    // Clamped because a large unit count times 25/4 exceeds INT32_MAX.
    return static_cast<std::int32_t>(std::min<std::uint64_t>(tenKilohertz, INT32_MAX));
}
