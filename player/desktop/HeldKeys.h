#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>

class QKeyEvent;
class QWindow;

// Tells a key held down from a key pressed, for every window of the
// program, before any of its widgets sees the key.
//
// Under X the server repeats a held key as a release and a press that carry
// the same server time, and Qt marks the pair as a repeat only when it
// finds the press already waiting behind the release; on a busy machine the
// press has not arrived yet and the repeat comes as a new press. Such a
// press goes on as a repeat here, with Qt's mark set, so that whatever acts
// only on a press made by a person (Enter in a dialog, the face's power key)
// can trust the mark.
//
// A key that was already down when a window took the keyboard (a dialog
// that opened or came back on top while it was held) does nothing in that
// window until it has been let go: its repeats never reach the window's
// widgets.
class HeldKeys : public QObject {
public:
    // Watches the keys of the application's windows for as long as it lives.
    HeldKeys();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Hold {
        // The window that took the press that began the hold.
        QPointer<QWindow> window;
        // The server time of the key's last release; 0 before any.
        quint64 lastRelease = 0;
    };

    bool Press(QWindow& window, QKeyEvent& press);

    QHash<quint64, Hold> m_holds;
};
