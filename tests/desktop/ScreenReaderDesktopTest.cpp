#include "AtspiSession.h"
#include "DesktopSession.h"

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
        ASSERT_TRUE(atspi.Failure().isEmpty()) << atspi.Failure().toStdString();
        ASSERT_TRUE(home.isValid() && install.Ready());
        QDir(home.path()).mkpath(QStringLiteral(".config/speech-dispatcher"));
        QFile speechd(home.filePath(QStringLiteral(".config/speech-dispatcher/speechd.conf")));
        ASSERT_TRUE(speechd.open(QIODevice::WriteOnly));
        speechd.write("AddModule \"dummy\" \"sd_dummy\" \"\"\nDefaultModule dummy\n");
        speechd.close();

        orca.setProcessEnvironment(atspi.Environment());
        orca.setStandardOutputFile(QProcess::nullDevice());
        orca.setStandardErrorFile(QProcess::nullDevice());
        orca.start(QStringLiteral("orca"), {QStringLiteral("--replace"), QStringLiteral("--debug-file=") + DebugLog()});
        ASSERT_TRUE(WaitFor([this] { return Spoken().contains(QStringLiteral("Screen reader on.")); }, 30000))
            << "Orca did not speak";

        install.WritePresets("[LastOne]\nLastChannel=9000\n[Station]\n9005=Kanal Fuenf\n8770=Kanal Zwei\n"
                             "[Channel]\nNum=2\n1=9000\n2=8770\n");
        player = install.Start(DesktopSession::Current().Display(), atspi.PlayerVariables());
        ASSERT_TRUE(WaitFor([] { return PlayerWindowOrigin(DesktopSession::Current()).x() >= 0; }, 10000));
    }

    void TearDown() override
    {
        EndProcesses({player.get(), &orca});
    }

    // Orca and speech-dispatcher find their settings in the test's home.
    static QProcessEnvironment Desktop(const QTemporaryDir& home)
    {
        QProcessEnvironment environment;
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

    // Gives the face the keyboard; Orca then speaks the control in focus.
    void FocusFace(qsizetype& heard)
    {
        const DesktopSession& session = DesktopSession::Current();
        const QString window =
            session.XdoTool({QStringLiteral("search"), QStringLiteral("--name"), QStringLiteral("^Solvane$")})
                .section(QLatin1Char('\n'), 0, 0);
        session.XdoTool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
        EXPECT_TRUE(Speaks(QStringLiteral("Power On/Off"), heard)) << Spoken().join(QLatin1Char('\n')).toStdString();
    }

    void Key(const QString& key) const
    {
        DesktopSession::Current().XdoTool({QStringLiteral("key"), key});
    }

    QTemporaryDir home;
    AtspiSession atspi{Desktop(home)};
    PlayerInstall install;
    QProcess orca;
    std::unique_ptr<QProcess> player;
};

// The active window has one control in focus, and Orca says which; Tab and
// Shift+Tab walk the face's controls, each spoken as it is reached.
TEST_F(ScreenReaderDesktop, TabWalksTheControlsAndOrcaSpeaksEach)
{
    qsizetype heard = 0;
    FocusFace(heard);
    Key(QStringLiteral("Tab"));
    // Each control is spoken with its keys.
    EXPECT_TRUE(Speaks(QStringLiteral("Minimize"), heard)) << Spoken().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(Spoken().at(heard - 1).contains(QStringLiteral("Ctrl+M"))) << Spoken().at(heard - 1).toStdString();
    Key(QStringLiteral("Tab"));
    EXPECT_TRUE(Speaks(QStringLiteral("Exit"), heard)) << Spoken().join(QLatin1Char('\n')).toStdString();
    Key(QStringLiteral("shift+Tab"));
    EXPECT_TRUE(Speaks(QStringLiteral("Minimize"), heard)) << Spoken().join(QLatin1Char('\n')).toStdString();
    Key(QStringLiteral("shift+Tab"));
    EXPECT_TRUE(Speaks(QStringLiteral("Power On/Off"), heard)) << Spoken().join(QLatin1Char('\n')).toStdString();
}

// Wherever the focus is, Orca speaks the station the face comes to show:
// after a tune step, a preset's key and a scan.
TEST_F(ScreenReaderDesktop, OrcaSpeaksTheNewStationAfterATune)
{
    qsizetype heard = 0;
    FocusFace(heard);
    Key(QStringLiteral("Right"));
    EXPECT_TRUE(Speaks(QStringLiteral("90.05 MHz, Kanal Fuenf"), heard)) << Spoken().join(QLatin1Char('\n')).toStdString();
    Key(QStringLiteral("2"));
    EXPECT_TRUE(Speaks(QStringLiteral("87.70 MHz, Kanal Zwei"), heard)) << Spoken().join(QLatin1Char('\n')).toStdString();
    Key(QStringLiteral("Page_Up"));
    EXPECT_TRUE(Speaks(QStringLiteral(" MHz"), heard)) << Spoken().join(QLatin1Char('\n')).toStdString();
}

// The knob, reached by Tab, is spoken as a slider with its step, and its
// new step when the volume changes.
TEST_F(ScreenReaderDesktop, TheKnobIsSpokenWithItsStep)
{
    qsizetype heard = 0;
    FocusFace(heard);
    for (int step = 0; step < 12; ++step)
        Key(QStringLiteral("Tab"));
    EXPECT_TRUE(Speaks(QStringLiteral("Volume"), heard)) << Spoken().join(QLatin1Char('\n')).toStdString();
    const QString reached = Spoken().at(heard - 1);
    static const QRegularExpression stepSpoken(QStringLiteral("\\b(\\d+)\\b"));
    const QRegularExpressionMatch before = stepSpoken.match(reached.section(QStringLiteral("Volume"), 1));
    ASSERT_TRUE(before.hasMatch()) << reached.toStdString();
    const int step = before.captured(1).toInt();
    Key(step < 24 ? QStringLiteral("Up") : QStringLiteral("Down"));
    EXPECT_TRUE(Speaks(QString::number(step < 24 ? step + 1 : step - 1), heard))
        << Spoken().join(QLatin1Char('\n')).toStdString();
}

} // namespace
