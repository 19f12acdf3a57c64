/*
 * Counts down to switching the radio off, fading the volume over the last FadeSeconds. Set fixes
 * the end time and arms a single-shot timer. On each timeout, Tick switches off at the end or
 * steps the fade, then rearms through LookAgain. Stop clears the run and restores the volume the
 * fade began from. The clock mark's hint reads MinutesLeft.
 */
#include "SleepTimer.h"

#include "ClockMark.h"
#include "face/FaceSlots.h"
#include "face/Radio.h"
#include "VolumeRamp.h"

#include <QTimer>

#include <algorithm>

namespace {

constexpr qint64 FadeMs = SleepTimer::FadeSeconds * 1000;

}

SleepTimer::SleepTimer(TfrmRadio& radio)
    : QObject(&radio), m_radio(radio), m_timer(new QTimer(this)),
      m_mark(new ClockMark(radio, QStringLiteral("sleep"), QPoint(320, 221), QStringLiteral("Sleep timer"), [this] {
          // The hint is a function rather than a fixed text, so it can give the minutes left
          // whenever it is built.
          const int minutes = MinutesLeft();
          return QStringLiteral("Sleep timer: the radio switches off in %1 %2")
              .arg(minutes)
              .arg(minutes == 1 ? QStringLiteral("minute") : QStringLiteral("minutes"));
      }))
{
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &SleepTimer::Tick);
}

const QList<int>& SleepTimer::Choices()
{
    static const QList<int> choices{15, 30, 45, 60, 90};
    return choices;
}

void SleepTimer::Set(int minutes)
{
    // Returns before touching the running timer or the mark.
    if (m_radio.State().RadioMode == 0)
        return;
    // Stopping first makes a new choice count from now and gives back the volume of any fade under
    // way.
    Stop();
    if (minutes > 0) {
        m_chosen = minutes;
        // 60LL keeps the product in 64 bits.
        m_end = m_radio.Services().Now().addSecs(60LL * minutes);
        LookAgain();
    }
    m_mark->Draw(m_chosen != 0);
}

void SleepTimer::SetNext()
{
    const QList<int>& choices = Choices();
    // indexOf gives -1 when no timer runs, so the step goes to 15. After 90, at + 1 equals the
    // size, so the step goes to 0, which is off.
    const qsizetype at = choices.indexOf(m_chosen);
    Set(at + 1 < choices.size() ? choices[at + 1] : 0);
}

int SleepTimer::MinutesLeft() const
{
    if (m_chosen == 0)
        return 0;
    const qint64 left = m_radio.Services().Now().msecsTo(m_end);
    // Rounds up to whole minutes. 61 s left gives (61000 + 59999) / 60000 = 2, and time past the
    // end gives 0.
    return static_cast<int>(std::max<qint64>(0, (left + 59999) / 60000));
}

void SleepTimer::Tick()
{
    if (m_chosen == 0)
        return;
    const qint64 left = m_radio.Services().Now().msecsTo(m_end);
    if (left <= 0) {
        // Off as the power control switches off; that ends the timer and
        // gives the volume back. The power control switches a radio that
        // is off on, so it is only pressed while the radio plays.
        if (m_radio.State().RadioMode != 0)
            m_radio.ControlCommand(Slot::Power);
        else
            Stop();
        return;
    }
    if (left <= FadeMs) {
        // The starting volume is read once, at the first tick inside the fade. A negative reading
        // leaves the volume untouched for the rest of the fade.
        if (m_fadeFrom < 0)
            m_fadeFrom = m_radio.MixerControl(1, 0);
        if (m_fadeFrom >= 0)
            m_radio.SetVolume(RampVolume(static_cast<unsigned>(m_fadeFrom), 0, FadeMs - left, FadeMs));
    }
    LookAgain();
}

void SleepTimer::Stop()
{
    m_timer->stop();
    m_chosen = 0;
    m_mark->Cleared();
    // Restores the volume only if a fade had read one.
    if (m_fadeFrom >= 0) {
        const int volume = m_fadeFrom;
        m_fadeFrom = -1;
        m_radio.SetVolume(static_cast<unsigned>(volume));
    }
}

void SleepTimer::LookAgain()
{
    // A second apart through the fade, each step of it then heard.
    const QDateTime now = m_radio.Services().Now();
    const QDateTime fadeStart = m_end.addMSecs(-FadeMs);
    // Before the fade, waits for its start, at most a minute at a time. During the fade, waits at
    // most a second.
    m_timer->start(now < fadeStart ? MsecsUntilNextLook(now, fadeStart)
                                   : std::min(1000, MsecsUntilNextLook(now, m_end)));
}
