#pragma once

#include "FoundStations.h"

#include <QList>
#include <QObject>

#include <functional>
#include <optional>

class BandSearch;
class TfrmRadio;

// Find all stations, the radio's automatic store: one pass over the whole
// band with the module's scan while the readout and the pointer follow it
// (the Stop control and Escape end it, keeping what it found), then the
// stations found are offered to replace the channel list or to be added
// after it. The list is written as the station list editor's Save writes
// it, with the broadcast names of stations that have no stored name yet.
// Only while the radio is on and no scan runs or dialog is open.
class FindAllStations : public QObject {
public:
    // Asks the user what to do with the stations found; nothing when they
    // cancel. The radio asks with FoundStationsDialog; tests answer
    // without one.
    using Chooser = std::function<std::optional<FoundUse>(const QList<FoundStation>& found, const QList<int>& channels)>;

    explicit FindAllStations(TfrmRadio& radio);
    ~FindAllStations() override;

    void SetChooser(Chooser chooser) { m_choose = std::move(chooser); }

    // Whether a pass can start now.
    bool Available() const;
    // Starts a pass once the caller's own event (a key, a menu choice) is
    // done with.
    void Start();
    // Runs a whole pass and the offer after it; returns when both are done.
    void Run();
    // Ends a running pass; what it found is offered.
    void Stop();

    bool Running() const { return m_search != nullptr; }
    // How far the running pass has gone (0 to 100) and how many stations it
    // has found.
    int Percent() const;
    int FoundCount() const;

private:
    void Offer(const QList<FoundStation>& found);
    void Tell(const QString& text, bool problem) const;

    TfrmRadio& m_radio;
    BandSearch* m_search = nullptr;
    bool m_starting = false;
    Chooser m_choose;
};
