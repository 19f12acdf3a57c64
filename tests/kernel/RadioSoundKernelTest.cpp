// The radio module's sound loop on snd-aloop, with the tuner on the
// kernel's emulated radio: one loopback cable stands for the radio's USB
// sound card, another for the speakers. A tone played into the first comes
// out of the second at its own pitch while the tuner is on, and nothing
// comes out while it is off.
//
// snd-aloop joins its two devices crosswise: what is played on
// Loopback,0,N is captured on Loopback,1,N. The tone is played at 44.1 kHz
// and the speakers are heard at 48 kHz, so the loop's rate conversion is
// part of what is checked.

#include "ModuleLoader.h"
#include "RadioModuleApi.h"
#include "SoundProbe.h"
#include "SuiteApplication.h"


#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace std::chrono_literals;

namespace {

constexpr const char* ToneInto = "plughw:Loopback,0,0";
constexpr const char* RadioSoundCard = "plughw:Loopback,1,0";
constexpr const char* Speakers = "plughw:Loopback,0,1";
constexpr const char* SpeakersHeard = "plughw:Loopback,1,1";

constexpr unsigned ToneRate = 44100;
constexpr unsigned HeardRate = 48000;
constexpr double ToneHz = 1000;
// Far above any noise, far below the tone's 16384.
constexpr int Audible = 2000;

class RadioSound : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        SuiteApplication::Start();
        const char* node = std::getenv("SOLVANE_TEST_RADIO");
        setenv("SOLVANE_TUNER", node ? node : "/dev/radio0", 1);
        setenv("SOLVANE_TUNER_REGION", "world", 1);
        setenv("SOLVANE_TUNER_SOUND", RadioSoundCard, 1);
        setenv("SOLVANE_TUNER_OUTPUT", Speakers, 1);
        s_module = LoadModule("Tessmod.dll", SOLVANE_APPDIR_BUILT);
        ASSERT_NE(s_module, nullptr) << LastModuleError();
        ASSERT_TRUE(ResolveRadioEntryPoints(s_module, s_entries));
    }

    static void TearDownTestSuite()
    {
        s_entries.SetMode(0);
        s_entries.CloseRadio();
        SuiteApplication::End();
    }

    void SetUp() override
    {
        ASSERT_NE(s_module, nullptr);
        ASSERT_EQ(s_entries.HaveRadio(), 1) << "the emulated radio did not open";
        ASSERT_EQ(s_entries.GetRadioModule(), 2);
        tone = std::make_unique<TonePlayer>(ToneInto, ToneRate, ToneHz);
        ASSERT_EQ(tone->Error(), "");
        heard = std::make_unique<Recorder>(SpeakersHeard, HeardRate);
        ASSERT_EQ(heard->Error(), "");
    }

    void TearDown() override { s_entries.SetMode(0); }

    void Record(std::chrono::milliseconds duration) { ASSERT_TRUE(heard->Record(duration)) << heard->Error(); }

    const Recording& Heard() const { return heard->Taken(); }
    std::size_t Now() const { return Heard().samples.size(); }

    static inline ModuleHandle s_module = nullptr;
    static inline RadioEntryPoints s_entries;
    std::unique_ptr<TonePlayer> tone;
    std::unique_ptr<Recorder> heard;
};

TEST_F(RadioSound, TheToneComesOutAtItsPitchSoonAfterItGoesIn)
{
    s_entries.SetMode(1);
    Record(300ms);
    const std::size_t toneOn = Now();
    tone->ToneOn();
    Record(1000ms);
    ASSERT_EQ(tone->Error(), "");

    EXPECT_LT(Heard().Peak(0, toneOn), Audible) << "sound came out before the tone went in";
    const std::optional<std::size_t> onset = Heard().FirstReaching(toneOn, Audible);
    ASSERT_TRUE(onset) << "the tone never came out";
    const std::size_t steady = *onset + Heard().FramesIn(100ms);
    EXPECT_NEAR(Heard().PitchHz(steady, Now()), ToneHz, ToneHz * 0.005);
    EXPECT_GT(Heard().Peak(steady, Now()), 12000) << "the tone came out weakened";

    ASSERT_TRUE(tone->ToneStarted());
    const auto latency = std::chrono::duration_cast<std::chrono::microseconds>(Heard().ArrivalOf(*onset) - *tone->ToneStarted());
    std::printf("loop latency: %.1f ms\n", latency.count() / 1000.0);
    RecordProperty("LoopLatencyMs", static_cast<int>(latency.count() / 1000));
    EXPECT_GT(latency, 0ms);
    EXPECT_LT(latency, 100ms);
}

TEST_F(RadioSound, OffSilencesTheLoopAndOnBringsItBack)
{
    tone->ToneOn();
    s_entries.SetMode(1);
    Record(500ms);
    ASSERT_GE(Heard().Peak(Now() - Heard().FramesIn(200ms), Now()), Audible) << "the tone never came out";

    s_entries.SetMode(0);
    const std::size_t off = Now();
    Record(400ms);
    EXPECT_LT(Heard().Peak(off + Heard().FramesIn(100ms), Now()), Audible) << "sound still comes out while off";

    s_entries.SetMode(1);
    const std::size_t on = Now();
    Record(400ms);
    const std::size_t steady = on + Heard().FramesIn(150ms);
    EXPECT_GE(Heard().Peak(steady, Now()), Audible) << "the sound did not come back";
    // The pitch is read from the sound's return on, as at the first start:
    // a window that opens on the return itself reads its edge as pitch.
    const std::optional<std::size_t> back = Heard().FirstReaching(on, Audible);
    ASSERT_TRUE(back) << "the sound did not come back";
    EXPECT_LT(*back - on, Heard().FramesIn(250ms)) << "the sound came back late";
    EXPECT_NEAR(Heard().PitchHz(*back + Heard().FramesIn(100ms), Now()), ToneHz, ToneHz * 0.005);
    ASSERT_EQ(tone->Error(), "");
}

} // namespace
