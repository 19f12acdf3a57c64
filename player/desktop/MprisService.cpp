/*
 * Publishes the radio as an MPRIS player: the constructor builds the MediaPlayer and the
 * MprisObject that reads it, registers the object at its path, then claims the well-known name,
 * undoing both if either step fails. Once published, each PropertiesChanged of the MediaPlayer
 * goes out as the standard Properties signal.
 */
#include "MprisService.h"

#include "MprisObject.h"

#include <QDBusMessage>

namespace {

const QString ServiceName = QStringLiteral("org.mpris.MediaPlayer2.solvane");
const QString ObjectPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString PlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");

}

MprisService::MprisService(TfrmRadio& radio, QDBusConnection bus) : m_bus(std::move(bus))
{
    if (!m_bus.isConnected())
        return;
    m_player = std::make_unique<MediaPlayer>(radio);
    m_object = std::make_unique<MprisObject>(*m_player);
    // The object is in place before the name is claimed, so the name is never owned with nothing
    // answering at the path; a refused name takes the object off again.
    if (m_bus.registerVirtualObject(ObjectPath, m_object.get())) {
        if (m_bus.registerService(ServiceName))
            m_published = true;
        else
            m_bus.unregisterObject(ObjectPath);
    }
    if (!m_published) {
        // The object goes first, as it holds a reference to the player.
        m_object.reset();
        m_player.reset();
        return;
    }
    connect(m_player.get(), &MediaPlayer::PropertiesChanged, this,
            [this](const QVariantMap& changed) { SignalChanges(changed); });
}

MprisService::~MprisService()
{
    if (!m_published)
        return;
    m_bus.unregisterService(ServiceName);
    m_bus.unregisterObject(ObjectPath);
}

void MprisService::SignalChanges(const QVariantMap& changed)
{
    QDBusMessage signal = QDBusMessage::createSignal(ObjectPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                     QStringLiteral("PropertiesChanged"));
    // Arguments of PropertiesChanged: the interface, the new values, and an empty list of
    // properties to read afresh.
    signal << PlayerInterface << changed << QStringList();
    m_bus.send(signal);
}
