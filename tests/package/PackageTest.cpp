// The Debian package as a user gets it: what it declares, what lintian and
// the desktop's own validators say of it, and the installed program run
// from its unpacked tree by a user who may not write the program's folder.
#include "DesktopSession.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <grp.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

constexpr uid_t Nobody = 65534;
const QPoint Placed((1024 - 575) / 2, (768 - 404) / 2 - 100);

struct ToolRun {
    bool ok = false;
    int exitCode = -1;
    QString output;
};

ToolRun RunTool(const QString& program, const QStringList& arguments, int timeoutMs = 120000)
{
    QProcess tool;
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(program, arguments);
    ToolRun run;
    if (!tool.waitForStarted(5000)) {
        run.output = program + QStringLiteral(" did not start");
        return run;
    }
    const bool finished = tool.waitForFinished(timeoutMs);
    run.output = QString::fromLocal8Bit(tool.readAll());
    run.exitCode = tool.exitCode();
    run.ok = finished && tool.exitStatus() == QProcess::NormalExit && run.exitCode == 0;
    return run;
}

// The one package the fixture test built.
QString Package()
{
    const QStringList found = QDir(QStringLiteral(SOLVANE_PACKAGE_DIR))
                                  .entryList({QStringLiteral("solvane_*.deb")}, QDir::Files);
    return found.size() == 1 ? QDir(QStringLiteral(SOLVANE_PACKAGE_DIR)).filePath(found.front()) : QString();
}

QString Field(const QString& deb, const QString& name)
{
    return RunTool(QStringLiteral("dpkg-deb"), {QStringLiteral("--field"), deb, name}).output.trimmed();
}

QByteArray Bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The package unpacked into a folder of its own, as dpkg would lay it out.
class PackageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_deb = Package();
        ASSERT_FALSE(m_deb.isEmpty()) << "no single solvane_*.deb in " SOLVANE_PACKAGE_DIR;
        ASSERT_TRUE(m_root.isValid());
        // Others may pass through to the unpacked tree, as to /usr.
        ASSERT_EQ(chmod(QFile::encodeName(m_root.path()).constData(), 0755), 0);
        const ToolRun unpack = RunTool(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), m_deb, Root()});
        ASSERT_TRUE(unpack.ok) << unpack.output.toStdString();
    }

    QString Root() const { return m_root.filePath(QStringLiteral("root")); }
    QString Installed(const QString& path) const { return Root() + QStringLiteral("/usr/") + path; }

    QString m_deb;
    QTemporaryDir m_root;
};

TEST_F(PackageTest, DeclaresWhatThePlayerNeedsAndInstallsOnThisSystem)
{
    EXPECT_EQ(Field(m_deb, QStringLiteral("Package")), QStringLiteral("solvane"));
    const QStringList depends = Field(m_deb, QStringLiteral("Depends")).split(QStringLiteral(", "));
    // Found in the files by dpkg-shlibdeps, and what the program loads by name.
    for (const char* needed : {"libc6", "libstdc++6", "libqt6core6", "libqt6gui6", "libqt6widgets6", "libqt6dbus6",
                               "libasound2", "librtlsdr0", "libliquid1", "fonts-liberation2"}) {
        const QRegularExpression entry(QStringLiteral("^%1( \\(.*\\))?$").arg(QRegularExpression::escape(needed)));
        EXPECT_TRUE(depends.indexOf(entry) >= 0) << needed << " missing from " << depends.join(", ").toStdString();
    }
    // The knob reaches a sound server's volume through its ALSA plugin; an
    // SDR dongle is checked or served with rtl-sdr's tools.
    EXPECT_EQ(Field(m_deb, QStringLiteral("Recommends")),
              QStringLiteral("pipewire-alsa | libasound2-plugins, rtl-sdr"));
    // apt resolves every declared dependency on this system without
    // changing it.
    const ToolRun apt = RunTool(QStringLiteral("apt-get"),
                            {QStringLiteral("install"), QStringLiteral("--simulate"), QStringLiteral("-q"), m_deb});
    EXPECT_TRUE(apt.ok) << apt.output.toStdString();
    EXPECT_TRUE(apt.output.contains(QStringLiteral("Inst solvane"))) << apt.output.toStdString();
}

