#pragma once

#include "TuningBand.h"

#include <string>
#include <vector>

// The module's settings, from the environment of the program that loads it:
//   SOLVANE_TUNER         "simulated", or the radio node to use
//                         ("/dev/radio1"); unset: the first V4L2 radio that
//                         opens, else the simulated tuner
//   SOLVANE_TUNER_REGION  "world", "america", "japan" or "oirt" (their
//                         bands in TuningBand.cpp); unset or unknown: from
//                         the locale
//   SOLVANE_TUNER_SOUND   the ALSA capture device carrying the radio's sound,
//                         or "none"; unset: the radio's own USB sound card
//   SOLVANE_TUNER_OUTPUT  the ALSA device the sound is played on; unset:
//                         "default"
struct TunerSettings {
    std::string tuner{};
    std::string region{};
    std::string sound{};
    std::string output = "default";
};

inline constexpr const char* SimulatedTunerName = "simulated";
inline constexpr const char* NoSound = "none";

TunerSettings SettingsFromEnvironment();

// The region from the setting, else from the country of the user's locale
// (LC_ALL, LC_MESSAGES, LANG, as Qt reads them).
BandRegion ChosenRegion(const TunerSettings& settings);

// The radio receiver nodes "radioN" in the folder, by number.
std::vector<std::string> RadioNodes(const std::string& folder = "/dev");
