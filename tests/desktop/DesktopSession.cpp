/*
 * Runs the desktop tests' private X server and the helpers that drive the player on it. A
 * DesktopSession starts Xvfb and publishes its display, and PlayerInstall copies the built player
 * into a temporary folder and starts it there with a controlled environment. The remaining helpers
 * read the result back through xdotool, xprop, screen grabs and the skin files. Current() hands
 * out the session constructed last, so that session must outlive every caller. The module log is
 * set only by UseRecordingModule, so it has to run before Start for the player to log its calls
 * and for ModuleLog and CloseSequenceProblem to see them.
 */
#include "DesktopSession.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QThread>

#include <algorithm>

namespace {
DesktopSession* current = nullptr;
}

// Precondition: a DesktopSession has been constructed and is still alive; with none, current is
// null and this dereferences it.
DesktopSession& DesktopSession::Current()
{
    return *current;
}

// DISPLAY goes into this process's own environment so a QGuiApplication created afterwards, as in
// main, connects to this server; when Xvfb failed the empty display is published as it is.
DesktopSession::DesktopSession(const QString& screenSize)
{
    current = this;
    m_display = StartXvfb(m_xvfb, screenSize);
    qputenv("DISPLAY", m_display.toLatin1());
}

// Gives ":N" from the number Xvfb writes to its standard output, so a reply of "5\n" becomes ":5".
// It is empty when the server did not start or no full line came within ten seconds.
QString DesktopSession::StartXvfb(QProcess& xvfb, const QString& screenSize)
{
    // -displayfd lets the server pick a free display and tell us its number.
    xvfb.setProgram(QStringLiteral("Xvfb"));
    // With a size of "1024x768" the screen argument becomes "1024x768x24", a 24-bit depth, and the
    // server takes no TCP connections.
    xvfb.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                       QStringLiteral("0"), screenSize + QStringLiteral("x24"), QStringLiteral("-nolisten"),
                       QStringLiteral("tcp")});
    xvfb.setProcessChannelMode(QProcess::SeparateChannels);
    xvfb.start();
    if (!xvfb.waitForStarted(5000))
        return {};
    QByteArray number;
    QElapsedTimer clock;
    clock.start();
    // The number can arrive in pieces, so reading goes on in 200 ms waits until a newline has
    // come.
    while (!number.contains('\n') && clock.elapsed() < 10000) {
        xvfb.waitForReadyRead(200);
        number += xvfb.readAllStandardOutput();
    }
    if (!number.contains('\n'))
        return {};
    return QStringLiteral(":") + QString::fromLatin1(number.trimmed());
}

DesktopSession::~DesktopSession()
{
    // The server gets SIGTERM and up to three seconds, with no kill afterwards.
    m_xvfb.terminate();
    m_xvfb.waitForFinished(3000);
}

// Runs xdotool against this display and waits up to ten seconds; it returns whatever standard
// output was read, trimmed, so a failed run usually gives an empty string.
QString DesktopSession::XdoTool(const QStringList& arguments) const
{
    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_display);
    tool.setProcessEnvironment(environment);
    tool.start(QStringLiteral("xdotool"), arguments);
    tool.waitForFinished(10000);
    return QString::fromLocal8Bit(tool.readAllStandardOutput()).trimmed();
}

void DesktopSession::ClickAt(QPoint screenPoint) const
{
    XdoTool({QStringLiteral("mousemove"), QString::number(screenPoint.x()), QString::number(screenPoint.y())});
    XdoTool({QStringLiteral("click"), QStringLiteral("1")});
}

// The player is killed outright, so it runs no close sequence; a null or stopped player is left
// alone.
void StopPlayer(QProcess* player)
{
    if (player && player->state() == QProcess::Running) {
        player->kill();
        player->waitForFinished(3000);
    }
}

