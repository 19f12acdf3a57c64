#include "PlatformChoice.h"

#include <QtGlobal>

QByteArray PreferredQtPlatform(const QByteArray& chosen, const QByteArray& display)
{
    if (!chosen.isEmpty())
        return chosen;
    if (display.isEmpty())
        return {};
    // Qt tries the platforms in turn: one whose display does not answer
    // gives way to the next.
    return QByteArrayLiteral("xcb;wayland");
}

void ChooseQtPlatform()
{
    const QByteArray platform = PreferredQtPlatform(qgetenv("QT_QPA_PLATFORM"), qgetenv("DISPLAY"));
    if (platform.isEmpty())
        qunsetenv("QT_QPA_PLATFORM");
    else
        qputenv("QT_QPA_PLATFORM", platform);
}
