#pragma once

#include "TuningBand.h"

#include <string>
#include <vector>

// 2.048 Msps shows the scan 1.6 MHz of the band at once; 1.024 Msps halves
// the receiver's work.
inline constexpr unsigned DefaultSdrSampleRate = 2'048'000;

// The module's settings, from the environment of the program that loads it:
//   SOLVANE_TUNER         "simulated"; the radio node to use ("/dev/radio1");
//                         an RTL-SDR dongle: "rtlsdr" (the first),
//                         "rtlsdr:N" (by index) or "rtlsdr:SERIAL"; a dongle
//                         behind rtl_tcp: "rtl_tcp:HOST:PORT". Unset: the
//                         first V4L2 radio that opens, else the first
//                         RTL-SDR dongle that opens, else the simulated tuner
//   SOLVANE_TUNER_REGION  "world", "america", "japan" or "oirt" (their
//                         bands in TuningBand.cpp); unset or unknown: from
//                         the locale
//   SOLVANE_TUNER_SOUND   the ALSA capture device carrying the radio's sound,
//                         or "none"; unset: the radio's own USB sound card
//   SOLVANE_TUNER_OUTPUT  the ALSA device the sound is played on; unset:
//                         "default"
//   SOLVANE_TUNER_PPM     an RTL-SDR dongle's frequency correction in parts
//                         per million; unset or not a number: 0
//   SOLVANE_TUNER_RATE    an RTL-SDR dongle's sample rate in samples a
//                         second: a multiple of the receiver's 256 kHz
//                         multiplex from 1024000 to 2304000; unset or
//                         another value: 2048000
struct TunerSettings {
    std::string tuner{};
    std::string region{};
    std::string sound{};
    std::string output = "default";
    int ppm = 0;
    unsigned sampleRate = DefaultSdrSampleRate;
};

inline constexpr const char* SimulatedTunerName = "simulated";
inline constexpr const char* NoSound = "none";

TunerSettings SettingsFromEnvironment();

// The region from the setting, else from the country of the user's locale
// (LC_ALL, LC_MESSAGES, LANG, as Qt reads them).
BandRegion ChosenRegion(const TunerSettings& settings);

// The radio receiver nodes "radioN" in the folder, by number.
std::vector<std::string> RadioNodes(const std::string& folder = "/dev");