// Processes are ended one after another, each with SIGTERM and three seconds, then SIGKILL and
// three more, so one that hangs can cost six seconds.
void EndProcesses(std::initializer_list<QProcess*> processes)
{
    for (QProcess* process : processes) {
        if (!process || process->state() == QProcess::NotRunning)
            continue;
        process->terminate();
        if (!process->waitForFinished(3000)) {
            process->kill();
            process->waitForFinished(3000);
        }
    }
}

// Empty when the player closed properly, else a short note on the first failing check. For
// lastChannel 8770 the presets must contain "[LastOne]\nLastChannel=8770\n". Without
// UseRecordingModule the log is empty and the call check fails.
QString CloseSequenceProblem(const QProcess& player, const PlayerInstall& install, int lastChannel)
{
    if (player.state() != QProcess::NotRunning)
        return QStringLiteral("still running");
    if (player.exitStatus() != QProcess::NormalExit || player.exitCode() != 0)
        return QStringLiteral("ended with code %1").arg(player.exitCode());
    const QStringList log = install.ModuleLog();
    // The note shows the last calls even when there are fewer than two, because mid starts at
    // max(0, size - 2).
    if (log.size() < 2 || log.mid(log.size() - 2) != QStringList{QStringLiteral("SetMode(0)"), QStringLiteral("CloseRadio()")})
        return QStringLiteral("the module's calls end with ") + log.mid(std::max<qsizetype>(0, log.size() - 2)).join(QLatin1Char(' '));
    if (!install.ReadPresets().contains("[LastOne]\nLastChannel=" + QByteArray::number(lastChannel) + "\n"))
        return QStringLiteral("the station is not remembered: ") + QString::fromUtf8(install.ReadPresets());
    return {};
}