// Hardening tags are warnings and notes, which lintian alone lets pass.
TEST_F(PackageTest, LintianFindsNoErrorsAndEveryBinaryHardened)
{
    const ToolRun lintian =
        RunTool(QStringLiteral("lintian"), {QStringLiteral("--fail-on"), QStringLiteral("error"),
                                            QStringLiteral("--display-info"), QStringLiteral("--no-tag-display-limit"),
                                            m_deb});
    EXPECT_TRUE(lintian.ok) << lintian.output.toStdString();
    EXPECT_FALSE(lintian.output.contains(QRegularExpression(QStringLiteral("^E: "),
                                                            QRegularExpression::MultilineOption)))
        << lintian.output.toStdString();
    EXPECT_FALSE(lintian.output.contains(QStringLiteral(" hardening-"))) << lintian.output.toStdString();
}

TEST_F(PackageTest, ProgramFolderLauncherAndDesktopFilesAreInPlace)
{
    const QFileInfo launcher(Installed(QStringLiteral("bin/solvane")));
    ASSERT_TRUE(launcher.isSymLink());
    EXPECT_EQ(launcher.canonicalFilePath(), QFileInfo(Installed(QStringLiteral("lib/solvane/solvane"))).canonicalFilePath());
    EXPECT_TRUE(launcher.isExecutable());
    for (const char* path : {"lib/solvane/libTessmod.so", "lib/solvane/libContora.so", "lib/solvane/RES/mask.bmp",
                             "lib/solvane/RES/main_on.jpg", "lib/solvane/RES/MainBtn/bu_power.bmp",
                             "share/applications/solvane.desktop", "share/metainfo/org.solvane.solvane.metainfo.xml",
                             "share/man/man1/solvane.1.gz", "share/doc/solvane/copyright",
                             "share/doc/solvane/changelog.gz"})
        EXPECT_TRUE(QFileInfo(Installed(QString::fromLatin1(path))).isFile()) << path;
    // Presets a developer's run left in the build folder stay there.
    EXPECT_FALSE(QFileInfo::exists(Installed(QStringLiteral("lib/solvane/Solvane.cfg"))));

    // Every icon the skin draws, in the theme folder of its size.
    QDirIterator icons(Installed(QStringLiteral("lib/solvane/RES/Icon")), {QStringLiteral("solvane_*.png")});
    int sizes = 0;
    while (icons.hasNext()) {
        const QString drawn = icons.next();
        const QImage picture(drawn);
        const QString themed = Installed(
            QStringLiteral("share/icons/hicolor/%1x%1/apps/solvane.png").arg(picture.width()));
        EXPECT_EQ(picture.width(), picture.height()) << drawn.toStdString();
        EXPECT_EQ(Bytes(themed), Bytes(drawn)) << themed.toStdString();
        ++sizes;
    }
    EXPECT_GE(sizes, 8) << "16 to 256 pixels";
}

TEST_F(PackageTest, MenuEntryAndMetadataPassTheDesktopsValidators)
{
    const QString desktop = Installed(QStringLiteral("share/applications/solvane.desktop"));
    const ToolRun entry = RunTool(QStringLiteral("desktop-file-validate"), {desktop});
    EXPECT_TRUE(entry.ok) << entry.output.toStdString();
    const QString text = QString::fromUtf8(Bytes(desktop));
    // The entry starts the launcher and shows the themed icon.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("^Exec=solvane$"), QRegularExpression::MultilineOption)));
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("^Icon=solvane$"), QRegularExpression::MultilineOption)));

    const QString metainfo = Installed(QStringLiteral("share/metainfo/org.solvane.solvane.metainfo.xml"));
    const ToolRun appstream = RunTool(QStringLiteral("appstreamcli"), {QStringLiteral("validate"), QStringLiteral("--no-net"),
                                                                   QStringLiteral("--pedantic"), metainfo});
    EXPECT_TRUE(appstream.ok) << appstream.output.toStdString();
    EXPECT_TRUE(QString::fromUtf8(Bytes(metainfo))
                    .contains(QStringLiteral("<launchable type=\"desktop-id\">solvane.desktop</launchable>")));
}

