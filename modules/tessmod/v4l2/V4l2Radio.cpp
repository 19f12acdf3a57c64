/*
 * Wraps one V4L2 radio node behind DeviceIo. Open checks that the node is a radio tuner and calls
 * Describe, which calls FindFmBand to pick the FM range and store its edges in device units and in
 * 10 kHz units. The other requests then work on the open descriptor through single ioctls or
 * reads, tuner 0 only, and return the driver's errno. Close resets the descriptor to -1, so
 * calling it again does nothing.
 */
#include "FrequencyUnits.h"
#include "V4l2Radio.h"

#include <linux/videodev2.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// The FM broadcast bands of the world lie between these, in Hz.
constexpr std::uint64_t FmLowestHz = 65'000'000;
constexpr std::uint64_t FmHighestHz = 108'000'000;

std::uint64_t ToHz(std::uint32_t units, bool lowUnits)
{
    // A low unit is 62.5 Hz, which is 125/2: 1,600,000 low units or 1,600 ordinary units both give
    // 100 MHz.
    return lowUnits ? std::uint64_t{units} * 125 / 2 : std::uint64_t{units} * 62'500;
}

// How much of the FM broadcast range a band covers, in Hz.
std::uint64_t FmOverlap(std::uint32_t low, std::uint32_t high, bool lowUnits)
{
    const std::uint64_t from = std::max(ToHz(low, lowUnits), FmLowestHz);
    const std::uint64_t to = std::min(ToHz(high, lowUnits), FmHighestHz);
    // A band lying wholly outside 65 to 108 MHz overlaps by 0.
    return to > from ? to - from : 0;
}

std::string Text(const __u8* bytes, std::size_t size)
{
    const auto* chars = reinterpret_cast<const char*>(bytes);
    // strnlen keeps the string inside the field even when the driver fills it without a
    // terminating NUL.
    return std::string(chars, strnlen(chars, size));
}

}

V4l2Radio::V4l2Radio(DeviceIo& io) : m_io(io) {}

V4l2Radio::~V4l2Radio()
{
    Close();
}

int V4l2Radio::Open(const std::string& path)
{
    Close();
    int error = 0;
    m_descriptor = m_io.Open(path, error);
    if (m_descriptor < 0)
        return error ? error : ENODEV;
    error = Describe();
    if (error)
        Close();
    return error;
}

void V4l2Radio::Close()
{
    if (m_descriptor >= 0)
        m_io.Close(m_descriptor);
    m_descriptor = -1;
}

bool V4l2Radio::IsOpen() const
{
    return m_descriptor >= 0;
}

const RadioDescription& V4l2Radio::Description() const
{
    return m_description;
}

int V4l2Radio::Describe()
{
    m_description = {};
    v4l2_capability capability{};
    if (const int error = m_io.Ioctl(m_descriptor, VIDIOC_QUERYCAP, &capability))
        return error;
    // When V4L2_CAP_DEVICE_CAPS is set, device_caps describes this node rather than the whole
    // device.
    const std::uint32_t caps = (capability.capabilities & V4L2_CAP_DEVICE_CAPS) ? capability.device_caps
                                                                                : capability.capabilities;
    if (!(caps & V4L2_CAP_RADIO) || !(caps & V4L2_CAP_TUNER))
        return ENOTTY;
    m_description.card = Text(capability.card, sizeof capability.card);
    m_description.driver = Text(capability.driver, sizeof capability.driver);
    m_description.hardwareSeek = (caps & V4L2_CAP_HW_FREQ_SEEK) != 0;
    m_description.rds = (caps & V4L2_CAP_RDS_CAPTURE) != 0;

    v4l2_tuner tuner{};
    tuner.index = 0;
    if (const int error = m_io.Ioctl(m_descriptor, VIDIOC_G_TUNER, &tuner))
        return error == EINVAL ? ENOTTY : error;
    if (tuner.type != V4L2_TUNER_RADIO)
        return ENOTTY;
    m_description.tunerCapability = tuner.capability;
    return FindFmBand(tuner.capability, tuner.rangelow, tuner.rangehigh);
}

