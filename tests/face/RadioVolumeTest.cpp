/*
 * Checks how the radio face maps the mixer's master volume onto a knob of steps 0 to 24, through
 * plus and minus clicks, double clicks, dragging the volume dot, and the mixer's change
 * notifications. Each test shows the face from RadioOpsFixture, drives the TfrmRadio handlers, and
 * then compares state.VolumeStep, the dot's position and the fixture mixer's record of writes.
 * Queued mixer notifications only take effect when Deliver pumps the Qt event loop, so a test that
 * changes the mixer from outside must call Deliver before it checks anything. Parameterised suites
 * cover notified volumes and the element ranges of real cards.
 */
#include "RadioOpsFixture.h"
#include "skin/SkinImage.h"

#include <QCoreApplication>

#include <numeric>
#include <vector>

using namespace FaceChecks;

namespace {

// Adds helpers for showing the face at a known mixer volume and for reading where the dot sits
// against the knob's step points.
class RadioVolume : public RadioOpsFixture {
protected:
    // Shown with the mixer at a volume, its notifications handled.
    TfrmRadio& ShownAtVolume(std::uint32_t volume)
    {
        // The volume is set before the face is shown so that creation reads it as the mixer's
        // current value.
        mixer.SetExternalVolume(volume);
        TfrmRadio& radio = Shown(9640);
        // Handles the notifications raised while showing, so they do not arrive in the middle of a
        // later check.
        Deliver();
        // Creation writes the tuner line mutes, so clearing here leaves each test with only the
        // writes it caused.
        mixer.ClearWrites();
        return radio;
    }

    // Pumping the event loop is how mixer notifications reach MixerWndProc in these tests.
    static void Deliver() { QCoreApplication::processEvents(); }

