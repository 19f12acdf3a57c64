// The ALSA mixer backend on a card with playback switches (QEMU's ES1370 in
// the guest): the master muted through its switch, the tuner's lines
// ("Line" and "Aux") muted and sounding as the main window's mute, power and
// close require. amixer stands for another program looking at the card.

#include "CardMixer.h"
#include "face/FaceSlots.h"
#include "face/RadioOpsFixture.h"
#include "Mixer.h"
#include "MixerWait.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

std::string Switches()
{
    return SwitchesSeen(SwitchCard, {"Master", "Line", "Aux"});
}

const char* const AllSounding = "Master on, Line on, Aux on";

void AllSoundingOnTheCard()
{
    for (const char* name : {"Master", "Line", "Aux"})
        ASSERT_TRUE(SetCardElement(name, "unmute", SwitchCard)) << name;
}

class SwitchCardMixer : public ::testing::Test {
protected:
    void SetUp() override
    {
        AllSoundingOnTheCard();
        mixer = OpenSystemMixer();
        ASSERT_TRUE(mixer) << "no mixer on the ES1370's card (is snd-ens1370 loaded?)";
    }

    DefaultCard card{SwitchCard};
    std::unique_ptr<Mixer> mixer;
};

TEST_F(SwitchCardMixer, LineIsTheLineInputAndAuxIsAux)
{
    const auto names = mixer->SourceNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "Line In"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "Aux"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "Master"), 0);
}

struct SwitchCase {
    const char* what;
    int selector;
    int value;
    const char* seen; // by amixer afterwards
};

class SwitchCardWrite : public SwitchCardMixer, public ::testing::WithParamInterface<SwitchCase> {};

// Each write reaches only its own element's playback switches, on both
// channels.
TEST_P(SwitchCardWrite, SetsOnlyItsOwnPlaybackSwitches)
{
    const SwitchCase c = GetParam();
    EXPECT_EQ(ApplyMixerControl(mixer.get(), c.selector, c.value), c.value);
    EXPECT_EQ(Switches(), c.seen);
}

INSTANTIATE_TEST_SUITE_P(Selectors, SwitchCardWrite,
                         ::testing::Values(SwitchCase{"MasterMuted", 4, 1, "Master off, Line on, Aux on"},
                                           SwitchCase{"AuxMuted", 6, 1, "Master on, Line on, Aux off"},
                                           SwitchCase{"LineMuted", 8, 1, "Master on, Line off, Aux on"}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(SwitchCardMixer, MutedElementsSoundAgain)
{
    for (const int selector : {4, 6, 8})
        ApplyMixerControl(mixer.get(), selector, 1);
    ASSERT_EQ(Switches(), "Master off, Line off, Aux off");
    for (const int selector : {4, 6, 8})
        EXPECT_EQ(ApplyMixerControl(mixer.get(), selector, 0), 0) << selector;
    EXPECT_EQ(Switches(), AllSounding);
}

// The master's mute reads back from the card, whoever set it.
TEST_F(SwitchCardMixer, MasterMuteReadsBackWhoeverSetIt)
{
    ApplyMixerControl(mixer.get(), 4, 1);
    EXPECT_EQ(ApplyMixerControl(mixer.get(), 3, 0), 1);
    ApplyMixerControl(mixer.get(), 4, 0);
    EXPECT_EQ(ApplyMixerControl(mixer.get(), 3, 0), 0);

    Settle();
    int notified = 0;
    mixer->SetChangeHandler([&] { ++notified; });
    ASSERT_TRUE(SetCardElement("Master", "mute", SwitchCard));
    ASSERT_TRUE(WaitFor([&] { return notified > 0; }, 5000)) << "no notification";
    EXPECT_EQ(ApplyMixerControl(mixer.get(), 3, 0), 1);
}

// The main window on this card: its mute, power and close commands as
// amixer sees them.
class RadioOnTheSwitchCard : public RadioOpsFixture {
protected:
    RadioOnTheSwitchCard() { openMixer = [] { return OpenSystemMixer(); }; }

    // The radio playing, after a previous close left the tuner's lines
    // muted: they sound again.
    void Playing()
    {
        AllSoundingOnTheCard();
        ASSERT_TRUE(SetCardElement("Line", "mute", SwitchCard));
        ASSERT_TRUE(SetCardElement("Aux", "mute", SwitchCard));
        Shown(9640);
        Settle();
        EXPECT_EQ(Switches(), AllSounding) << "while the radio plays";
    }

    void Release(int slot)
    {
        const QPoint at = FaceChecks::SlotPoint(state, slot);
        ASSERT_GE(at.x(), 0) << "slot " << slot << " has no region";
        radio->imgBackgroundMouseUp(Qt::LeftButton, at.x(), at.y());
        Settle();
    }

    DefaultCard card{SwitchCard};
};

TEST_F(RadioOnTheSwitchCard, TheMuteControlMutesTheMasterAndTheLinesAndUnmutesThem)
{
    Playing();
    Release(Slot::Mute);
    EXPECT_EQ(Switches(), "Master off, Line off, Aux off");
    EXPECT_EQ(state.MuteOn, 1);
    Release(Slot::Mute);
    EXPECT_EQ(Switches(), AllSounding);
    EXPECT_EQ(state.MuteOn, 0);
}

// Power leaves the master alone and switches only the tuner's lines.
TEST_F(RadioOnTheSwitchCard, PowerOffMutesTheLinesAndPowerOnUnmutesThem)
{
    Playing();
    Release(Slot::Power);
    ASSERT_EQ(state.RadioMode, 0);
    EXPECT_EQ(Switches(), "Master on, Line off, Aux off");
    Release(Slot::Power);
    ASSERT_EQ(state.RadioMode, 1);
    EXPECT_EQ(Switches(), AllSounding);
}

TEST_F(RadioOnTheSwitchCard, CloseMutesTheLines)
{
    Playing();
    Close();
    EXPECT_EQ(Switches(), "Master on, Line off, Aux off");
}

} // namespace
