/*
 * Puts the radio face in the shape desktop media controls expect. Properties are read from the
 * face's state when asked; commands are queued on the event loop and carried out through the
 * face's own controls, and only while no modal dialog is open. Announcing works by comparison:
 * m_announced holds the values last sent. FaceChanged, or a one-second poll that finds new
 * RadioText, schedules one queued Announce, which emits only the properties that differ.
 */
#include "MediaPlayer.h"

#include "face/FaceSlots.h"
#include "face/FrequencyText.h"
#include "face/Radio.h"
#include "face/ReceivedName.h"
#include "MediaPlayerRules.h"
#include "presets/PresetFile.h"

#include <QApplication>
#include <QDBusObjectPath>

#include <algorithm>
#include <chrono>
#include <exception>
#include <span>

namespace {

// As often as the face reads the meter and the name.
constexpr std::chrono::milliseconds RadioTextPoll{1000};

}

MediaPlayer::MediaPlayer(TfrmRadio& radio, QObject* parent) : QObject(parent), m_radio(radio)
{
    // A snapshot taken now means the first announcement carries only what changed after
    // construction.
    m_announced = Properties();
    // Changes come in bursts (a tune redraws, then the mixer answers):
    // they are announced once the burst's events are handled.
    connect(&m_radio, &TfrmRadio::FaceChanged, this, &MediaPlayer::AnnounceSoon);
    // Seeding the text keeps the first poll from reporting a text that never changed.
    m_radioText = RadioText();
    m_radioTextPoll.setInterval(RadioTextPoll);
    connect(&m_radioTextPoll, &QTimer::timeout, this, [this] {
        if (!m_radio.isVisible())
            return;
        const QString text = RadioText();
        if (text == m_radioText)
            return;
        m_radioText = text;
        AnnounceSoon();
    });
    m_radioTextPoll.start();
}

void MediaPlayer::AnnounceSoon()
{
    // The flag merges a burst: however many FaceChanged signals arrive before the loop returns,
    // only one Announce runs. Announce clears the flag.
    if (m_announcePending)
        return;
    m_announcePending = true;
    QMetaObject::invokeMethod(this, [this] { Announce(); }, Qt::QueuedConnection);
}

QString MediaPlayer::RadioText() const
{
    // A RadioMode of 0 is treated as off throughout this class; an off radio has no RadioText.
    return m_radio.State().RadioMode != 0 ? ReceivedRadioText(m_radio.State().Radio) : QString();
}

void MediaPlayer::Later(std::function<void()> command)
{
    QMetaObject::invokeMethod(this, std::move(command), Qt::QueuedConnection);
}

bool MediaPlayer::FaceFree() const
{
    return QApplication::activeModalWidget() == nullptr;
}

void MediaPlayer::Raise()
{
    Later([this] {
        if (m_radio.isMinimized())
            m_radio.showNormal();
        m_radio.raise();
        m_radio.activateWindow();
        // The modal dialog is raised after the face so it ends up above it again.
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            dialog->raise();
            dialog->activateWindow();
        }
    });
}

void MediaPlayer::Quit()
{
    Later([this] { m_radio.QueryEndSession(); });
}

void MediaPlayer::SwitchPower(bool wantOn)
{
    Later([this, wantOn] {
        // Power is pressed only when the radio's state differs from the one wanted, so Play on a
        // playing radio changes nothing; the power control itself only toggles.
        if (FaceFree() && (m_radio.State().RadioMode != 0) != wantOn)
            m_radio.ControlCommand(Slot::Power);
    });
}

void MediaPlayer::Play()
{
    SwitchPower(true);
}

void MediaPlayer::Pause()
{
    SwitchPower(false);
}

void MediaPlayer::Stop()
{
    SwitchPower(false);
}

void MediaPlayer::PlayPause()
{
    Later([this] {
        if (FaceFree())
            m_radio.ControlCommand(Slot::Power);
    });
}

