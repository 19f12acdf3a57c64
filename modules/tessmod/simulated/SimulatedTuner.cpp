/*
 * Keeps the whole tuner state in memory: commands set the on flag, the tuned frequency and the
 * slots, and a scan steps along the band raster with Neighbour until IsStation finds a station.
 * With a Qt application, each scan call waits in a QEventLoop of its own, listed in m_waits so
 * that EndScan can quit every one of them. Without an application, a scan steps through at once.
 */
#include "SimulatedTuner.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

constexpr std::int32_t Down = 0;
constexpr std::int32_t Up = 1;
constexpr std::int32_t Stop = -1;

}

SimulatedTuner::SimulatedTuner(TunerBand band, std::vector<std::int32_t> stations,
                               std::chrono::milliseconds scanInterval, std::map<std::int32_t, std::string> names)
    : m_band(band), m_stations(std::move(stations)), m_names(std::move(names)), m_scanInterval(scanInterval),
      m_frequency(band.low)
{
    // IsStation uses binary_search, which needs the stations in ascending order.
    std::sort(m_stations.begin(), m_stations.end());
}

std::int32_t SimulatedTuner::SetMode(std::int32_t mode)
{
    m_on = mode != 0;
    if (!m_on) {
        EndScan();
    }
    return 1;
}

std::int32_t SimulatedTuner::GetFrequency(std::int32_t slot)
{
    if (slot == 0) {
        return m_frequency;
    }
    // m_slots has SlotCount + 1 entries so that slots 1 to 9 index it directly; entry 0 is never
    // used.
    return slot > 0 && slot <= SlotCount ? m_slots[slot] : 0;
}

std::int32_t SimulatedTuner::SetFrequency(std::int32_t slot, std::int32_t frequency)
{
    if (slot < 0 || slot > SlotCount) {
        return 0;
    }
    if (slot == 0) {
        m_frequency = Clamped(frequency);
    } else {
        m_slots[slot] = Clamped(frequency);
    }
    return 1;
}

std::int32_t SimulatedTuner::AutoScan(std::int32_t direction)
{
    if (direction == Stop) {
        EndScan();
        return 1;
    }
    if (direction != Down && direction != Up) {
        return 0;
    }
    // Off, the scan answers 1 but neither moves nor sets m_scanning.
    if (!m_on) {
        return 1;
    }

    m_scanDirection = direction;
    m_scanning = true;
    // instance() is null when there is no application, so there are no events to wait on.
    if (QCoreApplication::instance()) {
        ScanWithEventLoop();
    } else {
        ScanWithoutEventLoop();
    }
    return 1;
}

std::int32_t SimulatedTuner::OneStep(std::int32_t direction)
{
    if (direction != Down && direction != Up) {
        return 0;
    }
    m_frequency = Neighbour(m_frequency, direction);
    return 1;
}

std::int32_t SimulatedTuner::GetLocation(std::int32_t, std::int32_t* low, std::int32_t* high,
                                         std::int32_t* other)
{
    ReportBand(m_band, m_band.step, low, high, other);
    return 1;
}

std::int32_t SimulatedTuner::GetStereo()
{
    return m_on && IsStation(m_frequency) ? 1 : 0;
}

std::int32_t SimulatedTuner::GetSignal()
{
    if (!m_on) {
        return 0;
    }
    std::int32_t strongest = 0;
    for (const std::int32_t station : m_stations) {
        // std::max guards against a step of 0; for example, three steps off a station scores 100 -
        // 120, which the max with 0 turns into nothing.
        const std::int32_t stepsAway = std::abs(m_frequency - station) / std::max(1, m_band.step);
        strongest = std::max(strongest, 100 - 40 * stepsAway);
    }
    return strongest;
}

std::string SimulatedTuner::StationText()
{
    if (!m_on || !IsStation(m_frequency)) {
        return {};
    }
    const auto name = m_names.find(m_frequency);
    return name == m_names.end() ? std::string() : name->second.substr(0, 8);
}

std::int32_t SimulatedTuner::CloseRadio()
{
    EndScan();
    m_on = false;
    return 1;
}

bool SimulatedTuner::Scanning() const
{
    return m_scanning;
}

std::int32_t SimulatedTuner::Clamped(std::int32_t frequency) const
{
    return std::clamp(frequency, m_band.low, m_band.high);
}

std::int32_t SimulatedTuner::Neighbour(std::int32_t frequency, std::int32_t direction) const
{
    const std::int32_t offset = frequency - m_band.low;
    if (direction == Up) {
        // Rounds down to the raster, then adds one step: with low 8750 and step 5, 9123 has offset
        // 373, 373/5 + 1 = 75, so the result is 9125.
        const std::int32_t next = m_band.low + (offset / m_band.step + 1) * m_band.step;
        return next > m_band.high ? m_band.low : next;
    }
    // Rounds up to the raster, then takes one step off: 9123 gives (373 + 4)/5 - 1 = 74, so 9120,
    // and 9125 gives 74 as well, so 9120.
    const std::int32_t next = m_band.low + ((offset + m_band.step - 1) / m_band.step - 1) * m_band.step;
    return next < m_band.low ? m_band.high : next;
}

bool SimulatedTuner::IsStation(std::int32_t frequency) const
{
    return std::binary_search(m_stations.begin(), m_stations.end(), frequency);
}

// Each call waits in a loop of its own that its own ticker wakes; only the
// innermost call, the one whose loop is running, takes steps. An outer call
// whose ticker fired meanwhile just finds, once the inner call is back, that
// the scan has ended.
void SimulatedTuner::ScanWithEventLoop()
{
    QEventLoop wait;
    QTimer ticker;
    ticker.setInterval(m_scanInterval);
    QObject::connect(&ticker, &QTimer::timeout, &wait, &QEventLoop::quit);
    // Registered so that an EndScan from any caller, including a nested scan, quits this loop.
    m_waits.push_back(&wait);
    ticker.start();
    while (m_scanning) {
        wait.exec();
        // The wake may come from EndScan rather than from the ticker, and then no step is taken.
        if (!m_scanning) {
            break;
        }
        m_frequency = Neighbour(m_frequency, m_scanDirection);
        if (IsStation(m_frequency)) {
            EndScan();
        }
    }
    // Nested calls return first, so each one removes only its own loop and the pointers never
    // dangle.
    m_waits.erase(std::find(m_waits.begin(), m_waits.end(), &wait));
}

void SimulatedTuner::ScanWithoutEventLoop()
{
    // Bounds the loop to once round the band when there are no stations: 8750 to 10800 in steps of
    // 5 gives 411 steps.
    const std::int32_t rasterSize = (m_band.high - m_band.low) / m_band.step + 1;
    for (std::int32_t stepsTaken = 0; stepsTaken < rasterSize; ++stepsTaken) {
        m_frequency = Neighbour(m_frequency, m_scanDirection);
        if (IsStation(m_frequency)) {
            break;
        }
    }
    m_scanning = false;
}

void SimulatedTuner::EndScan()
{
    m_scanning = false;
    // Quits every waiting loop, so every nested scan call returns.
    for (QEventLoop* wait : m_waits) {
        wait->quit();
    }
}
