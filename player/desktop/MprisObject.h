#pragma once

#include <QDBusVirtualObject>

class MediaPlayer;

// The media player's object on the bus with its two MPRIS 2 interfaces,
// org.mpris.MediaPlayer2 (the program) and org.mpris.MediaPlayer2.Player
// (playing, the station, the volume). It answers the bus's messages itself
// instead of through QtDBus's adaptors: those cannot refuse a value of the
// wrong type with InvalidArgs, nor say which properties signal no changes.
// It only translates: every value and command comes from the MediaPlayer.
class MprisObject : public QDBusVirtualObject {
public:
    explicit MprisObject(MediaPlayer& player, QObject* parent = nullptr);

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

private:
    QDBusMessage Get(const QDBusMessage& message) const;
    QDBusMessage GetAll(const QDBusMessage& message) const;
    QDBusMessage Set(const QDBusMessage& message);
    QDBusMessage Call(const QDBusMessage& message);

    MediaPlayer& m_player;
};
