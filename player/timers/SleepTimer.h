#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>

class ClockMark;
class QTimer;
class TfrmRadio;

// The sleep timer: the radio switches itself off after a chosen number of
// minutes, as its power control would. The last 30 seconds fade the volume
// down through the knob; once off, the volume goes back to where it was, so
// the next start is as loud as before. Switching the radio off by hand ends
// the timer. A mark beside the clock shows it runs, its hint the minutes
// left.
class SleepTimer : public QObject {
public:
    static constexpr int FadeSeconds = 30;

    explicit SleepTimer(TfrmRadio& radio);

    // The minutes offered: 15, 30, 45, 60 and 90.
    static const QList<int>& Choices();

    // Runs the timer for this many minutes from now; 0 switches it off. A
    // radio that is off has nothing to switch off: nothing happens.
    void Set(int minutes);
    // The choice after the one running, as a radio's sleep button steps:
    // off, 15, 30, 45, 60, 90, off.
    void SetNext();
    // The minutes chosen, 0 while no timer runs.
    int Chosen() const { return m_chosen; }
    // The whole minutes left, a part of a minute counting as one.
    int MinutesLeft() const;

    // Looks at the clock: fades the volume in the last seconds, switches
    // off at the end.
    void Tick();
    // The radio is switched off or closes: the timer ends, a fade under way
    // gives the volume back.
    void Stop();

    ClockMark* Mark() const { return m_mark; }

private:
    void LookAgain();

    TfrmRadio& m_radio;
    QTimer* m_timer;
    ClockMark* m_mark;
    int m_chosen = 0;
    QDateTime m_end;
    // The volume the fade started from, -1 before the fade (or without a
    // mixer to read it from).
    int m_fadeFrom = -1;
};
