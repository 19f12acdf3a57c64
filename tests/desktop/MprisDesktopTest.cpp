/*
 * Runs the real player on a private session bus and drives it through MPRIS with the `playerctl`,
 * `busctl` and `dbus-send` command-line tools, and with `xdotool` clicks and keys on its window.
 * Each test gets a fresh bus, a fresh install with the three presets below, and a player that
 * `SetUp` has already seen reporting Playing. Every tool is given the private bus address through
 * `BusEnvironment`. State changes are checked by polling with `WaitFor`, or by reading the output
 * of a long-running `playerctl --follow` process that is started by `Follow` and read through
 * `Followed`.
 */
#include "DesktopSession.h"
#include "PrivateSessionBus.h"

#include <QDir>
#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace {

// Starts on 8770, which is channel 2 of three. Channel 1 (9000) has no station name, so the tests
// expect its title to show as the frequency.
const QByteArray Presets = "[LastOne]\nLastChannel=8770\n"
                           "[Station]\n8770=Kanal Zwei\n9140=Kanal Drei\n"
                           "[Channel]\nNum=3\n1=9000\n2=8770\n3=9140\n";

// The real program on a session bus of its own, reached by Debian's
// playerctl as media keys and the desktop's media controls reach it.
class MprisDesktop : public ::testing::Test {
protected:
    // Any failed `ASSERT` here ends the test before its body runs, and `TearDown` still stops
    // whatever was started.
    void SetUp() override
    {
        // An empty address means `PrivateSessionBus` never read a line from `dbus-daemon`, so
        // nothing else can reach the player.
        ASSERT_FALSE(bus.Address().isEmpty()) << "dbus-daemon did not start";
        ASSERT_TRUE(install.Ready());
        install.WritePresets(Presets);
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.Address());
        // Only the bus address is put into this environment; the display comes from the current
        // desktop session.
        player = install.Start(DesktopSession::Current().Display(), environment);
        // A Playing status also proves the player has taken its bus name, because `playerctl`
        // reports nothing for a player it cannot find. Later tests rely on this and do not check
        // again.
        ASSERT_TRUE(WaitFor([this] { return Playerctl({QStringLiteral("status")}) == QLatin1String("Playing"); },
                            10000))
            << "the player did not appear on the bus";
        // Read once, after the player is up. Clicks in the tests are placed relative to this
        // origin, so a test that moves the window must not reuse it.
        origin = PlayerWindowOrigin(DesktopSession::Current());
    }

    void TearDown() override
    {
        StopPlayer(player.get());
        // The follower runs only in tests that called `Follow`. The kill is needed because
        // `--follow` never exits on its own.
        if (follower.state() != QProcess::NotRunning) {
            follower.kill();
            follower.waitForFinished(3000);
        }
    }

    // Starts from the whole system environment, so tools still find PATH and HOME, and overrides
    // only the bus address.
    QProcessEnvironment BusEnvironment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.Address());
        return environment;
    }

    // Returns trimmed standard output; standard error and the exit code are dropped. A tool that
    // fails or times out yields an empty string, which matches no expected status or title.
    QString Playerctl(const QStringList& arguments) const
    {
        QProcess tool;
        tool.setProcessEnvironment(BusEnvironment());
        // `--player=solvane` keeps `playerctl` from choosing some other player on the bus.
        tool.start(QStringLiteral("playerctl"), QStringList{QStringLiteral("--player=solvane")} + arguments);
        tool.waitForFinished(10000);
        return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
    }

    QString Title() const { return Playerctl({QStringLiteral("metadata"), QStringLiteral("xesam:title")}); }

    struct ToolRun {
        int exitCode = -1;
        QString output;
        QString errors;
    };

    // A bus tool as any client runs it, on the test's bus.
    ToolRun Run(const QString& program, const QStringList& arguments) const
    {
        QProcess tool;
        tool.setProcessEnvironment(BusEnvironment());
        tool.start(program, arguments);
        tool.waitForFinished(10000);
        // -1 stands for a tool that did not exit normally, so it can never pass a check for exit
        // code 0.
        return {tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1,
                QString::fromUtf8(tool.readAllStandardOutput()), QString::fromUtf8(tool.readAllStandardError())};
    }

    ToolRun Busctl(const QStringList& arguments) const
    {
        // `--address` points `busctl` straight at the private bus instead of relying on the
        // environment.
        return Run(QStringLiteral("busctl"), QStringList{QStringLiteral("--address=") + bus.Address()} + arguments);
    }

    // busctl set-property on the player's object.
    ToolRun SetProperty(const QString& interface, const QStringList& nameAndValue) const
    {
        return Busctl(QStringList{QStringLiteral("set-property"), QStringLiteral("org.mpris.MediaPlayer2.solvane"),
                                  QStringLiteral("/org/mpris/MediaPlayer2"), interface} +
                      nameAndValue);
    }

    // playerctl --follow prints the value again on every change the player
    // signals with PropertiesChanged.
    void Follow(const QStringList& arguments)
    {
        // Uses the same private bus as the one-shot tools.
        follower.setProcessEnvironment(BusEnvironment());
        follower.start(QStringLiteral("playerctl"),
                       QStringList{QStringLiteral("--player=solvane"), QStringLiteral("--follow")} + arguments);
        // `ASSERT` inside a void helper only returns from the helper. The calling test carries on,
        // and its next `Followed` then fails by timeout.
        ASSERT_TRUE(follower.waitForStarted(5000));
    }

    // Waits until the follower prints the line; what it printed up to that
    // line is used up.
    bool Followed(const QString& line, int timeoutMs = 5000)
    {
        return WaitFor(
            [&] {
                // Appends whatever arrived since the last poll, so output split across several
                // reads still joins into whole lines.
                followed += QString::fromUtf8(follower.readAllStandardOutput());
                const QStringList lines = followed.split(QLatin1Char('\n'));
                const qsizetype at = lines.indexOf(line);
                // A match in the last piece is not yet known to be a complete line, because no
                // newline follows it. For example, "Kanal Zwe" could still grow, so the loop waits
                // for more output.
                if (at < 0 || at == lines.size() - 1)
                    return false;
                // Drops everything up to and including the matched line. For example, "Kanal
                // Zwei\n87.75 MHz\n" becomes "87.75 MHz\n", so a repeated title must be printed
                // again to match a second time.
                followed = lines.mid(at + 1).join(QLatin1Char('\n'));
                return true;
            },
            timeoutMs);
    }

    PrivateSessionBus bus;
    PlayerInstall install;
    std::unique_ptr<QProcess> player;
    QPoint origin;
    // Default-constructed and started only by `Follow`. It is tied to the fixture's lifetime so
    // that `TearDown` can kill it.
    QProcess follower;
    QString followed;
};

