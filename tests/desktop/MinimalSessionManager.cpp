/*
 * Acts as a small X session manager for tests, speaking the ICE and SM protocols through libICE
 * and libSM inside the Qt event loop. The constructor opens listening sockets and composes the
 * address clients connect to. A socket notifier on each listener accepts connections, and a
 * notifier per connection feeds incoming messages to libICE, which calls the static callbacks.
 * Those callbacks reach the object through the file-wide current pointer; they record the
 * registered client, count finished saves and note when the client leaves. SaveYourself and Die
 * then send requests to that client.
 */
#include "MinimalSessionManager.h"

#include <QSocketNotifier>

#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>

#include <cstdlib>

namespace {

// Set by the constructor and cleared by the destructor. The SM callbacks receive no manager
// pointer and go through this instead, which allows one manager at a time.
MinimalSessionManager* current = nullptr;

// Tests run without an ICE authority file: every local client is let in.
Bool AcceptAnyHost(char*)
{
    return True;
}

// libICE's own handler would end the test program when a client vanishes.
void IgnoreIoError(IceConn) {}

} // namespace

// Static functions, so each fits a plain C callback slot of libSM.
struct MinimalSessionManager::Callbacks {
    static Status RegisterClient(SmsConn connection, SmPointer, char* previousId)
    {
        // libSM hands over the previous ID, which is freed and not reused: each registration gets
        // a freshly generated ID.
        std::free(previousId);
        char* id = SmsGenerateClientID(connection);
        SmsRegisterClientReply(connection, id);
        std::free(id);
        // Only the latest client to register is kept, and SaveYourself and Die go to it.
        current->m_client = connection;
        return 1;
    }

    static void SaveYourselfDone(SmsConn, SmPointer, Bool) { ++current->m_savesDone; }

    static void CloseConnection(SmsConn connection, SmPointer, int count, char** reasons)
    {
        // The reasons, the SM connection and the ICE connection are all released here. Turning off
        // shutdown negotiation lets the close end the connection at once.
        SmFreeReasons(count, reasons);
        IceConn ice = SmsGetIceConnection(connection);
        SmsCleanUp(connection);
        IceSetShutdownNegotiation(ice, False);
        IceCloseConnection(ice);
        current->m_client = nullptr;
        // Lets a test see that the client has disconnected.
        current->m_clientGone = true;
    }

    static void SetProperties(SmsConn, SmPointer, int count, SmProp** properties)
    {
        // Properties are only freed, never kept, so GetProperties returns an empty list.
        for (int i = 0; i < count; ++i)
            SmFreeProperty(properties[i]);
        std::free(properties);
    }

    static void DeleteProperties(SmsConn, SmPointer, int count, char** names)
    {
        for (int i = 0; i < count; ++i)
            std::free(names[i]);
        std::free(names);
    }

    static void GetProperties(SmsConn connection, SmPointer) { SmsReturnProperties(connection, 0, nullptr); }

    // Interaction and the second save phase are granted at once, so a client asking for them never
    // waits.
    static void InteractRequest(SmsConn connection, SmPointer, int) { SmsInteract(connection); }
    static void InteractDone(SmsConn, SmPointer, Bool) {}
    static void SaveYourselfRequest(SmsConn, SmPointer, int, Bool, int, Bool, Bool) {}
    static void SaveYourselfPhase2Request(SmsConn connection, SmPointer) { SmsSaveYourselfPhase2(connection); }

