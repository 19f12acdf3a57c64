#pragma once

#include <QProcess>
#include <QString>

// A session bus of the test's own (dbus-daemon --session), so that what the
// player puts on it meets only the test's clients.
class PrivateSessionBus {
public:
    PrivateSessionBus();
    ~PrivateSessionBus();

    // Empty when the bus did not come up.
    QString Address() const { return m_address; }

private:
    QProcess m_daemon;
    QString m_address;
};
