#pragma once

#include "Tuner.h"
#include "TunerSettings.h"
#include "v4l2/DeviceIo.h"

#include <memory>
#include <string>

// The radio node the settings pick: the named one, else the first of the
// folder's nodes that opens as a V4L2 radio receiver with an FM band.
// Empty for the simulated tuner.
std::string ChosenRadioNode(const TunerSettings& settings, DeviceIo& io, const std::string& folder = "/dev");

// The ALSA capture device for a radio node under the settings: the named
// one, none, or the radio's own USB sound card.
std::string ChosenCaptureDevice(const TunerSettings& settings, const std::string& node);

// The module's tuner under the settings. A node that is named but cannot be
// opened still gives a V4L2 tuner, which answers HaveRadio with 0.
std::unique_ptr<Tuner> MakeTuner(const TunerSettings& settings, DeviceIo& io);