// The share of the face's pixels (inside the window's shape) that the
// screen shows as the lit face picture has them, give or take what JPEG
// leaves; the readout, the list, the scale and the clock are drawn over it
// and differ.
double FaceShown(const QImage& screen, const QString& appDir, QPoint origin)
{
    const QImage face = QImage(appDir + QStringLiteral("RES/main_on.jpg")).convertToFormat(QImage::Format_RGB32);
    const QImage shape = QImage(appDir + QStringLiteral("RES/mask.bmp")).convertToFormat(QImage::Format_RGB32);
    if (face.isNull() || face.size() != shape.size())
        return 0.0;
    int same = 0;
    int total = 0;
    for (int y = 0; y < face.height(); ++y)
        for (int x = 0; x < face.width(); ++x) {
            if (shape.pixel(x, y) == qRgb(255, 189, 255))
                continue;
            ++total;
            const QRgb shown = screen.pixel(origin + QPoint(x, y));
            const QRgb drawn = face.pixel(x, y);
            same += std::abs(qRed(shown) - qRed(drawn)) <= 12 && std::abs(qGreen(shown) - qGreen(drawn)) <= 12 &&
                    std::abs(qBlue(shown) - qBlue(drawn)) <= 12;
        }
    return total ? static_cast<double>(same) / total : 0.0;
}

// Widths of the icons the window offers the desktop (_NET_WM_ICON).
QList<int> WindowIconWidths(const QString& window)
{
    // The whole property: xprop cuts it short by default.
    const ToolRun xprop = RunTool(QStringLiteral("xprop"), {QStringLiteral("-len"), QStringLiteral("4000000"),
                                                           QStringLiteral("-id"), window, QStringLiteral("_NET_WM_ICON")});
    QList<int> widths;
    const QRegularExpression size(QStringLiteral("Icon \\((\\d+) x (\\d+)\\)"));
    for (auto match = size.globalMatch(xprop.output); match.hasNext();)
        widths << match.next().captured(1).toInt();
    return widths;
}

