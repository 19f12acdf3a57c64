#pragma once

#include "sound/SoundTap.h"
#include "Tuner.h"
#include "sdr/IqSource.h"
#include "TunerSettings.h"
#include "v4l2/DeviceIo.h"

#include <memory>
#include <optional>
#include <string>

// The radio node the settings pick: the named one, else the first of the
// folder's nodes that opens as a V4L2 radio receiver with an FM band.
// Empty for the simulated tuner.
std::string ChosenRadioNode(const TunerSettings& settings, DeviceIo& io, const std::string& folder = "/dev");

// A radio node that is there but does not open for this user: no
// permission, or another program holds it. Only the first of the folder's
// nodes that fails so; a node that opens but is no FM radio is none.
struct UnopenedRadio {
    std::string node;
    int error = 0;
};
std::optional<UnopenedRadio> FirstUnopenedRadio(DeviceIo& io, const std::string& folder = "/dev");

// Why the simulated tuner plays although a radio is there, and what would
// let the radio open.
std::string UnopenedRadioNotice(const UnopenedRadio& radio);

// The ALSA capture device for a radio node under the settings: the named
// one, none, or the radio's own USB sound card.
std::string ChosenCaptureDevice(const TunerSettings& settings, const std::string& node);

// The source of samples the settings name: "rtlsdr[:N|:SERIAL]" or
// "rtl_tcp:HOST:PORT"; null for any other setting.
std::unique_ptr<IqSource> ChosenSdrSource(const std::string& tuner);

// The module's tuner under the settings. A node that is named but cannot be
// opened still gives a V4L2 tuner, which answers HaveRadio with 0. When no
// radio is named and one is there that does not open, the simulated tuner
// plays and one line on standard error says why. The tuner's sound, where
// it passes through the module, is also fed to the tap.
std::unique_ptr<Tuner> MakeTuner(const TunerSettings& settings, DeviceIo& io, const std::string& folder = "/dev",
                                 SoundTap* tap = nullptr);
