#pragma once

#include "desktop/PrivateSessionBus.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <vector>

// PipeWire as a desktop runs it (pipewire, WirePlumber and its PulseAudio
// server, pipewire-pulse) on a runtime directory and session bus of the
// test's own, with the sink WirePlumber falls back to when there is no
// card. ALSA's plugins for PulseAudio and PipeWire reach it from this
// process once PointClientsHere() has run.
class SoundServer {
public:
    SoundServer();
    ~SoundServer();

    // Empty when it came up with a default sink, else what went wrong.
    QString Failure() const { return m_failure; }

    // Points this process's sound clients (ALSA's plugins) at the server.
    void PointClientsHere() const;

    // wpctl on the default sink: "Volume: 0.40 [MUTED]".
    QString DefaultSinkVolume() const;
    // Runs wpctl with the arguments; returns whether it succeeded.
    bool Wpctl(const QStringList& arguments) const;

    QString Path(const QString& name) const { return m_dir.filePath(name); }

private:
    QProcessEnvironment Environment() const;
    void Start(const QString& program);

    QTemporaryDir m_dir;
    PrivateSessionBus m_bus;
    std::vector<std::unique_ptr<QProcess>> m_servers;
    QString m_failure;
};
