#include "AtspiSession.h"

#include "DesktopSession.h"

AtspiSession::AtspiSession(const QProcessEnvironment& extra) : m_extra(extra)
{
    if (m_bus.Address().isEmpty()) {
        m_failure = QStringLiteral("dbus-daemon did not start");
        return;
    }
    // The launcher starts the accessibility bus and its registry and names
    // the bus on the session bus (and on the display, when there is one).
    m_launcher.setProcessEnvironment(Environment());
    m_launcher.start(QStringLiteral("/usr/libexec/at-spi-bus-launcher"), {QStringLiteral("--launch-immediately")});
    if (!m_launcher.waitForStarted(5000))
        m_failure = QStringLiteral("at-spi-bus-launcher did not start");
}

AtspiSession::~AtspiSession()
{
    EndProcesses({&m_launcher});
}

QProcessEnvironment AtspiSession::Environment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(m_extra);
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_bus.Address());
    return environment;
}

QProcessEnvironment AtspiSession::PlayerVariables() const
{
    QProcessEnvironment variables;
    variables.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_bus.Address());
    variables.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    return variables;
}

QString AtspiSession::Reader(const QStringList& arguments) const
{
    QProcess reader;
    reader.setProcessEnvironment(Environment());
    // Debian's pyatspi belongs to the system's Python, whatever else is on the PATH.
    reader.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral(FACE_OVER_ATSPI)} + arguments);
    if (!reader.waitForFinished(20000) || reader.exitCode() != 0)
        return {};
    return QString::fromUtf8(reader.readAllStandardOutput()).trimmed();
}