TEST_F(MprisDesktop, NamesItselfAndTheStationPlaying)
{
    EXPECT_EQ(Title(), QStringLiteral("Kanal Zwei"));
    // Checks a player-specific metadata key that carries the raw frequency from the presets file.
    EXPECT_EQ(Playerctl({QStringLiteral("metadata"), QStringLiteral("solvane:frequency")}), QStringLiteral("8770"));
    const QString players = Playerctl({QStringLiteral("--list-all")});
    EXPECT_TRUE(players.split(QLatin1Char('\n')).contains(QStringLiteral("solvane"))) << players.toStdString();
}

TEST_F(MprisDesktop, PlayPauseSwitchesThePower)
{
    // Play-pause on a playing radio switches it off, which is reported as Stopped rather than
    // Paused.
    Playerctl({QStringLiteral("play-pause")});
    EXPECT_TRUE(WaitFor([&] { return Playerctl({QStringLiteral("status")}) == QLatin1String("Stopped"); }, 5000));
    Playerctl({QStringLiteral("play")});
    EXPECT_TRUE(WaitFor([&] { return Playerctl({QStringLiteral("status")}) == QLatin1String("Playing"); }, 5000));
}

TEST_F(MprisDesktop, NextAndPreviousGoRoundThePresets)
{
    // From channel 2 (8770), next goes to channel 3 (9140, "Kanal Drei"). The following next wraps
    // around to channel 1 (9000), which has no name and so shows as "90.00 MHz". Previous then
    // goes back to channel 3.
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
    // Exact comparison works because 0.5 is representable in binary and is expected to be one of
    // the knob's steps.
    EXPECT_TRUE(WaitFor([&] { return Playerctl({QStringLiteral("volume")}).toDouble() == 0.5; }, 5000));
    // Steps of the knob: a volume between two comes back on the nearest.
    Playerctl({QStringLiteral("volume"), QStringLiteral("0.55")});
    // 0.55 lies between steps, and 13/24 ≈ 0.5417 is the value expected back. The tolerance
    // absorbs the decimal digits `playerctl` prints.
    EXPECT_TRUE(WaitFor([&] { return qAbs(Playerctl({QStringLiteral("volume")}).toDouble() - 13.0 / 24) < 1e-4; },
                        5000));
}

