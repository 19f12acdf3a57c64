// The winmm mixer on a system without a sound device (Wine's sound drivers
// are switched off for this suite): no mixer opens, and every selector of
// MixerControl then touches nothing and answers -1.

#include "Mixer.h"

#include <windows.h>
#include <mmsystem.h>

#include <gtest/gtest.h>

namespace {

TEST(MixerWin32Test, WithoutASoundDeviceNoMixerOpensAndControlsAnswerMinusOne)
{
    ASSERT_EQ(mixerGetNumDevs(), 0u) << "this suite runs with the system's sound drivers off";
    const std::unique_ptr<Mixer> mixer = OpenSystemMixer();
    EXPECT_EQ(mixer, nullptr);
    for (std::int32_t selector : {1, 2, 3, 4, 6, 8, 5})
        EXPECT_EQ(ApplyMixerControl(mixer.get(), selector, 1000), -1) << "selector " << selector;
}

} // namespace
