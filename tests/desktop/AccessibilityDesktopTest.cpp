#include "DesktopSession.h"
#include "AtspiSession.h"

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
        ASSERT_TRUE(atspi.Failure().isEmpty()) << atspi.Failure().toStdString();
        ASSERT_TRUE(install.Ready());
        install.WritePresets(Presets);
        player = install.Start(DesktopSession::Current().Display(), atspi.PlayerVariables());
    }

    void TearDown() override { StopPlayer(player.get()); }

    static QProcessEnvironment Display()
    {
        QProcessEnvironment display;
        display.insert(QStringLiteral("DISPLAY"), DesktopSession::Current().Display());
        return display;
    }

    QString Reader(const QStringList& arguments) const { return atspi.Reader(arguments); }
    QString Readout() const { return Reader({QStringLiteral("readout")}); }

    AtspiSession atspi{Display()};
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

// The knob's value is its step, and each button's press carries the keys
// the help box lists, as an AT-SPI accelerator.
TEST_F(AccessibilityDesktop, TheKnobHasAValueAndTheButtonsTheirKeys)
{
    ASSERT_TRUE(WaitFor([this] { return !Readout().isEmpty(); }, 20000)) << "the face did not appear";
    const QStringList knob = Reader({QStringLiteral("value"), QStringLiteral("Volume")}).split(QLatin1Char(' '));
    ASSERT_EQ(knob.size(), 3) << knob.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(knob[1], QStringLiteral("0"));
    EXPECT_EQ(knob[2], QStringLiteral("24"));
    EXPECT_TRUE(knob[0].toInt() >= 0 && knob[0].toInt() <= 24) << knob[0].toStdString();
    const struct {
        const char* button;
        const char* binding;
    } cases[] = {
        {"Scan Up", ";;Shift+Right, PgUp"},
        {"Exit", ";;Ctrl+Q, Alt+F4"},
        {"Volume Down", ";;Down, -"},
    };
    for (const auto& check : cases)
        EXPECT_EQ(Reader({QStringLiteral("keys"), QLatin1String(check.button)}), QLatin1String(check.binding))
            << check.button;
}

// The station list editor shows its page's rows and its buttons; the store
// dialog its channel as a named spin box.
TEST_F(AccessibilityDesktop, TheDialogsShowTheirRowsButtonsAndChannel)
{
    ASSERT_TRUE(WaitFor([this] { return !Readout().isEmpty(); }, 20000)) << "the face did not appear";
    ASSERT_EQ(Reader({QStringLiteral("press"), QStringLiteral("Edit Stations")}), QString());
    const QString rows = QStringLiteral("1, 90.00 MHz\n2, 87.70 MHz, Kanal Zwei\n3, 91.40 MHz, Kanal Drei");
    EXPECT_TRUE(WaitFor([&] { return Reader({QStringLiteral("items"), QStringLiteral("Edit Channel")}) == rows; },
                        10000))
        << Reader({QStringLiteral("items"), QStringLiteral("Edit Channel")}).toStdString();
    for (const char* name : {"Add", "Edit", "Delete", "Save", "Cancel"})
        EXPECT_FALSE(Reader({QStringLiteral("keys"), QLatin1String(name)}).isEmpty()) << name;
    ASSERT_EQ(Reader({QStringLiteral("press"), QStringLiteral("Cancel")}), QString());
    ASSERT_TRUE(WaitFor([&] { return Reader({QStringLiteral("items"), QStringLiteral("Edit Channel")}).isEmpty(); },
                        10000));

    ASSERT_EQ(Reader({QStringLiteral("press"), QStringLiteral("Store Station")}), QString());
    EXPECT_TRUE(WaitFor([&] { return Reader({QStringLiteral("value"), QStringLiteral("Channel")}).startsWith(QStringLiteral("4 1 ")); },
                        10000))
        << Reader({QStringLiteral("value"), QStringLiteral("Channel")}).toStdString();
}

// The sleep timer's mark beside the clock is reached by its name once it is
// up, its hint as its description; before, no part of that name shows.
TEST_F(AccessibilityDesktop, SleepTimerMarkIsReachedByNameWithTheMinutesLeft)
{
    ASSERT_TRUE(WaitFor([this] { return !Readout().isEmpty(); }, 20000)) << "the face did not appear on the bus";
    const QStringList describe{QStringLiteral("describe"), QStringLiteral("Sleep timer")};
    EXPECT_EQ(Reader(describe), QString());
    ASSERT_FALSE(FocusPlayer(DesktopSession::Current()).isEmpty());
    DesktopSession::Current().XdoTool({QStringLiteral("key"), QStringLiteral("z")});
    EXPECT_TRUE(WaitFor(
        [&] { return Reader(describe) == QLatin1String("Sleep timer: the radio switches off in 15 minutes"); }, 5000))
        << Reader(describe).toStdString();
}

} // namespace
