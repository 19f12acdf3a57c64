/*
 * Stands in for a V4L2 radio node behind the DeviceIo calls, so tests can drive the tuner code
 * without hardware and then inspect what it asked for. Open hands out descriptors. Ioctl and Read
 * answer on those descriptors from the Setup and the current frequency, and log every request. The
 * accessors let a test read or change that state from outside. One mutex guards all state; a
 * Blocks seek waits on m_released until Release is called from another thread.
 */
#include "FakeRadioDevice.h"
#include "v4l2/FrequencyUnits.h"

#include <linux/videodev2.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

FakeRadioDevice::FakeRadioDevice(Setup setup) : m_setup(std::move(setup))
{
    // Starts tuned to the low edge of the FM band.
    m_frequency = Units(m_setup.bandLow);
}

std::uint32_t FakeRadioDevice::Units(std::int32_t frequency) const
{
    return ToDeviceUnits(frequency, m_setup.lowUnits);
}

int FakeRadioDevice::Open(const std::string& path, int& error)
{
    std::lock_guard lock(m_mutex);
    // A wrong node or an unplugged device gives ENOENT before openError is looked at.
    if (path != m_setup.node || !m_present) {
        error = ENOENT;
        return -1;
    }
    if (m_setup.openError) {
        error = m_setup.openError;
        return -1;
    }
    error = 0;
    // Descriptors start at 3 and rise by one for each successful open, so none is handed out
    // twice.
    m_open.insert(m_nextDescriptor);
    return m_nextDescriptor++;
}

void FakeRadioDevice::Close(int descriptor)
{
    std::lock_guard lock(m_mutex);
    m_open.erase(descriptor);
    // Erasing from both sets lets a descriptor made dead by Unplug be closed; closing an unknown
    // descriptor does nothing.
    m_dead.erase(descriptor);
}

long FakeRadioDevice::Read(int descriptor, void* buffer, std::size_t size, int& error)
{
    std::lock_guard lock(m_mutex);
    // Counted even when the read fails.
    ++m_reads;
    // Checked in this order: dead gives ENODEV, closed gives EBADF, no RDS capture gives EINVAL; a
    // buffer smaller than one block is refused next.
    error = m_dead.count(descriptor) ? ENODEV : !m_open.count(descriptor) ? EBADF : !m_setup.rdsCapture ? EINVAL : 0;
    if (!error && size < sizeof(v4l2_rds_data))
        error = EINVAL;
    if (error)
        return -1;
    std::vector<v4l2_rds_data> blocks;
    // Each entry takes the next PI from 0x1001 in map order, whether or not it is tuned, so a
    // station's PI does not change with the tuning.
    std::uint16_t pi = 0x1000;
    for (const auto& [frequency, name] : m_setup.rdsNames) {
        ++pi;
        // Only an exact match in device units sends the name.
        if (Units(frequency) != m_frequency)
            continue;
        // Pads short names with spaces and cuts long ones, so "ABC" becomes "ABC" plus five
        // spaces.
        const std::string padded = (name + "        ").substr(0, 8);
        auto add = [&blocks](std::uint16_t word, std::uint8_t id) {
            // Writes lsb, then msb, then the place in both the low three bits and the next three,
            // with no error or corrected flag.
            blocks.push_back({static_cast<__u8>(word & 0xff), static_cast<__u8>(word >> 8),
                              static_cast<__u8>(id | id << 3)});
        };
        // Twice, as stations repeat it: a decoder takes the name once it
        // came alike twice.
        for (std::uint16_t segment = 0; segment < 8; ++segment) {
            add(pi, V4L2_RDS_BLOCK_A);
            add(segment % 4, V4L2_RDS_BLOCK_B);  // group 0A, the name's segment
            add(0xcdcd, V4L2_RDS_BLOCK_C);   // filler where alternatives go
            add(static_cast<std::uint16_t>(static_cast<unsigned char>(padded[segment % 4 * 2]) << 8
                                           | static_cast<unsigned char>(padded[segment % 4 * 2 + 1])),
                V4L2_RDS_BLOCK_D);
        }
    }
    // Whole blocks only, and the rest is dropped. Each read starts the 32 blocks again, so a
    // 48-byte buffer gets the 16 blocks of the first pass.
    const std::size_t count = std::min(blocks.size(), size / sizeof(v4l2_rds_data));
    std::copy_n(blocks.begin(), count, static_cast<v4l2_rds_data*>(buffer));
    return static_cast<long>(count * sizeof(v4l2_rds_data));
}

void FakeRadioDevice::StopRds()
{
    std::lock_guard lock(m_mutex);
    // Later reads still succeed but return 0 bytes.
    m_setup.rdsNames.clear();
}

