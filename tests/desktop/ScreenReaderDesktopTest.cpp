#include "DesktopSession.h"
#include "PrivateSessionBus.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The real program heard through Orca itself: the AT-SPI bus and registry
// on a session bus of the test's own, Orca speaking through
// speech-dispatcher's dummy output, and what it spoke read back from its
// debug log.
class ScreenReaderDesktop : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(bus.Address().isEmpty()) << "dbus-daemon did not start";
        ASSERT_TRUE(home.isValid() && install.Ready());
        QDir(home.path()).mkpath(QStringLiteral(".config/speech-dispatcher"));
        QFile speechd(home.filePath(QStringLiteral(".config/speech-dispatcher/speechd.conf")));
        ASSERT_TRUE(speechd.open(QIODevice::WriteOnly));
        speechd.write("AddModule \"dummy\" \"sd_dummy\" \"\"\nDefaultModule dummy\n");
        speechd.close();

        launcher.setProcessEnvironment(Environment());
        launcher.start(QStringLiteral("/usr/libexec/at-spi-bus-launcher"), {QStringLiteral("--launch-immediately")});
        ASSERT_TRUE(launcher.waitForStarted(5000)) << "at-spi-bus-launcher did not start";
        orca.setProcessEnvironment(Environment());
        orca.setStandardOutputFile(QProcess::nullDevice());
        orca.setStandardErrorFile(QProcess::nullDevice());
        orca.start(QStringLiteral("orca"), {QStringLiteral("--replace"), QStringLiteral("--debug-file=") + DebugLog()});
        ASSERT_TRUE(WaitFor([this] { return Spoken().contains(QStringLiteral("Screen reader on.")); }, 30000))
            << "Orca did not speak";

        QProcessEnvironment extra;
        extra.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.Address());
        extra.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
        player = install.Start(DesktopSession::Current().Display(), extra);
        ASSERT_TRUE(WaitFor([] { return PlayerWindowOrigin(DesktopSession::Current()).x() >= 0; }, 10000));
    }

    void TearDown() override
    {
        EndProcesses({player.get(), &orca, &launcher});
    }

    QProcessEnvironment Environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.Address());
        environment.insert(QStringLiteral("DISPLAY"), DesktopSession::Current().Display());
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
        return environment;
    }

    QString DebugLog() const { return home.filePath(QStringLiteral("orca.debug")); }

    // Everything Orca has spoken, one utterance a line.
    QStringList Spoken() const
    {
        QFile log(DebugLog());
        if (!log.open(QIODevice::ReadOnly))
            return {};
        QStringList spoken;
        static const QRegularExpression speech(QStringLiteral("SPEECH OUTPUT: '([^']*)'"));
        for (auto it = speech.globalMatch(QString::fromUtf8(log.readAll())); it.hasNext();)
            spoken << it.next().captured(1);
        return spoken;
    }

    // Waits until Orca speaks, after what it has spoken so far, an utterance
    // that contains the text. Orca's log shows what it spoke only once
    // another event reaches Orca: a Shift, which the radio ignores, every
    // half second brings it out.
    bool Speaks(const QString& text, qsizetype& heard)
    {
        for (int round = 0; round < 40; ++round) {
            const bool spoken = WaitFor(
                [&] {
                    const QStringList spoken = Spoken();
                    for (qsizetype at = heard; at < spoken.size(); ++at)
                        if (spoken[at].contains(text)) {
                            heard = at + 1;
                            return true;
                        }
                    return false;
                },
                500);
            if (spoken)
                return true;
            Key(QStringLiteral("shift"));
        }
        return false;
    }

    void Key(const QString& key) const
    {
        DesktopSession::Current().XdoTool({QStringLiteral("key"), key});
    }

    PrivateSessionBus bus;
    QTemporaryDir home;
    PlayerInstall install;
    QProcess launcher;
    QProcess orca;
    std::unique_ptr<QProcess> player;
};

// The active window has one control in focus, and Orca says which; Tab and
// Shift+Tab walk the face's controls, each spoken as it is reached.
TEST_F(ScreenReaderDesktop, TabWalksTheControlsAndOrcaSpeaksEach)
{
    const DesktopSession& session = DesktopSession::Current();
    const QString window =
        session.XdoTool({QStringLiteral("search"), QStringLiteral("--name"), QStringLiteral("^Solvane$")})
            .section(QLatin1Char('\n'), 0, 0);
    session.XdoTool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
    qsizetype heard = 0;
    EXPECT_TRUE(Speaks(QStringLiteral("Power On/Off"), heard)) << Spoken().join(QLatin1Char('\n')).toStdString();
    Key(QStringLiteral("Tab"));
    EXPECT_TRUE(Speaks(QStringLiteral("Minimize"), heard)) << Spoken().join(QLatin1Char('\n')).toStdString();
    Key(QStringLiteral("Tab"));
    EXPECT_TRUE(Speaks(QStringLiteral("Exit"), heard)) << Spoken().join(QLatin1Char('\n')).toStdString();
    Key(QStringLiteral("shift+Tab"));
    EXPECT_TRUE(Speaks(QStringLiteral("Minimize"), heard)) << Spoken().join(QLatin1Char('\n')).toStdString();
    Key(QStringLiteral("shift+Tab"));
    EXPECT_TRUE(Speaks(QStringLiteral("Power On/Off"), heard)) << Spoken().join(QLatin1Char('\n')).toStdString();
}

} // namespace