void MediaPlayer::StepPreset(int direction)
{
    Later([this, direction] {
        RadioState& state = m_radio.State();
        if (!FaceFree() || state.RadioMode == 0)
            return;
        // Channels are numbered from 1, so the span skips element 0 and covers channels 1 to
        // ChannelCount.
        const std::span<const int> presets(state.ChannelFreq.data() + 1, static_cast<std::size_t>(state.ChannelCount));
        // The current frequency and the last channel chosen here both go to NeighbourPreset; a
        // result of 0 means there is no channel to tune.
        const int channel = NeighbourPreset(presets, state.Radio.GetFrequency(0), m_lastChosen, direction);
        if (channel == 0)
            return;
        m_lastChosen = channel;
        m_radio.PresetCommand(channel);
    });
}

void MediaPlayer::Next()
{
    StepPreset(1);
}

void MediaPlayer::Previous()
{
    StepPreset(-1);
}

void MediaPlayer::SetVolume(double volume)
{
    // A negative step marks a volume with no knob step, and nothing is queued for it.
    const int step = KnobStepForPlayerVolume(volume);
    if (step < 0)
        return;
    Later([this, step] {
        const RadioState& state = m_radio.State();
        if (!FaceFree() || state.RadioMode == 0)
            return;
        // Each knob step has a stored point, which is fed to the same code a click on the knob
        // runs.
        const QPoint point = state.KnobPoints[step];
        m_radio.SetVolumeFromPoint(point.x(), point.y());
    });
}

QString MediaPlayer::PlaybackStatus() const
{
    return PlaybackStatusFor(m_radio.State().RadioMode);
}

QVariantMap MediaPlayer::Metadata() const
{
    const int frequency = m_radio.State().Radio.GetFrequency(0);
    QString name;
    try {
        // The name is looked up in the "Station" section, keyed by the frequency in digits; it
        // stays empty when there is none.
        name = PresetFile(m_radio.PresetFilePath())
                   .ReadString(QStringLiteral("Station"), QString::number(frequency), QString());
    } catch (const std::exception&) {
        // A preset file that cannot be read names no station: the title
        // falls back to the frequency.
    }
    // Clamping at 0 keeps a minus sign out of the object path, since D-Bus path elements allow
    // only letters, digits and underscores.
    return {
        {QStringLiteral("mpris:trackid"),
         QVariant::fromValue(QDBusObjectPath(QStringLiteral("/org/solvane/Station/") +
                                             QString::number(std::max(frequency, 0))))},
        {QStringLiteral("xesam:title"), StationTitle(RadioText(), name, frequency)},
        {QStringLiteral("xesam:comment"), QStringList{FrequencyText(frequency) + QStringLiteral(" MHz")}},
        {QStringLiteral("solvane:frequency"), frequency},
    };
}

double MediaPlayer::Volume() const
{
    return PlayerVolumeForKnobStep(m_radio.State().VolumeStep);
}

bool MediaPlayer::CanGoBetweenPresets() const
{
    return m_radio.State().RadioMode != 0 && m_radio.State().ChannelCount > 0;
}

QVariantMap MediaPlayer::Properties() const
{
    const bool presets = CanGoBetweenPresets();
    return {
        {QStringLiteral("PlaybackStatus"), PlaybackStatus()},
        {QStringLiteral("Metadata"), Metadata()},
        {QStringLiteral("Volume"), Volume()},
        {QStringLiteral("CanGoNext"), presets},
        {QStringLiteral("CanGoPrevious"), presets},
    };
}

void MediaPlayer::Announce()
{
    // The flag is cleared first, so a later change can schedule a new announcement even when this
    // one returns early.
    m_announcePending = false;
    // A closed face has let the radio module go: there is nothing to read.
    if (!m_radio.isVisible())
        return;
    const QVariantMap now = Properties();
    QVariantMap changed;
    // A key missing from m_announced reads as an invalid QVariant, so it is always counted as
    // changed.
    for (auto it = now.cbegin(); it != now.cend(); ++it)
        if (m_announced.value(it.key()) != it.value())
            changed.insert(it.key(), it.value());
    // The snapshot is replaced even when nothing changed, so the next comparison starts from these
    // values.
    m_announced = now;
    if (!changed.isEmpty())
        emit PropertiesChanged(changed);
}
