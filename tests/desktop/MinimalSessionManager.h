#pragma once

#include <QObject>
#include <QString>

#include <memory>
#include <vector>

class QSocketNotifier;

// Just enough of an X session manager (XSMP over ICE, through libSM) to
// drive one client the way a desktop does: it registers, is asked to save
// its state with or without the end of the session, and is told to die.
// Messages are handled from the Qt event loop of the test program.
class MinimalSessionManager : public QObject {
public:
    MinimalSessionManager();
    ~MinimalSessionManager() override;

    bool Listening() const { return !m_address.isEmpty(); }
    // The value of SESSION_MANAGER for a client.
    QString Address() const { return m_address; }

    bool ClientRegistered() const { return m_client != nullptr; }
    // SaveYourselfDone messages received so far.
    int SavesDone() const { return m_savesDone; }
    bool ClientGone() const { return m_clientGone; }

    // A save of the session; shutdown says whether the session ends after it.
    void SaveYourself(bool shutdown);
    void Die();

    struct Callbacks;

private:
    void Accept(int listenIndex);
    void Watch(void* iceConnection);

    QString m_address;
    int m_listenCount = 0;
    void** m_listenObjects = nullptr;
    std::vector<std::unique_ptr<QSocketNotifier>> m_notifiers;
    void* m_client = nullptr;
    int m_savesDone = 0;
    bool m_clientGone = false;
};
