#pragma once

#include <QObject>

// The desktop session's messages to the program: the session is ending
// (logout, shutdown, or the service manager's SIGTERM) and the computer
// has resumed from suspend. One source file per OS listens for them.
class SessionEvents : public QObject {
    Q_OBJECT
public:
    explicit SessionEvents(QObject* parent = nullptr);
    ~SessionEvents() override;

    // Starts listening for resumes. On some systems that means a connection
    // that takes a while to make: call it once the face is up. The end of
    // the session is heard from construction on.
    void WatchResume();

signals:
    void SessionEnding();
    void Resumed();
    // The window system's connection is gone for good (the X server ended
    // under a logout without a session manager). Emitted on the spot, with
    // nothing left to draw on: the platform ends the process as soon as the
    // handlers return, so they must finish what has to be done themselves.
    void DisplayLost();
};
