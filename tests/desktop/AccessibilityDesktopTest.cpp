#include "DesktopSession.h"
#include "PrivateSessionBus.h"

#include <gtest/gtest.h>

namespace {

const QByteArray Presets = "[LastOne]\nLastChannel=8770\n"
                           "[Station]\n8770=Kanal Zwei\n9140=Kanal Drei\n"
                           "[Channel]\nNum=3\n1=9000\n2=8770\n3=9140\n";

// The real program as a screen reader reaches it: Debian's AT-SPI bus and
// registry on a session bus of the test's own, and pyatspi as the reader.
class AccessibilityDesktop : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(bus.Address().isEmpty()) << "dbus-daemon did not start";
        ASSERT_TRUE(install.Ready());
        install.WritePresets(Presets);
        // The launcher starts the accessibility bus and its registry and
        // names the bus on the session bus and on the display.
        launcher.setProcessEnvironment(Environment());
        launcher.start(QStringLiteral("/usr/libexec/at-spi-bus-launcher"), {QStringLiteral("--launch-immediately")});
        ASSERT_TRUE(launcher.waitForStarted(5000)) << "at-spi-bus-launcher did not start";

        QProcessEnvironment extra;
        extra.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.Address());
        extra.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
        player = install.Start(DesktopSession::Current().Display(), extra);
    }

    void TearDown() override
    {
        EndProcesses({player.get(), &launcher});
    }

    QProcessEnvironment Environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.Address());
        environment.insert(QStringLiteral("DISPLAY"), DesktopSession::Current().Display());
        return environment;
    }

    // Runs the reader; its output, or empty when it failed.
    QString Reader(const QStringList& arguments) const
    {
        QProcess reader;
        reader.setProcessEnvironment(Environment());
        // Debian's pyatspi belongs to the system's Python, whatever else is on the PATH.
        reader.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral(FACE_OVER_ATSPI)} + arguments);
        if (!reader.waitForFinished(20000) || reader.exitCode() != 0)
            return {};
        return QString::fromUtf8(reader.readAllStandardOutput()).trimmed();
    }

    QString Readout() const { return Reader({QStringLiteral("readout")}); }

    PrivateSessionBus bus;
    QProcess launcher;
    PlayerInstall install;
    std::unique_ptr<QProcess> player;
};

TEST_F(AccessibilityDesktop, TuneUpPressedByNameTunesAndTheReadoutTellsIt)
{
    ASSERT_TRUE(WaitFor([this] { return Readout() == QLatin1String("87.70 MHz, Kanal Zwei"); }, 20000))
        << "the face did not appear on the accessibility bus: " << Readout().toStdString();
    ASSERT_EQ(Reader({QStringLiteral("press"), QStringLiteral("Tune Up")}), QString());
    EXPECT_TRUE(WaitFor([this] { return Readout() == QLatin1String("87.75 MHz"); }, 5000)) << Readout().toStdString();
}

} // namespace
