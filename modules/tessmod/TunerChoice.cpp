/*
 * Chooses the tuner from the settings. A tuner setting naming an RTL-SDR dongle or an rtl_tcp
 * server gives an SDR tuner. Otherwise a V4L2 radio node is used: the one the setting names, or
 * the first that opens. With no setting and no node, a local dongle that opens is preferred;
 * failing that, the first radio node that exists but refuses to open is reported on stderr. With
 * no node at all the simulated tuner plays, and a V4L2 tuner gets a sound loop only when a capture
 * device is chosen for it.
 */
#include "sdr/RtlSdrSource.h"
#include "sdr/RtlTcpSource.h"
#include "sdr/SdrTuner.h"
#include "simulated/SimulatedTuner.h"
#include "simulated/StationMap.h"
#include "sound/SoundCard.h"
#include "sound/SoundOutput.h"
#include "TunerChoice.h"
#include "v4l2/V4l2Tuner.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

constexpr const char* RtlSdrName = "rtlsdr";
constexpr const char* RtlTcpPrefix = "rtl_tcp:";
constexpr const char* RtlTcpPort = "1234";

std::unique_ptr<Tuner> MakeSdrTuner(std::unique_ptr<IqSource> source, const TunerSettings& settings, SoundTap* tap)
{
    // The region chooses both the band and the de-emphasis.
    const BandRegion region = ChosenRegion(settings);
    ReceiverSettings receiver;
    // The Americas pre-emphasise with 75 us, everyone else with 50 us.
    if (region == BandRegion::NorthAmerica)
        receiver.deemphasisSeconds = 75e-6;
    receiver.ppm = settings.ppm;
    receiver.sampleRate = settings.sampleRate;
    // The receiver takes the IQ source and an ALSA output named by settings.output; the SdrTuner
    // takes the receiver.
    return std::make_unique<SdrTuner>(
        std::make_unique<SdrReceiver>(std::move(source), MakeAlsaSoundOutput(settings.output), receiver, tap),
        region);
}

std::unique_ptr<Tuner> MakeSimulatedTuner()
{
    // Pairs each standard station frequency with the name at the same index; emplace keeps the
    // first name for a duplicate frequency.
    std::map<std::int32_t, std::string> names;
    for (std::size_t i = 0; i < StandardStations.size(); ++i)
        names.emplace(StandardStations[i], StandardStationNames[i]);
    return std::make_unique<SimulatedTuner>(
        StandardBand, std::vector<std::int32_t>(StandardStations.begin(), StandardStations.end()),
        StandardScanInterval, std::move(names));
}

}

std::unique_ptr<IqSource> ChosenSdrSource(const std::string& tuner)
{
    // "rtlsdr" alone passes an empty string, and "rtlsdr:X" passes X; rfind(..., 0) == 0 is a
    // prefix test.
    if (tuner == RtlSdrName)
        return std::make_unique<RtlSdrSource>(std::string());
    if (tuner.rfind(std::string(RtlSdrName) + ":", 0) == 0)
        return std::make_unique<RtlSdrSource>(tuner.substr(std::string(RtlSdrName).size() + 1));
    if (tuner.rfind(RtlTcpPrefix, 0) != 0)
        return nullptr;
    // "HOST:PORT", "[v6 address]:PORT", or a host alone on rtl_tcp's port.
    std::string address = tuner.substr(std::string(RtlTcpPrefix).size());
    std::string port = RtlTcpPort;
    // Only a colon after any ']' separates a port. "[::1]:1235" gives port 1235 and address "::1".
    // "[::1]" keeps port 1234, because its last colon lies inside the brackets. "rtl_tcp:" alone
    // gives localhost:1234.
    const std::size_t colon = address.rfind(':');
    if (colon != std::string::npos && address.find(']', colon) == std::string::npos) {
        port = address.substr(colon + 1);
        address.resize(colon);
    }
    if (address.size() >= 2 && address.front() == '[' && address.back() == ']')
        address = address.substr(1, address.size() - 2);
    return std::make_unique<RtlTcpSource>(address.empty() ? "localhost" : address, port);
}

std::string ChosenRadioNode(const TunerSettings& settings, DeviceIo& io, const std::string& folder)
{
    // An empty result means no V4L2 radio; the source made here only tests the name and is dropped
    // at once.
    if (settings.tuner == SimulatedTunerName || ChosenSdrSource(settings.tuner))
        return {};
    // A set tuner setting is used as the node path without being opened first.
    if (!settings.tuner.empty())
        return settings.tuner;
    // RadioNodes order decides: the first node whose Open returns 0 wins.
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
    // Access and busy errors get a hint about their likely cause.
    if (radio.error == EACCES || radio.error == EPERM)
        notice += "; the user needs read and write access to it (the group video)";
    else if (radio.error == EBUSY)
        notice += "; another program holds it";
    return notice;
}

std::string ChosenCaptureDevice(const TunerSettings& settings, const std::string& node)
{
    // NoSound switches capture off, an explicit device wins, and otherwise the capture device is
    // derived from the node.
    if (settings.sound == NoSound)
        return {};
    if (!settings.sound.empty())
        return settings.sound;
    return CaptureDeviceOfRadio(node);
}

std::unique_ptr<Tuner> MakeTuner(const TunerSettings& settings, DeviceIo& io, const std::string& folder,
                                 SoundTap* tap)
{
    if (std::unique_ptr<IqSource> source = ChosenSdrSource(settings.tuner))
        return MakeSdrTuner(std::move(source), settings, tap);
    const std::string node = ChosenRadioNode(settings, io, folder);
    // Only automatic choice with no radio node tries a local dongle; the dongle is closed again
    // before it is handed to the SDR tuner.
    if (node.empty() && settings.tuner.empty()) {
        auto dongle = std::make_unique<RtlSdrSource>(std::string());
        if (dongle->Open()) {
            dongle->Close();
            return MakeSdrTuner(std::move(dongle), settings, tap);
        }
        // The notice is printed only here, just before the fallback to the simulated tuner.
        if (const std::optional<UnopenedRadio> unopened = FirstUnopenedRadio(io, folder))
            std::fprintf(stderr, "Tessmod: %s\n", UnopenedRadioNotice(*unopened).c_str());
    }
    // The simulated tuner is also reached when the setting names it.
    if (node.empty())
        return MakeSimulatedTuner();
    const std::string capture = ChosenCaptureDevice(settings, node);
    // An empty capture device gives the V4L2 tuner a null sound loop.
    return std::make_unique<V4l2Tuner>(io, node, ChosenRegion(settings),
                                       capture.empty() ? nullptr : MakeAlsaSoundLoop(capture, settings.output, tap));
}
