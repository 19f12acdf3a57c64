#include "DesktopSession.h"
#include "PrivateSessionBus.h"

#include <QDir>
#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace {

const QByteArray Presets = "[LastOne]\nLastChannel=8770\n"
                           "[Station]\n8770=Kanal Zwei\n9140=Kanal Drei\n"
                           "[Channel]\nNum=3\n1=9000\n2=8770\n3=9140\n";

// The real program on a session bus of its own, reached by Debian's
// playerctl as media keys and the desktop's media controls reach it.
class MprisDesktop : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(bus.Address().isEmpty()) << "dbus-daemon did not start";
        ASSERT_TRUE(install.Ready());
        install.WritePresets(Presets);
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.Address());
        player = install.Start(DesktopSession::Current().Display(), environment);
        ASSERT_TRUE(WaitFor([this] { return Playerctl({QStringLiteral("status")}) == QLatin1String("Playing"); },
                            10000))
            << "the player did not appear on the bus";
        origin = PlayerWindowOrigin(DesktopSession::Current());
    }

    void TearDown() override
    {
        StopPlayer(player.get());
        if (follower.state() != QProcess::NotRunning) {
            follower.kill();
            follower.waitForFinished(3000);
        }
    }

    QProcessEnvironment BusEnvironment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.Address());
        return environment;
    }

    QString Playerctl(const QStringList& arguments) const
    {
        QProcess tool;
        tool.setProcessEnvironment(BusEnvironment());
        tool.start(QStringLiteral("playerctl"), QStringList{QStringLiteral("--player=solvane")} + arguments);
        tool.waitForFinished(10000);
        return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
    }

    QString Title() const { return Playerctl({QStringLiteral("metadata"), QStringLiteral("xesam:title")}); }

    // playerctl --follow prints the value again on every change the player
    // signals with PropertiesChanged.
    void Follow(const QStringList& arguments)
    {
        follower.setProcessEnvironment(BusEnvironment());
        follower.start(QStringLiteral("playerctl"),
                       QStringList{QStringLiteral("--player=solvane"), QStringLiteral("--follow")} + arguments);
        ASSERT_TRUE(follower.waitForStarted(5000));
    }

    // Waits until the follower prints the line; what it printed up to that
    // line is used up.
    bool Followed(const QString& line, int timeoutMs = 5000)
    {
        return WaitFor(
            [&] {
                followed += QString::fromUtf8(follower.readAllStandardOutput());
                const QStringList lines = followed.split(QLatin1Char('\n'));
                const qsizetype at = lines.indexOf(line);
                if (at < 0 || at == lines.size() - 1)
                    return false;
                followed = lines.mid(at + 1).join(QLatin1Char('\n'));
                return true;
            },
            timeoutMs);
    }

    PrivateSessionBus bus;
    PlayerInstall install;
    std::unique_ptr<QProcess> player;
    QPoint origin;
    QProcess follower;
    QString followed;
};

TEST_F(MprisDesktop, NamesItselfAndTheStationPlaying)
{
    EXPECT_EQ(Title(), QStringLiteral("Kanal Zwei"));
    EXPECT_EQ(Playerctl({QStringLiteral("metadata"), QStringLiteral("solvane:frequency")}), QStringLiteral("8770"));
    const QString players = Playerctl({QStringLiteral("--list-all")});
    EXPECT_TRUE(players.split(QLatin1Char('\n')).contains(QStringLiteral("solvane"))) << players.toStdString();
}

TEST_F(MprisDesktop, PlayPauseSwitchesThePower)
{
    Playerctl({QStringLiteral("play-pause")});
    EXPECT_TRUE(WaitFor([&] { return Playerctl({QStringLiteral("status")}) == QLatin1String("Stopped"); }, 5000));
    Playerctl({QStringLiteral("play")});
    EXPECT_TRUE(WaitFor([&] { return Playerctl({QStringLiteral("status")}) == QLatin1String("Playing"); }, 5000));
}

TEST_F(MprisDesktop, NextAndPreviousGoRoundThePresets)
{
    Playerctl({QStringLiteral("next")});
    EXPECT_TRUE(WaitFor([&] { return Title() == QLatin1String("Kanal Drei"); }, 5000)) << Title().toStdString();
    Playerctl({QStringLiteral("next")});
    EXPECT_TRUE(WaitFor([&] { return Title() == QLatin1String("90.00 MHz"); }, 5000)) << Title().toStdString();
    Playerctl({QStringLiteral("previous")});
    EXPECT_TRUE(WaitFor([&] { return Title() == QLatin1String("Kanal Drei"); }, 5000)) << Title().toStdString();
}

TEST_F(MprisDesktop, VolumeTurnsTheKnobBothWays)
{
    Playerctl({QStringLiteral("volume"), QStringLiteral("0.5")});
    EXPECT_TRUE(WaitFor([&] { return Playerctl({QStringLiteral("volume")}).toDouble() == 0.5; }, 5000));
    // Steps of the knob: a volume between two comes back on the nearest.
    Playerctl({QStringLiteral("volume"), QStringLiteral("0.55")});
    EXPECT_TRUE(WaitFor([&] { return qAbs(Playerctl({QStringLiteral("volume")}).toDouble() - 13.0 / 24) < 1e-4; },
                        5000));
}

// What the keys and the mouse change on the face is signalled to the bus.
TEST_F(MprisDesktop, KeysAndMouseChangesAreSignalled)
{
    Follow({QStringLiteral("metadata"), QStringLiteral("--format"), QStringLiteral("{{xesam:title}}")});
    ASSERT_TRUE(Followed(QStringLiteral("Kanal Zwei")));

    const DesktopSession& session = DesktopSession::Current();
    const QString window =
        session.XdoTool({QStringLiteral("search"), QStringLiteral("--name"), QStringLiteral("^Solvane$")})
            .section(QLatin1Char('\n'), 0, 0);
    session.XdoTool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
    session.XdoTool({QStringLiteral("key"), QStringLiteral("Right")});
    EXPECT_TRUE(Followed(QStringLiteral("87.75 MHz"))) << followed.toStdString();

    const QPoint tuneDown = origin + ControlPoint(QStringLiteral("RES\\MainBtn\\bu_tune_mask.bmp"), 67, 221);
    session.XdoTool({QStringLiteral("mousemove"), QString::number(tuneDown.x()), QString::number(tuneDown.y())});
    session.XdoTool({QStringLiteral("click"), QStringLiteral("1")});
    EXPECT_TRUE(Followed(QStringLiteral("Kanal Zwei"))) << followed.toStdString();
}

TEST_F(MprisDesktop, QuitRunsTheCloseSequence)
{
    Playerctl({QStringLiteral("next")});
    ASSERT_TRUE(WaitFor([&] { return Title() == QLatin1String("Kanal Drei"); }, 5000));
    QProcess quit;
    quit.setProcessEnvironment(BusEnvironment());
    quit.start(QStringLiteral("dbus-send"),
               {QStringLiteral("--session"), QStringLiteral("--type=method_call"),
                QStringLiteral("--dest=org.mpris.MediaPlayer2.solvane"), QStringLiteral("/org/mpris/MediaPlayer2"),
                QStringLiteral("org.mpris.MediaPlayer2.Quit")});
    quit.waitForFinished(5000);
    ASSERT_TRUE(player->waitForFinished(10000));
    EXPECT_EQ(player->exitCode(), 0);
    EXPECT_TRUE(install.ReadPresets().contains("LastChannel=9140"));
}

} // namespace
