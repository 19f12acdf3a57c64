#pragma once

#include "PrivateSessionBus.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// Screen readers' side of a desktop of the test's own: Debian's AT-SPI bus
// and registry started on a private session bus, and pyatspi as a reader
// (FaceOverAtspi.py).
class AtspiSession {
public:
    // Clients of the bus are started with these variables (a display, say)
    // added to the test's environment.
    explicit AtspiSession(const QProcessEnvironment& extra = {});
    ~AtspiSession();

    // Empty when the bus came up, else what went wrong.
    QString Failure() const { return m_failure; }

    // The test's environment with the extra variables and the bus.
    QProcessEnvironment Environment() const;
    // What a player to be read needs in its environment: the bus, and Qt's
    // accessibility on whether or not a reader has asked for it yet.
    QProcessEnvironment PlayerVariables() const;

    // Runs the reader with the arguments; its output, or empty when it
    // failed.
    QString Reader(const QStringList& arguments) const;

private:
    PrivateSessionBus m_bus;
    QProcessEnvironment m_extra;
    QProcess m_launcher;
    QString m_failure;
};