    QPoint Dot() const { return radio->imgVolDot->pos(); }
    // Knob(step) is the point the dot must sit on for that step and is compared directly with
    // Dot().
    QPoint Knob(int step) const { return state.KnobPoints[step]; }
};

TEST_F(RadioVolume, CreationReadsTheVolumeAndUnmutesTheTunerLines)
{
    mixer.SetExternalVolume(30000);
    TfrmRadio& radio = Create();
    EXPECT_EQ(radio.MixerVolume, 30000u);
    // 2730 is 65535 divided by the 24 steps above zero, rounded down, and every step volume below
    // is a multiple of it.
    EXPECT_EQ(radio.VolumeUnit, 2730u);
    EXPECT_EQ(mixer.Writes(), (std::vector<MixerWrite>{{"Aux Mute", 0}, {"Line In Mute", 0}}));
}

TEST_F(RadioVolume, StepsStopAtTheEndsOfTheKnob)
{
    // 65535 / 2730 is 24 with 15 left over, so a full mixer reads as the top step.
    TfrmRadio& radio = ShownAtVolume(65535);
    ASSERT_EQ(state.VolumeStep, 24);
    radio.imgPlusClick();
    EXPECT_EQ(state.VolumeStep, 24);
    EXPECT_TRUE(mixer.Writes().empty());

    // The step is forced to the bottom end without a write, so the minus click starts from step 0.
    state.VolumeStep = 0;
    radio.imgMinClick();
    EXPECT_EQ(state.VolumeStep, 0);
    EXPECT_TRUE(mixer.Writes().empty());
}

TEST_F(RadioVolume, StepUpFrom64000IsHeldAtTheTop)
{
    TfrmRadio& radio = ShownAtVolume(64000);
    // 64000 / 2730 is 23 with 1210 left over, so the face starts one step below the top.
    ASSERT_EQ(state.VolumeStep, 23);
    radio.imgPlusClick();
    EXPECT_EQ(state.VolumeStep, 24);
    EXPECT_EQ(Dot(), Knob(24));
    // The top step writes the full 65535 rather than 24 * 2730 = 65520.
    EXPECT_EQ(mixer.Writes(), (std::vector<MixerWrite>{{"Master Volume", 65535}}));
}

TEST_F(RadioVolume, StepDownFrom1000IsHeldAtZero)
{
    TfrmRadio& radio = ShownAtVolume(1000);
    // The state claims step 1 while the mixer holds 1000; stepping down from either one ends at
    // zero.
    state.VolumeStep = 1;
    radio.imgMinClick();
    EXPECT_EQ(state.VolumeStep, 0);
    EXPECT_EQ(mixer.Writes(), (std::vector<MixerWrite>{{"Master Volume", 0}}));
}

// A step moves from the mixer's present value, whoever set it last.
TEST_F(RadioVolume, DoubleClickStepsTwiceFromTheMixersValue)
{
    TfrmRadio& radio = ShownAtVolume(27300);
    // 27300 is exactly 10 * 2730.
    ASSERT_EQ(state.VolumeStep, 10);
    radio.imgPlusDblClick();
    EXPECT_EQ(state.VolumeStep, 12);
    // The two steps write 11 * 2730 = 30030 and then 12 * 2730 = 32760.
    EXPECT_EQ(mixer.Writes(), (std::vector<MixerWrite>{{"Master Volume", 30030}, {"Master Volume", 32760}}));

    mixer.ClearWrites();
    // The mixer still holds 32760 (step 12), so the next step starts from there and not from this
    // step 1.
    state.VolumeStep = 1;
    radio.imgMinDblClick();
    EXPECT_EQ(state.VolumeStep, 0);
    // One below step 12 is step 11, and 11 * 2730 = 30030.
    EXPECT_EQ(mixer.Writes(), (std::vector<MixerWrite>{{"Master Volume", 30030}}));
}

// (370, 253) lies at squared distance 1 from steps 14 and 15.
TEST_F(RadioVolume, DotReleaseTieGoesToTheHigherStep)
{
    TfrmRadio& radio = ShownAtVolume(0);
    const QPoint origin = Dot();
    radio.imgVolDotMouseDown(Qt::LeftButton, 1, 1);
    // The release is given relative to the dot's shown position, so the point reached is the same
    // wherever step 0 puts the dot.
    radio.imgVolDotMouseUp(Qt::LeftButton, 370 - origin.x(), 253 - origin.y());
    EXPECT_EQ(state.VolumeStep, 15);
    EXPECT_EQ(Dot(), Knob(15));
    // Step 15 writes 15 units: 40950.
    EXPECT_EQ(mixer.Writes(), (std::vector<MixerWrite>{{"Master Volume", 15 * 2730}}));
}

TEST_F(RadioVolume, OnlyTheLeftButtonMovesTheDot)
{
    TfrmRadio& radio = ShownAtVolume(0);
    // A right-button press and release leave both the step and the mixer untouched.
    radio.imgVolDotMouseDown(Qt::RightButton, 1, 1);
    radio.imgVolDotMouseUp(Qt::RightButton, 20, -10);
    EXPECT_EQ(state.VolumeStep, 0);
    EXPECT_TRUE(mixer.Writes().empty());
}

TEST_F(RadioVolume, ReleaseFarOffTheKnobPicksTheNearestStep)
{
    TfrmRadio& radio = ShownAtVolume(0);
    radio.imgVolDotMouseDown(Qt::LeftButton, 1, 1);
    // A release far to the right of the knob still snaps to a step point, here step 23.
    radio.imgVolDotMouseUp(Qt::LeftButton, 100000, 0);
    EXPECT_EQ(state.VolumeStep, 23);
    EXPECT_EQ(Dot(), Knob(23));
}

// One notified volume and the step the face must show for it.
struct NotificationCase {
    const char* name;
    std::uint32_t volume;
    int step;
};

// Cases print as their names in test listings.
void PrintTo(const NotificationCase& row, std::ostream* out)
{
    *out << row.name;
}

// Runs the notification check once for each NotificationCase row.
class RadioVolumeNotification : public RadioVolume, public testing::WithParamInterface<NotificationCase> {};

TEST_P(RadioVolumeNotification, PutsTheDotOnTheMixersStep)
{
    ShownAtVolume(30000);
    // The volume is changed as another program would change it, so the face learns of it only
    // through the notification.
    mixer.SetExternalVolume(GetParam().volume);
    Deliver();
    EXPECT_EQ(radio->MixerVolume, GetParam().volume);
    EXPECT_EQ(state.VolumeStep, GetParam().step);
    EXPECT_EQ(Dot(), Knob(GetParam().step));
    EXPECT_TRUE(mixer.Writes().empty()) << "a notification only reads";
}

// 2729 is one below the 2730 unit and reads as step 0; 2730 reads as step 1. Each case is named
// after its row.
INSTANTIATE_TEST_SUITE_P(Volumes, RadioVolumeNotification,
                         testing::Values(NotificationCase{"Top", 65535, 24}, NotificationCase{"BelowOneUnit", 2729, 0},
                                         NotificationCase{"OneUnit", 2730, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RadioVolume, AnotherProgramsMuteShowsOnTheFace)
{
    ShownAtVolume(30000);
    // Uses the unmuted face's mute button image as the baseline before the mixer mutes.
    ASSERT_TRUE(FaceShows(258, 242, QStringLiteral("RES\\MainBtn\\bu_5a.bmp"), true));
    mixer.SetExternalMute(true);
    Deliver();
    EXPECT_EQ(state.MuteOn, 1);
    EXPECT_TRUE(FaceShows(258, 242, QStringLiteral("RES\\MainBtn\\bu_5.bmp")));

    mixer.SetExternalMute(false);
    Deliver();
    EXPECT_EQ(state.MuteOn, 0);
    EXPECT_TRUE(FaceShows(258, 242, QStringLiteral("RES\\MainBtn\\bu_5a.bmp")));
}

TEST_F(RadioVolume, NotificationsWhileOffLeaveTheDotAndShowTheDarkMuteButton)
{
    TfrmRadio& radio = ShownAtVolume(30000);
    // Switching the radio off without a notification, so the next Deliver is the first one the
    // face handles while off.
    state.RadioMode = 0;
    const QPoint dot = Dot();
    const int step = state.VolumeStep;
    mixer.SetExternalVolume(65535);
    mixer.SetExternalMute(true);
    Deliver();
    EXPECT_EQ(radio.MixerVolume, 65535u);
    EXPECT_EQ(state.VolumeStep, step);
    EXPECT_EQ(Dot(), dot);
    // While off, the mute button shows its off image even though the mixer was muted.
    EXPECT_TRUE(FaceShows(258, 242, QStringLiteral("RES\\MainBtn\\bu_5_off.bmp")));
}

TEST_F(RadioVolume, OtherMessagesAreNotNotifications)
{
    TfrmRadio& radio = ShownAtVolume(30000);
    mixer.SetExternalVolume(65535);
    // A message other than MM_MIXM_CONTROL_CHANGE does not reread the mixer, so MixerVolume keeps
    // its old value.
    radio.MixerWndProc(0x3D0);
    EXPECT_EQ(radio.MixerVolume, 30000u);
}

// Without a mixer device the knob still turns; nothing divides by the
// zero volume unit and nothing is written.
TEST_F(RadioVolume, WithoutAMixerTheKnobStillTurns)
{
    // With no device the fixture mixer has no controls, so the volume unit comes out as zero.
    mixer.SetMode(MixerMemory::Mode::NoDevice);
    TfrmRadio& radio = Shown(9640);
    EXPECT_EQ(radio.VolumeUnit, 0u);
    EXPECT_EQ(state.VolumeStep, 0);
    EXPECT_EQ(Dot(), Knob(0));
    EXPECT_TRUE(radio.imgVolDot->isVisibleTo(&radio));
    // MixerControl returns -1 for a control that cannot be found.
    EXPECT_EQ(radio.MixerControl(1, 0), -1);

    radio.imgPlusClick();
    EXPECT_EQ(state.VolumeStep, 1);
    EXPECT_EQ(Dot(), Knob(1));
    // A point near the knob still picks a step without a device, here step 23.
    radio.SetVolumeFromPoint(380, 262);
    EXPECT_EQ(state.VolumeStep, 23);
    radio.MixerWndProc(TfrmRadio::MM_MIXM_CONTROL_CHANGE);
    EXPECT_EQ(state.VolumeStep, 23);
    EXPECT_TRUE(mixer.Writes().empty());
}

// A volume that cannot be read leaves the knob where it was, and a step
// with nothing to start from does not write.
TEST_F(RadioVolume, FailedReadKeepsTheKnob)
{
    // Reads fail, so creation keeps the step that was set before the face was shown.
    mixer.SetMode(MixerMemory::Mode::ReadFails);
    state.VolumeStep = 7;
    TfrmRadio& radio = Shown(9640);
    EXPECT_EQ(state.VolumeStep, 7);
    EXPECT_EQ(Dot(), Knob(7));
    // Writes made at creation are cleared so the later check sees only what the click does.
    mixer.ClearWrites();

    radio.MixerWndProc(TfrmRadio::MM_MIXM_CONTROL_CHANGE);
    EXPECT_EQ(state.VolumeStep, 7);
    EXPECT_EQ(state.MuteOn, 1) << "an unreadable mute counts as muted";

    // The step moves on the face, but no volume is written because no mixer value could be read.
    radio.imgPlusClick();
    EXPECT_EQ(state.VolumeStep, 8);
    EXPECT_EQ(Dot(), Knob(8));
    EXPECT_TRUE(mixer.Writes().empty());
}

TEST_F(RadioVolume, DotOutsideTheKnobRangeIsPlacedAtItsEnd)
{
    TfrmRadio& radio = ShownAtVolume(0);
    // Out-of-range steps are clamped to 0 and 24 when the dot is placed.
    state.VolumeStep = 40;
    radio.PlaceVolumeDot();
    EXPECT_EQ(Dot(), Knob(24));
    state.VolumeStep = -5;
    radio.PlaceVolumeDot();
    EXPECT_EQ(Dot(), Knob(0));
}

// The minimum and maximum raw element values of one card's master volume control.
struct ElementRange {
    long min, max;
};

void PrintTo(const ElementRange& row, std::ostream* out)
{
    *out << row.min << ".." << row.max;
}

// Ranges of real cards' master volume elements.
class RadioVolumeOnACard : public RadioVolume, public testing::WithParamInterface<ElementRange> {};

// The card rounds every volume to its own range; the step the user set must
// still be the step its change notification shows, or the dot moves back.
TEST_P(RadioVolumeOnACard, AStepSetReadsBackAsTheSameStep)
{
    // From here on the fixture mixer rounds every volume it is written to the nearest element of
    // this range.
    mixer.SetElementRange(GetParam().min, GetParam().max);
    TfrmRadio& radio = ShownAtVolume(0);
    // Visits every step in order, then jumps back to 0, to 24, and to the neighbouring steps 7 and
    // 6.
    std::vector<int> steps(RadioState::KnobStepCount);
    std::iota(steps.begin(), steps.end(), 0);
    steps.insert(steps.end(), {0, 24, 7, 6});
    for (int step : steps) {
        radio.SetVolumeFromPoint(Knob(step).x(), Knob(step).y());
        // The card's rounded value comes back as a notification, and the step must survive that
        // round trip.
        Deliver();
        EXPECT_EQ(state.VolumeStep, step) << "knob set to step " << step;
        EXPECT_EQ(Dot(), Knob(step)) << "knob set to step " << step;
    }

    // Starts the click sequences from step 0 so that each plus click is expected to add exactly
    // one step.
    radio.SetVolumeFromPoint(Knob(0).x(), Knob(0).y());
    Deliver();
    for (int step = 1; step <= 24; ++step) {
        radio.imgPlusClick();
        Deliver();
        EXPECT_EQ(state.VolumeStep, step) << "volume up to step " << step;
    }
    for (int step = 23; step >= 0; --step) {
        radio.imgMinClick();
        Deliver();
        EXPECT_EQ(state.VolumeStep, step) << "volume down to step " << step;
    }
}

INSTANTIATE_TEST_SUITE_P(Ranges, RadioVolumeOnACard,
                         testing::Values(ElementRange{0, 31}, ElementRange{0, 63}, ElementRange{0, 87},
                                         ElementRange{0, 127}, ElementRange{0, 255}, ElementRange{-6400, 0}));

// Another program's change is read as the card holds it.
TEST_F(RadioVolume, AnotherProgramsVolumeOnACardIsReadAsTheCardHoldsIt)
{
    mixer.SetElementRange(0, 31);
    TfrmRadio& radio = ShownAtVolume(0);
    radio.SetVolumeFromPoint(Knob(1).x(), Knob(1).y());
    Deliver();
    ASSERT_EQ(state.VolumeStep, 1);
    // Element 5 of 31 is raw 10570: step 3.
    mixer.SetExternalVolume(10570);
    Deliver();
    EXPECT_EQ(radio.MixerVolume, 10570u);
    // 10570 / 2730 is 3 with 2380 left over, so the card's value reads as step 3.
    EXPECT_EQ(state.VolumeStep, 3);
}

}
