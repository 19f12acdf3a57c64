/*
 * Runs a private sway compositor for desktop tests and answers questions about it. The constructor
 * writes a config into a temporary runtime folder, hands that folder to the unprivileged account
 * and starts sway through setpriv. It then waits until sway's environment dump names its Wayland
 * and X displays, and finally lets the calling user into XWayland with xhost. The first step that
 * fails records m_failure and skips the rest. Later queries reach sway through swaymsg and the IPC
 * socket in the same folder, or through grim for the output; Kill or the destructor ends the
 * process.
 */
#include "HeadlessSway.h"

#include "DesktopSession.h"

#include <QDir>
#include <QColor>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <sys/types.h>
#include <unistd.h>

namespace {

// The uid and gid handed to chown; setpriv is given the same number as text.
constexpr uid_t Nobody = 65534;

// The value of a variable in a file of "NAME=value" lines.
QString Variable(const QByteArray& lines, const QByteArray& name)
{
    // Returns the text after the first matching "NAME=" prefix, e.g. ":1" from "DISPLAY=:1". A
    // line "WAYLAND_DISPLAY=x" does not match DISPLAY, because the prefix must start the line.
    for (const QByteArray& line : lines.split('\n'))
        if (line.startsWith(name + '='))
            return QString::fromLocal8Bit(line.mid(name.size() + 1));
    return {};
}

// The node with this name in sway's tree, searched depth first.
QJsonObject FindNode(const QJsonObject& node, const QString& name)
{
    // The node itself is checked before its children, tiled children before floating ones, and the
    // first match ends the search, so of two windows with one title the first found wins.
    if (node.value(QStringLiteral("name")).toString() == name)
        return node;
    for (const char* children : {"nodes", "floating_nodes"})
        for (const QJsonValue child : node.value(QLatin1String(children)).toArray()) {
            const QJsonObject found = FindNode(child.toObject(), name);
            if (!found.isEmpty())
                return found;
        }
    return {};
}

} // namespace

HeadlessSway::HeadlessSway()
{
    const QString dir = m_runtime.path();
    const QString config = m_runtime.filePath(QStringLiteral("config"));
    const QString environment = m_runtime.filePath(QStringLiteral("environment"));
    QFile file(config);
    if (!m_runtime.isValid() || !file.open(QIODevice::WriteOnly)) {
        m_failure = QStringLiteral("no runtime folder");
        return;
    }
    // The variables sway hands its programs name the displays. Windows get
    // no borders, so that a window's place is its surface's.
    file.write("xwayland force\ndefault_border none\ndefault_floating_border none\n"
               "output HEADLESS-1 resolution 1024x768 background " +
               QColor(Background).name().toLatin1() + " solid_color\nexec env > " + QFile::encodeName(environment) +
               "\n");
    // The exec line makes sway run env and write its own environment into the file polled below;
    // that is how the displays sway created become known.
    file.close();
    // Both the folder and the config must belong to nobody, because sway runs as that user: it
    // must read the config and create its sockets in the folder.
    for (const QString& path : {dir, config})
        if (::chown(QFile::encodeName(path).constData(), Nobody, Nobody) != 0) {
            m_failure = QStringLiteral("cannot give the runtime folder to nobody");
            return;
        }
    QProcessEnvironment swayEnvironment = QProcessEnvironment::systemEnvironment();
    // Dropping the inherited display variables keeps the outer session's values out of sway's
    // environment dump, so the polling below sees only the displays this sway created.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SWAYSOCK"})
        swayEnvironment.remove(QLatin1String(name));
    // XDG_RUNTIME_DIR points into the temporary folder, which is where sway puts its IPC socket
    // and where Swaymsg looks for it.
    swayEnvironment.insert(QStringLiteral("HOME"), dir);
    swayEnvironment.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir);
    // The headless backend, no input devices and the pixman software renderer let sway run with no
    // screen, keyboard or GPU.
    swayEnvironment.insert(QStringLiteral("WLR_BACKENDS"), QStringLiteral("headless"));
    swayEnvironment.insert(QStringLiteral("WLR_LIBINPUT_NO_DEVICES"), QStringLiteral("1"));
    swayEnvironment.insert(QStringLiteral("WLR_RENDERER"), QStringLiteral("pixman"));
    m_sway.setProcessEnvironment(swayEnvironment);
    m_sway.setStandardOutputFile(QProcess::nullDevice());
    m_sway.setStandardErrorFile(QProcess::nullDevice());
    // setpriv switches to uid and gid 65534 and clears supplementary groups before running sway;
    // it can change identity only when run with root privileges.
    m_sway.start(QStringLiteral("setpriv"), {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                             QStringLiteral("--clear-groups"), QStringLiteral("sway"),
                                             QStringLiteral("-c"), config});
    // Polls for up to 10 seconds. The file may exist yet be empty or partly written, so it counts
    // only once both variables are non-empty.
    if (!WaitFor(
            [&] {
                QFile env(environment);
                if (!env.open(QIODevice::ReadOnly))
                    return false;
                const QByteArray lines = env.readAll();
                m_waylandDisplay = Variable(lines, "WAYLAND_DISPLAY");
                m_xDisplay = Variable(lines, "DISPLAY");
                return !m_waylandDisplay.isEmpty() && !m_xDisplay.isEmpty();
            },
            10000)) {
        m_failure = QStringLiteral("sway did not come up with XWayland");
        return;
    }
    // XWayland lets in only the user it runs as.
    QProcess xhost;
    // xhost also runs as nobody, because only that user can connect to XWayland so far; it grants
    // access to the local user root.
    QProcessEnvironment xhostEnvironment = QProcessEnvironment::systemEnvironment();
    xhostEnvironment.insert(QStringLiteral("DISPLAY"), m_xDisplay);
    xhost.setProcessEnvironment(xhostEnvironment);
    xhost.start(QStringLiteral("setpriv"), {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                            QStringLiteral("--clear-groups"), QStringLiteral("xhost"),
                                            QStringLiteral("+si:localuser:root")});
    // An xhost failure is recorded, but since this is the last step nothing further is skipped.
    if (!xhost.waitForFinished(10000) || xhost.exitCode() != 0)
        m_failure = QStringLiteral("xhost could not open XWayland: ") + QString::fromLocal8Bit(xhost.readAllStandardError());
}

