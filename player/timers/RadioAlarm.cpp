/*
 * Runs the alarm on one single-shot timer. Read and Set load or store the setting and work out the
 * due time. LookAgain then arms the timer: every second while a volume rise runs, otherwise from
 * MsecsUntilNextLook while the alarm is on; when the alarm is off it stops the timer. Tick steps
 * the rise and sounds the alarm once it falls due. Stop and End cut a rise short at its final
 * volume.
 */
#include "RadioAlarm.h"

#include "ClockMark.h"
#include "face/FaceSlots.h"
#include "face/Radio.h"
#include "presets/PresetFile.h"
#include "VolumeRamp.h"

#include <QApplication>
#include <QTimer>

namespace {

// 60 seconds give 60000 ms, and 30 minutes give 1800000 ms.
constexpr qint64 RiseMs = RadioAlarm::RiseSeconds * 1000;
constexpr qint64 LatestMs = RadioAlarm::LatestMinutes * 60 * 1000;

}

RadioAlarm::RadioAlarm(TfrmRadio& radio)
    : QObject(&radio), m_radio(radio), m_timer(new QTimer(this)),
      m_mark(new ClockMark(radio, QStringLiteral("alarm"), QPoint(336, 221), QStringLiteral("Alarm"), [this] {
          return QStringLiteral("Alarm at %1 on channel %2")
              .arg(m_setting.time.toString(QStringLiteral("HH:mm")))
              .arg(m_setting.channel);
      }))
{
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &RadioAlarm::Tick);
}

void RadioAlarm::Read()
{
    m_setting = ReadAlarmSetting(PresetFile(m_radio.PresetFilePath()));
    m_due = NextAlarmAfter(m_setting.time, m_radio.Services().Now());
    LookAgain();
}

void RadioAlarm::Set(const AlarmSetting& setting)
{
    PresetFile presets(m_radio.PresetFilePath());
    // Written before any member changes, so if the write throws, the alarm already held stays.
    WriteAlarmSetting(presets, setting);
    m_setting = setting;
    m_due = NextAlarmAfter(m_setting.time, m_radio.Services().Now());
    m_mark->Draw(m_setting.on);
    LookAgain();
}

void RadioAlarm::Tick()
{
    const QDateTime now = m_radio.Services().Now();
    if (m_riseTo >= 0) {
        const qint64 elapsed = m_riseStart.msecsTo(now);
        m_radio.SetVolume(RampVolume(0, static_cast<unsigned>(m_riseTo), elapsed, RiseMs));
        // The volume for the full RiseMs is set before the rise is marked over.
        if (elapsed >= RiseMs)
            m_riseTo = -1;
    }
    if (m_setting.on && now >= m_due) {
        // An alarm due at 07:00 and seen at 07:20 still sounds; seen at 08:00, it only moves on to
        // the next day.
        const bool inTime = m_due.msecsTo(now) <= LatestMs;
        // The due time moves on before sounding, so a Tick soon after does not sound it twice.
        m_due = NextAlarmAfter(m_setting.time, now);
        if (inTime)
            Sound(now);
    }
    LookAgain();
}

void RadioAlarm::Sound(const QDateTime& now)
{
    // A nonzero RadioMode takes the branch that only tunes and leaves power and volume alone.
    if (m_radio.State().RadioMode != 0) {
        // A scan or a dialog holds the face: the listener is there already.
        if (!m_radio.Scanning() && !QApplication::activeModalWidget())
            m_radio.PresetCommand(m_setting.channel);
        return;
    }
    // Silent first, so the radio does not come on at full volume.
    const int knob = m_radio.MixerControl(1, 0);
    if (knob >= 0)
        m_radio.SetVolume(0);
    m_radio.ControlCommand(Slot::Power);
    if (m_radio.State().MuteOn != 0)
        m_radio.ControlCommand(Slot::Mute);
    // A channel since deleted from the list leaves the station last heard.
    m_radio.PresetCommand(m_setting.channel);
    if (knob >= 0) {
        m_riseStart = now;
        m_riseTo = knob;
    }
}

void RadioAlarm::Stop()
{
    if (m_riseTo >= 0) {
        const int volume = m_riseTo;
        // The rise is cleared first, then the knob's value is set at once.
        m_riseTo = -1;
        m_radio.SetVolume(static_cast<unsigned>(volume));
    }
}

void RadioAlarm::End()
{
    m_timer->stop();
    Stop();
}

void RadioAlarm::FaceRedrawn()
{
    m_mark->Cleared();
    if (m_setting.on)
        m_mark->Draw(true);
}

void RadioAlarm::LookAgain()
{
    // While a rise runs, the timer fires each second; that also finds the due time within a
    // second.
    if (m_riseTo >= 0)
        m_timer->start(1000);
    else if (m_setting.on)
        m_timer->start(MsecsUntilNextLook(m_radio.Services().Now(), m_due));
    else
        m_timer->stop();
}
