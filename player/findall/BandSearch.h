#pragma once

#include "FoundStations.h"
#include "RadioModuleApi.h"
#include "StationSweep.h"

#include <QList>

#include <chrono>
#include <functional>
#include <optional>

class QEventLoop;

// Finds every station of the band with the module's own scan (AutoScan),
// whatever tuner is behind it: tuned to the band's top, scan after scan runs
// up until the pass has gone once round (see StationSweep). On each station
// it listens a moment for the name it broadcasts. The caller's Qt events
// are delivered throughout, inside the module's scans as between them, so
// the face stays live and may stop the pass.
class BandSearch {
public:
    // How often the tuned frequency is read while the scans run.
    static constexpr std::chrono::milliseconds FollowInterval{100};
    // How long a station is listened to for its name: a tuner needs about
    // a second of clean reception to put an RDS name together.
    static constexpr std::chrono::milliseconds NameWait{3000};

    BandSearch(const RadioEntryPoints& radio, int bandLow, int bandHigh);
    ~BandSearch();
    BandSearch(const BandSearch&) = delete;
    BandSearch& operator=(const BandSearch&) = delete;

    // Told each reading of the tuned frequency while the pass runs.
    void SetFollower(std::function<void(int frequency)> follower) { m_follower = std::move(follower); }
    // The pass also ends as soon as this answers true (looked at whenever a
    // scan returns, and while a name is awaited).
    void SetCut(std::function<bool()> cut) { m_cut = std::move(cut); }
    // How long each station is listened to for its name (NameWait unless
    // set): tuners that give names at once are tested without the wait.
    void SetNameWait(std::chrono::milliseconds wait) { m_nameWait = wait; }

    // Runs the whole pass and returns when it has gone round, was stopped
    // or cut. The tuner is left where the pass ended.
    void Run();
    // Ends the pass; the stations found so far stay.
    void Stop();

    bool Running() const { return m_running; }
    // The pass ended by Stop.
    bool Stopped() const { return m_stopped; }
    // The stations found so far, in frequency order.
    const QList<FoundStation>& Found() const { return m_found; }
    // How far the pass has gone, 0 to 100.
    int Percent() const;

private:
    bool Ended() const;
    void FollowTuner();
    QString ListenForName();

    const RadioEntryPoints& m_radio;
    int m_bandLow;
    int m_bandHigh;
    std::function<void(int)> m_follower;
    std::function<bool()> m_cut;
    std::chrono::milliseconds m_nameWait = NameWait;
    std::optional<StationSweep> m_sweep;
    QList<FoundStation> m_found;
    bool m_running = false;
    bool m_stopped = false;
    QEventLoop* m_listening = nullptr;
};
