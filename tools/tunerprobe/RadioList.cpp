/*
 * Reads the tuner settings from the environment and describes the RTL-SDR dongles. If the settings
 * name an SDR source, it reports only that source. Otherwise it opens each /dev/radio node, plus
 * any tuner named in the settings that is not among them, and describes what each node offers. It
 * then decides which tuner the module would use: the chosen V4L2 node; else dongle 0, when no
 * tuner is named; else the simulated tuner. The result is 0 when a radio is usable and 1
 * otherwise.
 */
#include "RadioList.h"
#include "sdr/RtlSdrSource.h"

#include "TunerChoice.h"
#include "TunerSettings.h"
#include "TuningBand.h"
#include "v4l2/DeviceIo.h"
#include "v4l2/V4l2Radio.h"

#include <linux/videodev2.h>

#include <cerrno>
#include <algorithm>
#include <cstring>
#include <iomanip>
#include <sstream>
#include <string>

namespace {

// The value is in units of 10 kHz, and the two digits after the point are zero-padded. For
// example, 8750 gives "87.50", 10800 gives "108.00", and 5 gives "0.05".
std::string Megahertz(std::int32_t tenKilohertz)
{
    std::ostringstream text;
    text << tenKilohertz / 100 << '.' << std::setw(2) << std::setfill('0') << tenKilohertz % 100;
    return text.str();
}

// Turns an error from V4l2Radio::Open into text. ENOTTY and ERANGE get their own wording, and any
// other error gets the C library's message.
std::string Reason(int error)
{
    switch (error) {
    case ENOTTY:
        return "not a radio receiver with a tuner";
    case ERANGE:
        return "no FM band";
    default:
        return std::strerror(error);
    }
}

// The seek modes come from the tuner capability bits. For example, bounded plus wrap gives
// "hardware seek (bounded, wrap-around), the module's own scan where the driver refuses it".
std::string SeekText(const RadioDescription& radio)
{
    if (!radio.hardwareSeek)
        return "the module's own scan (no hardware seek)";
    std::string modes;
    // The separator is added only in front of the second and later modes.
    const auto add = [&modes](const char* mode) { modes += (modes.empty() ? "" : ", ") + std::string(mode); };
    if (radio.tunerCapability & V4L2_TUNER_CAP_HWSEEK_BOUNDED)
        add("bounded");
    if (radio.tunerCapability & V4L2_TUNER_CAP_HWSEEK_WRAP)
        add("wrap-around");
    if (radio.tunerCapability & V4L2_TUNER_CAP_HWSEEK_PROG_LIM)
        add("programmable range");
    return "hardware seek" + (modes.empty() ? std::string() : " (" + modes + ")")
        + ", the module's own scan where the driver refuses it";
}

void Describe(std::ostream& out, const std::string& node, const RadioDescription& radio,
              const TunerSettings& settings)
{
    out << node << ": " << radio.card << " (driver " << radio.driver << ")\n";
    // lowUnits chooses the 62.5 Hz unit of V4L2 tuners with the low-frequency capability.
    // Otherwise the unit is 62.5 kHz.
    out << "  FM band " << Megahertz(radio.bandLowTenKilohertz) << "-" << Megahertz(radio.bandHighTenKilohertz)
        << " MHz in units of " << (radio.lowUnits ? "62.5 Hz" : "62.5 kHz") << "\n";
    // Both the band and the scale are worked out from the chosen region and the device's own band
    // edges. The band's step is in 10 kHz units, so a step of 10 prints as 100 kHz.
    const TunerBand band = BandOnDevice(ChosenRegion(settings), radio.bandLowTenKilohertz, radio.bandHighTenKilohertz);
    const TunerBand scale = ScaleOnDevice(ChosenRegion(settings), radio.bandLowTenKilohertz, radio.bandHighTenKilohertz);
    out << "  tuned as " << Megahertz(band.low) << "-" << Megahertz(band.high) << " MHz in steps of "
        << band.step * 10 << " kHz; the face's scale shows " << Megahertz(scale.low) << "-"
        << Megahertz(scale.high) << " MHz\n";
    out << "  scan: " << SeekText(radio) << "\n";
    out << "  RDS: " << (radio.rds ? "the station's name" : "none (no RDS capture)") << "\n";
    // An empty name means no capture device is used for this node.
    const std::string capture = ChosenCaptureDevice(settings, node);
    out << "  sound: "
        << (capture.empty() ? "no capture device (a radio wired to the line input needs none)"
                            : capture + " played to " + settings.output)
        << "\n";
}

// The RTL-SDR dongles librtlsdr finds, and why one is not used.
void DescribeDongles(std::ostream& out)
{
    // A dongle that cannot be used carries a non-empty problem, and no tuner is printed for it.
    const std::vector<DongleInfo> dongles = ListDongles();
    if (dongles.empty())
        out << "no RTL-SDR dongles (librtlsdr finds none)\n";
    for (const DongleInfo& dongle : dongles) {
        out << "RTL-SDR dongle " << dongle.index << ": " << dongle.name << ", serial "
            << (dongle.serial.empty() ? "none" : dongle.serial);
        if (dongle.problem.empty())
            out << ", tuner " << dongle.tuner << "\n";
        else
            out << ": not used: " << dongle.problem << "\n";
    }
}

// A dongle the settings name, local or behind rtl_tcp.
int ReportSdr(std::ostream& out, const TunerSettings& settings, IqSource& source)
{
    // The source is opened only as a test and closed at once, so the probe does not keep holding
    // it.
    if (!source.Open()) {
        out << "the radio module is set to " << settings.tuner << ", which does not open (" << source.Error()
            << "): the player reports no radio\n";
        return 1;
    }
    source.Close();
    out << "the radio module uses " << settings.tuner << "\n";
    return 0;
}

}

