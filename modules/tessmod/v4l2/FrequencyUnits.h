#pragma once

#include <cstdint>

// V4L2 gives radio frequencies in units of 62.5 Hz when the tuner has
// V4L2_TUNER_CAP_LOW, else in units of 62.5 kHz; the module works in 10 kHz
// units. Both directions round to the nearest unit, halves away from zero.
std::uint32_t ToDeviceUnits(std::int32_t tenKilohertz, bool lowUnits);
std::int32_t FromDeviceUnits(std::uint32_t units, bool lowUnits);
