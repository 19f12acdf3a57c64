/*
 * Runs one pass of the module's AutoScan up through the band, with StationSweep deciding when a
 * landing is a new station and when the pass has gone round. A timer reads the tuner while the
 * scans run, so the sweep and the follower see progress. Each station found is listened to for its
 * broadcast name before the next scan.
 */
#include "BandSearch.h"

#include "face/ReceivedName.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

namespace {

constexpr std::int32_t Up = 1;
constexpr std::int32_t StopScan = -1;
constexpr std::chrono::milliseconds NamePoll{100};

}

BandSearch::BandSearch(const RadioEntryPoints& radio, int bandLow, int bandHigh)
    : m_radio(radio), m_bandLow(bandLow), m_bandHigh(bandHigh)
{
}

BandSearch::~BandSearch() = default;

void BandSearch::Run()
{
    // A call made while a pass runs returns at once.
    if (m_running)
        return;
    m_running = true;
    m_stopped = false;
    m_found.clear();
    m_sweep.emplace(m_bandLow, m_bandHigh);
    m_radio.SetFrequency(0, m_sweep->Start());

    QTimer follow;
    follow.setInterval(FollowInterval);
    QObject::connect(&follow, &QTimer::timeout, [this] { FollowTuner(); });
    follow.start();
    while (!m_sweep->Done() && !Ended()) {
        m_radio.AutoScan(Up);
        // A scan the follower ended after the pass had gone round stops
        // wherever it was: no station there.
        if (Ended() || m_sweep->Done())
            break;
        const int frequency = m_radio.GetFrequency(0);
        if (m_follower)
            m_follower(frequency);
        // A landing that is not a new station ends the pass.
        if (!m_sweep->Landed(frequency))
            break;
        m_found.append({frequency, ListenForName()});
    }
    follow.stop();
    m_running = false;
}

void BandSearch::Stop()
{
    if (!m_running || m_stopped)
        return;
    m_stopped = true;
    // Stops the module's own scan and ends any name wait, so Run returns soon.
    m_radio.AutoScan(StopScan);
    if (m_listening)
        m_listening->quit();
}

int BandSearch::Percent() const
{
    return m_sweep ? m_sweep->Percent() : 0;
}

bool BandSearch::Ended() const
{
    return m_stopped || (m_cut && m_cut());
}

void BandSearch::FollowTuner()
{
    const int frequency = m_radio.GetFrequency(0);
    m_sweep->Follow(frequency);
    if (m_follower)
        m_follower(frequency);
    // Round the band without landing: the scan would go on for ever on a
    // tuner that keeps going round.
    if (m_sweep->Done())
        m_radio.AutoScan(StopScan);
}

QString BandSearch::ListenForName()
{
    if (!m_radio.GetStationText)
        return {};
    QElapsedTimer waited;
    waited.start();
    while (!Ended()) {
        const QString name = ReceivedStationName(m_radio);
        if (!name.isEmpty() || waited.elapsed() >= m_nameWait.count())
            return name;
        // A short local event loop keeps the caller's events flowing between reads, and
        // m_listening lets Stop quit it early.
        QEventLoop pause;
        QTimer::singleShot(NamePoll, &pause, &QEventLoop::quit);
        m_listening = &pause;
        pause.exec();
        m_listening = nullptr;
    }
    return {};
}
