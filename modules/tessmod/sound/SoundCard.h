#pragma once

#include <string>

// The ALSA capture device that carries a USB radio's sound: the sound card
// under the same USB device as the radio node, found in sysfs (sysRoot,
// normally "/sys"). Empty when there is none, as for a radio wired to the
// sound card's line input.
std::string CaptureDeviceOfRadio(const std::string& radioNode, const std::string& sysRoot = "/sys");