PlayerInstall::PlayerInstall()
{
    // The program and its two libraries are copied, but RES is only linked to the built skin until
    // RemoveSkinFile replaces the link with a copy.
    const QDir built(QStringLiteral(SOLVANE_APPDIR_BUILT));
    const QDir target(m_dir.path());
    bool ok = m_dir.isValid();
    for (const char* name : {"solvane", "libTessmod.so", "libContora.so"})
        ok = ok && QFile::copy(built.filePath(QString::fromLatin1(name)), target.filePath(QString::fromLatin1(name)));
    ok = ok && QFile::link(built.filePath(QStringLiteral("RES")), target.filePath(QStringLiteral("RES")));
    // The mode is set whether or not the copies worked; m_ready reflects only the folder, the
    // copies and the link.
    QFile::setPermissions(target.filePath(QStringLiteral("solvane")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    m_ready = ok;
}

void PlayerInstall::WritePresets(const QByteArray& contents) const
{
    // A failed open writes nothing and reports nothing; a successful one replaces the old contents
    // completely.
    QFile file(PresetFile());
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(contents);
}

QByteArray PlayerInstall::ReadPresets() const
{
    QFile file(PresetFile());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Swaps the installed libTessmod.so for the recording module; the log path is set even when the
// swap fails and false is returned.
bool PlayerInstall::UseRecordingModule()
{
    const QString module = QDir(m_dir.path()).filePath(QStringLiteral("libTessmod.so"));
    m_moduleLog = QDir(m_dir.path()).filePath(QStringLiteral("module.log"));
    return QFile::remove(module) && QFile::copy(QStringLiteral(RECORDING_MODULE_COMPLETE), module);
}

// The first call turns the linked RES into a private copy of every built skin file, so removing a
// file never touches the build tree; later calls find a real folder and just remove. Backslashes
// in resPath become slashes.
bool PlayerInstall::RemoveSkinFile(const QString& resPath)
{
    const QDir built(QStringLiteral(SOLVANE_APPDIR_BUILT));
    const QDir target(m_dir.path());
    const QString res = target.filePath(QStringLiteral("RES"));
    if (QFileInfo(res).isSymLink()) {
        bool ok = QFile::remove(res);
        QDirIterator files(built.filePath(QStringLiteral("RES")), QDir::Files, QDirIterator::Subdirectories);
        while (ok && files.hasNext()) {
            const QString from = files.next();
            const QString to = target.filePath(built.relativeFilePath(from));
            ok = QDir().mkpath(QFileInfo(to).path()) && QFile::copy(from, to);
        }
        if (!ok)
            return false;
    }
    QString path = resPath;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QFile::remove(target.filePath(path));
}

QStringList PlayerInstall::ModuleLog() const
{
    QFile file(m_moduleLog);
    if (m_moduleLog.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    // Empty when no recording module was chosen or it has not written yet; blank lines are
    // dropped.
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

std::unique_ptr<QProcess> PlayerInstall::Start(const DesktopSession& session, const QStringList& arguments,
                                               const std::function<void()>& inChild) const
{
    return Start(session.Display(), {}, arguments, inChild);
}

// The bus address points at a socket in the install folder that nothing here creates. Extra is
// inserted last, so it overrides these, as AtspiSession::PlayerVariables does with the bus.
std::unique_ptr<QProcess> PlayerInstall::Start(const QString& display, const QProcessEnvironment& extra,
                                               const QStringList& arguments,
                                               const std::function<void()>& inChild) const
{
    auto player = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // Only a test that brings its own session manager has one, and only one
    // that brings its own session bus has a bus: a desktop the tests run on
    // must not see their players.
    environment.remove(QStringLiteral("SESSION_MANAGER"));
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                       QStringLiteral("unix:path=") + m_dir.filePath(QStringLiteral("no-session-bus")));
    if (!m_moduleLog.isEmpty())
        environment.insert(QStringLiteral("RECORDING_MODULE_LOG"), m_moduleLog);
    environment.insert(extra);
    player->setProcessEnvironment(environment);
    player->setProgram(QDir(m_dir.path()).filePath(QStringLiteral("solvane")));
    player->setArguments(arguments);
    // Qt runs the modifier in the child after the fork and before the program starts.
    if (inChild)
        player->setChildProcessModifier(inChild);
    player->start();
    // A failed start is not reported; the caller sees the process NotRunning.
    player->waitForStarted(5000);
    return player;
}

QImage GrabScreen()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    // The whole primary screen is converted to RGB32, the format SkinFile returns, so the pixels
    // can be compared directly; there is a null image when no screen exists.
    return screen ? screen->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32) : QImage();
}

bool WaitFor(const std::function<bool()>& condition, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    // The condition is checked before the clock, so a true condition returns at once even with a
    // zero timeout. Each turn processes events for up to 20 ms, so QProcess output and signals
    // keep arriving while waiting.
    while (!condition()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(20);
    }
    return true;
}

namespace {

// The top-left corner of the first window that xdotool's search finds.
QPoint FoundWindowOrigin(const DesktopSession& session, const QStringList& search)
{
    // Only the first window ID of the search's output is used.
    const QString window = session.XdoTool(QStringList{QStringLiteral("search")} + search).section(QLatin1Char('\n'), 0, 0);
    if (window.isEmpty())
        return {-1, -1};
    const QString geometry = session.XdoTool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window});
    // (-1, -1) means not found; a coordinate missing from the geometry output also stays -1.
    QPoint origin(-1, -1);
    for (const QString& line : geometry.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("X=")))
            origin.setX(line.mid(2).toInt());
        else if (line.startsWith(QLatin1String("Y=")))
            origin.setY(line.mid(2).toInt());
    }
    return origin;
}

}

QPoint PlayerWindowOrigin(const DesktopSession& session)
{
    return FoundWindowOrigin(session, {QStringLiteral("--name"), QStringLiteral("^Solvane$")});
}

QPoint VisibleWindowOrigin(const DesktopSession& session, const QString& title)
{
    // The title is anchored as a whole regular expression, so its characters are read as regex
    // syntax; only visible windows match.
    return FoundWindowOrigin(session, {QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                       QLatin1Char('^') + title + QLatin1Char('$')});
}

