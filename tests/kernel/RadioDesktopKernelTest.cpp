// The real program under Xvfb in the guest with the radio module on the
// kernel's emulated radio (vivid): the face's scan reaches the device and
// the face shows where the device stopped.

#include "DesktopSession.h"
#include "FaceReadout.h"

#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <linux/videodev2.h>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

namespace {

std::string RadioNode()
{
    // The same default the module gets through SOLVANE_TUNER in SetUp, so both look at one node.
    const char* node = std::getenv("SOLVANE_TEST_RADIO");
    return node ? node : "/dev/radio0";
}

// The device's frequency in 10 kHz units, as another program reads it;
// -1 when it cannot be read.
int DeviceFrequency()
{
    const int descriptor = open(RadioNode().c_str(), O_RDWR);
    if (descriptor < 0)
        return -1;
    v4l2_frequency frequency{};
    const int result = ioctl(descriptor, VIDIOC_G_FREQUENCY, &frequency);
    close(descriptor);
    // Divides by 160 to reach the 10 kHz units of the player: a raw value of 1401600 gives 8760,
    // that is 87.60 MHz.
    return result == 0 ? static_cast<int>(frequency.frequency / 160) : -1;
}

class DesktopOnTheRadio : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(install.Ready());
        // The player restores LastChannel on start, so it comes up tuned to 87.60, which SetUp
        // waits to see on the face.
        install.WritePresets("[LastOne]\nLastChannel=8760\n");
        QProcessEnvironment tuner;
        tuner.insert(QStringLiteral("SOLVANE_TUNER"), QString::fromStdString(RadioNode()));
        tuner.insert(QStringLiteral("SOLVANE_TUNER_REGION"), QStringLiteral("world"));
        tuner.insert(QStringLiteral("SOLVANE_TUNER_SOUND"), QStringLiteral("none"));
        player = install.Start(DesktopSession::Current().Display(), tuner);
        // The origin's x stays negative until the player's window is on screen, so this waits up
        // to 20 s for it.
        ASSERT_TRUE(WaitFor([] { return PlayerWindowOrigin(DesktopSession::Current()).x() >= 0; }, 20000));
        origin = PlayerWindowOrigin(DesktopSession::Current());
        ASSERT_TRUE(ReadoutShows(QStringLiteral("87.60"), 20000))
            << "the face came up showing " << Readout(GrabScreen(), origin).toStdString();
    }

    void TearDown() override { StopPlayer(player.get()); }

    // Face points are relative to the window, so the origin found in SetUp is added before
    // clicking.
    void Click(QPoint facePoint) { DesktopSession::Current().ClickAt(origin + facePoint); }

    bool ReadoutShows(const QString& text, int timeoutMs)
    {
        return WaitFor([&] { return Readout(GrabScreen(), origin) == text; }, timeoutMs);
    }

    PlayerInstall install;
    std::unique_ptr<QProcess> player;
    QPoint origin;
};

TEST_F(DesktopOnTheRadio, ScanUpStopsOnTheNextStationAndTheFaceShowsIt)
{
    EXPECT_EQ(DeviceFrequency(), 8760) << "the restore did not tune the device";
    Click(ControlPoint(QStringLiteral("RES\\MainBtn\\bu_tune_mask.bmp"), 168, 221));
    // The emulated radio has a station on each whole MHz, so a scan up from 87.60 stops at 88.00.
    EXPECT_TRUE(ReadoutShows(QStringLiteral("88.00"), 15000)) << Readout(GrabScreen(), origin).toStdString();
    EXPECT_TRUE(WaitFor([&] { return PointerLeft(GrabScreen(), origin) == PointerLeftFor(8800); }, 5000))
        << "the pointer is at " << PointerLeft(GrabScreen(), origin);
    // Read through its own descriptor, as another program would, to show the device itself moved
    // and not only the face.
    EXPECT_EQ(DeviceFrequency(), 8800);
}

} // namespace
