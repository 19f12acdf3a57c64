#pragma once

#include "RadioModuleApi.h"

#include <QString>

#include <cstddef>

// The module's station text: 8 characters and the terminating NUL.
inline constexpr std::size_t StationTextSize = 9;

// The name the tuned station broadcasts (RDS programme service name) as the
// module gives it now, without its padding blanks; empty when the module
// gives none or lacks GetStationText.
QString ReceivedStationName(const RadioEntryPoints& radio);
