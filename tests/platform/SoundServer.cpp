/*
 * Runs a private PipeWire stack for tests that need sound. The constructor makes a runtime folder
 * that only the user can enter, with config, state and data subfolders inside it. It then starts
 * pipewire, waits for its socket, starts wireplumber and pipewire-pulse, and waits for the pulse
 * socket and for wpctl to report a default sink. The first wait that times out stores its message
 * in m_failure, and no later step runs. Every child gets Environment(), which points the XDG
 * folders and the D-Bus session at the test's own, and the destructor stops the children newest
 * first.
 */
#include "SoundServer.h"

#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QThread>

#include <functional>

namespace {

// Polls every 50 ms and returns false once more than timeoutMs have passed with the condition
// still false; a condition already true returns at once.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QThread::msleep(50);
    }
    return true;
}

} // namespace

SoundServer::SoundServer()
{
    // Without a folder or a bus address the servers would have nowhere to run, so nothing is
    // started.
    if (!m_dir.isValid() || m_bus.Address().isEmpty()) {
        m_failure = QStringLiteral("no temporary folder or no session bus");
        return;
    }
    // The runtime directory of a session: the user's alone.
    QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // These back XDG_CONFIG_HOME, XDG_STATE_HOME and XDG_DATA_HOME in Environment().
    for (const char* folder : {"config", "state", "data"})
        QDir(m_dir.path()).mkdir(QLatin1String(folder));
    Start(QStringLiteral("pipewire"));
    // The socket pipewire-0 appearing in the runtime folder marks pipewire as ready; the two other
    // programs connect to it, so they start only after.
    if (!WaitUntil([this] { return QFile::exists(Path(QStringLiteral("pipewire-0"))); }, 10000)) {
        m_failure = QStringLiteral("pipewire did not come up");
        return;
    }
    Start(QStringLiteral("wireplumber"));
    Start(QStringLiteral("pipewire-pulse"));
    if (!WaitUntil([this] { return QFile::exists(Path(QStringLiteral("pulse/native"))); }, 10000))
        m_failure = QStringLiteral("pipewire-pulse did not come up");
    else if (!WaitUntil([this] { return DefaultSinkVolume().startsWith(QLatin1String("Volume:")); }, 10000))
        m_failure = QStringLiteral("WirePlumber chose no default sink");
}

SoundServer::~SoundServer()
{
    // In the reverse order: the clients of pipewire first.
    for (auto it = m_servers.rbegin(); it != m_servers.rend(); ++it) {
        (*it)->terminate();
        // terminate() asks the process to end; one still running after 3 s is killed.
        if (!(*it)->waitForFinished(3000)) {
            (*it)->kill();
            (*it)->waitForFinished(3000);
        }
    }
}

QProcessEnvironment SoundServer::Environment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), Path(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_STATE_HOME"), Path(QStringLiteral("state")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), Path(QStringLiteral("data")));
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_bus.Address());
    // Removed so that values inherited from the user's own session cannot send the children to
    // another server.
    environment.remove(QStringLiteral("PULSE_SERVER"));
    environment.remove(QStringLiteral("PIPEWIRE_REMOTE"));
    return environment;
}

void SoundServer::Start(const QString& program)
{
    auto server = std::make_unique<QProcess>();
    server->setProcessEnvironment(Environment());
    // The children's errors go to the test's output; their standard output is discarded.
    server->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server->setStandardOutputFile(QProcess::nullDevice());
    server->start(program, {});
    // The result is not checked; a program that did not start shows up as a timeout in the
    // constructor's waits.
    server->waitForStarted(5000);
    // Kept in start order, which the destructor walks backwards.
    m_servers.push_back(std::move(server));
}

void SoundServer::PointClientsHere() const
{
    const QProcessEnvironment environment = Environment();
    // Sets the same values the servers got in this process's own environment, so clients opened
    // afterwards find this server.
    for (const char* name : {"XDG_RUNTIME_DIR", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "DBUS_SESSION_BUS_ADDRESS"})
        qputenv(name, environment.value(QLatin1String(name)).toLocal8Bit());
    qunsetenv("PULSE_SERVER");
    qunsetenv("PIPEWIRE_REMOTE");
}

QString SoundServer::DefaultSinkVolume() const
{
    QProcess tool;
    tool.setProcessEnvironment(Environment());
    // @DEFAULT_AUDIO_SINK@ is wpctl's name for whichever sink is the default.
    tool.start(QStringLiteral("wpctl"), {QStringLiteral("get-volume"), QStringLiteral("@DEFAULT_AUDIO_SINK@")});
    tool.waitForFinished(5000);
    // Empty when wpctl failed or did not finish within 5 s.
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
}

bool SoundServer::Wpctl(const QStringList& arguments) const
{
    QProcess tool;
    tool.setProcessEnvironment(Environment());
    tool.start(QStringLiteral("wpctl"), arguments);
    // True only when wpctl finished within 5 s, was not ended by a crash and exited with code 0.
    return tool.waitForFinished(5000) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}
