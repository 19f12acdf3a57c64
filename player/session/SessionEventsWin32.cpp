/*
 * Turns Windows session messages into the signals of SessionEvents. The constructor installs a
 * native event filter on the application. Each generic Windows message goes through
 * ClassifySessionMessage: an end-of-session query emits SessionEnding, and a resume from suspend
 * emits Resumed. The filter holds a reference to its SessionEvents, and it is removed and deleted
 * when that object's destroyed signal fires.
 */
#include "SessionEvents.h"

#include "SessionMessages.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>

#include <windows.h>

namespace {

// The window messages of the session: its end, and resume from suspend.
class SessionMessageFilter : public QAbstractNativeEventFilter {
public:
    explicit SessionMessageFilter(SessionEvents& events) : m_events(events) {}

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override
    {
        // Only plain window messages are looked at; any other native event type goes on untouched.
        if (eventType != "windows_generic_MSG")
            return false;
        const MSG* msg = static_cast<const MSG*>(message);
        switch (ClassifySessionMessage(msg->message, msg->wParam)) {
        case SessionMessage::EndSession:
            emit m_events.SessionEnding();
            *result = 1;
            return true;
        case SessionMessage::Resumed:
            emit m_events.Resumed();
            *result = 0;
            return true;
        case SessionMessage::OtherPowerEvent:
            *result = 0;
            return true;
        case SessionMessage::Other:
            break;
        }
        // Messages that are not the session's return false, so Qt dispatches them as usual.
        return false;
    }

private:
    SessionEvents& m_events;
};

} // namespace

SessionEvents::SessionEvents(QObject* parent) : QObject(parent)
{
    auto* filter = new SessionMessageFilter(*this);
    QCoreApplication::instance()->installNativeEventFilter(filter);
    connect(this, &QObject::destroyed, [filter] {
        QCoreApplication::instance()->removeNativeEventFilter(filter);
        delete filter;
    });
}

SessionEvents::~SessionEvents() = default;

void SessionEvents::WatchResume()
{
    // The resume comes with the window messages the filter already hears.
}
