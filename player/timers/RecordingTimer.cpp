/*
 * Drives the daily recording from a single-shot timer that is set again after every look at the
 * clock. Read or Set loads the schedule, Plan turns it into the next window, and LookAgain arms
 * the wait. Each Tick ends a begun window whose stop has passed, begins one whose start has come,
 * and plans on. m_begun and m_switchedOn carry state from Begin to Finish. That way only a
 * recording this object began is stopped at its stop, and only a radio it powered is powered off.
 */
#include "RecordingTimer.h"

#include "face/FaceSlots.h"
#include "face/Radio.h"
#include "presets/PresetFile.h"
#include "RadioRecording.h"
#include "VolumeRamp.h"

#include <QApplication>
#include <QTimer>

RecordingTimer::RecordingTimer(TfrmRadio& radio) : QObject(&radio), m_radio(radio), m_timer(new QTimer(this))
{
    // Single shot, because LookAgain chooses each wait afresh.
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &RecordingTimer::Tick);
}

void RecordingTimer::Read()
{
    m_schedule = ReadRecordingSchedule(PresetFile(m_radio.PresetFilePath()));
    Plan();
    LookAgain();
}

void RecordingTimer::Set(const RecordingSchedule& schedule)
{
    PresetFile presets(m_radio.PresetFilePath());
    WriteRecordingSchedule(presets, schedule);
    m_schedule = schedule;
    // A recording under way goes on as one started by hand.
    m_begun = false;
    m_switchedOn = false;
    Plan();
    LookAgain();
}

void RecordingTimer::Tick()
{
    const QDateTime now = m_radio.Services().Now();
    if (m_begun && now >= m_window.stop) {
        Finish();
        // Plans before the start test, so that a next window already under way begins in this same
        // tick.
        Plan();
    }
    if (m_schedule.on && !m_begun && now >= m_window.start && now < m_window.stop)
        Begin();
    else if (!m_begun && now >= m_window.stop)
        Plan();
    LookAgain();
}

void RecordingTimer::End()
{
    m_timer->stop();
}

void RecordingTimer::Begin()
{
    // Set even when Begin returns early, so this window is not tried again every tick.
    m_begun = true;
    // A scan or a dialog holds the face: its user decides what plays.
    if (m_radio.Scanning() || QApplication::activeModalWidget())
        return;
    // Only a radio found at RadioMode 0 is powered here, and remembered so that Finish powers it
    // back off.
    m_switchedOn = m_radio.State().RadioMode == 0;
    if (m_switchedOn)
        m_radio.ControlCommand(Slot::Power);
    // A channel since deleted from the list records the station last heard.
    m_radio.PresetCommand(m_schedule.channel);
    if (!m_radio.Recording()->Running())
        m_radio.Recording()->Start();
}

void RecordingTimer::Finish()
{
    m_begun = false;
    m_radio.Recording()->Stop();
    // The power control toggles, so it is pressed only while the radio is still on and no scan
    // holds it.
    if (m_switchedOn && m_radio.State().RadioMode != 0 && !m_radio.Scanning())
        m_radio.ControlCommand(Slot::Power);
    m_switchedOn = false;
}

void RecordingTimer::Plan()
{
    m_window = NextRecordingWindow(m_schedule, m_radio.Services().Now());
}

void RecordingTimer::LookAgain()
{
    // With the schedule off and nothing begun, there is nothing to wait for.
    if (!m_schedule.on && !m_begun) {
        m_timer->stop();
        return;
    }
    const QDateTime now = m_radio.Services().Now();
    // Waits for the stop once the window has begun or its start has passed, and otherwise for the
    // start. Each wait is capped at a minute.
    m_timer->start(MsecsUntilNextLook(now, m_begun || now >= m_window.start ? m_window.stop : m_window.start));
}
