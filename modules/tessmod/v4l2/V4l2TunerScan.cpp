#include "FrequencyUnits.h"
#include "V4l2Tuner.h"

#include <linux/videodev2.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cerrno>

namespace {

constexpr std::int32_t Down = 0;
constexpr std::int32_t Up = 1;
constexpr std::int32_t Stop = -1;

// How often the wait looks whether the hardware seek is back.
constexpr std::chrono::milliseconds WorkerPoll{5};

}

std::int32_t V4l2Tuner::AutoScan(std::int32_t direction)
{
    if (direction == Stop) {
        EndScan();
        return 1;
    }
    if (direction != Down && direction != Up)
        return 0;
    if (!m_on || !DeviceReady())
        return 1;

    // A scan started from inside another's wait takes over from where the
    // tuner is, in its own direction.
    const bool takingOver = m_scanning;
    m_scanning = true;
    m_scanDirection = direction;
    m_scanStart = m_frequency;
    m_edgesPassed = 0;
    m_softwareSeek.reset();
    m_ownScanThisTime = false;
    if (takingOver && m_workerRunning)
        m_deviceStale = true;
    RunScan();
    return 1;
}

// Each call waits in loops of its own; only the innermost running call
// takes steps. An outer call finds, once the inner one is back, that the
// scan has ended.
void V4l2Tuner::RunScan()
{
    while (m_scanning) {
        if (m_workerRunning) {
            Pause(WorkerPoll);
            if (m_workerDone)
                FinishHardwareSeek();
        } else if (!DeviceReady()) {
            EndScan();
        } else if (m_hardwareSeekUsable && !m_ownScanThisTime) {
            StartHardwareSeek();
        } else if (!m_softwareSeek) {
            StartSoftwareSeek();
        } else {
            Pause(m_pace.settle);
            if (m_scanning && !m_workerRunning && m_softwareSeek)
                SoftwareStep();
        }
    }
    // The device stays with the worker until its seek is back.
    while (m_workerRunning) {
        Pause(WorkerPoll);
        if (m_workerDone)
            FinishHardwareSeek();
    }
}

void V4l2Tuner::Pause(std::chrono::milliseconds interval)
{
    if (!QCoreApplication::instance()) {
        std::this_thread::sleep_for(interval);
        return;
    }
    QEventLoop wait;
    QTimer::singleShot(interval, &wait, &QEventLoop::quit);
    m_waits.push_back(&wait);
    wait.exec();
    m_waits.erase(std::find(m_waits.begin(), m_waits.end(), &wait));
}

// Bounded to the band where the driver takes a range of ours, bounded at
// least to the driver's band otherwise; the module wraps at the edges
// itself, so that a wrap never leaves the band.
void V4l2Tuner::StartHardwareSeek()
{
    const std::uint32_t capability = m_radio.Description().tunerCapability;
    const bool ownRange = (capability & V4L2_TUNER_CAP_HWSEEK_PROG_LIM) != 0;
    const bool wrapOnly = !(capability & V4L2_TUNER_CAP_HWSEEK_BOUNDED) && (capability & V4L2_TUNER_CAP_HWSEEK_WRAP);
    const std::uint32_t low = ownRange ? Units(m_band.low) : 0;
    const std::uint32_t high = ownRange ? Units(m_band.high) : 0;
    const bool upward = m_scanDirection == Up;
    const auto spacing = static_cast<std::uint32_t>(m_band.step) * 10'000;

    m_workerDone = false;
    m_workerRunning = true;
    m_deviceStale = false;
    m_worker = std::thread([this, upward, wrapOnly, spacing, low, high] {
        int error = m_radio.HardwareSeek(upward, wrapOnly, spacing, low, high);
        std::uint32_t units = 0;
        if (error == 0)
            error = m_radio.GetFrequency(units);
        m_workerError = error;
        m_workerUnits = units;
        m_workerDone.store(true, std::memory_order_release);
    });
}

void V4l2Tuner::FinishHardwareSeek()
{
    JoinWorker();
    m_rds.Reset();
    const int error = m_workerError;
    Check(error);
    if (!m_radio.IsOpen()) {
        EndScan();
        return;
    }
    if (m_deviceStale) {
        m_deviceStale = false;
        SyncDevice();
        return;
    }
    const std::int32_t found = error == 0 ? FromDeviceUnits(m_workerUnits, m_radio.Description().lowUnits) : 0;
    const bool moved = error == 0 && found != m_frequency;
    if (moved && found > m_band.low && found < m_band.high) {
        m_frequency = found;
        EndScan();
        return;
    }
    if (error == ENODATA || moved) {
        // Nothing before the band's edge (or only a station on it or
        // beyond it): go on from the other edge, once.
        SeekFromTheOtherEdge();
        return;
    }
    // Refused as unsupported, or accepted without moving: the module scans
    // by itself from now on. Any other failure (another program's seek
    // holding the tuner, a time-out) may pass: the module scans by itself
    // this time only. Either scan starts where the tuner is.
    if (error == 0 || error == EINVAL || error == ENOTTY)
        m_hardwareSeekUsable = false;
    else
        m_ownScanThisTime = true;
    SyncDevice();
}

void V4l2Tuner::SeekFromTheOtherEdge()
{
    if (!m_scanning) {
        SyncDevice();
        return;
    }
    if (++m_edgesPassed > 1) {
        Tune(m_scanStart);
        EndScan();
        return;
    }
    Tune(m_scanDirection == Up ? m_band.low : m_band.high);
}

void V4l2Tuner::StartSoftwareSeek()
{
    TunerReading reading;
    const int error = m_radio.Read(reading);
    Check(error);
    if (error) {
        EndScan();
        return;
    }
    m_softwareSeek.emplace(m_band, m_frequency, m_scanDirection, m_pace.threshold);
    const SoftwareSeek::Move move = m_softwareSeek->Next(reading.signal);
    Tune(move.frequency);
    if (move.done)
        EndScan();
}

void V4l2Tuner::SoftwareStep()
{
    if (!DeviceReady()) {
        EndScan();
        return;
    }
    TunerReading reading;
    const int error = m_radio.Read(reading);
    Check(error);
    if (error) {
        EndScan();
        return;
    }
    const SoftwareSeek::Move move = m_softwareSeek->Next(reading.signal);
    Tune(move.frequency);
    if (move.done)
        EndScan();
}

// Tuning from inside the scan's wait: the scan carries on from there.
void V4l2Tuner::ScanMovedByCaller()
{
    m_softwareSeek.reset();
    m_scanStart = m_frequency;
    m_edgesPassed = 0;
}

void V4l2Tuner::EndScan()
{
    m_scanning = false;
    m_softwareSeek.reset();
    for (QEventLoop* wait : m_waits)
        wait->quit();
}

void V4l2Tuner::JoinWorker()
{
    if (m_worker.joinable())
        m_worker.join();
    m_workerRunning = false;
}