std::uint16_t FakeRadioDevice::Signal() const
{
    // Distance to the nearest station in Hz.
    const std::int64_t hz = m_setup.lowUnits ? std::int64_t{m_frequency} * 125 / 2 : std::int64_t{m_frequency} * 62500;
    std::int64_t nearest = INT64_MAX;
    for (std::int32_t station : m_setup.stations)
        nearest = std::min(nearest, std::abs(hz - std::int64_t{station} * 10'000));
    if (m_setup.stationEveryMegahertz) {
        // At 100.3 MHz the offset is 300,000, and the nearest whole MHz is 300 kHz away.
        const std::int64_t offset = hz % 1'000'000;
        nearest = std::min(nearest, std::min(offset, 1'000'000 - offset));
    }
    // Falls linearly from 0xffff to 0 at 50 kHz. At 25 kHz it gives 65535 − 32767 = 0x8000, just
    // enough for stereo.
    return nearest >= 50'000 ? 0 : static_cast<std::uint16_t>(0xffff - nearest * 0xffff / 50'000);
}

int FakeRadioDevice::Ioctl(int descriptor, unsigned long request, void* argument)
{
    // A unique_lock, because HardwareSeek may wait on it.
    std::unique_lock lock(m_mutex);
    // Logged before any check, so refused requests count too.
    m_log.push_back(request);
    // Returns the errno value itself and 0 on success, not −1.
    if (m_dead.count(descriptor))
        return ENODEV;
    if (!m_open.count(descriptor))
        return EBADF;
    const std::uint32_t low = Units(m_setup.bandLow);
    const std::uint32_t high = Units(m_setup.bandHigh);
    const std::uint32_t bandCapability = m_setup.lowUnits ? V4L2_TUNER_CAP_LOW : 0;

    switch (request) {
    case VIDIOC_QUERYCAP: {
        auto* cap = static_cast<v4l2_capability*>(argument);
        std::memset(cap, 0, sizeof *cap);
        std::strcpy(reinterpret_cast<char*>(cap->driver), "fake-radio");
        std::strcpy(reinterpret_cast<char*>(cap->card), "Fake FM Radio");
        // A node set up as not a radio claims video capture instead.
        cap->device_caps = (m_setup.radio ? V4L2_CAP_RADIO | V4L2_CAP_TUNER : V4L2_CAP_VIDEO_CAPTURE)
            | (m_setup.seek != Seek::None ? V4L2_CAP_HW_FREQ_SEEK : 0) | (m_setup.rdsCapture ? V4L2_CAP_RDS_CAPTURE : 0);
        cap->capabilities = cap->device_caps | V4L2_CAP_DEVICE_CAPS;
        return 0;
    }
    case VIDIOC_G_TUNER: {
        auto* tuner = static_cast<v4l2_tuner*>(argument);
        if (tuner->index != 0 || !m_setup.radio)
            return EINVAL;
        tuner->type = V4L2_TUNER_RADIO;
        tuner->capability = bandCapability | V4L2_TUNER_CAP_STEREO | m_setup.seekCapability
            | (m_setup.enumeratesBands ? V4L2_TUNER_CAP_FREQ_BANDS : 0);
        // A tuner with several bands spans them all, medium wave included.
        tuner->rangelow = m_setup.enumeratesBands ? ToDeviceUnits(52, m_setup.lowUnits) : low;
        tuner->rangehigh = high;
        tuner->signal = Signal();
        // Stereo within 25 kHz of a station.
        tuner->rxsubchans = tuner->signal >= 0x8000 ? V4L2_TUNER_SUB_STEREO : V4L2_TUNER_SUB_MONO;
        return 0;
    }
    case VIDIOC_ENUM_FREQ_BANDS: {
        auto* band = static_cast<v4l2_frequency_band*>(argument);
        if (!m_setup.enumeratesBands || band->tuner != 0 || band->index > 1)
            return EINVAL;
        // Index 0 is the AM band, 52 to 171 in 10 kHz units; index 1 is the FM band from the
        // Setup.
        const bool fm = band->index == 1;
        band->capability = bandCapability;
        band->rangelow = fm ? low : ToDeviceUnits(52, m_setup.lowUnits);
        band->rangehigh = fm ? high : ToDeviceUnits(171, m_setup.lowUnits);
        band->modulation = fm ? V4L2_BAND_MODULATION_FM : V4L2_BAND_MODULATION_AM;
        return 0;
    }
    case VIDIOC_G_FREQUENCY:
        static_cast<v4l2_frequency*>(argument)->frequency = m_frequency;
        return 0;
    case VIDIOC_S_FREQUENCY:
        // Clamped to the FM band, even when the tuner's range starts at AM.
        m_frequency = std::clamp(static_cast<v4l2_frequency*>(argument)->frequency, low, high);
        return 0;
    case VIDIOC_S_CTRL: {
        auto* control = static_cast<v4l2_control*>(argument);
        if (control->id != V4L2_CID_AUDIO_MUTE || !m_setup.muteControl)
            return EINVAL;
        // Any nonzero value mutes.
        m_muted = control->value != 0;
        return 0;
    }
    case VIDIOC_S_HW_FREQ_SEEK:
        // Passes the lock so that a blocked seek can give up the mutex while it waits.
        return HardwareSeek(argument, lock);
    default:
        return ENOTTY;
    }
}

int FakeRadioDevice::HardwareSeek(void* argument, std::unique_lock<std::mutex>& lock)
{
    const auto* seek = static_cast<v4l2_hw_freq_seek*>(argument);
    // Recorded before the mode is checked, so refused seeks show up too.
    m_seekLow = seek->rangelow;
    m_seekHigh = seek->rangehigh;
    m_seekWrap = seek->wrap_around != 0;
    switch (m_setup.seek) {
    case Seek::None:
        return ENOTTY;
    case Seek::Refuses:
        return m_setup.seekError;
    case Seek::FailsOnce:
        // m_seeks only counts in this mode; the second and later seeks search.
        if (++m_seeks == 1)
            return m_setup.seekError;
        break;
    case Seek::StaysPut:
        return 0;
    case Seek::Blocks:
        m_seekWaiting = true;
        // The wait releases the mutex, so SeekWaiting and Release can run meanwhile.
        m_released.wait(lock, [this] { return m_release; });
        m_seekWaiting = false;
        // Reset, so the next seek blocks again.
        m_release = false;
        break;
    case Seek::Finds:
        break;
    }
    // A zero bound stands for the band's edge.
    const std::uint32_t low = seek->rangelow ? seek->rangelow : Units(m_setup.bandLow);
    const std::uint32_t high = seek->rangehigh ? seek->rangehigh : Units(m_setup.bandHigh);
    std::vector<std::int32_t> stations = m_setup.stations;
    std::sort(stations.begin(), stations.end());
    if (seek->seek_upward) {
        for (std::int32_t station : stations) {
            // Sorted ascending, the first station above the current frequency is the nearest.
            // Going down, the reverse walk finds the nearest below. The search never wraps past
            // the edge.
            if (Units(station) > m_frequency && Units(station) <= high) {
                m_frequency = Units(station);
                return 0;
            }
        }
    } else {
        for (auto it = stations.rbegin(); it != stations.rend(); ++it) {
            if (Units(*it) < m_frequency && Units(*it) >= low) {
                m_frequency = Units(*it);
                return 0;
            }
        }
    }
    // The frequency stays where it was.
    return ENODATA;
}

std::int32_t FakeRadioDevice::Frequency() const
{
    std::lock_guard lock(m_mutex);
    return FromDeviceUnits(m_frequency, m_setup.lowUnits);
}

std::uint32_t FakeRadioDevice::FrequencyUnits() const
{
    std::lock_guard lock(m_mutex);
    return m_frequency;
}

void FakeRadioDevice::TuneFromOutside(std::int32_t frequency)
{
    std::lock_guard lock(m_mutex);
    m_frequency = Units(frequency);
}

bool FakeRadioDevice::Muted() const
{
    std::lock_guard lock(m_mutex);
    return m_muted;
}

int FakeRadioDevice::OpenDescriptors() const
{
    std::lock_guard lock(m_mutex);
    return static_cast<int>(m_open.size());
}

int FakeRadioDevice::Requests(unsigned long request) const
{
    std::lock_guard lock(m_mutex);
    return static_cast<int>(std::count(m_log.begin(), m_log.end(), request));
}

std::vector<unsigned long> FakeRadioDevice::RequestLog() const
{
    std::lock_guard lock(m_mutex);
    return m_log;
}

int FakeRadioDevice::Reads() const
{
    std::lock_guard lock(m_mutex);
    return m_reads;
}

std::uint32_t FakeRadioDevice::SeekRangeLow() const
{
    std::lock_guard lock(m_mutex);
    return m_seekLow;
}

std::uint32_t FakeRadioDevice::SeekRangeHigh() const
{
    std::lock_guard lock(m_mutex);
    return m_seekHigh;
}

bool FakeRadioDevice::SeekWrapped() const
{
    std::lock_guard lock(m_mutex);
    return m_seekWrap;
}

void FakeRadioDevice::Unplug()
{
    std::lock_guard lock(m_mutex);
    m_present = false;
    // Descriptors stay in m_open, so OpenDescriptors counts them until they are closed.
    m_dead = m_open;
}

void FakeRadioDevice::Plug()
{
    std::lock_guard lock(m_mutex);
    // Descriptors that were dead stay dead; only new opens succeed.
    m_present = true;
}

void FakeRadioDevice::Release()
{
    {
        std::lock_guard lock(m_mutex);
        m_release = true;
    }
    // Notifies after the lock is released, so the woken seek can take the mutex at once.
    m_released.notify_all();
}

bool FakeRadioDevice::SeekWaiting() const
{
    std::lock_guard lock(m_mutex);
    return m_seekWaiting;
}
