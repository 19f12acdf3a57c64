/*
 * Puts the module's Tuner entry points onto a V4L2Radio. The frequency lives in m_frequency in 10
 * kHz units and goes to the device only through Tune and SyncDevice. Every device call goes
 * through Check, which closes the radio on ENODEV; DeviceReady then reopens it and replays the
 * frequency and mute state. While the hardware seek worker holds the device, Tune and ApplyPower
 * only set m_deviceStale, and the scan code applies the change later. RDS is read lazily in
 * ListenRds.
 */
#include "FrequencyUnits.h"
#include "V4l2Tuner.h"

#include <algorithm>
#include <cerrno>

namespace {

constexpr std::int32_t Down = 0;
constexpr std::int32_t Up = 1;

}

V4l2Tuner::V4l2Tuner(DeviceIo& io, std::string node, BandRegion region, std::unique_ptr<SoundPath> sound,
                     ListeningPace pace)
    : m_node(std::move(node)), m_band(RegionBand(region)), m_scale(ScaleBand(region)),
      m_radio(io), m_sound(std::move(sound)), m_pace(pace)
{
    m_frequency = m_band.low;
    // If the open fails, the region's plan band is kept and the frequency stays at its low edge.
    if (m_radio.Open(m_node) != 0)
        return;
    const std::int32_t deviceLow = m_radio.Description().bandLowTenKilohertz;
    const std::int32_t deviceHigh = m_radio.Description().bandHighTenKilohertz;
    m_band = BandOnDevice(region, deviceLow, deviceHigh);
    m_scale = ScaleOnDevice(region, deviceLow, deviceHigh);
    m_frequency = m_band.low;
    std::uint32_t units = 0;
    if (m_radio.GetFrequency(units) == 0) {
        const std::int32_t tuned = FromDeviceUnits(units, m_radio.Description().lowUnits);
        // A device frequency outside the clipped band is ignored, and the band's low edge is used
        // instead.
        if (tuned >= m_band.low && tuned <= m_band.high)
            m_frequency = tuned;
    }
    m_hardwareSeekUsable = m_radio.Description().hardwareSeek;
}

V4l2Tuner::~V4l2Tuner()
{
    CloseRadio();
}

std::int32_t V4l2Tuner::HaveRadio()
{
    return DeviceReady() ? 1 : 0;
}

std::int32_t V4l2Tuner::SetMode(std::int32_t mode)
{
    m_on = mode != 0;
    m_rds.Reset();
    if (!m_on)
        EndScan();
    ApplyPower();
    return 1;
}

std::int32_t V4l2Tuner::GetFrequency(std::int32_t slot)
{
    if (slot != 0)
        return slot > 0 && slot <= SlotCount ? m_slots[slot] : 0;
    std::uint32_t units = 0;
    if (DeviceIdle()) {
        const int error = m_radio.GetFrequency(units);
        Check(error);
        // Another program may have tuned the device meanwhile.
        if (error == 0 && units != Units(m_frequency))
            m_frequency = FromDeviceUnits(units, m_radio.Description().lowUnits);
    }
    return m_frequency;
}

std::int32_t V4l2Tuner::SetFrequency(std::int32_t slot, std::int32_t frequency)
{
    if (slot < 0 || slot > SlotCount)
        return 0;
    // Presets are clamped the same way, so a slot never holds a frequency outside the band.
    const std::int32_t clamped = std::clamp(frequency, m_band.low, m_band.high);
    if (slot > 0) {
        m_slots[slot] = clamped;
        return 1;
    }
    Tune(clamped);
    ScanMovedByCaller();
    return 1;
}

std::int32_t V4l2Tuner::OneStep(std::int32_t direction)
{
    if (direction != Down && direction != Up)
        return 0;
    Tune(NeighbourOnRaster(m_band, m_frequency, direction));
    ScanMovedByCaller();
    return 1;
}

std::int32_t V4l2Tuner::GetLocation(std::int32_t, std::int32_t* low, std::int32_t* high, std::int32_t* other)
{
    ReportBand(m_scale, m_band.step, low, high, other);
    return 1;
}