// A tuner with several bands (FM, AM, short wave) tells them apart only
// through VIDIOC_ENUM_FREQ_BANDS; its own range spans all of them.
int V4l2Radio::FindFmBand(std::uint32_t tunerCapability, std::uint32_t tunerLow, std::uint32_t tunerHigh)
{
    bool lowUnits = (tunerCapability & V4L2_TUNER_CAP_LOW) != 0;
    std::uint32_t low = tunerLow;
    std::uint32_t high = tunerHigh;
    if (tunerCapability & V4L2_TUNER_CAP_FREQ_BANDS) {
        std::uint64_t best = 0;
        // Bands are enumerated until the driver answers EINVAL for an index beyond the last one.
        // Any other error ends Open.
        for (std::uint32_t index = 0;; ++index) {
            v4l2_frequency_band band{};
            band.tuner = 0;
            band.type = V4L2_TUNER_RADIO;
            band.index = index;
            const int error = m_io.Ioctl(m_descriptor, VIDIOC_ENUM_FREQ_BANDS, &band);
            if (error == EINVAL)
                break;
            if (error)
                return error;
            const bool bandLowUnits = (band.capability & V4L2_TUNER_CAP_LOW) != 0;
            const std::uint64_t overlap = FmOverlap(band.rangelow, band.rangehigh, bandLowUnits);
            // Among the bands with FM modulation, the one that covers most of the FM range wins.
            // Without such a band, the whole tuner range from G_TUNER stays in use.
            if ((band.modulation & V4L2_BAND_MODULATION_FM) && overlap > best) {
                best = overlap;
                lowUnits = bandLowUnits;
                low = band.rangelow;
                high = band.rangehigh;
            }
        }
    }
    if (FmOverlap(low, high, lowUnits) == 0)
        return ERANGE;

    m_description.lowUnits = lowUnits;
    m_description.bandLow = low;
    m_description.bandHigh = high;
    // Each rounded edge is pulled back inside the device's range. With low units, low = 1,400,020
    // (87.50125 MHz) rounds to 8750; 8750 maps back to 1,400,000, which is below low, so the low
    // edge becomes 8751.
    std::int32_t lowTen = FromDeviceUnits(low, lowUnits);
    if (ToDeviceUnits(lowTen, lowUnits) < low)
        ++lowTen;
    std::int32_t highTen = FromDeviceUnits(high, lowUnits);
    if (ToDeviceUnits(highTen, lowUnits) > high)
        --highTen;
    m_description.bandLowTenKilohertz = lowTen;
    m_description.bandHighTenKilohertz = highTen;
    return 0;
}

int V4l2Radio::SetFrequency(std::uint32_t units)
{
    v4l2_frequency frequency{};
    frequency.tuner = 0;
    frequency.type = V4L2_TUNER_RADIO;
    frequency.frequency = units;
    return m_io.Ioctl(m_descriptor, VIDIOC_S_FREQUENCY, &frequency);
}

int V4l2Radio::GetFrequency(std::uint32_t& units)
{
    v4l2_frequency frequency{};
    frequency.tuner = 0;
    const int error = m_io.Ioctl(m_descriptor, VIDIOC_G_FREQUENCY, &frequency);
    if (!error)
        units = frequency.frequency;
    return error;
}

int V4l2Radio::Read(TunerReading& reading)
{
    v4l2_tuner tuner{};
    tuner.index = 0;
    const int error = m_io.Ioctl(m_descriptor, VIDIOC_G_TUNER, &tuner);
    if (!error) {
        reading.signal = static_cast<std::uint16_t>(tuner.signal);
        reading.stereo = (tuner.rxsubchans & V4L2_TUNER_SUB_STEREO) != 0;
    }
    return error;
}

int V4l2Radio::SetMute(bool muted)
{
    v4l2_control control{};
    control.id = V4L2_CID_AUDIO_MUTE;
    control.value = muted ? 1 : 0;
    return m_io.Ioctl(m_descriptor, VIDIOC_S_CTRL, &control);
}

int V4l2Radio::ReadRds(std::vector<v4l2_rds_data>& blocks)
{
    // About three seconds of RDS at 1187.5 bit/s; what is left waits for
    // the next call.
    constexpr std::size_t Most = 128;
    // The vector is enlarged for the read and then cut down to the number of whole blocks
    // received; any trailing partial block is dropped.
    blocks.resize(Most);
    int error = 0;
    const long bytes = m_io.Read(m_descriptor, blocks.data(), Most * sizeof(v4l2_rds_data), error);
    blocks.resize(bytes > 0 ? static_cast<std::size_t>(bytes) / sizeof(v4l2_rds_data) : 0);
    // A read of 0 bytes returns no blocks and no error; only a negative count returns the errno.
    return bytes < 0 ? error : 0;
}

int V4l2Radio::HardwareSeek(bool upward, bool wrapAround, std::uint32_t spacingHz, std::uint32_t low,
                            std::uint32_t high)
{
    v4l2_hw_freq_seek seek{};
    seek.tuner = 0;
    seek.type = V4L2_TUNER_RADIO;
    seek.seek_upward = upward ? 1 : 0;
    seek.wrap_around = wrapAround ? 1 : 0;
    // The spacing is given in Hz, not in device units.
    seek.spacing = spacingHz;
    seek.rangelow = low;
    seek.rangehigh = high;
    return m_io.Ioctl(m_descriptor, VIDIOC_S_HW_FREQ_SEEK, &seek);
}
