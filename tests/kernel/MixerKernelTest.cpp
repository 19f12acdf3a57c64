// The ALSA mixer backend against the real mixer of snd-dummy (card "Dummy" in
// the guest), and the main window's volume and line handling on it. amixer
// stands for another program looking at and changing the card.

#include "CardMixer.h"
#include "face/RadioOpsFixture.h"
#include "Mixer.h"
#include "MixerWait.h"
#include "skin/SkinImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>

namespace {

class AlsaMixerKernel : public ::testing::Test {
protected:
    void SetUp() override
    {
        mixer = OpenSystemMixer();
        ASSERT_TRUE(mixer) << "no mixer on snd-dummy's card";
        const auto master = CardElement("Master");
        ASSERT_TRUE(master);
        ASSERT_LT(master->min, master->max);
        min = master->min;
        max = master->max;
    }

    long MasterValue() const { return CardElement("Master").value_or(ElementState{}).value; }

    DefaultCard card{DummyCard};
    std::unique_ptr<Mixer> mixer;
    long min = 0;
    long max = 0;
};

TEST_F(AlsaMixerKernel, TheCardsMasterIsTheSpeakersAndLineIsTheLineInput)
{
    EXPECT_TRUE(mixer->HasSpeakers());
    const auto names = mixer->SourceNames();
    EXPECT_NE(std::find(names.begin(), names.end(), "Line In"), names.end());
    EXPECT_EQ(std::find(names.begin(), names.end(), "Master"), names.end());
    // snd-dummy has no "Aux": nothing to mute, and the call says so. Its
    // elements have capture switches only, so the master and the line
    // cannot be muted on this card.
    EXPECT_EQ(ApplyMixerControl(mixer.get(), 6, 1), -1);
}

TEST_F(AlsaMixerKernel, TheRawEndsAreTheElementsEnds)
{
    ApplyMixerControl(mixer.get(), 2, 0);
    EXPECT_EQ(MasterValue(), min);
    EXPECT_EQ(ApplyMixerControl(mixer.get(), 1, 0), 0);
    ApplyMixerControl(mixer.get(), 2, 65535);
    EXPECT_EQ(MasterValue(), max);
    EXPECT_EQ(ApplyMixerControl(mixer.get(), 1, 0), 65535);
}

TEST_F(AlsaMixerKernel, AnotherProgramsChangeArrivesAsANotification)
{
    ApplyMixerControl(mixer.get(), 2, 0);
    Settle();
    int notified = 0;
    mixer->SetChangeHandler([&] { ++notified; });
    const long value = min + (max - min) / 3;
    ASSERT_TRUE(SetCardElement("Master", std::to_string(value)));
    ASSERT_TRUE(WaitFor([&] { return notified > 0; }, 5000)) << "no notification";
    const double expected = static_cast<double>(value - min) * 65535.0 / static_cast<double>(max - min);
    EXPECT_NEAR(ApplyMixerControl(mixer.get(), 1, 0), expected, 0.5);
}

// The main window on the card: what it writes and what the notifications
// that follow make of it.
class RadioOnTheCard : public RadioOpsFixture {
protected:
    RadioOnTheCard() { openMixer = [] { return OpenSystemMixer(); }; }

    DefaultCard card{DummyCard};
};

// Each step written is read back from the card as the same step, on the
// card's own range: the dot stays where the user put it.
TEST_F(RadioOnTheCard, EveryKnobStepReadsBackAsTheSameStep)
{
    Shown(9640);
    Settle();
    std::ostringstream moved;
    for (int step = 0; step <= 24; ++step) {
        const QPoint point = state.KnobPoints[step];
        radio->SetVolumeFromPoint(point.x(), point.y());
        Settle();
        if (state.VolumeStep != step || radio->imgVolDot->pos() != point)
            moved << " step " << step << " became " << state.VolumeStep << ";";
    }
    EXPECT_EQ(moved.str(), "") << "the card's own range is " << CardElement("Master")->min << ".."
                               << CardElement("Master")->max;
}

} // namespace
