#include "DesktopSession.h"
#include "HeadlessSway.h"

#include <QThread>

#include <gtest/gtest.h>

namespace {

// The real program in a Wayland session (sway, headless, with XWayland).
class WaylandDesktop : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sway.Failure().isEmpty()) << sway.Failure().toStdString();
        ASSERT_TRUE(install.Ready());
    }

    void TearDown() override { StopPlayer(player.get()); }

    // Starts the player in the session with QT_QPA_PLATFORM as given (empty:
    // not chosen), with or without the session's X server.
    void Start(const QString& chosenPlatform, bool withXServer)
    {
        QProcessEnvironment environment = sway.Environment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), chosenPlatform);
        if (!withXServer)
            environment.insert(QStringLiteral("DISPLAY"), QString());
        player = install.Start(environment.value(QStringLiteral("DISPLAY")), environment);
    }

    QString Shell() const
    {
        QString shell;
        WaitFor([&] { return !(shell = sway.WindowShell(QStringLiteral("Solvane"))).isEmpty(); }, 10000);
        return shell;
    }

    HeadlessSway sway;
    PlayerInstall install;
    std::unique_ptr<QProcess> player;
};

// The face needs its shape and its place: it goes to XWayland when the user
// has chosen no platform and an X server is there, and to Wayland otherwise.
TEST_F(WaylandDesktop, RunsOnXWaylandUnlessOnlyWaylandIsThereOrChosen)
{
    struct Case {
        const char* chosen;
        bool withXServer;
        const char* shell;
    };
    for (const Case& c : {Case{"", true, "xwayland"}, Case{"", false, "xdg_shell"}, Case{"wayland", true, "xdg_shell"}}) {
        Start(QLatin1String(c.chosen), c.withXServer);
        EXPECT_EQ(Shell().toStdString(), c.shell)
            << "QT_QPA_PLATFORM=\"" << c.chosen << "\"" << (c.withXServer ? " with" : " without") << " XWayland";
        StopPlayer(player.get());
    }
}

// The compositor going away (a crash, the session's end) ends the program
// with its close sequence: the tuner switched off and the station kept.
TEST_F(WaylandDesktop, LosingTheCompositorClosesTheRadioAndRemembersTheStation)
{
    ASSERT_TRUE(install.UseRecordingModule());
    Start(QStringLiteral("wayland"), false);
    ASSERT_EQ(Shell(), QStringLiteral("xdg_shell"));
    ASSERT_TRUE(WaitFor([&] { return install.ModuleLog().contains(QStringLiteral("SetMode(1)")); }, 10000));
    QThread::msleep(500);

    sway.Kill();
    ASSERT_TRUE(WaitFor([&] { return player->state() == QProcess::NotRunning; }, 5000));
    EXPECT_EQ(CloseSequenceProblem(*player, install, 8750).toStdString(), "");
}

} // namespace
