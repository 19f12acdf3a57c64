#pragma once

#include "RecordingSchedule.h"

#include <QDateTime>
#include <QObject>

class QTimer;
class TfrmRadio;

// Records by the clock, as a video recorder does: at the schedule's start
// the running program switches the radio on if it is off, tunes the
// schedule's channel and records; at its stop the recording ends and a
// radio the schedule switched on goes off again. It records every day
// while it is on. A start missed (the program started, the computer woke)
// before the stop still records the rest. A recording ended by hand, by
// tuning or by switching off stays ended until the next day's start. The
// schedule is read from the preset file at the start and written there
// when set.
class RecordingTimer : public QObject {
public:
    explicit RecordingTimer(TfrmRadio& radio);

    const RecordingSchedule& Schedule() const { return m_schedule; }
    // Reads the schedule from the preset file.
    void Read();
    // Sets the schedule and writes it to the preset file; throws
    // PlatformError when the file cannot be written, and then keeps the
    // schedule it had. A recording the old schedule began goes on until
    // ended by hand.
    void Set(const RecordingSchedule& schedule);

    // Looks at the clock: starts and stops the recording at its times.
    void Tick();
    // The radio closes: the clock is looked at no more.
    void End();

private:
    void Begin();
    void Finish();
    void Plan();
    void LookAgain();

    TfrmRadio& m_radio;
    QTimer* m_timer;
    RecordingSchedule m_schedule;
    RecordingWindow m_window;
    // The window whose recording has begun, and whether it switched the
    // radio on.
    bool m_begun = false;
    bool m_switchedOn = false;
};
