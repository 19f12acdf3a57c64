#pragma once

#include <QColor>
#include <QImage>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QTemporaryDir>

// A Wayland session of the test's own: sway on its headless backend (no
// screen, no input devices), with XWayland started at once, as a desktop's
// Wayland session runs. sway refuses to run as root, so it runs as the
// user nobody; XWayland is opened to this user with xhost.
class HeadlessSway {
public:
    HeadlessSway();
    // The colour the output shows where no window is.
    static constexpr QRgb Background = 0xff2a5d8f;
    ~HeadlessSway();

    // Empty when the session came up, else what went wrong.
    QString Failure() const { return m_failure; }

    // What a program started in the session finds: its Wayland display, its
    // X display (XWayland) and a session that calls itself Wayland.
    QProcessEnvironment Environment() const;

    // The shell of the window with this title as sway sees it ("xwayland"
    // for an X11 window, "xdg_shell" for a Wayland one); empty when there is
    // none.
    QString WindowShell(const QString& title) const;

    // Where the window with this title stands on the output, as sway
    // places it; empty when there is none.
    QRect WindowRect(const QString& title) const;

    // The output as the compositor shows it now, taken by grim; null when
    // grim failed.
    QImage Screenshot() const;

    // Ends the compositor at once, as a crash would.
    void Kill();

private:
    QString Swaymsg(const QStringList& arguments) const;
    QJsonObject Window(const QString& title) const;

    QTemporaryDir m_runtime;
    QProcess m_sway;
    QString m_waylandDisplay;
    QString m_xDisplay;
    QString m_failure;
};