// A user who may not write the installed program's folder: the unprivileged
// user 65534 when the tests run as root, else the same user with the
// folder's write permission taken away.
TEST_F(PackageTest, InstalledProgramStartsShowsItsFaceAndClosesCleanly)
{
    const QString programDir = Installed(QStringLiteral("lib/solvane/"));
    // Presets an administrator left beside the installed program.
    const QByteArray shipped("[Channel]\nNum=10\n10=10790\n[Station]\n10790=Hafenradio\n");
    {
        QFile file(programDir + QStringLiteral("Solvane.cfg"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(shipped);
    }
    ASSERT_EQ(chmod(QFile::encodeName(programDir + QStringLiteral("Solvane.cfg")).constData(), 0644), 0);
    const bool root = geteuid() == 0;
    if (!root) {
        ASSERT_EQ(chmod(QFile::encodeName(programDir).constData(), 0555), 0);
    }
    const QString configHome = m_root.filePath(QStringLiteral("config"));
    ASSERT_TRUE(QDir().mkdir(configHome));
    if (root) {
        ASSERT_EQ(chown(QFile::encodeName(configHome).constData(), Nobody, Nobody), 0);
    }

    QProcess player;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), DesktopSession::Current().Display());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    environment.insert(QStringLiteral("HOME"), configHome);
    environment.insert(QStringLiteral("SOLVANE_TUNER"), QStringLiteral("simulated"));
    environment.remove(QStringLiteral("SESSION_MANAGER"));
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    player.setProcessEnvironment(environment);
    player.setProcessChannelMode(QProcess::ForwardedChannels);
    if (root) {
        player.setChildProcessModifier([] {
            if (setgroups(0, nullptr) != 0 || setresgid(Nobody, Nobody, Nobody) != 0 ||
                setresuid(Nobody, Nobody, Nobody) != 0)
                _exit(111);
        });
    }
    // Started through the launcher on the PATH, as the menu entry does.
    player.start(Installed(QStringLiteral("bin/solvane")), {});
    ASSERT_TRUE(player.waitForStarted(5000));

    const DesktopSession& session = DesktopSession::Current();
    QPoint origin(-1, -1);
    EXPECT_TRUE(WaitFor([&] { return (origin = PlayerWindowOrigin(session)).x() >= 0; }, 15000))
        << "the window did not come up";
    if (origin.x() >= 0) {
        double shown = 0.0;
        WaitFor(
            [&] {
                // Once shown, the window moves up to stand 100 pixels above
                // the centre of the 1024 x 768 screen.
                origin = PlayerWindowOrigin(session);
                if (origin != Placed)
                    return false;
                const QImage screen = GrabScreen();
                shown = FaceShown(screen, programDir, origin);
                return shown > 0.9;
            },
            10000);
        EXPECT_TRUE(origin == Placed) << "the window stands at " << origin.x() << "," << origin.y();
        EXPECT_GT(shown, 0.9) << "the face is not shown";
        const QString window =
            session.XdoTool({QStringLiteral("search"), QStringLiteral("--name"), QStringLiteral("^Solvane$")})
                .section(QLatin1Char('\n'), 0, 0);
        // The desktop matches the window to its menu entry by its class.
        const QString entry = QString::fromUtf8(Bytes(Installed(QStringLiteral("share/applications/solvane.desktop"))));
        const QString wmClass = RunTool(QStringLiteral("xprop"), {QStringLiteral("-id"), window, QStringLiteral("WM_CLASS")})
                                    .output.section(QLatin1Char('"'), 3, 3);
        EXPECT_TRUE(entry.contains(QStringLiteral("\nStartupWMClass=%1\n").arg(wmClass)))
            << "window class " << wmClass.toStdString();
        const QList<int> widths = WindowIconWidths(window);
        for (int width : {16, 22, 24, 32, 48, 64, 128, 256})
            EXPECT_TRUE(widths.contains(width)) << "no window icon of " << width << " pixels";

        // The exit control runs the close sequence.
        const QPoint exit = origin + ControlPoint(QStringLiteral("RES\\MainBtn\\bu_close_m.bmp"), 470, 95);
        session.XdoTool({QStringLiteral("mousemove"), QString::number(exit.x()), QString::number(exit.y())});
        session.XdoTool({QStringLiteral("click"), QStringLiteral("1")});
    }
    const bool ended = player.waitForFinished(10000);
    if (!ended)
        player.kill();
    chmod(QFile::encodeName(programDir).constData(), 0755);
    ASSERT_TRUE(ended) << "the program did not close";
    EXPECT_EQ(player.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(player.exitCode(), 0);

    // The presets went to the user's folder, seeded from the program's, and
    // the close sequence wrote the last frequency there; the program's
    // folder is as installed.
    const QByteArray own = Bytes(configHome + QStringLiteral("/solvane/Solvane.cfg"));
    EXPECT_TRUE(own.startsWith(shipped)) << own.toStdString();
    EXPECT_TRUE(own.contains("[LastOne]\nLastChannel=")) << own.toStdString();
    EXPECT_EQ(Bytes(programDir + QStringLiteral("Solvane.cfg")), shipped);
    QStringList left = QDir(programDir).entryList(QDir::Files | QDir::Hidden);
    left.sort();
    EXPECT_EQ(left.join(QLatin1Char(' ')).toStdString(), "Solvane.cfg libContora.so libTessmod.so solvane");
}

} // namespace
