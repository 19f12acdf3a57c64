// The real program under Xvfb in the guest, its mixer on the card with
// playback switches (QEMU's ES1370): the mute control, the power control
// and the exit as another program (amixer) sees them on the card.

#include "CardMixer.h"
#include "DesktopSession.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Reads the three playback switches through amixer, for example "Master on, Line off, Aux off".
std::string Switches()
{
    return SwitchesSeen(SwitchCard, {"Master", "Line", "Aux"});
}

const char* const AllSounding = "Master on, Line on, Aux on";
// The state expected both after power-off and after exit: Master stays on while both lines are
// muted.
const char* const LinesMuted = "Master on, Line off, Aux off";

class DesktopOnTheSwitchCard : public ::testing::Test {
protected:
    // Muting the lines beforehand means the all-sounding check at the end of SetUp shows that the
    // program unmuted them itself.
    void SetUp() override
    {
        // The tuner's lines as a previous close left them.
        ASSERT_TRUE(SetCardElement("Master", "unmute", SwitchCard));
        ASSERT_TRUE(SetCardElement("Line", "mute", SwitchCard));
        ASSERT_TRUE(SetCardElement("Aux", "mute", SwitchCard));
        ASSERT_TRUE(install.Ready());
        install.WritePresets("[LastOne]\nLastChannel=9640\n");
        player = install.Start(DesktopSession::Current());
        // Waits up to 20 s for the player window. An origin with a negative x means the window has
        // not been found yet.
        ASSERT_TRUE(WaitFor([] { return PlayerWindowOrigin(DesktopSession::Current()).x() >= 0; }, 20000));
        origin = PlayerWindowOrigin(DesktopSession::Current());
        EXPECT_TRUE(WaitFor([] { return Switches() == AllSounding; }, 10000))
            << "the radio plays with " << Switches();
    }

    void TearDown() override { StopPlayer(player.get()); }

    void Click(const char* mask, int x, int y)
    {
        DesktopSession::Current().ClickAt(origin +
                                          ControlPoint(QStringLiteral("RES\\MainBtn\\") + QLatin1String(mask), x, y));
    }

    // Polls amixer for up to 10 s until the switches read as expected.
    static bool SwitchesBecome(const char* expected) { return WaitFor([&] { return Switches() == expected; }, 10000); }

    // As the first member it is constructed before SetUp starts the player, so the program
    // inherits ALSA_CARD. It is destroyed last, which restores the previous value.
    DefaultCard card{SwitchCard};
    PlayerInstall install;
    std::unique_ptr<QProcess> player;
    QPoint origin;
};

TEST_F(DesktopOnTheSwitchCard, TheMuteControlMutesTheMasterAndTheLinesAndUnmutesThem)
{
    // The same control toggles: the first click mutes Master as well as both lines, and the second
    // click brings all three back.
    Click("bu_5_m.bmp", 258, 242);
    EXPECT_TRUE(SwitchesBecome("Master off, Line off, Aux off")) << Switches();
    Click("bu_5_m.bmp", 258, 242);
    EXPECT_TRUE(SwitchesBecome(AllSounding)) << Switches();
}

TEST_F(DesktopOnTheSwitchCard, PowerOffMutesTheLinesAndPowerOnUnmutesThem)
{
    Click("bu_power_m.bmp", 449, 137);
    EXPECT_TRUE(SwitchesBecome(LinesMuted)) << Switches();
    Click("bu_power_m.bmp", 449, 137);
    EXPECT_TRUE(SwitchesBecome(AllSounding)) << Switches();
}

TEST_F(DesktopOnTheSwitchCard, ExitMutesTheLinesAndEndsWithCodeZero)
{
    // The exit is checked once the process has ended, so the switches are read once, without
    // polling.
    Click("bu_close_m.bmp", 470, 95);
    ASSERT_TRUE(player->waitForFinished(15000));
    EXPECT_EQ(player->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(player->exitCode(), 0);
    EXPECT_EQ(Switches(), LinesMuted);
}

} // namespace
