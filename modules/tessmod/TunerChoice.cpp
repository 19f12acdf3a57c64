#include "simulated/SimulatedTuner.h"
#include "simulated/StationMap.h"
#include "sound/SoundCard.h"
#include "TunerChoice.h"
#include "v4l2/V4l2Tuner.h"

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

std::string ChosenCaptureDevice(const TunerSettings& settings, const std::string& node)
{
    if (settings.sound == NoSound)
        return {};
    if (!settings.sound.empty())
        return settings.sound;
    return CaptureDeviceOfRadio(node);
}

std::unique_ptr<Tuner> MakeTuner(const TunerSettings& settings, DeviceIo& io)
{
    const std::string node = ChosenRadioNode(settings, io);
    if (node.empty()) {
        std::map<std::int32_t, std::string> names;
        for (std::size_t i = 0; i < StandardStations.size(); ++i)
            names.emplace(StandardStations[i], StandardStationNames[i]);
        return std::make_unique<SimulatedTuner>(
            StandardBand, std::vector<std::int32_t>(StandardStations.begin(), StandardStations.end()),
            StandardScanInterval, std::move(names));
    }
    const std::string capture = ChosenCaptureDevice(settings, node);
    return std::make_unique<V4l2Tuner>(io, node, RegionBand(ChosenRegion(settings)),
                                       capture.empty() ? nullptr : MakeAlsaSoundLoop(capture, settings.output));
}
