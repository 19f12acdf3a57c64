#pragma once

#include <QObject>

class SessionEvents;
class TfrmRadio;

// Carries the end of the session to the program at whatever stage it is:
// during start-up, while an error box waits for its OK, or while running.
class SessionEnd : public QObject {
public:
    explicit SessionEnd(SessionEvents& events);

    // The main window, once constructed; null again when it is gone.
    void SetRadio(TfrmRadio* radio) { m_radio = radio; }

    // The session has ended: start-up goes no further and the program ends.
    bool Ended() const { return m_ended; }

private:
    void OnSessionEnding();
    void OnDisplayLost();

    TfrmRadio* m_radio = nullptr;
    bool m_ended = false;
};
