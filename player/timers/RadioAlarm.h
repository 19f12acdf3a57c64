#pragma once

#include "AlarmSetting.h"

#include <QDateTime>
#include <QObject>

class ClockMark;
class QTimer;
class TfrmRadio;

// The alarm: at its time the running program switches the radio on if it
// is off, tunes the alarm's channel and raises the volume over a minute
// from nothing to the knob's setting (mute switched off). A radio that is
// already on only tunes the channel and keeps its volume: someone is
// listening. The program must be running for the alarm to sound. It is read
// from the preset file at the start and written there when set; a mark
// beside the clock shows it is set, its hint when and where.
class RadioAlarm : public QObject {
public:
    static constexpr int RiseSeconds = 60;
    // An alarm missed by more than this (the computer asleep at its time)
    // waits for the next day rather than sound late.
    static constexpr int LatestMinutes = 30;

    explicit RadioAlarm(TfrmRadio& radio);

    const AlarmSetting& Setting() const { return m_setting; }
    // Reads the alarm from the preset file.
    void Read();
    // Sets the alarm and writes it to the preset file; throws PlatformError
    // when the file cannot be written, and then keeps the alarm it had.
    void Set(const AlarmSetting& setting);

    // Looks at the clock: sounds the alarm at its time, raises the volume.
    void Tick();
    // The radio is switched off: a rise under way ends at the knob's
    // setting, where the next start finds it.
    void Stop();
    // The radio closes: as Stop, and the clock is looked at no more, the
    // tuner being gone.
    void End();
    // The face was drawn anew: the mark goes back on it while the alarm is
    // set.
    void FaceRedrawn();

    ClockMark* Mark() const { return m_mark; }

private:
    void Sound(const QDateTime& now);
    void LookAgain();

    TfrmRadio& m_radio;
    QTimer* m_timer;
    ClockMark* m_mark;
    AlarmSetting m_setting;
    QDateTime m_due;
    // The rise: its start and the volume it ends at, -1 while none runs.
    QDateTime m_riseStart;
    int m_riseTo = -1;
};
