#include "AfterFirstPaint.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

// A window manager may keep a window off the screen for a while (another
// desktop, a start minimised by the user's rules): the work is not held
// back for ever.
constexpr int LongestWait = 3000;

class FirstPaintWatch : public QObject {
public:
    FirstPaintWatch(QWidget& window, std::function<void()> work) : QObject(&window), m_work(std::move(work))
    {
        if (QWindow* handle = window.windowHandle()) {
            handle->installEventFilter(this);
            if (handle->isExposed())
                RunSoon();
        }
        QTimer::singleShot(LongestWait, this, [this] { Run(); });
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The expose paints and flushes the window while it is handled:
        // the work is queued behind it.
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed())
            RunSoon();
        return false;
    }

private:
    void RunSoon()
    {
        QMetaObject::invokeMethod(this, [this] { Run(); }, Qt::QueuedConnection);
    }

    void Run()
    {
        if (m_done)
            return;
        m_done = true;
        const std::function<void()> work = std::move(m_work);
        deleteLater();
        work();
    }

    std::function<void()> m_work;
    bool m_done = false;
};

} // namespace

void AfterFirstPaint(QWidget& window, std::function<void()> work)
{
    new FirstPaintWatch(window, std::move(work));
}