// What the keys and the mouse change on the face is signalled to the bus.
TEST_F(MprisDesktop, KeysAndMouseChangesAreSignalled)
{
    // Prints the title on each change, so both a key press and a mouse click can be observed as
    // new lines.
    Follow({QStringLiteral("metadata"), QStringLiteral("--format"), QStringLiteral("{{xesam:title}}")});
    // The first printed value is the current title. Consuming it here makes the later waits see
    // only new lines.
    ASSERT_TRUE(Followed(QStringLiteral("Kanal Zwei")));

    const DesktopSession& session = DesktopSession::Current();
    // Keeps only the first window id in case the search returns several.
    const QString window =
        session.XdoTool({QStringLiteral("search"), QStringLiteral("--name"), QStringLiteral("^Solvane$")})
            .section(QLatin1Char('\n'), 0, 0);
    // `--sync` waits until focus has actually moved, so the key press below reaches the player.
    session.XdoTool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
    session.XdoTool({QStringLiteral("key"), QStringLiteral("Right")});
    // The printed buffer is shown on failure, to display what was signalled instead.
    EXPECT_TRUE(Followed(QStringLiteral("87.75 MHz"))) << followed.toStdString();

    // The tune-down control, located from its mask picture and placed relative to the window
    // origin from `SetUp`. After the Right key, tuning down is expected to return to 8770 and its
    // name.
    const QPoint tuneDown = origin + ControlPoint(QStringLiteral("RES\\MainBtn\\bu_tune_mask.bmp"), 67, 221);
    session.XdoTool({QStringLiteral("mousemove"), QString::number(tuneDown.x()), QString::number(tuneDown.y())});
    session.XdoTool({QStringLiteral("click"), QStringLiteral("1")});
    EXPECT_TRUE(Followed(QStringLiteral("Kanal Zwei"))) << followed.toStdString();
}

