// The radio module's sound loop on snd-aloop, with the tuner on the
// kernel's emulated radio: one loopback cable stands for the radio's USB
// sound card, another for the speakers. A tone played into the first comes
// out of the second at its own pitch while the tuner is on, and nothing
// comes out while it is off.
//
// snd-aloop joins its two devices crosswise: what is played on
// Loopback,0,N is captured on Loopback,1,N. The tone is played at 44.1 kHz
// and the speakers are heard at 48 kHz, so ALSA's rate conversion is part
// of what is checked; on the one-rate cables (below) the module's own. A recording of the loop's sound comes back from
// its file at the tone's pitch and length, and the speakers hear no gap
// meanwhile.

#include "ModuleLoader.h"
#include "RadioModuleApi.h"
#include "SoundProbe.h"
#include "SuiteApplication.h"

#include <gtest/gtest.h>

#include <opusfile.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using namespace std::chrono_literals;

namespace {

// The two cables and the rates their test ends run at. A snd-aloop cable
// runs at the rate its playing end was set up with: on the one-rate cables
// the tone's end takes 96 kHz first, so the radio's card, named without
// ALSA's plug layer, can only capture at 96 kHz where the loop asks for
// 48 kHz, and the loop asks the speakers for the rate it got.
struct Cables {
    const char* toneInto;
    const char* radioSoundCard;
    const char* speakers;
    const char* speakersHeard;
    unsigned toneRate;
    unsigned heardRate;
};

constexpr Cables Converting{"plughw:Loopback,0,0", "plughw:Loopback,1,0", "plughw:Loopback,0,1", "plughw:Loopback,1,1",
                            44100, 48000};
constexpr Cables OneRate{"plughw:Loopback,0,2", "hw:Loopback,1,2", "plughw:Loopback,0,3", "plughw:Loopback,1,3", 96000,
                         96000};

// SOLVANE_TEST_CABLES=one-rate runs the suite on the one-rate cables.
const Cables& TheCables()
{
    const char* chosen = std::getenv("SOLVANE_TEST_CABLES");
    return chosen && std::string_view(chosen) == "one-rate" ? OneRate : Converting;
}

const Cables& cables = TheCables();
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
        setenv("SOLVANE_TUNER_SOUND", cables.radioSoundCard, 1);
        setenv("SOLVANE_TUNER_OUTPUT", cables.speakers, 1);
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
        tone = std::make_unique<TonePlayer>(cables.toneInto, cables.toneRate, ToneHz);
        ASSERT_EQ(tone->Error(), "");
        heard = std::make_unique<Recorder>(cables.speakersHeard, cables.heardRate);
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

// Where a burst of the tone lies in what was taken from `from` on, and how
// many of its 5 ms periods (one period of the loop; an underrun leaves one
// of silence) are silent.
struct Burst {
    std::size_t onset = 0;
    std::size_t end = 0;
    int gaps = 0;
};

std::optional<Burst> FindBurst(const Recording& taken, std::size_t from)
{
    const std::optional<std::size_t> onset = taken.FirstReaching(from, Audible);
    if (!onset)
        return std::nullopt;
    Burst burst{*onset, *onset + 1, 0};
    for (std::size_t at = *onset; at < taken.samples.size(); ++at) {
        if (std::abs(taken.samples[at]) >= Audible)
            burst.end = at + 1;
    }
    const std::size_t period = taken.FramesIn(5ms);
    for (std::size_t at = burst.onset; at + period <= burst.end; at += period)
        burst.gaps += taken.Peak(at, at + period) < Audible ? 1 : 0;
    return burst;
}

// A recording as an Opus player reads it: the first channel at Opus's
// 48 kHz, whether it read to its end, and its title.
struct OpusFileRead {
    int error = 0;
    Recording sound;
    bool whole = false;
    std::string title;
};

OpusFileRead ReadOpusFile(const std::string& path)
{
    OpusFileRead read;
    OggOpusFile* file = op_open_file(path.c_str(), &read.error);
    if (!file)
        return read;
    read.sound.rate = 48000;
    std::vector<opus_int16> block(11520);
    int frames = 0;
    while ((frames = op_read_stereo(file, block.data(), static_cast<int>(block.size()))) > 0) {
        for (int i = 0; i < frames; ++i)
            read.sound.samples.push_back(block[static_cast<std::size_t>(i) * 2]);
    }
    read.whole = frames == 0;
    const char* title = opus_tags_query(op_tags(file, -1), "TITLE", 0);
    read.title = title ? title : "";
    op_free(file);
    return read;
}

// The module encodes on a thread of its own: a second's burst of the tone
// comes back from the file at its pitch and length, and the speakers hear
// it with no more gaps than the same burst before and after the recording
// (a busy host starves the whole guest now and then), beyond the odd one a
// loaded guest gives anyway.
TEST_F(RadioSound, RecordingKeepsTheBurstAndTheLoopGoesOnWithoutAGap)
{
    s_entries.SetMode(1);
    Record(300ms);
    const auto playBurst = [&] {
        const std::size_t from = Now();
        tone->ToneFor(cables.toneRate);
        Record(1500ms);
        return FindBurst(Heard(), from);
    };
    const std::optional<Burst> before = playBurst();
    ASSERT_TRUE(before) << "the tone never came out";

    const char* const path = "/tmp/RadioSoundRecording.opus";
    std::remove(path);
    ASSERT_EQ(s_entries.StartRecording(path, "Loopback"), 1);
    const std::optional<Burst> recording = playBurst();
    std::int32_t seconds = -1;
    std::int32_t bytes = -1;
    char message[64] = "garbage";
    EXPECT_EQ(s_entries.GetRecording(&seconds, &bytes, message, sizeof message), 2);
    EXPECT_EQ(s_entries.StopRecording(), 1);
    EXPECT_EQ(s_entries.GetRecording(nullptr, nullptr, message, sizeof message), 1);
    EXPECT_STREQ(message, "") << "it ended as asked";
    EXPECT_GE(seconds, 1);
    EXPECT_GT(bytes, 0);
    ASSERT_EQ(tone->Error(), "");
    ASSERT_TRUE(recording) << "the tone never came out while recording";
    const std::optional<Burst> after = playBurst();
    ASSERT_TRUE(after) << "the tone never came out after the recording";
    std::printf("speakers: silent periods in the burst %d before, %d while recording, %d after\n", before->gaps,
                recording->gaps, after->gaps);
    EXPECT_LE(recording->gaps, std::max(before->gaps, after->gaps) + 2);

    const OpusFileRead read = ReadOpusFile(path);
    std::remove(path);
    ASSERT_EQ(read.error, 0);
    EXPECT_TRUE(read.whole) << "the file reads to its end";
    EXPECT_EQ(read.title, "Loopback");
    const Recording& decoded = read.sound;
    const std::optional<Burst> kept = FindBurst(decoded, 0);
    ASSERT_TRUE(kept) << "the file holds no tone";
    const double length = static_cast<double>(kept->end - kept->onset) / decoded.rate;
    std::printf("the file holds the 1 s burst as %.3f s\n", length);
    EXPECT_NEAR(length, 1.0, 0.050);
    EXPECT_NEAR(decoded.PitchHz(kept->onset + decoded.FramesIn(100ms), kept->end - decoded.FramesIn(100ms)), ToneHz,
                ToneHz * 0.005);
}

// A disk that fills up (a small tmpfs of the guest) ends the recording by
// itself: the module says so once, and the file plays to where it ended.
TEST_F(RadioSound, FullDiskEndsTheRecordingWithAPlayableFile)
{
    const char* const disk = std::getenv("SOLVANE_TEST_SMALL_DISK");
    ASSERT_NE(disk, nullptr) << "the guest has no small disk";
    const std::string path = std::string(disk) + "/full.opus";
    std::remove(path.c_str());
    tone->ToneOn();
    s_entries.SetMode(1);
    Record(300ms);
    ASSERT_EQ(s_entries.StartRecording(path.c_str(), "Loopback"), 1);
    char message[64] = "";
    std::int32_t state = 2;
    for (int i = 0; i < 100 && state == 2; ++i) {
        Record(100ms);
        state = s_entries.GetRecording(nullptr, nullptr, message, sizeof message);
    }
    EXPECT_EQ(state, 1) << "the recording went on with its disk full";
    EXPECT_STREQ(message, "stopped: disk full");
    s_entries.GetRecording(nullptr, nullptr, message, sizeof message);
    EXPECT_STREQ(message, "") << "it is said once";
    EXPECT_EQ(s_entries.StopRecording(), 0) << "it had ended by itself";

    const OpusFileRead read = ReadOpusFile(path);
    std::remove(path.c_str());
    ASSERT_EQ(read.error, 0);
    EXPECT_TRUE(read.whole) << "the file reads to its end";
    const double seconds = static_cast<double>(read.sound.samples.size()) / read.sound.rate;
    std::printf("the full disk kept %.2f s\n", seconds);
    EXPECT_GT(seconds, 0.5);
    EXPECT_NEAR(read.sound.PitchHz(read.sound.FramesIn(100ms), read.sound.samples.size()), ToneHz, ToneHz * 0.005);
}

} // namespace
