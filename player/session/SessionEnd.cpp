#include "SessionEnd.h"

#include "face/Radio.h"
#include "SessionEvents.h"

#include <QApplication>

#include <cstdlib>

SessionEnd::SessionEnd(SessionEvents& events)
{
    connect(&events, &SessionEvents::SessionEnding, this, &SessionEnd::OnSessionEnding);
    connect(&events, &SessionEvents::DisplayLost, this, &SessionEnd::OnDisplayLost, Qt::DirectConnection);
}

void SessionEnd::OnSessionEnding()
{
    m_ended = true;
    if (m_radio) {
        m_radio->QueryEndSession();
        return;
    }
    // Before the main window is up the only thing open is an error box
    // waiting for its OK; nobody is left to click it.
    for (QWidget* box = QApplication::activeModalWidget(); box; box = QApplication::activeModalWidget()) {
        box->close();
        if (box->isVisible())
            break;
    }
}

void SessionEnd::OnDisplayLost()
{
    // The platform would end the process with exit code 1 right after this
    // returns: the close sequence runs here, and the program ends normally.
    m_ended = true;
    if (m_radio)
        m_radio->DisplayLost();
    std::exit(0);
}