// Waits up to ten seconds for the window and then focuses it, with --sync waiting until the focus
// has moved. It returns the window ID, or empty on timeout.
QString FocusPlayer(const DesktopSession& session)
{
    if (!WaitFor([&] { return PlayerWindowOrigin(session).x() >= 0; }, 10000))
        return QString();
    const QString window =
        session.XdoTool({QStringLiteral("search"), QStringLiteral("--name"), QStringLiteral("^Solvane$")})
            .section(QLatin1Char('\n'), 0, 0);
    session.XdoTool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
    return window;
}

// A missing file gives a null image.
QImage SkinFile(const QString& resPath)
{
    QString path = resPath;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QImage(QDir(QStringLiteral(SOLVANE_APPDIR_BUILT)).filePath(path)).convertToFormat(QImage::Format_RGB32);
}

// True only when at least one pixel is not the key colour and every such pixel matches the screen
// at the offset. A picture that is all key colour gives false, as does one that reaches off the
// screen.
bool ScreenShows(const QImage& screen, const QImage& picture, QPoint at)
{
    const QRgb key = qRgb(255, 189, 255);
    int total = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            if (picture.pixel(x, y) == key)
                continue;
            ++total;
            if (!screen.valid(at.x() + x, at.y() + y) || screen.pixel(at.x() + x, at.y() + y) != picture.pixel(x, y))
                return false;
        }
    return total > 0;
}

// m_managing becomes true only once the root window carries _NET_SUPPORTING_WM_CHECK, polled
// through xprop for up to ten seconds.
WindowManager::WindowManager(const DesktopSession& session)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), session.Display());
    m_openbox.setProcessEnvironment(environment);
    m_openbox.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_openbox.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    if (!m_openbox.waitForStarted(5000))
        return;
    // A window manager that has taken the screen announces itself on the
    // root window.
    m_managing = WaitFor(
        [&] {
            QProcess property;
            property.setProcessEnvironment(environment);
            property.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
            property.waitForFinished(5000);
            return property.readAllStandardOutput().contains("window id");
        },
        10000);
}

WindowManager::~WindowManager()
{
    m_openbox.terminate();
    if (!m_openbox.waitForFinished(3000)) {
        m_openbox.kill();
        m_openbox.waitForFinished(3000);
    }
}

// Finds the non-key pixel nearest, by Manhattan distance, to the truncated centroid of all non-key
// pixels, shifted by (x, y). Even a ring whose centroid is a key pixel gives a point on the
// control. With pixels (0,0) and (4,0) the centroid (2,0) ties both, and the first one scanned
// wins.
QPoint ControlPoint(const QString& maskResPath, int x, int y)
{
    QString path = maskResPath;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QImage mask = QImage(QDir(QStringLiteral(SOLVANE_APPDIR_BUILT)).filePath(path)).convertToFormat(QImage::Format_RGB32);
    const QRgb key = qRgb(255, 189, 255);
    long long sumX = 0;
    long long sumY = 0;
    long long count = 0;
    for (int row = 0; row < mask.height(); ++row)
        for (int column = 0; column < mask.width(); ++column)
            if (mask.pixel(column, row) != key) {
                sumX += column;
                sumY += row;
                ++count;
            }
    // An empty mask gives (-1, -1) without the offset.
    if (count == 0)
        return {-1, -1};
    const QPoint centre(static_cast<int>(sumX / count), static_cast<int>(sumY / count));
    QPoint best(-1, -1);
    int bestDistance = 0;
    for (int row = 0; row < mask.height(); ++row)
        for (int column = 0; column < mask.width(); ++column) {
            if (mask.pixel(column, row) == key)
                continue;
            const int distance = (QPoint(column, row) - centre).manhattanLength();
            if (best.x() < 0 || distance < bestDistance) {
                best = {column, row};
                bestDistance = distance;
            }
        }
    return best + QPoint(x, y);
}
