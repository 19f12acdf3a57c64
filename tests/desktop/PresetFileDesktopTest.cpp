/*
 * Tests what the player does to its preset file and the files around it, using a real player
 * started on the current desktop session. `StartAndWaitForTheWindow` optionally runs a callback in
 * the child process before the program starts; this is how one test lowers resource limits. Files
 * are checked through `Entries`, which lists the install directory including hidden files. Windows
 * are counted with an `xdotool` search.
 */
#include "DesktopSession.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/resource.h>

namespace {

// The real program, for what only its start-up does to the preset file.
class PresetFileDesktop : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(install.Ready()); }

    void TearDown() override { StopPlayer(player.get()); }

    void StartAndWaitForTheWindow(const std::function<void()>& inChild = {})
    {
        // `inChild` runs in the child process, so limits it sets apply only to the player.
        player = install.Start(DesktopSession::Current(), {}, inChild);
        // A negative x from `PlayerWindowOrigin` means the window is not there yet.
        ASSERT_TRUE(WaitFor([] { return PlayerWindowOrigin(DesktopSession::Current()).x() >= 0; }, 10000))
            << "the player did not come up";
    }

    QStringList Entries() const
    {
        // Hidden and system entries are included, so temporary files cannot hide from the check.
        return QDir(install.AppDir()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    static int VisibleWindowsNamedSolvane()
    {
        const QString windows = DesktopSession::Current().XdoTool(
            {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), QStringLiteral("^Solvane$")});
        // Empty output means no match. Otherwise each output line is one window id.
        return windows.isEmpty() ? 0 : static_cast<int>(windows.split(QLatin1Char('\n')).size());
    }

    PlayerInstall install;
    std::unique_ptr<QProcess> player;
};

TEST_F(PresetFileDesktop, StartRemovesTheTemporaryFilesOfKilledWrites)
{
    install.WritePresets("[LastOne]\nLastChannel=9630\n");
    // Two files with the temporary-name pattern and one backup file. Only the temporary ones are
    // expected to be removed at start.
    for (const char* name : {"Solvane.cfg.0123abcd.tmp", "Solvane.cfg.ffffffff.tmp", "Solvane.cfg.backup"}) {
        QFile file(QDir(install.AppDir()).filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[LastOne]\n");
    }
    StartAndWaitForTheWindow();
    // Removes the program's own files, so that only preset-related leftovers remain to be
    // compared.
    QStringList left = Entries();
    left.removeAll(QStringLiteral("solvane"));
    left.removeAll(QStringLiteral("libTessmod.so"));
    left.removeAll(QStringLiteral("libContora.so"));
    left.removeAll(QStringLiteral("RES"));
    left.sort();
    EXPECT_EQ(left.join(QLatin1Char(' ')).toStdString(), "Solvane.cfg Solvane.cfg.backup");
}

// A preset file at the file-size limit: the close sequence's write is refused
// and shown, and the program still ends normally instead of by the signal.
TEST_F(PresetFileDesktop, WritePastTheFileSizeLimitAtCloseIsShownAndTheProgramEndsNormally)
{
    // Long enough that nothing else the program writes at start meets the limit.
    const QByteArray before = "; " + QByteArray(32768, 'x') + "\n[Channel]\nNum=9\n";
    // The limit equals the file's current size, so any write that makes the file longer is
    // refused.
    install.WritePresets(before);
    const auto limit = static_cast<rlim_t>(before.size());
    StartAndWaitForTheWindow([limit] {
        const rlimit fileSize{limit, limit};
        // Exceeding RLIMIT_FSIZE raises SIGXFSZ, whose default action ends the process. A normal
        // exit therefore shows the program did not die from that signal.
        setrlimit(RLIMIT_FSIZE, &fileSize);
        const rlimit noCore{0, 0};
        // Stops a crash from leaving a core file in the install directory.
        setrlimit(RLIMIT_CORE, &noCore);
    });
    const QPoint origin = PlayerWindowOrigin(DesktopSession::Current());
    const QPoint exit = origin + ControlPoint(QStringLiteral("RES\\MainBtn\\bu_close_m.bmp"), 470, 95);
    DesktopSession::Current().XdoTool({QStringLiteral("mousemove"), QString::number(exit.x()), QString::number(exit.y())});
    DesktopSession::Current().XdoTool({QStringLiteral("click"), QStringLiteral("1")});

    // The error box stands beside the face until it is answered.
    ASSERT_TRUE(WaitFor([this] { return VisibleWindowsNamedSolvane() >= 2 || player->state() != QProcess::Running; },
                        10000));
    // Ending before a second window appeared means the refused write was never shown to the user.
    ASSERT_EQ(player->state(), QProcess::Running) << "the program ended without showing the refused write";
    // Return answers the error box, which lets the close sequence finish.
    DesktopSession::Current().XdoTool({QStringLiteral("key"), QStringLiteral("Return")});

    ASSERT_TRUE(player->waitForFinished(5000));
    EXPECT_EQ(player->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(player->exitCode(), 0);
    // The refused write must leave the file byte for byte as it was.
    EXPECT_EQ(install.ReadPresets(), before);
    // No temporary file from the failed write may be left behind.
    EXPECT_EQ(Entries().filter(QStringLiteral("Solvane.cfg")).join(QLatin1Char(' ')).toStdString(), "Solvane.cfg");
}

} // namespace
