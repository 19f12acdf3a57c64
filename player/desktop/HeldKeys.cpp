#include "HeldKeys.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWindow>

namespace {

// The physical key where the platform names it (the X key code), else the
// key Qt made of it; the two kinds never meet.
quint64 KeyOf(const QKeyEvent& key)
{
    if (key.nativeScanCode() != 0)
        return (quint64{1} << 32) | key.nativeScanCode();
    return static_cast<quint32>(key.key());
}

// A press delivered once more, marked as the repeat it is.
class RepeatedPress : public QKeyEvent {
public:
    explicit RepeatedPress(const QKeyEvent& press) : QKeyEvent(press) { m_autoRepeat = 1; }
};

} // namespace

HeldKeys::HeldKeys()
{
    QCoreApplication::instance()->installEventFilter(this);
}

bool HeldKeys::eventFilter(QObject* watched, QEvent* event)
{
    // Each key event reaches a window before the focused widget and its
    // parents; seen there, it is seen once.
    if (!watched->isWindowType() || (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
        return false;
    auto& key = *static_cast<QKeyEvent*>(event);
    if (event->type() == QEvent::KeyRelease) {
        m_holds[KeyOf(key)].lastRelease = key.timestamp();
        return false;
    }
    return Press(*static_cast<QWindow*>(watched), key);
}

bool HeldKeys::Press(QWindow& window, QKeyEvent& press)
{
    Hold& hold = m_holds[KeyOf(press)];
    // A time of 0 is no time: events the program makes itself carry none.
    const bool sameTimeAsRelease = press.timestamp() != 0 && press.timestamp() == hold.lastRelease;
    if (!press.isAutoRepeat() && !sameTimeAsRelease) {
        hold.window = &window;
        return false;
    }
    if (hold.window != &window) {
        press.accept();
        return true;
    }
    if (press.isAutoRepeat())
        return false;
    RepeatedPress repeat(press);
    QCoreApplication::sendEvent(&window, &repeat);
    press.setAccepted(repeat.isAccepted());
    return true;
}
