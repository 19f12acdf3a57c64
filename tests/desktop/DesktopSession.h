#pragma once

#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <initializer_list>
#include <memory>
#include <ostream>

// Places on the screen as test failures show them. Declared here, for every
// desktop test alike: the printer for QPoint is made once for the program.
inline void PrintTo(const QPoint& point, std::ostream* out)
{
    *out << "(" << point.x() << ", " << point.y() << ")";
}

// A private X server (Xvfb) for tests that start the real program and
// drive it with xdotool. The test program itself connects to the same
// display to look at the screen.
class DesktopSession {
public:
    // Starts Xvfb with a screen of the size ("1024x768") on a free display
    // and points DISPLAY at it.
    explicit DesktopSession(const QString& screenSize = QStringLiteral("1024x768"));

    // Starts an X server of its own in xvfb on a free display; returns the
    // display's name, empty when it did not come up.
    static QString StartXvfb(QProcess& xvfb, const QString& screenSize = QStringLiteral("1024x768"));
    ~DesktopSession();

    // The session of this test program.
    static DesktopSession& Current();

    bool Running() const { return m_xvfb.state() == QProcess::Running; }
    QString Display() const { return m_display; }

    // Runs xdotool with the arguments; returns its standard output.
    QString XdoTool(const QStringList& arguments) const;
    // Moves the pointer to a place on the screen and clicks the left button.
    void ClickAt(QPoint screenPoint) const;

private:
    QProcess m_xvfb;
    QString m_display;
};

// A point inside a control: the non-key pixel of its mask nearest the
// mask's centre, moved to the control's place on the face.
QPoint ControlPoint(const QString& maskResPath, int x, int y);

// A copy of the program's folder (the player, both outside libraries and a
// link to the skin) in a temporary folder, so the test's presets never
// touch the build. The copy claims the user's single-instance lock like any
// other: a radio the user runs keeps it from starting.
class PlayerInstall {
public:
    PlayerInstall();

    bool Ready() const { return m_ready; }
    QString AppDir() const { return m_dir.path(); }
    QString PresetFile() const { return m_dir.filePath(QStringLiteral("Solvane.cfg")); }
    void WritePresets(const QByteArray& contents) const;
    QByteArray ReadPresets() const;

    // Puts the recording radio module in place of the simulated tuner; its
    // calls are then logged to a file the test reads.
    bool UseRecordingModule();
    QStringList ModuleLog() const;
    // Gives the copy a skin of its own, without one file ("RES\\...").
    bool RemoveSkinFile(const QString& resPath);

    // Starts the player on the session's display, or on another display with
    // extra variables in its environment, with the given command line;
    // inChild, when given, runs in the player's process just before the
    // program starts (to set limits).
    std::unique_ptr<QProcess> Start(const DesktopSession& session, const QStringList& arguments = {},
                                    const std::function<void()>& inChild = {}) const;
    std::unique_ptr<QProcess> Start(const QString& display, const QProcessEnvironment& extra = {},
                                    const QStringList& arguments = {},
                                    const std::function<void()>& inChild = {}) const;

private:
    QTemporaryDir m_dir;
    bool m_ready = false;
    QString m_moduleLog;
};

// The whole screen as the display shows it now.
QImage GrabScreen();

// Ends a player a test started, if it still runs.
void StopPlayer(QProcess* player);

// Asks each process that still runs to end, in turn, and kills one that
// does not; null entries are passed over.
void EndProcesses(std::initializer_list<QProcess*> processes);

// What is wrong with how a player with the recording module ended, empty
// when it ran its close sequence: ended by itself with code 0, the tuner
// switched off and closed last, the station remembered.
QString CloseSequenceProblem(const QProcess& player, const PlayerInstall& install, int lastChannel);

// Waits, processing events, until the condition holds or the time is up.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs);

// The top-left corner of the player's window on the screen, found through
// xdotool by its title; (-1, -1) when it is not there.
QPoint PlayerWindowOrigin(const DesktopSession& session);

// Gives the player's window the keyboard once it is up; returns the
// window's id, empty when it did not come up.
QString FocusPlayer(const DesktopSession& session);

// The top-left corner of a visible window with exactly this title, or
// (-1, -1).
QPoint VisibleWindowOrigin(const DesktopSession& session, const QString& title);

// A picture of the built skin, by its "RES\..." path.
QImage SkinFile(const QString& resPath);

// Every pixel of the picture that is not of the key colour stands on the
// screen at `at`.
bool ScreenShows(const QImage& screen, const QImage& picture, QPoint at);

// A real window manager (openbox) on the session's display, for as long
// as the object lives.
class WindowManager {
public:
    explicit WindowManager(const DesktopSession& session);
    ~WindowManager();

    // The window manager manages the screen.
    bool Running() const { return m_managing; }

private:
    QProcess m_openbox;
    bool m_managing = false;
};
