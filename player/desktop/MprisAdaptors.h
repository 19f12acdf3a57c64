/*
 * Declares QtDBus adaptors for the MPRIS 2 root and player interfaces. QtDBus reads the
 * Q_CLASSINFO interface name and the Q_PROPERTY lines to export properties, turns the public slots
 * into bus methods and the signal into a bus signal. Several properties share one getter, so a
 * change to that getter moves all of them together.
 */
#pragma once

#include <QDBusAbstractAdaptor>
#include <QDBusObjectPath>
#include <QStringList>
#include <QVariantMap>

class MediaPlayer;

// The two MPRIS 2 interfaces of the media player, as QtDBus exports them
// from the object they are attached to. They only translate: every value
// and command comes from the MediaPlayer.

// org.mpris.MediaPlayer2: the program itself.
class MprisRootAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(bool CanQuit READ CanQuit)
    Q_PROPERTY(bool CanRaise READ CanRaise)
    Q_PROPERTY(bool HasTrackList READ HasTrackList)
    Q_PROPERTY(QString Identity READ Identity)
    Q_PROPERTY(QString DesktopEntry READ DesktopEntry)
    Q_PROPERTY(QStringList SupportedUriSchemes READ SupportedUriSchemes)
    Q_PROPERTY(QStringList SupportedMimeTypes READ SupportedMimeTypes)
public:
    MprisRootAdaptor(QObject* object, MediaPlayer& player);

    // Fixed answers: the player can be quit and raised, and has no track list, URI schemes or MIME
    // types.
    bool CanQuit() const { return true; }
    bool CanRaise() const { return true; }
    bool HasTrackList() const { return false; }
    QString Identity() const;
    QString DesktopEntry() const;
    QStringList SupportedUriSchemes() const { return {}; }
    QStringList SupportedMimeTypes() const { return {}; }

public slots:
    void Raise();
    void Quit();

private:
    // Not owned; the MediaPlayer must outlive the adaptor.
    MediaPlayer& m_player;
};

// org.mpris.MediaPlayer2.Player: playing, the station and the volume. A
// radio has no track position: it cannot seek, and its rate is 1.
class MprisPlayerAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ PlaybackStatus)
    Q_PROPERTY(double Rate READ Rate WRITE SetRate)
    Q_PROPERTY(QVariantMap Metadata READ Metadata)
    Q_PROPERTY(double Volume READ Volume WRITE SetVolume)
    Q_PROPERTY(qlonglong Position READ Position)
    Q_PROPERTY(double MinimumRate READ Rate)
    Q_PROPERTY(double MaximumRate READ Rate)
    Q_PROPERTY(bool CanGoNext READ CanGoBetweenPresets)
    Q_PROPERTY(bool CanGoPrevious READ CanGoBetweenPresets)
    Q_PROPERTY(bool CanPlay READ CanControl)
    Q_PROPERTY(bool CanPause READ CanControl)
    Q_PROPERTY(bool CanSeek READ CanSeek)
    Q_PROPERTY(bool CanControl READ CanControl)
public:
    MprisPlayerAdaptor(QObject* object, MediaPlayer& player);

    QString PlaybackStatus() const;
    // Rate, MinimumRate and MaximumRate all read this, so the rate is always 1 and SetRate drops
    // what it is given.
    double Rate() const { return 1.0; }
    void SetRate(double) {}
    QVariantMap Metadata() const;
    double Volume() const;
    void SetVolume(double volume);
    // The position is always 0, as there is no track to move through.
    qlonglong Position() const { return 0; }
    // Answers both CanGoNext and CanGoPrevious.
    bool CanGoBetweenPresets() const;
    bool CanSeek() const { return false; }
    // Answers CanPlay and CanPause as well as CanControl.
    bool CanControl() const { return true; }

public slots:
    void Next();
    void Previous();
    void Pause();
    void PlayPause();
    void Stop();
    void Play();
    // Seek, SetPosition and OpenUri accept their arguments and do nothing.
    void Seek(qlonglong) {}
    void SetPosition(const QDBusObjectPath&, qlonglong) {}
    void OpenUri(const QString&) {}

signals:
    void Seeked(qlonglong position);

private:
    MediaPlayer& m_player;
};
