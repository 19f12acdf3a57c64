/*
 * Runs the installed player on the shared desktop session and checks it only from the screen:
 * start-up on the remembered frequency, tune and scan, a preset row, the volume knob, power, and
 * exit during a scan. StartPlayer writes the presets, starts the process, waits for the window and
 * keeps its origin. Every later click and screen read is relative to that origin. Readout and
 * pointer checks poll fresh screen grabs until they match or time out, and TearDown stops the
 * player.
 */
#include "DesktopSession.h"
#include "FaceReadout.h"

#include <cstdio>

#include <gtest/gtest.h>

namespace {

// The inner colour of the volume dot.
bool DotAt(const QImage& screen, QPoint origin, QPoint dot)
{
    // Tests one pixel right of and below the dot's point; valid() keeps points outside the grab
    // from being read.
    const QPoint at = origin + dot + QPoint(1, 1);
    return screen.valid(at) && screen.pixel(at) == qRgb(41, 255, 255);
}

class RadioOperationDesktop : public ::testing::Test {
protected:
    void StartPlayer(const QByteArray& presets)
    {
        ASSERT_TRUE(install.Ready());
        install.WritePresets(presets);
        player = install.Start(DesktopSession::Current());
        // A negative x means the window is not on the screen yet; this waits up to 10 seconds.
        ASSERT_TRUE(WaitFor([] { return PlayerWindowOrigin(DesktopSession::Current()).x() >= 0; }, 10000));
        origin = PlayerWindowOrigin(DesktopSession::Current());
    }

    void TearDown() override { StopPlayer(player.get()); }

    void Click(QPoint facePoint) { DesktopSession::Current().ClickAt(origin + facePoint); }

    static QPoint Control(const char* mask, int x, int y)
    {
        // Skin paths keep the backslash form the skin names them with.
        return ControlPoint(QStringLiteral("RES\\MainBtn\\") + QLatin1String(mask), x, y);
    }

    bool ReadoutShows(const QString& text, int timeoutMs = 5000)
    {
        return WaitFor([&] { return Readout(GrabScreen(), origin) == text; }, timeoutMs);
    }

    bool PointerAt(int left, int timeoutMs = 5000)
    {
        return WaitFor([&] { return PointerLeft(GrabScreen(), origin) == left; }, timeoutMs);
    }

    PlayerInstall install;
    std::unique_ptr<QProcess> player;
    QPoint origin;
};

// LastChannel 9640 is none of the three channels, so a start on 96.40 shows it comes from
// LastChannel, not from the list.
const QByteArray Presets = "[LastOne]\nLastChannel=9640\n"
                           "[Channel]\nNum=3\n1=8950\n2=9120\n3=10150\n";

TEST_F(RadioOperationDesktop, ComesUpOnTheRememberedFrequencyAndTunes)
{
    StartPlayer(Presets);
    ASSERT_TRUE(ReadoutShows(QStringLiteral("96.40"))) << Readout(GrabScreen(), origin).toStdString();
    EXPECT_TRUE(PointerAt(PointerLeftFor(9640)));

    Click(Control("bu_tune_mask.bmp", 201, 221));
    // One tune step moves 96.40 to 96.45.
    EXPECT_TRUE(ReadoutShows(QStringLiteral("96.45"))) << Readout(GrabScreen(), origin).toStdString();
}

TEST_F(RadioOperationDesktop, ScanUpStopsAtTheNextStation)
{
    StartPlayer(Presets);
    ASSERT_TRUE(ReadoutShows(QStringLiteral("96.40")));
    // A scan takes longer than a step, hence the 8 second wait.
    Click(Control("bu_tune_mask.bmp", 168, 221));
    EXPECT_TRUE(ReadoutShows(QStringLiteral("98.10"), 8000)) << Readout(GrabScreen(), origin).toStdString();
    EXPECT_TRUE(PointerAt(PointerLeftFor(9810)));
}

TEST_F(RadioOperationDesktop, ChannelRowTunesItsPreset)
{
    StartPlayer(Presets);
    ASSERT_TRUE(ReadoutShows(QStringLiteral("96.40")));
    // Row 1 of the left column: channel 2.
    Click(QPoint(300, 93));
    EXPECT_TRUE(ReadoutShows(QStringLiteral("91.20"))) << Readout(GrabScreen(), origin).toStdString();
    EXPECT_TRUE(PointerAt(PointerLeftFor(9120)));
}

TEST_F(RadioOperationDesktop, ClickOnTheKnobRingMovesTheDot)
{
    StartPlayer(Presets);
    ASSERT_TRUE(ReadoutShows(QStringLiteral("96.40")));
    // Step 20's place on the knob, (378, 257), away from where the dot is.
    const QPoint step20(378, 257);
    // The dot must not already be there, so only the click can pass the check below.
    ASSERT_FALSE(DotAt(GrabScreen(), origin, step20));
    Click(step20);
    EXPECT_TRUE(WaitFor([&] { return DotAt(GrabScreen(), origin, step20); }, 5000));
}

TEST_F(RadioOperationDesktop, PowerOffShowsTheDarkFaceAndPowerOnRestores)
{
    StartPlayer(Presets);
    ASSERT_TRUE(ReadoutShows(QStringLiteral("96.40")));
    const QImage dark = Skin(QStringLiteral("RES\\main_off.jpg"));
    const QPoint power = Control("bu_power_m.bmp", 449, 137);

    Click(power);
    // The readout region of the dark face is the dark face's own.
    EXPECT_TRUE(WaitFor([&] { return Compare(GrabScreen(), dark.copy(100, 100, 200, 60), origin + QPoint(100, 100), false).Share() > 0.95; }, 5000));
    EXPECT_EQ(PointerLeft(GrabScreen(), origin), -1) << "the pointer is hidden while off";

    Click(power);
    EXPECT_TRUE(ReadoutShows(QStringLiteral("96.40")));
    EXPECT_TRUE(PointerAt(PointerLeftFor(9640)));
}

TEST_F(RadioOperationDesktop, ExitDuringAScanEndsCleanlyAndTheRestartShowsTheFrequency)
{
    StartPlayer(Presets);
    ASSERT_TRUE(ReadoutShows(QStringLiteral("96.40")));
    Click(Control("bu_tune_mask.bmp", 168, 221));
    // Still on the way to 98.10 when the exit is clicked.
    Click(Control("bu_close_m.bmp", 470, 95));
    ASSERT_TRUE(player->waitForFinished(5000));
    EXPECT_EQ(player->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(player->exitCode(), 0);

    const QByteArray saved = install.ReadPresets();
    const qsizetype at = saved.indexOf("LastChannel=");
    ASSERT_GE(at, 0);
    // Skips the 12 characters of "LastChannel=" and reads up to the line end.
    const int last = saved.mid(at + 12).split('\n').front().toInt();
    // The scan was cut off between 96.40 and 98.10, so the remembered value lies in that range.
    EXPECT_GE(last, 9640);
    EXPECT_LE(last, 9810);

    player = install.Start(DesktopSession::Current());
    ASSERT_TRUE(WaitFor([] { return PlayerWindowOrigin(DesktopSession::Current()).x() >= 0; }, 10000));
    origin = PlayerWindowOrigin(DesktopSession::Current());
    char text[16];
    // Turns the saved value into the readout's text, for example 9705 into "97.05".
    std::snprintf(text, sizeof text, "%d.%02d", last / 100, last % 100);
    EXPECT_TRUE(ReadoutShows(QString::fromLatin1(text))) << Readout(GrabScreen(), origin).toStdString();
}

}
