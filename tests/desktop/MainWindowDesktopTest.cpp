/*
 * Starts the real player on the test X screen for each case and judges it by screen grabs. The
 * fixture waits until the lit face is drawn through its mask. The cases then compare grabbed
 * pixels with skin pictures, move the pointer with xdotool, or watch the process end. rootBefore
 * is grabbed before the start, which lets the shape case tell what the root window showed beneath
 * the face. SkinPicture and ShareShown turn skin resource paths into comparable RGB32 pictures and
 * measure how much of one is on screen.
 */
#include "DesktopSession.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// Skin paths are written with backslashes. They become slashes and are read from the built
// application directory, then converted to RGB32 so their pixel values compare with grabbed
// screens.
QImage SkinPicture(const QString& resPath)
{
    QString path = resPath;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QImage(QDir(QStringLiteral(SOLVANE_APPDIR_BUILT)).filePath(path)).convertToFormat(QImage::Format_RGB32);
}

// Share of the picture's non-key pixels (or all, when unkeyed) that the
// screen shows exactly at the given place.
double ShareShown(const QImage& screen, const QImage& picture, QPoint at, const QImage& mask = {})
{
    const QRgb key = qRgb(255, 189, 255);
    int same = 0;
    int total = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            if (!mask.isNull() && mask.pixel(x, y) == key)
                continue;
            ++total;
            same += screen.pixel(at.x() + x, at.y() + y) == picture.pixel(x, y);
        }
    // With every pixel keyed out, total stays 0 and the share is 0.0 rather than a division by
    // zero.
    return total ? static_cast<double>(same) / total : 0.0;
}

class MainWindowDesktop : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(install.Ready());
        // Grabbed before the player starts, so it holds what the root showed where the face will
        // stand.
        rootBefore = GrabScreen();
        player = install.Start(DesktopSession::Current());
        ASSERT_TRUE(WaitFor([this] { return PlayerWindowOrigin(DesktopSession::Current()).x() >= 0; }, 10000));
        origin = PlayerWindowOrigin(DesktopSession::Current());
        // The first show has painted the lit face: by what the screen shows,
        // not by the clock, so a busy machine cannot make a case look too early.
        const QImage face = SkinPicture(QStringLiteral("RES\\main_on.jpg"));
        const QImage mask = SkinPicture(QStringLiteral("RES\\mask.bmp"));
        ASSERT_TRUE(WaitFor([&] { return ShareShown(GrabScreen(), face, origin, mask) > 0.5; }, 10000))
            << "the lit face was not drawn";
    }

    void TearDown() override { StopPlayer(player.get()); }

    void MoveTo(QPoint facePoint)
    {
        const QPoint at = origin + facePoint;
        DesktopSession::Current().XdoTool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
    }

    PlayerInstall install;
    QImage rootBefore;
    std::unique_ptr<QProcess> player;
    QPoint origin;
};

TEST_F(MainWindowDesktop, ShapedFaceStandsAboveTheCentre)
{
    // The expected origin works out to (224, 82): (1024 - 575) / 2 = 224 by integer division, and
    // 364 / 2 - 100 = 82.
    const QImage screen = GrabScreen();
    // Centred on a 1024 x 768 screen, then 100 pixels up.
    EXPECT_EQ(origin, QPoint((1024 - 575) / 2, (768 - 404) / 2 - 100));

    const QImage mask = SkinPicture(QStringLiteral("RES\\mask.bmp"));
    const QRgb key = qRgb(255, 189, 255);
    int outside = 0;
    int rootShows = 0;
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x)
            if (mask.pixel(x, y) == key) {
                // Key-coloured mask pixels lie outside the shape, and each must still show the
                // pixel the root showed before the start.
                ++outside;
                rootShows += screen.pixel(origin.x() + x, origin.y() + y) ==
                             rootBefore.pixel(origin.x() + x, origin.y() + y);
            }
    // Guards against a mask without any key pixel, which would let the next check pass with
    // nothing compared.
    ASSERT_GT(outside, 0);
    EXPECT_EQ(rootShows, outside) << "the window must show nothing outside its shape";

    EXPECT_GT(ShareShown(screen, SkinPicture(QStringLiteral("RES\\main_on.jpg")), origin, mask), 0.5)
        << "the lit face must be drawn";
}

TEST_F(MainWindowDesktop, SecondCopyEndsAtOnce)
{
    // The first copy from SetUp is still running. A second start must exit by itself, normally and
    // with code 0, and leave the first running.
    auto second = install.Start(DesktopSession::Current());
    ASSERT_TRUE(second->waitForFinished(5000));
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_EQ(player->state(), QProcess::Running);
}

TEST_F(MainWindowDesktop, TuneUpShowsItsHoverLook)
{
    const QImage mask = SkinPicture(QStringLiteral("RES\\MainBtn\\bu_tune_mask.bmp"));
    const QImage hover = SkinPicture(QStringLiteral("RES\\MainBtn\\bu_tuneR_o.bmp"));
    // Moving first to a point away from the button makes the next move an entry into it, which is
    // what brings up the hover look.
    MoveTo(QPoint(20, 20));
    MoveTo(ControlPoint(QStringLiteral("RES\\MainBtn\\bu_tune_mask.bmp"), 201, 221));
    // 0.99 asks for nearly every unmasked pixel of the hover picture to stand at the button's
    // place.
    EXPECT_TRUE(WaitFor([&] { return ShareShown(GrabScreen(), hover, origin + QPoint(201, 221), mask) > 0.99; }, 3000));
}

TEST_F(MainWindowDesktop, ExitEndsTheProgramAndRemembersTheFrequency)
{
    MoveTo(ControlPoint(QStringLiteral("RES\\MainBtn\\bu_close_m.bmp"), 470, 95));
    DesktopSession::Current().XdoTool({QStringLiteral("click"), QStringLiteral("1")});
    ASSERT_TRUE(player->waitForFinished(5000));
    EXPECT_EQ(player->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(player->exitCode(), 0);
    // Only the key and the start of the value are checked, since the remembered frequency depends
    // on what was tuned.
    EXPECT_TRUE(install.ReadPresets().contains("[LastOne]\nLastChannel="));
}

} // namespace
