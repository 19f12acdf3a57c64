/*
 * Starts a private `dbus-daemon` in the foreground and keeps the first line it prints as the bus
 * address. An empty address means the daemon did not start or printed nothing within 10 seconds.
 * The destructor stops the daemon, killing it if it does not terminate.
 */
#include "PrivateSessionBus.h"

#include <QElapsedTimer>

PrivateSessionBus::PrivateSessionBus()
{
    m_daemon.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    if (!m_daemon.waitForStarted(5000))
        return;
    QByteArray line;
    QElapsedTimer clock;
    clock.start();
    // The loop also ends if the daemon dies, instead of waiting out the full 10 seconds.
    while (!line.contains('\n') && clock.elapsed() < 10000 && m_daemon.state() == QProcess::Running) {
        m_daemon.waitForReadyRead(200);
        line += m_daemon.readAllStandardOutput();
    }
    if (line.contains('\n'))
        m_address = QString::fromLatin1(line.left(line.indexOf('\n')).trimmed());
}

PrivateSessionBus::~PrivateSessionBus()
{
    if (m_daemon.state() == QProcess::NotRunning)
        return;
    m_daemon.terminate();
    // If terminate does not stop the daemon within 3 seconds, it is killed.
    if (!m_daemon.waitForFinished(3000)) {
        m_daemon.kill();
        m_daemon.waitForFinished(3000);
    }
}
