/*
 * Maps the module's tuner calls onto an SdrReceiver, keeping frequencies in 10 kHz units and
 * converting to hertz only when handing them to the receiver. Slots 1 to 9 store frequencies; slot
 * 0 is the live one. SetMode starts and stops the receiver's stream. Signal, stereo and RDS
 * answers are read from figures the receiver's thread leaves behind, and RDS blocks are drained
 * into m_rds whenever a reading is asked for.
 */
#include "sdr/SdrTuner.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::int32_t Down = 0;
constexpr std::int32_t Up = 1;
// One unit is 10 kHz: 9'810 units become 98'100'000 Hz.
constexpr std::uint32_t HertzPerUnit = 10'000;
constexpr double SignalPerDb = 2;

}

SdrTuner::SdrTuner(std::unique_ptr<SdrReceiver> receiver, BandRegion region)
    : m_receiver(std::move(receiver)), m_band(RegionBand(region)), m_scale(ScaleBand(region)),
      m_frequency(m_band.low)
{
}

SdrTuner::~SdrTuner()
{
    CloseRadio();
}

std::int32_t SdrTuner::HaveRadio()
{
    // While off, the source is opened and closed to check it; while on, only a lost stream counts
    // as gone.
    if (!m_on)
        return m_receiver->Probe() ? 1 : 0;
    return m_receiver->Lost() ? 0 : 1;
}

std::int32_t SdrTuner::SetMode(std::int32_t mode)
{
    m_on = mode != 0;
    m_rds.Reset();
    if (!m_on) {
        EndScan();
        m_receiver->Stop();
        return 1;
    }
    // Tuning before Start puts this frequency into the request the receiver's thread reads first.
    Tune(m_frequency);
    m_receiver->Start();
    return 1;
}

std::int32_t SdrTuner::GetFrequency(std::int32_t slot)
{
    if (slot != 0)
        return slot > 0 && slot <= SlotCount ? m_slots[slot] : 0;
    return m_frequency;
}

std::int32_t SdrTuner::SetFrequency(std::int32_t slot, std::int32_t frequency)
{
    if (slot < 0 || slot > SlotCount)
        return 0;
    const std::int32_t clamped = std::clamp(frequency, m_band.low, m_band.high);
    if (slot > 0) {
        m_slots[slot] = clamped;
        return 1;
    }
    Tune(clamped);
    // A changed m_scanFrom makes a running scan's wait give up and go on from here.
    m_scanFrom = m_scanStart = clamped;
    m_scanSteps = 0;
    return 1;
}

std::int32_t SdrTuner::OneStep(std::int32_t direction)
{
    if (direction != Down && direction != Up)
        return 0;
    Tune(NeighbourOnRaster(m_band, m_frequency, direction));
    m_scanFrom = m_scanStart = m_frequency;
    m_scanSteps = 0;
    return 1;
}

std::int32_t SdrTuner::GetLocation(std::int32_t, std::int32_t* low, std::int32_t* high, std::int32_t* other)
{
    ReportBand(m_scale, m_band.step, low, high, other);
    return 1;
}

std::int32_t SdrTuner::GetStereo()
{
    return m_on && !m_scanning && m_receiver->Stereo() ? 1 : 0;
}

std::int32_t SdrTuner::GetSignal()
{
    // While scanning, the receiver measures spans rather than the station.
    if (!m_on || m_scanning || m_receiver->Lost())
        return 0;
    ListenRds();
    // 23.4 dB gives 46.8, rounded to 47.
    const double signal = std::round(m_receiver->SnrDb() * SignalPerDb);
    return static_cast<std::int32_t>(std::clamp(signal, 0.0, 100.0));
}

std::string SdrTuner::StationText()
{
    if (!m_on)
        return {};
    ListenRds();
    return m_rds.Text();
}

std::string SdrTuner::RadioText()
{
    if (!m_on)
        return {};
    ListenRds();
    return m_rds.RadioText();
}

std::int32_t SdrTuner::CloseRadio()
{
    EndScan();
    m_on = false;
    m_receiver->Stop();
    return 1;
}

// The next action after a lost dongle or connection starts it again.
void SdrTuner::Tune(std::int32_t frequency)
{
    m_frequency = frequency;
    m_surveying = false;
    m_rds.Reset();
    m_receiver->Tune(static_cast<std::uint32_t>(frequency) * HertzPerUnit);
    if (m_on)
        m_receiver->Retry();
}

void SdrTuner::ListenRds()
{
    // TakeRdsBlocks empties the receiver's list, so each block is added once.
    for (const v4l2_rds_data& block : m_receiver->TakeRdsBlocks())
        m_rds.Add(block);
}
