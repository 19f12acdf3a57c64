#pragma once

#include "RadioModuleApi.h"

#include <QString>

#include <cstddef>

// The module's station text: 8 characters and the terminating NUL.
inline constexpr std::size_t StationTextSize = 9;
// The module's RadioText: 64 characters and the terminating NUL.
inline constexpr std::size_t RadioTextSize = 65;

// The name the tuned station broadcasts (RDS programme service name) as the
// module gives it now, without its padding blanks; empty when the module
// gives none or lacks GetStationText.
QString ReceivedStationName(const RadioEntryPoints& radio);

// The RadioText the tuned station broadcasts, as the module gives it now,
// without blanks at either end; empty when the module gives none or lacks
// GetRadioText.
QString ReceivedRadioText(const RadioEntryPoints& radio);