// Every property of both interfaces with its type, whether it can be set,
// and whether PropertiesChanged carries its changes, as MPRIS 2 lists them.
TEST_F(MprisDesktop, IntrospectionListsThePropertiesAsMprisDefinesThem)
{
    struct Expected {
        const char* interface;
        const char* name;
        const char* signature;
        const char* flags;
    };
    const Expected table[] = {
        {"org.mpris.MediaPlayer2", "CanQuit", "b", "emits-change"},
        {"org.mpris.MediaPlayer2", "CanRaise", "b", "emits-change"},
        {"org.mpris.MediaPlayer2", "HasTrackList", "b", "emits-change"},
        {"org.mpris.MediaPlayer2", "Identity", "s", "emits-change"},
        {"org.mpris.MediaPlayer2", "DesktopEntry", "s", "emits-change"},
        {"org.mpris.MediaPlayer2", "SupportedUriSchemes", "as", "emits-change"},
        {"org.mpris.MediaPlayer2", "SupportedMimeTypes", "as", "emits-change"},
        {"org.mpris.MediaPlayer2.Player", "PlaybackStatus", "s", "emits-change"},
        {"org.mpris.MediaPlayer2.Player", "Rate", "d", "emits-change writable"},
        {"org.mpris.MediaPlayer2.Player", "Metadata", "a{sv}", "emits-change"},
        {"org.mpris.MediaPlayer2.Player", "Volume", "d", "emits-change writable"},
        {"org.mpris.MediaPlayer2.Player", "Position", "x", "-"},
        {"org.mpris.MediaPlayer2.Player", "MinimumRate", "d", "emits-change"},
        {"org.mpris.MediaPlayer2.Player", "MaximumRate", "d", "emits-change"},
        {"org.mpris.MediaPlayer2.Player", "CanGoNext", "b", "emits-change"},
        {"org.mpris.MediaPlayer2.Player", "CanGoPrevious", "b", "emits-change"},
        {"org.mpris.MediaPlayer2.Player", "CanPlay", "b", "emits-change"},
        {"org.mpris.MediaPlayer2.Player", "CanPause", "b", "emits-change"},
        {"org.mpris.MediaPlayer2.Player", "CanSeek", "b", "emits-change"},
        {"org.mpris.MediaPlayer2.Player", "CanControl", "b", "-"},
    };
    const QStringList flagWords{QStringLiteral("emits-change"), QStringLiteral("emits-invalidation"),
                                QStringLiteral("const"), QStringLiteral("writable"), QStringLiteral("-")};
    // ".Name  property  signature  value...  flags" -> "interface.Name signature flags".
    QStringList listed;
    for (const QString& interface : {QStringLiteral("org.mpris.MediaPlayer2"),
                                    QStringLiteral("org.mpris.MediaPlayer2.Player")}) {
        const ToolRun introspection = Busctl({QStringLiteral("introspect"), QStringLiteral("org.mpris.MediaPlayer2.solvane"),
                                              QStringLiteral("/org/mpris/MediaPlayer2"), interface});
        ASSERT_EQ(introspection.exitCode, 0) << introspection.errors.toStdString();
        for (const QString& line : introspection.output.split(QLatin1Char('\n'))) {
            const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            // Skips methods, signals, headers and blank lines. Only property rows have "property"
            // as their second word and at least five words.
            if (words.size() < 5 || words[1] != QLatin1String("property"))
                continue;
            QStringList flags;
            // Reads flags from the end, because the value before them can span several words
            // (arrays, dictionaries). Stopping at index 4 means the first value word is never
            // taken as a flag, even if it reads "-" or "const".
            for (qsizetype at = words.size() - 1; at > 3 && flagWords.contains(words[at]); --at)
                flags.prepend(words[at]);
            // `words[0]` starts with a dot, so plain concatenation gives the fully qualified name.
            listed << interface + words[0] + QLatin1Char(' ') + words[2] + QLatin1Char(' ') + flags.join(QLatin1Char(' '));
        }
    }
    QStringList expected;
    for (const Expected& property : table)
        expected << QStringLiteral("%1.%2 %3 %4").arg(QLatin1String(property.interface), QLatin1String(property.name),
                                                      QLatin1String(property.signature), QLatin1String(property.flags));
    // Both lists are sorted so that the order `busctl` prints in does not matter. Comparing the
    // lists as one string shows the full difference on failure.
    listed.sort();
    expected.sort();
    EXPECT_EQ(listed.join(QLatin1Char('\n')).toStdString(), expected.join(QLatin1Char('\n')).toStdString());
}

TEST_F(MprisDesktop, RateZeroPausesAndOtherRatesLeaveTheRadioPlaying)
{
    const QString player = QStringLiteral("org.mpris.MediaPlayer2.Player");
    // Setting a rate other than 0 or 1 is accepted (exit code 0) but not adopted: Rate still reads
    // back as 1 and the radio keeps playing.
    ASSERT_EQ(SetProperty(player, {QStringLiteral("Rate"), QStringLiteral("d"), QStringLiteral("2")}).exitCode, 0);
    EXPECT_EQ(Playerctl({QStringLiteral("status")}), QStringLiteral("Playing"));
    EXPECT_EQ(Busctl({QStringLiteral("get-property"), QStringLiteral("org.mpris.MediaPlayer2.solvane"),
                      QStringLiteral("/org/mpris/MediaPlayer2"), player, QStringLiteral("Rate")})
                  .output.trimmed(),
              QStringLiteral("d 1"));
    // A rate of 0 acts as a pause, which the radio reports as Stopped.
    ASSERT_EQ(SetProperty(player, {QStringLiteral("Rate"), QStringLiteral("d"), QStringLiteral("0")}).exitCode, 0);
    EXPECT_TRUE(WaitFor([&] { return Playerctl({QStringLiteral("status")}) == QLatin1String("Stopped"); }, 5000));
}