int ListRadios(std::ostream& out)
{
    const TunerSettings settings = SettingsFromEnvironment();
    const std::unique_ptr<DeviceIo> io = SystemDeviceIo();
    DescribeDongles(out);
    // When the settings name an SDR source, that source alone decides the answer, and the V4L2
    // nodes are not listed.
    if (const std::unique_ptr<IqSource> source = ChosenSdrSource(settings.tuner))
        return ReportSdr(out, settings, *source);
    std::vector<std::string> nodes = RadioNodes();
    // A tuner named in the settings is also tried when it is not among the nodes found, so the
    // user sees why it fails. The simulated tuner's name is left out.
    if (!settings.tuner.empty() && settings.tuner != SimulatedTunerName
        && std::find(nodes.begin(), nodes.end(), settings.tuner) == nodes.end())
        nodes.push_back(settings.tuner);
    if (nodes.empty())
        out << "no radio receiver nodes (/dev/radioN)\n";

    for (const std::string& node : nodes) {
        // Each node gets its own V4l2Radio, built on the shared DeviceIo.
        V4l2Radio radio(*io);
        if (const int error = radio.Open(node))
            out << node << ": not used: " << Reason(error) << "\n";
        else
            Describe(out, node, radio.Description(), settings);
    }

    // The result is empty when no V4L2 node is chosen under the settings.
    const std::string chosen = ChosenRadioNode(settings, *io);
    // Falling back to a dongle is tried only when no tuner is named at all.
    if (chosen.empty() && settings.tuner.empty()) {
        RtlSdrSource dongle{std::string()};
        if (dongle.Open()) {
            out << "the radio module uses RTL-SDR dongle 0\n";
            return 0;
        }
    }
    if (chosen.empty()) {
        // When no tuner is named, the first radio that failed to open explains why the simulated
        // tuner is used.
        const std::optional<UnopenedRadio> unopened =
            settings.tuner.empty() ? FirstUnopenedRadio(*io) : std::nullopt;
        if (unopened)
            out << "the radio module uses the simulated tuner: " << UnopenedRadioNotice(*unopened) << "\n";
        else
            out << "the radio module uses the simulated tuner"
                << (settings.tuner == SimulatedTunerName ? " (SOLVANE_TUNER=simulated)\n" : " (no radio opens)\n");
        return 1;
    }
    // The chosen node is opened once more to confirm it opens now. A failure returns 1.
    V4l2Radio radio(*io);
    if (radio.Open(chosen) != 0) {
        out << "the radio module is set to " << chosen << ", which does not open: the player reports no radio\n";
        return 1;
    }
    out << "the radio module uses " << chosen << "\n";
    return 0;
}
