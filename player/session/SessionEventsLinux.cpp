#include "SessionEvents.h"

#include <QDBusConnection>
#include <QtGlobal>
#include <QSemaphore>
#include <QSocketNotifier>
#include <QThread>

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

namespace {

// SIGTERM arrives at any moment; the handler only writes one byte to this
// socket pair, and the event loop turns it into a normal event.
int terminatePipe[2] = {-1, -1};

void OnTerminateSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(terminatePipe[1], &byte, 1);
}

// logind announces suspend and resume on the system bus.
class SleepWatcher : public QObject {
    Q_OBJECT
public:
    explicit SleepWatcher(SessionEvents& events) : QObject(&events), m_events(events)
    {
        // Without a system bus (a container, a bare X session) the program
        // runs on; it just does not hear of suspend and resume.
        QDBusConnection bus = QDBusConnection::systemBus();
        if (!bus.isConnected())
            return;
        bus.connect(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                    QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"), this,
                    SLOT(OnPrepareForSleep(bool)));
    }

private slots:
    void OnPrepareForSleep(bool sleeping)
    {
        if (!sleeping)
            emit m_events.Resumed();
    }

private:
    SessionEvents& m_events;
};

// Qt's platforms report a broken connection to the display (the X server,
// the Wayland compositor) with one of these messages and then end the
// process with exit code 1, without returning to the event loop: the
// message is the last moment the program gets.
bool TellsOfALostDisplay(QtMsgType type, const QString& message)
{
    return (type == QtWarningMsg || type == QtCriticalMsg)
        && (message.startsWith(QLatin1String("The X11 connection broke"))
            || message.startsWith(QLatin1String("The Wayland connection broke"))
            || message.startsWith(QLatin1String("The Wayland connection experienced a fatal error")));
}

SessionEvents* displayWatcher = nullptr;
QtMessageHandler previousHandler = nullptr;
std::atomic<bool> lossReported = false;

// The close sequence runs on the windows' thread. Qt's Wayland platform
// reads the compositor on a thread of its own, which may be the one to find
// the connection broken and end the process: that thread waits while the
// windows' thread closes (and ends the program normally), whichever of the
// two reports the loss first.
void ReportLostDisplay()
{
    if (QThread::currentThread() == displayWatcher->thread()) {
        static bool closing = false;
        if (!std::exchange(closing, true))
            emit displayWatcher->DisplayLost();
        return;
    }
    if (lossReported.exchange(true))
        return;
    static QSemaphore closeDone;
    QMetaObject::invokeMethod(displayWatcher, [] { ReportLostDisplay(); }, Qt::QueuedConnection);
    // A windows' thread that never gets to it (held in a call to the
    // display) leaves the ending to Qt after a while.
    closeDone.tryAcquire(1, 5000);
}

void OnQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (previousHandler)
        previousHandler(type, context, message);
    else
        qt_message_output(type, context, message);
    if (displayWatcher && TellsOfALostDisplay(type, message))
        ReportLostDisplay();
}

void WatchTerminateSignal(SessionEvents& events)
{
    if (terminatePipe[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, terminatePipe) != 0)
        return;
    ::fcntl(terminatePipe[1], F_SETFL, O_NONBLOCK);
    auto* notifier = new QSocketNotifier(terminatePipe[0], QSocketNotifier::Read, &events);
    QObject::connect(notifier, &QSocketNotifier::activated, &events, [&events] {
        char byte = 0;
        [[maybe_unused]] const ssize_t got = ::read(terminatePipe[0], &byte, 1);
        emit events.SessionEnding();
    });
    struct sigaction action {};
    action.sa_handler = OnTerminateSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
}

} // namespace

SessionEvents::SessionEvents(QObject* parent) : QObject(parent)
{
    WatchTerminateSignal(*this);
    displayWatcher = this;
    previousHandler = qInstallMessageHandler(OnQtMessage);
}

SessionEvents::~SessionEvents()
{
    qInstallMessageHandler(previousHandler);
    displayWatcher = nullptr;
}

void SessionEvents::WatchResume()
{
    if (!findChild<SleepWatcher*>())
        new SleepWatcher(*this);
}

#include "SessionEventsLinux.moc"