HeadlessSway::~HeadlessSway()
{
    Kill();
}

void HeadlessSway::Kill()
{
    // Returns at once when sway has already stopped, so the destructor after an explicit Kill does
    // nothing.
    if (m_sway.state() == QProcess::NotRunning)
        return;
    // On Unix this sends SIGKILL, leaving sway no chance to clean up; the process is then waited
    // on for up to 5 seconds.
    m_sway.kill();
    m_sway.waitForFinished(5000);
}

QProcessEnvironment HeadlessSway::Environment() const
{
    // Starts from an empty environment; callers merge it over their own, as Screenshot does.
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
    environment.insert(QStringLiteral("WAYLAND_DISPLAY"), m_waylandDisplay);
    environment.insert(QStringLiteral("DISPLAY"), m_xDisplay);
    environment.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
    return environment;
}

QString HeadlessSway::Swaymsg(const QStringList& arguments) const
{
    const QStringList sockets =
        QDir(m_runtime.path()).entryList({QStringLiteral("sway-ipc.*.sock")}, QDir::System | QDir::Files);
    if (sockets.isEmpty())
        return {};
    QProcess swaymsg;
    swaymsg.start(QStringLiteral("swaymsg"),
                  QStringList{QStringLiteral("-s"), m_runtime.filePath(sockets.first())} + arguments);
    swaymsg.waitForFinished(5000);
    return QString::fromUtf8(swaymsg.readAllStandardOutput());
}

QJsonObject HeadlessSway::Window(const QString& title) const
{
    // Unparsable or empty output gives an empty object, and FindNode then finds nothing.
    const QJsonObject tree =
        QJsonDocument::fromJson(Swaymsg({QStringLiteral("-t"), QStringLiteral("get_tree")}).toUtf8()).object();
    return FindNode(tree, title);
}

QString HeadlessSway::WindowShell(const QString& title) const
{
    return Window(title).value(QStringLiteral("shell")).toString();
}

QRect HeadlessSway::WindowRect(const QString& title) const
{
    // A missing window yields a rectangle of zeros, which is empty.
    const QJsonObject rect = Window(title).value(QStringLiteral("rect")).toObject();
    return QRect(rect.value(QStringLiteral("x")).toInt(), rect.value(QStringLiteral("y")).toInt(),
                 rect.value(QStringLiteral("width")).toInt(), rect.value(QStringLiteral("height")).toInt());
}

QImage HeadlessSway::Screenshot() const
{
    QProcess grim;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The session's display variables override the inherited ones, so grim captures the headless
    // output.
    environment.insert(Environment());
    grim.setProcessEnvironment(environment);
    grim.start(QStringLiteral("grim"), {QStringLiteral("-t"), QStringLiteral("png"), QStringLiteral("-")});
    if (!grim.waitForFinished(10000) || grim.exitCode() != 0)
        return {};
    // "-" makes grim write the PNG to standard output; the RGB32 conversion matches the format
    // Skin gives, for exact pixel compares.
    return QImage::fromData(grim.readAllStandardOutput(), "PNG").convertToFormat(QImage::Format_RGB32);
}
