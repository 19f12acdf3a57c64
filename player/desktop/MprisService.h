#pragma once

#include "MediaPlayer.h"

#include <QDBusConnection>
#include <QObject>

#include <memory>

class MprisObject;
class TfrmRadio;

// The radio face on the session bus as the MPRIS 2 media player
// "org.mpris.MediaPlayer2.solvane", so that media keys, the desktop's media
// controls and playerctl reach it, and every change of what it plays or of
// its volume is signalled with PropertiesChanged. Without a session bus, or
// with the name taken, it stays off the bus and the program runs as before.
class MprisService : public QObject {
public:
    explicit MprisService(TfrmRadio& radio, QDBusConnection bus = QDBusConnection::sessionBus());
    ~MprisService() override;

    // The player is on the bus under its name.
    bool Published() const { return m_published; }

private:
    void SignalChanges(const QVariantMap& changed);

    QDBusConnection m_bus;
    // Only while on the bus: off it, the face is not read once more than
    // it was before.
    std::unique_ptr<MediaPlayer> m_player;
    std::unique_ptr<MprisObject> m_object;
    bool m_published = false;
};
