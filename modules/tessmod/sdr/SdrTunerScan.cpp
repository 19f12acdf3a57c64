#include "sdr/SdrTuner.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <cmath>
#include <limits>
#include <thread>

namespace {

constexpr std::int32_t Down = 0;
constexpr std::int32_t Up = 1;
constexpr std::int32_t Stop = -1;
constexpr double HertzPerUnit = 10'000;
// A channel this far over the noise floor is worth listening to.
constexpr double CandidateDb = 8;
// The channels beside a station read almost as much: within this, a
// channel counts as a peak, and its centring decides.
constexpr double PeakToleranceDb = 1;
// A look takes about 45 ms of the stream; a coarse poll would stretch each
// by half its period.
constexpr std::chrono::milliseconds Poll{2};
// Longer than any look at a span or first measurement takes on a working
// source: past it the source is taken as gone.
constexpr std::chrono::milliseconds LookLimit{1000};
// The pilot is found, or the multiplex judged, within this after the
// first measurement.
constexpr std::chrono::milliseconds ConfirmLimit{300};

}

std::int32_t SdrTuner::AutoScan(std::int32_t direction)
{
    if (direction == Stop) {
        EndScan();
        return 1;
    }
    if (direction != Down && direction != Up)
        return 0;
    if (!m_on)
        return 1;
    m_receiver->Retry();
    if (m_receiver->Lost())
        return 1;
    // A scan started from inside another's wait takes over from where the
    // tuner is, in its own direction.
    m_scanning = true;
    m_scanDirection = direction;
    m_scanStart = m_scanFrom = m_frequency;
    m_scanSteps = 0;
    RunScan();
    return 1;
}

void SdrTuner::RunScan()
{
    while (m_scanning) {
        if (m_scanSteps >= RasterSize(m_band)) {
            Tune(m_scanStart);
            EndScan();
        } else if (!LookAhead()) {
            return;
        }
    }
}

// One look at the span ahead of where the scan is; false once the scan has
// ended meanwhile, or the caller moved it (it then goes on from there).
bool SdrTuner::LookAhead()
{
    const double reach = m_receiver->UsableHalfSpanHz() - SpanSpectrum::ChannelHalfWidthHz;
    const std::int32_t first = NeighbourOnRaster(m_band, m_scanFrom, m_scanDirection);
    // Where the scan is comes first: a station there makes its neighbour
    // ahead no peak.
    std::vector<std::int32_t> channels{m_scanFrom};
    std::int32_t steps = 0;
    std::int32_t at = first;
    while (m_scanSteps + steps < RasterSize(m_band)) {
        ++steps;
        channels.push_back(at);
        const std::int32_t next = NeighbourOnRaster(m_band, at, m_scanDirection);
        const bool wrapped = (m_scanDirection == Up) != (next > at);
        if (wrapped || std::abs(next - first) * HertzPerUnit > 2 * reach)
            break;
        at = next;
    }
    const double firstHz = first * HertzPerUnit;
    const double center = m_scanDirection == Up ? firstHz + reach : firstHz - reach;
    std::vector<std::uint32_t> channelsHz;
    for (const std::int32_t channel : channels)
        channelsHz.push_back(static_cast<std::uint32_t>(channel * HertzPerUnit));

    const std::int32_t movedFrom = m_scanFrom;
    // The readout follows the scan as it looks ahead.
    m_frequency = first;
    m_surveying = true;
    m_receiver->Survey(static_cast<std::uint32_t>(center), channelsHz);
    SurveyReading reading;
    const auto deadline = std::chrono::steady_clock::now() + LookLimit;
    while (!m_receiver->TakeSurvey(reading)) {
        if (!Pause(Poll) || m_scanFrom != movedFrom)
            return m_scanning;
        if (std::chrono::steady_clock::now() > deadline || m_receiver->Lost()) {
            Tune(m_scanStart);
            EndScan();
            return false;
        }
    }
    m_scanSteps += steps;
    m_scanFrom = at;

    // A station is a peak of the channels' power, centred on its channel,
    // off the band's edges (no broadcast channel sits on one).
    const double halfStep = m_band.step * HertzPerUnit / 2;
    std::vector<double>& snr = reading.snrDb;
    // Across the band's wrap the scan's place lies outside the span.
    if ((m_scanDirection == Up) != (first > channels.front()))
        snr.front() = -std::numeric_limits<double>::infinity();
    for (std::size_t i = 1; i < reading.channelsHz.size(); ++i) {
        const bool centred = std::abs(reading.powerCentreHz[i] - reading.channelsHz[i]) <= halfStep;
        const bool peak = snr[i] + PeakToleranceDb >= snr[i - 1]
            && (i + 1 == snr.size() || snr[i] + PeakToleranceDb >= snr[i + 1]);
        const auto channel = static_cast<std::int32_t>(reading.channelsHz[i] / HertzPerUnit);
        if (snr[i] < CandidateDb || !centred || !peak || channel == m_band.low || channel == m_band.high)
            continue;
        if (Confirm(channel)) {
            EndScan();
            return false;
        }
        if (!m_scanning)
            return false;
    }
    return m_scanning;
}

bool SdrTuner::Confirm(std::int32_t frequency)
{
    Tune(frequency);
    const std::int32_t from = m_scanFrom;
    const auto start = std::chrono::steady_clock::now();
    auto deadline = start + LookLimit;
    bool measured = false;
    while (std::chrono::steady_clock::now() < deadline) {
        if (!Pause(Poll) || m_scanFrom != from)
            return false;
        if (m_receiver->Stereo())
            return true;
        if (!measured && m_receiver->Measured()) {
            measured = true;
            deadline = std::chrono::steady_clock::now() + ConfirmLimit;
        }
    }
    return measured && m_receiver->Confirmed();
}

bool SdrTuner::Pause(std::chrono::milliseconds interval)
{
    if (!QCoreApplication::instance()) {
        std::this_thread::sleep_for(interval);
        return m_scanning;
    }
    QEventLoop wait;
    QTimer::singleShot(interval, &wait, &QEventLoop::quit);
    m_waits.push_back(&wait);
    wait.exec();
    m_waits.erase(std::find(m_waits.begin(), m_waits.end(), &wait));
    return m_scanning;
}

// A scan stopped while it looks at a span goes back to listening where the
// readout shows it.
void SdrTuner::EndScan()
{
    if (m_surveying && m_on)
        Tune(m_frequency);
    m_scanning = false;
    for (QEventLoop* wait : m_waits)
        wait->quit();
}