// A value of the wrong type is refused as the bus's invalid arguments, and
// changes nothing; one of the right type is taken.
TEST_F(MprisDesktop, VolumeOfTheWrongTypeIsRefusedAsInvalidArguments)
{
    const QString player = QStringLiteral("org.mpris.MediaPlayer2.Player");
    // Establishes a known good volume first, so it can be checked later that the refused writes
    // left it untouched.
    ASSERT_EQ(SetProperty(player, {QStringLiteral("Volume"), QStringLiteral("d"), QStringLiteral("0.5")}).exitCode, 0);
    EXPECT_TRUE(WaitFor([&] { return Playerctl({QStringLiteral("volume")}).toDouble() == 0.5; }, 5000));

    // `dbus-send` wraps each of these in a variant of the given type. None of them is a double,
    // which the Volume property requires.
    for (const QString& wrong : {QStringLiteral("string:loud"), QStringLiteral("int32:1"), QStringLiteral("boolean:true")}) {
        // `--session` makes `dbus-send` use DBUS_SESSION_BUS_ADDRESS from `BusEnvironment`, which
        // is the private bus. `--print-reply` makes it wait for the reply and print the error name
        // to standard error.
        const ToolRun set = Run(QStringLiteral("dbus-send"),
                                {QStringLiteral("--session"), QStringLiteral("--print-reply"),
                                 QStringLiteral("--dest=org.mpris.MediaPlayer2.solvane"),
                                 QStringLiteral("/org/mpris/MediaPlayer2"),
                                 QStringLiteral("org.freedesktop.DBus.Properties.Set"), QStringLiteral("string:") + player,
                                 QStringLiteral("string:Volume"), QStringLiteral("variant:") + wrong});
        EXPECT_NE(set.exitCode, 0) << wrong.toStdString();
        EXPECT_TRUE(set.errors.contains(QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs")))
            << wrong.toStdString() << ": " << set.errors.toStdString();
    }
    // The same refusal must also come through `busctl`'s own type encoding.
    const ToolRun wrongByBusctl = SetProperty(player, {QStringLiteral("Volume"), QStringLiteral("s"), QStringLiteral("loud")});
    EXPECT_NE(wrongByBusctl.exitCode, 0);
    // Exact comparison of the volume, unchanged since it was set to 0.5.
    EXPECT_EQ(Playerctl({QStringLiteral("volume")}).toDouble(), 0.5);
    // What cannot be set at all says so.
    EXPECT_NE(SetProperty(player, {QStringLiteral("CanControl"), QStringLiteral("b"), QStringLiteral("false")}).exitCode, 0);
}

TEST_F(MprisDesktop, QuitRunsTheCloseSequence)
{
    // Moves off the starting channel, so the saved LastChannel can only be 9140 if the player
    // writes it on quit.
    Playerctl({QStringLiteral("next")});
    ASSERT_TRUE(WaitFor([&] { return Title() == QLatin1String("Kanal Drei"); }, 5000));
    QProcess quit;
    quit.setProcessEnvironment(BusEnvironment());
    // Quit goes through a bare method call, as a desktop's media controls send it.
    quit.start(QStringLiteral("dbus-send"),
               {QStringLiteral("--session"), QStringLiteral("--type=method_call"),
                QStringLiteral("--dest=org.mpris.MediaPlayer2.solvane"), QStringLiteral("/org/mpris/MediaPlayer2"),
                QStringLiteral("org.mpris.MediaPlayer2.Quit")});
    quit.waitForFinished(5000);
    // The player itself must exit with code 0 within 10 seconds. This shows that Quit ends the
    // program rather than just hiding it.
    ASSERT_TRUE(player->waitForFinished(10000));
    EXPECT_EQ(player->exitCode(), 0);
    // LastChannel in the presets file is updated to the channel that was playing when Quit
    // arrived.
    EXPECT_TRUE(install.ReadPresets().contains("LastChannel=9140"));
}

} // namespace
