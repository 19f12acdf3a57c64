// The real program under Xvfb in the guest, its mixer on snd-dummy's card:
// what the user does on the face reaches the card, and what another
// program (amixer) does to the card reaches the face.

#include "CardMixer.h"
#include "DesktopSession.h"

#include <QPoint>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// The knob's place for steps 0, 12 and 21.
const QPoint Step0(363, 270);
const QPoint Step12(366, 253);
const QPoint Step21(379, 259);

// The inner colour of the volume dot.
bool DotAt(QPoint origin, QPoint dot)
{
    const QImage screen = GrabScreen();
    const QPoint at = origin + dot + QPoint(1, 1);
    return screen.valid(at) && screen.pixel(at) == qRgb(41, 255, 255);
}

class DesktopOnTheCard : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto master = CardElement("Master");
        ASSERT_TRUE(master) << "no Master on snd-dummy's card";
        min = master->min;
        max = master->max;
        ASSERT_TRUE(SetCardElement("Master", std::to_string(min)));
        ASSERT_TRUE(install.Ready());
        install.WritePresets("[LastOne]\nLastChannel=9640\n");
        player = install.Start(DesktopSession::Current());
        ASSERT_TRUE(WaitFor([] { return PlayerWindowOrigin(DesktopSession::Current()).x() >= 0; }, 20000));
        origin = PlayerWindowOrigin(DesktopSession::Current());
        // The restore has placed the dot for the card's volume.
        ASSERT_TRUE(WaitFor([&] { return DotAt(origin, Step0); }, 20000)) << "the face did not come up";
    }

    void TearDown() override { StopPlayer(player.get()); }

    void Click(QPoint facePoint) { DesktopSession::Current().ClickAt(origin + facePoint); }

    // The element value nearest to the raw volume of a knob step.
    long ElementForStep(int step) const
    {
        return min + std::lround(2730.0 * step * static_cast<double>(max - min) / 65535.0);
    }

    static bool MasterIs(long value)
    {
        const auto master = CardElement("Master");
        return master && master->value == value;
    }

    DefaultCard card{DummyCard};
    PlayerInstall install;
    std::unique_ptr<QProcess> player;
    QPoint origin;
    long min = 0;
    long max = 0;
};

TEST_F(DesktopOnTheCard, AClickOnTheKnobRingMovesMasterToThatStep)
{
    Click(Step21);
    EXPECT_TRUE(WaitFor([&] { return MasterIs(ElementForStep(21)); }, 10000))
        << "Master is " << CardElement("Master")->value << ", step 21 is " << ElementForStep(21);
    // The card's notification follows the write: the dot must stay.
    const bool stays = WaitFor([&] { return DotAt(origin, Step21); }, 5000)
        && !WaitFor([&] { return !DotAt(origin, Step21); }, 3000);
    EXPECT_TRUE(stays) << "the dot did not stay on step 21";
}

TEST_F(DesktopOnTheCard, AmixerMovingMasterMovesTheDot)
{
    ASSERT_TRUE(SetCardElement("Master", std::to_string(min + (max - min) / 2)));
    EXPECT_TRUE(WaitFor([&] { return DotAt(origin, Step12); }, 10000));
    ASSERT_TRUE(SetCardElement("Master", std::to_string(min)));
    EXPECT_TRUE(WaitFor([&] { return DotAt(origin, Step0); }, 10000));
}

TEST_F(DesktopOnTheCard, ExitEndsWithCodeZero)
{
    Click(ControlPoint(QStringLiteral("RES\\MainBtn\\bu_close_m.bmp"), 470, 95));
    ASSERT_TRUE(player->waitForFinished(15000));
    EXPECT_EQ(player->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(player->exitCode(), 0);
}

} // namespace
