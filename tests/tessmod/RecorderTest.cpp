#include "FileSizeLimit.h"
#include "sound/Recorder.h"
#include "sound/SoundTap.h"

#include <gtest/gtest.h>

#include <opusfile.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

using namespace std::chrono_literals;

namespace {

constexpr unsigned Channels = SoundTap::Channels;

// A tone on both channels, as the sound's thread feeds it.
std::vector<std::int16_t> Tone(double hz, unsigned rate, double seconds)
{
    const std::size_t frames = static_cast<std::size_t>(std::lround(rate * seconds));
    std::vector<std::int16_t> samples(frames * Channels);
    for (std::size_t i = 0; i < frames; ++i) {
        const auto value = static_cast<std::int16_t>(std::lround(8000 * std::sin(2 * std::numbers::pi * hz * i / rate)));
        samples[i * Channels] = value;
        samples[i * Channels + 1] = value;
    }
    return samples;
}

// Feeds in 10 ms blocks at the pace of a sound card, as the sound loop does.
void FeedPaced(SoundTap& tap, const std::vector<std::int16_t>& samples, unsigned rate)
{
    const std::size_t block = rate / 100;
    for (std::size_t at = 0; at < samples.size() / Channels; at += block) {
        tap.Feed(&samples[at * Channels], std::min(block, samples.size() / Channels - at));
        std::this_thread::sleep_for(1ms);
    }
}

struct Decoded {
    int error = 0;
    std::vector<float> left;
    int links = 0;
};

// What any Opus player would play of the file: 48 kHz, pre-skip and the
// end trimmed as the granule positions say.
Decoded Decode(const std::filesystem::path& path)
{
    Decoded decoded;
    OggOpusFile* file = op_open_file(path.c_str(), &decoded.error);
    if (!file)
        return decoded;
    decoded.links = op_link_count(file);
    std::vector<float> block(11520);
    for (;;) {
        const int frames = op_read_float_stereo(file, block.data(), static_cast<int>(block.size()));
        if (frames < 0)
            decoded.error = frames;
        if (frames <= 0)
            break;
        for (int i = 0; i < frames; ++i)
            decoded.left.push_back(block[static_cast<std::size_t>(i) * 2]);
    }
    op_free(file);
    return decoded;
}

// The tone's frequency from its rising zero crossings, interpolated, away
// from the ends where the codec fades in.
double Pitch(const std::vector<float>& samples, unsigned rate)
{
    double first = -1;
    double last = -1;
    int crossings = 0;
    for (std::size_t i = rate / 10; i + 1 < samples.size() - rate / 10; ++i) {
        if (samples[i] < 0 && samples[i + 1] >= 0) {
            const double at = i + samples[i] / (samples[i] - samples[i + 1]);
            if (first < 0)
                first = at;
            else
                ++crossings;
            last = at;
        }
    }
    return crossings > 0 ? crossings * rate / (last - first) : 0;
}

std::string Tag(const OpusTags* tags, const char* name)
{
    const char* value = opus_tags_query(tags, name, 0);
    return value ? value : "";
}

class RecorderTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_folder = std::filesystem::temp_directory_path() / ("RecorderTest" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    RecordingTags Tags() const { return {.title = "Radio Zürich", .frequency = 9850, .date = "2026-12-13T10:00:00", .comment = {}}; }

    std::filesystem::path m_folder;
    SoundTap m_tap;
    Recorder m_recorder{m_tap};
};

// The sound card's rate is the tap's: a radio whose card runs at 44.1 kHz
// is recorded at its pitch and length as well.
class RecorderRateTest : public RecorderTest, public testing::WithParamInterface<unsigned> {};

TEST_P(RecorderRateTest, ToneComesBackAtItsPitchAndLength)
{
    const unsigned rate = GetParam();
    m_tap.SetRate(rate);
    const auto path = m_folder / "tone.opus";
    ASSERT_EQ(m_recorder.Start(path, Tags()), 0);
    EXPECT_TRUE(m_recorder.Running());
    FeedPaced(m_tap, Tone(1000, rate, 3.0), rate);
    EXPECT_TRUE(m_recorder.Stop());
    EXPECT_FALSE(m_recorder.Running());
    EXPECT_EQ(m_recorder.TakeMessage(), "");
    EXPECT_NEAR(m_recorder.Seconds(), 3.0, 0.001);
    EXPECT_EQ(m_recorder.Bytes(), std::filesystem::file_size(path));
    // About 128 kbit/s: 48 kB for three seconds.
    EXPECT_NEAR(static_cast<double>(m_recorder.Bytes()), 48'000, 12'000);

    const Decoded decoded = Decode(path);
    ASSERT_EQ(decoded.error, 0);
    EXPECT_NEAR(decoded.left.size() / 48000.0, 3.0, 0.050);
    EXPECT_NEAR(Pitch(decoded.left, 48000), 1000, 1);
}

INSTANTIATE_TEST_SUITE_P(Rates, RecorderRateTest, testing::Values(48000u, 44100u));

TEST_F(RecorderTest, TagsReadBackAndRadioTextStartsALinkOfItsOwn)
{
    m_tap.SetRate(48000);
    const auto path = m_folder / "tags.opus";
    ASSERT_EQ(m_recorder.Start(path, Tags()), 0);
    const std::vector<std::int16_t> tone = Tone(440, 48000, 0.5);
    FeedPaced(m_tap, tone, 48000);
    std::this_thread::sleep_for(100ms);
    m_recorder.Annotate("Now: the evening concert");
    FeedPaced(m_tap, tone, 48000);
    ASSERT_TRUE(m_recorder.Stop());

    int error = 0;
    OggOpusFile* file = op_open_file(path.c_str(), &error);
    ASSERT_NE(file, nullptr) << error;
    ASSERT_EQ(op_link_count(file), 2);
    const OpusTags* first = op_tags(file, 0);
    EXPECT_EQ(Tag(first, "TITLE"), "Radio Zürich");
    EXPECT_EQ(Tag(first, "FREQUENCY"), "98.50 MHz");
    EXPECT_EQ(Tag(first, "DATE"), "2026-12-13T10:00:00");
    EXPECT_EQ(Tag(first, "COMMENT"), "");
    const OpusTags* second = op_tags(file, 1);
    EXPECT_EQ(Tag(second, "TITLE"), "Radio Zürich");
    EXPECT_EQ(Tag(second, "COMMENT"), "Now: the evening concert");
    EXPECT_NEAR(op_pcm_total(file, -1) / 48000.0, 1.0, 0.050);
    op_free(file);
}

// A disk that fills up mid-way: the recording ends by itself, says so once,
// and leaves a file that plays to where the disk was full.
TEST_F(RecorderTest, FullDiskEndsWithAReadableFileAndTheMessageOnce)
{
    m_tap.SetRate(48000);
    const auto path = m_folder / "full.opus";
    const std::vector<std::int16_t> tone = Tone(1000, 48000, 6.0);
    {
        const FileSizeLimit limit(40'000);
        ASSERT_EQ(m_recorder.Start(path, Tags()), 0);
        FeedPaced(m_tap, tone, 48000);
        for (int i = 0; i < 100 && m_recorder.Running(); ++i)
            std::this_thread::sleep_for(10ms);
    }
    EXPECT_FALSE(m_recorder.Running());
    EXPECT_EQ(m_recorder.TakeMessage(), "stopped: disk full");
    EXPECT_EQ(m_recorder.TakeMessage(), "");
    EXPECT_FALSE(m_recorder.Stop()) << "it had ended by itself";
    EXPECT_LE(std::filesystem::file_size(path), 40'000u);
    EXPECT_EQ(m_recorder.Bytes(), std::filesystem::file_size(path));

    const Decoded decoded = Decode(path);
    ASSERT_EQ(decoded.error, 0);
    EXPECT_GT(decoded.left.size(), 48000u) << "more than a second fitted";
    EXPECT_LT(decoded.left.size(), 6u * 48000u);
    EXPECT_NEAR(Pitch(decoded.left, 48000), 1000, 1);

    // The next recording starts afresh, on a disk with room again.
    const auto next = m_folder / "next.opus";
    ASSERT_EQ(m_recorder.Start(next, Tags()), 0);
    EXPECT_TRUE(m_recorder.Stop());
    EXPECT_EQ(m_recorder.TakeMessage(), "");
    EXPECT_EQ(Decode(next).error, 0);
}

TEST_F(RecorderTest, FileThatCannotBeMadeIsRefusedAndNothingIsLeft)
{
    const auto existing = m_folder / "existing.opus";
    std::ofstream(existing) << "kept";
    const auto notAFolder = m_folder / "file";
    std::ofstream(notAFolder) << "x";

    EXPECT_EQ(m_recorder.Start(existing, Tags()), EEXIST);
    EXPECT_EQ(m_recorder.Start(notAFolder / "r.opus", Tags()), ENOTDIR);
    EXPECT_EQ(m_recorder.Start(m_folder, Tags()), EEXIST);
    {
        // Not even the headers fit.
        const FileSizeLimit limit(100);
        EXPECT_EQ(m_recorder.Start(m_folder / "tiny.opus", Tags()), EFBIG);
    }
    EXPECT_FALSE(m_recorder.Running());
    EXPECT_FALSE(std::filesystem::exists(m_folder / "tiny.opus"));
    std::ifstream in(existing);
    std::string kept;
    in >> kept;
    EXPECT_EQ(kept, "kept");
}

// The sound's thread is never held up: a tap the recorder does not empty
// keeps what fits, drops the rest and counts it.
TEST(SoundTapTest, FullTapDropsTheNewestAndCountsThem)
{
    SoundTap tap(8);
    const std::vector<std::int16_t> fed = {1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6};
    tap.Feed(fed.data(), 6);
    EXPECT_EQ(tap.Dropped(), 0u);
    std::vector<std::int16_t> taken(16 * Channels);
    EXPECT_EQ(tap.Take(taken.data(), 16), 0u) << "closed: nothing kept";

    tap.Open();
    tap.Feed(fed.data(), 6);
    EXPECT_EQ(tap.Take(taken.data(), 4), 4u);
    tap.Feed(fed.data(), 4);
    EXPECT_EQ(tap.Dropped(), 0u);
    tap.Feed(fed.data(), 6);
    EXPECT_EQ(tap.Dropped(), 4u);
    ASSERT_EQ(tap.Take(taken.data(), 16), 8u);
    // The ring wrapped: 5 and 6 of the first, 1 to 4, then what fitted.
    EXPECT_EQ(std::vector<std::int16_t>(taken.begin(), taken.begin() + 16),
              (std::vector<std::int16_t>{5, 5, 6, 6, 1, 1, 2, 2, 3, 3, 4, 4, 1, 1, 2, 2}));

    tap.Close();
    tap.Feed(fed.data(), 6);
    EXPECT_EQ(tap.Take(taken.data(), 16), 0u);
}

}
