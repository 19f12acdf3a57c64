#pragma once

#include <QByteArray>

// The radio is a shaped window that stands where it places itself and puts
// its dialogs beside it. X11 gives it both; a Wayland compositor gives
// neither (it places every window itself and draws no window shape). Every
// mainstream Wayland session runs an X server for such programs (XWayland),
// so the radio runs there, as skinned players do.

// Qt's platform for the program, as QT_QPA_PLATFORM takes it: the user's
// choice when there is one (chosen not empty); else, when an X server is
// named (display not empty), X11 first and Wayland if that X server does
// not answer; else empty, which leaves the choice to Qt.
QByteArray PreferredQtPlatform(const QByteArray& chosen, const QByteArray& display);

// Sets QT_QPA_PLATFORM from QT_QPA_PLATFORM and DISPLAY as above, before the
// application object exists.
void ChooseQtPlatform();
