#include "DesktopSession.h"
#include "MinimalSessionManager.h"

#include <QThread>

#include <csignal>

#include <gtest/gtest.h>

namespace {

int Count(const QStringList& log, const char* entry)
{
    return static_cast<int>(log.count(QString::fromLatin1(entry)));
}

// The program has come up: the tuner is on and the remembered station tuned.
bool RadioOn(const PlayerInstall& install)
{
    return install.ModuleLog().contains(QStringLiteral("SetMode(1)"));
}

// Waits for the program to end by itself; one that does not is killed so
// the next case starts clean.
bool Ended(QProcess& player, int timeoutMs)
{
    if (WaitFor([&] { return player.state() == QProcess::NotRunning; }, timeoutMs))
        return true;
    player.kill();
    player.waitForFinished(3000);
    return false;
}

// A second copy that stays up shows that the first left the lock free.
bool StartsAgain(const PlayerInstall& install, const QString& display)
{
    auto again = install.Start(display);
    const bool running = !again->waitForFinished(1500);
    again->kill();
    again->waitForFinished(3000);
    return running;
}

class SessionEndDesktop : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(install.Ready());
        ASSERT_TRUE(install.UseRecordingModule());
    }

    PlayerInstall install;
};

// A desktop saves its session now and then; only a session that really ends
// may switch the radio off, and then once.
TEST_F(SessionEndDesktop, ASaveKeepsTheRadioRunningAndTheSessionsEndClosesItOnce)
{
    MinimalSessionManager manager;
    ASSERT_TRUE(manager.Listening());
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("SESSION_MANAGER"), manager.Address());
    auto player = install.Start(DesktopSession::Current().Display(), environment);
    ASSERT_TRUE(WaitFor([&] { return manager.ClientRegistered() && RadioOn(install); }, 10000));

    manager.SaveYourself(false);
    ASSERT_TRUE(WaitFor([&] { return manager.SavesDone() == 1; }, 5000)) << "the program answers the save";
    // Time for a close that should not come.
    WaitFor([&] { return player->state() != QProcess::Running; }, 1000);
    EXPECT_EQ(player->state(), QProcess::Running) << "a save without shutdown keeps the radio running";
    EXPECT_EQ(Count(install.ModuleLog(), "CloseRadio()"), 0);

    // The session ends: saved once more, then told to die.
    manager.SaveYourself(true);
    ASSERT_TRUE(WaitFor([&] { return manager.SavesDone() == 2; }, 5000));
    EXPECT_EQ(player->state(), QProcess::Running) << "the end may still be cancelled after the save";
    manager.Die();
    ASSERT_TRUE(Ended(*player, 5000));
    EXPECT_EQ(player->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(player->exitCode(), 0);
    const QStringList log = install.ModuleLog();
    EXPECT_EQ(Count(log, "SetMode(0)"), 2) << "once at start-up, once at the end";
    EXPECT_EQ(Count(log, "CloseRadio()"), 1);
    EXPECT_EQ(install.ReadPresets().count("LastChannel="), 1);
    EXPECT_TRUE(install.ReadPresets().contains("[LastOne]\nLastChannel=8750\n"));
}

// Logging out without a session manager takes the X server away under the
// program: it must still switch the tuner off and remember the station.
TEST_F(SessionEndDesktop, ALostDisplayStillClosesTheRadioAndRemembersTheStation)
{
    QProcess xvfb;
    const QString display = DesktopSession::StartXvfb(xvfb);
    ASSERT_FALSE(display.isEmpty());
    auto player = install.Start(display);
    ASSERT_TRUE(WaitFor([&] { return RadioOn(install); }, 10000));
    // The first show has run its course once the window stands on the screen.
    QThread::msleep(500);

    xvfb.kill();
    xvfb.waitForFinished(3000);
    ASSERT_TRUE(Ended(*player, 5000));
    EXPECT_EQ(CloseSequenceProblem(*player, install, 8750).toStdString(), "");
}

// The service manager's SIGTERM while a start-up error waits for its OK:
// the box goes, the program ends with 0 and leaves the lock free.
TEST_F(SessionEndDesktop, TerminateDuringAStartUpErrorEndsTheProgram)
{
    ASSERT_TRUE(install.RemoveSkinFile(QStringLiteral("RES\\Number\\0.bmp")));
    const QString display = DesktopSession::Current().Display();
    auto player = install.Start(display);
    // The readout's first digit is missing: the error of the first show.
    ASSERT_TRUE(WaitFor([&] { return RadioOn(install); }, 10000));
    const bool boxOpen = WaitFor(
        [&] {
            return !DesktopSession::Current()
                        .XdoTool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                  QStringLiteral("^Solvane$")})
                        .isEmpty();
        },
        10000);
    if (!boxOpen)
        Ended(*player, 0);
    ASSERT_TRUE(boxOpen) << "the error box did not open";

    ::kill(static_cast<pid_t>(player->processId()), SIGTERM);
    ASSERT_TRUE(Ended(*player, 5000)) << "the program did not end";
    EXPECT_EQ(player->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(player->exitCode(), 0);
    EXPECT_EQ(Count(install.ModuleLog(), "CloseRadio()"), 1);
    EXPECT_TRUE(StartsAgain(install, display));
}

} // namespace