std::int32_t V4l2Tuner::GetStereo()
{
    if (!m_on || !DeviceIdle())
        return 0;
    TunerReading reading;
    const int error = m_radio.Read(reading);
    Check(error);
    return error == 0 && reading.stereo ? 1 : 0;
}

std::int32_t V4l2Tuner::GetSignal()
{
    if (!m_on || !DeviceIdle())
        return 0;
    ListenRds();
    // ListenRds may have closed the radio through Check on ENODEV.
    if (!m_radio.IsOpen())
        return 0;
    TunerReading reading;
    const int error = m_radio.Read(reading);
    Check(error);
    // Adding 32767 rounds to the nearest value: a signal of 32768 gives 3,309,567 / 65,535, which
    // is 50.
    return error == 0 ? static_cast<std::int32_t>((reading.signal * 100 + 32767) / 65535) : 0;
}

std::string V4l2Tuner::StationText()
{
    if (!m_on)
        return {};
    ListenRds();
    return m_rds.Text();
}

std::string V4l2Tuner::RadioText()
{
    if (!m_on)
        return {};
    ListenRds();
    return m_rds.RadioText();
}

std::int32_t V4l2Tuner::CloseRadio()
{
    // The scan is ended and the worker joined before the device is touched, because the worker
    // uses the same descriptor.
    EndScan();
    JoinWorker();
    m_on = false;
    if (m_sound)
        m_sound->Stop();
    if (m_radio.IsOpen())
        m_radio.SetMute(true);
    m_radio.Close();
    return 1;
}

// Opens the node again after it went away (or after CloseRadio), and gives
// the device back what the module holds.
bool V4l2Tuner::DeviceReady()
{
    if (m_radio.IsOpen())
        return true;
    // While the worker runs, the node is not reopened, because the worker still owns the device.
    if (m_workerRunning || m_radio.Open(m_node) != 0)
        return false;
    SyncDevice();
    if (m_sound && m_on && m_radio.IsOpen())
        m_sound->Start();
    // SyncDevice can itself hit ENODEV and close the radio again, so the state is checked once
    // more.
    return m_radio.IsOpen();
}

bool V4l2Tuner::DeviceIdle()
{
    return !m_workerRunning && DeviceReady();
}

void V4l2Tuner::Check(int error)
{
    // Only ENODEV closes the device; any other error leaves it open and is otherwise ignored.
    if (error != ENODEV)
        return;
    if (m_sound)
        m_sound->Stop();
    m_radio.Close();
}

void V4l2Tuner::Tune(std::int32_t frequency)
{
    m_frequency = frequency;
    m_rds.Reset();
    if (m_workerRunning) {
        // The new frequency reaches the device once the seek is back, through SyncDevice in
        // FinishHardwareSeek.
        m_deviceStale = true;
        return;
    }
    if (DeviceReady())
        Check(m_radio.SetFrequency(Units(frequency)));
}

void V4l2Tuner::SyncDevice()
{
    if (!m_radio.IsOpen())
        return;
    // RDS is dropped because the device may have been on another station before this retune.
    m_rds.Reset();
    Check(m_radio.SetFrequency(Units(m_frequency)));
    if (m_radio.IsOpen())
        Check(m_radio.SetMute(!m_on));
}

// Mute off and the sound loop running while on; mute on and no loop while
// off. A driver without a mute control is left as it is.
void V4l2Tuner::ApplyPower()
{
    if (m_workerRunning) {
        m_deviceStale = true;
    } else if (DeviceReady()) {
        Check(m_radio.SetMute(!m_on));
    }
    if (!m_sound)
        return;
    if (m_on && m_radio.IsOpen())
        m_sound->Start();
    else
        m_sound->Stop();
}

std::uint32_t V4l2Tuner::Units(std::int32_t frequency) const
{
    return ToDeviceUnits(frequency, m_radio.Description().lowUnits);
}

void V4l2Tuner::ListenRds()
{
    // Blocks are read only when the device is idle and offers RDS capture, and they are fed in the
    // order they were received.
    if (!m_on || !DeviceIdle() || !m_radio.Description().rds)
        return;
    std::vector<v4l2_rds_data> blocks;
    const int error = m_radio.ReadRds(blocks);
    Check(error);
    for (const v4l2_rds_data& block : blocks)
        m_rds.Add(block);
}
