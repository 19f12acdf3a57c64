/*
 * Implements the two QtDBus adaptors, each getter and slot handing straight on to the MediaPlayer;
 * only the root interface's identity strings are answered here.
 */
#include "MprisAdaptors.h"

#include "MediaPlayer.h"

// QtDBus exports this adaptor's properties and slots from object; the player is held by reference
// and not owned, so it must outlive the adaptor.
MprisRootAdaptor::MprisRootAdaptor(QObject* object, MediaPlayer& player)
    : QDBusAbstractAdaptor(object), m_player(player)
{
}

QString MprisRootAdaptor::Identity() const
{
    return QStringLiteral("Solvane");
}

QString MprisRootAdaptor::DesktopEntry() const
{
    // The name of the program's desktop file, without ".desktop".
    return QStringLiteral("solvane");
}

void MprisRootAdaptor::Raise()
{
    m_player.Raise();
}

void MprisRootAdaptor::Quit()
{
    m_player.Quit();
}

MprisPlayerAdaptor::MprisPlayerAdaptor(QObject* object, MediaPlayer& player)
    : QDBusAbstractAdaptor(object), m_player(player)
{
}

// PlaybackStatus, Metadata, Volume and the commands below all come from the player, so their
// values change only with it.
QString MprisPlayerAdaptor::PlaybackStatus() const
{
    return m_player.PlaybackStatus();
}

QVariantMap MprisPlayerAdaptor::Metadata() const
{
    return m_player.Metadata();
}

double MprisPlayerAdaptor::Volume() const
{
    return m_player.Volume();
}

void MprisPlayerAdaptor::SetVolume(double volume)
{
    m_player.SetVolume(volume);
}

bool MprisPlayerAdaptor::CanGoBetweenPresets() const
{
    return m_player.CanGoBetweenPresets();
}

void MprisPlayerAdaptor::Next()
{
    m_player.Next();
}

void MprisPlayerAdaptor::Previous()
{
    m_player.Previous();
}

void MprisPlayerAdaptor::Pause()
{
    m_player.Pause();
}

void MprisPlayerAdaptor::PlayPause()
{
    m_player.PlayPause();
}

void MprisPlayerAdaptor::Stop()
{
    m_player.Stop();
}

void MprisPlayerAdaptor::Play()
{
    m_player.Play();
}