    // Every client is accepted with the same callbacks. The mask lists which of them libSM may
    // call.
    static Status NewClient(SmsConn, SmPointer, unsigned long* mask, SmsCallbacks* callbacks, char**)
    {
        *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask
            | SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask | SmsSaveYourselfDoneProcMask
            | SmsCloseConnectionProcMask | SmsSetPropertiesProcMask | SmsDeletePropertiesProcMask
            | SmsGetPropertiesProcMask;
        callbacks->register_client.callback = RegisterClient;
        callbacks->interact_request.callback = InteractRequest;
        callbacks->interact_done.callback = InteractDone;
        callbacks->save_yourself_request.callback = SaveYourselfRequest;
        callbacks->save_yourself_phase2_request.callback = SaveYourselfPhase2Request;
        callbacks->save_yourself_done.callback = SaveYourselfDone;
        callbacks->close_connection.callback = CloseConnection;
        callbacks->set_properties.callback = SetProperties;
        callbacks->delete_properties.callback = DeleteProperties;
        callbacks->get_properties.callback = GetProperties;
        return 1;
    }
};

MinimalSessionManager::MinimalSessionManager()
{
    // Set before anything can connect, so the callbacks find the manager.
    current = this;
    IceSetIOErrorHandler(IgnoreIoError);
    char error[256] = {};
    // On failure the manager returns without listening: m_listenObjects stays unset and no address
    // is composed.
    if (!SmsInitialize("Solvane tests", "1.0", Callbacks::NewClient, nullptr, AcceptAnyHost, sizeof error, error))
        return;
    IceListenObj* objects = nullptr;
    if (!IceListenForConnections(&m_listenCount, &objects, sizeof error, error))
        return;
    m_listenObjects = reinterpret_cast<void**>(objects);
    for (int i = 0; i < m_listenCount; ++i) {
        IceSetHostBasedAuthProc(objects[i], AcceptAnyHost);
        auto notifier = std::make_unique<QSocketNotifier>(IceGetListenConnectionNumber(objects[i]),
                                                          QSocketNotifier::Read);
        // The index is captured so that Accept uses the same listener the notifier watches.
        connect(notifier.get(), &QSocketNotifier::activated, this, [this, i] { Accept(i); });
        m_notifiers.push_back(std::move(notifier));
    }
    // The composed network ID list is the address clients use to connect. libICE allocates it, so
    // it is freed after copying.
    char* ids = IceComposeNetworkIdList(m_listenCount, objects);
    m_address = QString::fromLocal8Bit(ids);
    std::free(ids);
}

MinimalSessionManager::~MinimalSessionManager()
{
    // Notifiers go first, so none can fire on a socket whose listener is being freed.
    m_notifiers.clear();
    if (m_listenObjects)
        IceFreeListenObjs(m_listenCount, reinterpret_cast<IceListenObj*>(m_listenObjects));
    current = nullptr;
}

void MinimalSessionManager::Accept(int listenIndex)
{
    IceAcceptStatus status{};
    IceConn connection = IceAcceptConnection(reinterpret_cast<IceListenObj*>(m_listenObjects)[listenIndex], &status);
    // A connection that failed to be accepted is not watched.
    if (connection && status == IceAcceptSuccess)
        Watch(connection);
}

void MinimalSessionManager::Watch(void* iceConnection)
{
    auto* connection = static_cast<IceConn>(iceConnection);
    auto notifier = std::make_unique<QSocketNotifier>(IceConnectionNumber(connection), QSocketNotifier::Read);
    QSocketNotifier* raw = notifier.get();
    connect(raw, &QSocketNotifier::activated, this, [connection, raw] {
        // When processing fails, for example on a closed connection, the notifier is disabled so a
        // dead socket does not keep firing.
        if (IceProcessMessages(connection, nullptr, nullptr) != IceProcessMessagesSuccess)
            raw->setEnabled(false);
    });
    m_notifiers.push_back(std::move(notifier));
}

void MinimalSessionManager::SaveYourself(bool shutdown)
{
    // Without a registered client, both this request and Die are skipped.
    if (m_client)
        SmsSaveYourself(static_cast<SmsConn>(m_client), SmSaveBoth, shutdown ? True : False, SmInteractStyleNone,
                        False);
}

void MinimalSessionManager::Die()
{
    if (m_client)
        SmsDie(static_cast<SmsConn>(m_client));
}
