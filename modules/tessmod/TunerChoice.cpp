#include "simulated/SimulatedTuner.h"
#include "simulated/StationMap.h"
#include "sound/SoundCard.h"
#include "TunerChoice.h"
#include "v4l2/V4l2Tuner.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

std::string ChosenRadioNode(const TunerSettings& settings, DeviceIo& io, const std::string& folder)
{
    if (settings.tuner == SimulatedTunerName)
        return {};
    if (!settings.tuner.empty())
        return settings.tuner;
    for (const std::string& node : RadioNodes(folder)) {
        V4l2Radio radio(io);
        if (radio.Open(node) == 0)
            return node;
    }
    return {};
}

std::optional<UnopenedRadio> FirstUnopenedRadio(DeviceIo& io, const std::string& folder)
{
    for (const std::string& node : RadioNodes(folder)) {
        V4l2Radio radio(io);
        const int error = radio.Open(node);
        // Gone meanwhile, no radio receiver, or no FM band: nothing to open.
        if (error != 0 && error != ENOENT && error != ENODEV && error != ENOTTY && error != ERANGE)
            return UnopenedRadio{node, error};
    }
    return std::nullopt;
}

std::string UnopenedRadioNotice(const UnopenedRadio& radio)
{
    std::string notice = radio.node + " does not open (" + std::strerror(radio.error) + "): the simulated tuner plays";
    if (radio.error == EACCES || radio.error == EPERM)
        notice += "; the user needs read and write access to it (the group video)";
    else if (radio.error == EBUSY)
        notice += "; another program holds it";
    return notice;
}

std::string ChosenCaptureDevice(const TunerSettings& settings, const std::string& node)
{
    if (settings.sound == NoSound)
        return {};
    if (!settings.sound.empty())
        return settings.sound;
    return CaptureDeviceOfRadio(node);
}

std::unique_ptr<Tuner> MakeTuner(const TunerSettings& settings, DeviceIo& io, const std::string& folder)
{
    const std::string node = ChosenRadioNode(settings, io, folder);
    if (node.empty()) {
        if (settings.tuner.empty()) {
            if (const std::optional<UnopenedRadio> unopened = FirstUnopenedRadio(io, folder))
                std::fprintf(stderr, "Tessmod: %s\n", UnopenedRadioNotice(*unopened).c_str());
        }
        std::map<std::int32_t, std::string> names;
        for (std::size_t i = 0; i < StandardStations.size(); ++i)
            names.emplace(StandardStations[i], StandardStationNames[i]);
        return std::make_unique<SimulatedTuner>(
            StandardBand, std::vector<std::int32_t>(StandardStations.begin(), StandardStations.end()),
            StandardScanInterval, std::move(names));
    }
    const std::string capture = ChosenCaptureDevice(settings, node);
    return std::make_unique<V4l2Tuner>(io, node, ChosenRegion(settings),
                                       capture.empty() ? nullptr : MakeAlsaSoundLoop(capture, settings.output));
}
