/*
 * Tests the sound loop. A pump moves one period at a time from a capture stream to a playback
 * stream, and is checked against scripted streams that return frame counts or errors. An ALSA loop
 * is run on null devices. The capture card belonging to a radio node is looked up in a fake sysfs
 * tree. ScriptedStream stamps each successful transfer with its number, so what playback saw shows
 * which captured period went where.
 */
#include "sound/SoundCard.h"
#include "sound/SoundPath.h"
#include "sound/SoundPump.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <deque>
#include <filesystem>
#include <fstream>
#include <thread>

#include <unistd.h>

using namespace std::chrono_literals;

namespace {

constexpr std::size_t Period = 4;
constexpr unsigned Channels = 2;

// A stream that answers each Transfer with the next scripted result: a
// frame count (capture frames carry their period's number) or an error.
class ScriptedStream : public PcmStream {
public:
    explicit ScriptedStream(std::deque<long> script) : m_script(std::move(script)) {}

    long Transfer(std::int16_t* frames, std::size_t count) override
    {
        // Running out of script reads as a device that went away, so a pump that asks for more
        // transfers than scripted fails rather than blocking.
        if (m_script.empty())
            return -ENODEV;
        const long result = m_script.front();
        m_script.pop_front();
        if (result > 0) {
            ++m_transfers;
            // Only the frames the result claims are recorded, capped at the count asked for. Each
            // frame is Channels samples, so Period 4 records 8 values.
            for (std::size_t i = 0; i < std::min<std::size_t>(count, result) * Channels; ++i) {
                m_seen.push_back(frames[i]);
                // Only positive results advance m_transfers, so the second successful capture is
                // stamped 2 even after an error in between.
                frames[i] = static_cast<std::int16_t>(m_transfers);
            }
        }
        return result;
    }

    int Recover(int error) override
    {
        m_recovered.push_back(error);
        // Every error but -ENODEV is reported recovered. -ENODEV stays fatal, so the pump can tell
        // a lost device from an xrun.
        return error == -ENODEV ? error : 0;
    }

    std::deque<long> m_script;
    std::vector<std::int16_t> m_seen;
    std::vector<int> m_recovered;
    int m_transfers = 0;
};

std::vector<std::int16_t> Samples(std::int16_t value, std::size_t frames)
{
    return std::vector<std::int16_t>(frames * Channels, value);
}

std::vector<std::int16_t> Joined(std::initializer_list<std::vector<std::int16_t>> parts)
{
    std::vector<std::int16_t> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

TEST(SoundPumpTest, OverrunLosesOnePeriodAndGoesOn)
{
    // The -EPIPE is the overrun. Its period is never played, so playback needs only two results
    // for three calls, and period 2 follows period 1 directly.
    ScriptedStream capture({Period, -EPIPE, Period});
    ScriptedStream playback({Period, Period});
    SoundPump pump(capture, playback, Period, Channels);
    EXPECT_TRUE(pump.MoveOnePeriod());
    EXPECT_TRUE(pump.MoveOnePeriod());
    EXPECT_TRUE(pump.MoveOnePeriod());
    EXPECT_EQ(pump.Overruns(), 1u);
    EXPECT_EQ(capture.m_recovered, std::vector<int>{-EPIPE});
    EXPECT_EQ(playback.m_seen, Joined({Samples(1, Period), Samples(2, Period)}));
}

TEST(SoundPumpTest, UnderrunIsFilledWithSilenceBeforeThePeriodIsPlayedAgain)
{
    ScriptedStream capture({Period, Period});
    // The first period goes half through, then the output has run dry.
    ScriptedStream playback({Period / 2, -EPIPE, Period, Period / 2, Period});
    SoundPump pump(capture, playback, Period, Channels);
    EXPECT_TRUE(pump.MoveOnePeriod());
    EXPECT_TRUE(pump.MoveOnePeriod());
    EXPECT_EQ(pump.Underruns(), 1u);
    EXPECT_EQ(playback.m_recovered, std::vector<int>{-EPIPE});
    // The half-written period 1 comes first, then a whole period of zeros, then the other half of
    // period 1, then period 2.
    EXPECT_EQ(playback.m_seen,
              Joined({Samples(1, Period / 2), Samples(0, Period), Samples(1, Period / 2), Samples(2, Period)}));
}

// The recording gets what was captured, before any conversion, and the
// output gets it too.
TEST(SoundPumpTest, FeedsTheTapWhatItCaptures)
{
    ScriptedStream capture({Period, -EPIPE, Period});
    ScriptedStream playback({Period, Period});
    SoundTap tap(16);
    tap.Open();
    // The tap holds 16 frames, more than the two periods that get captured.
    SoundPump pump(capture, playback, Period, Channels, nullptr, &tap);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(pump.MoveOnePeriod());
    std::vector<std::int16_t> taken(16 * Channels);
    // Asked for 16 frames, Take returns 8: two periods of 4. The lost overrun period never reaches
    // the tap.
    ASSERT_EQ(tap.Take(taken.data(), 16), 2 * Period);
    // Drops the unfilled part of the buffer so it compares with the two stamped periods.
    taken.resize(2 * Period * Channels);
    EXPECT_EQ(taken, Joined({Samples(1, Period), Samples(2, Period)}));
    EXPECT_EQ(playback.m_seen, taken);
}

TEST(SoundPumpTest, DeviceThatWentAwayEndsTheLoop)
{
    ScriptedStream goneCapture({-ENODEV});
    ScriptedStream playback({Period});
    EXPECT_FALSE(SoundPump(goneCapture, playback, Period, Channels).MoveOnePeriod());

    ScriptedStream capture({Period});
    // A playback stream that accepts zero frames also ends the loop instead of retrying.
    ScriptedStream stuck({0});
    EXPECT_FALSE(SoundPump(capture, stuck, Period, Channels).MoveOnePeriod());
}

// ALSA's "null" devices need no sound card: the loop opens both, runs and
// stops when told.
TEST(AlsaSoundLoopTest, RunsUntilStopped)
{
    const std::unique_ptr<SoundPath> loop = MakeAlsaSoundLoop("null", "null");
    loop->Start();
    std::this_thread::sleep_for(50ms);
    EXPECT_TRUE(loop->Running());
    loop->Stop();
    EXPECT_FALSE(loop->Running());

    const std::unique_ptr<SoundPath> missing = MakeAlsaSoundLoop("hw:NoSuchCard", "null");
    missing->Start();
    // Polls for up to 200 × 5 ms, one second, for the loop to stop by itself.
    for (int i = 0; i < 200 && missing->Running(); ++i)
        std::this_thread::sleep_for(5ms);
    EXPECT_FALSE(missing->Running()) << "a capture device that does not open ends the loop";
}

// A sysfs tree in a temporary folder: a USB radio whose sound card sits on
// another interface of the same USB device, and a card elsewhere.
class SoundCardTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The process id in the folder name keeps test processes running at the same time apart.
        // The remove_all clears anything left from an earlier run.
        m_root = std::filesystem::temp_directory_path() / ("SoundCardTest" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_root);
        const auto usb = m_root / "devices/pci0000:00/usb1/1-2";
        Folder(usb);
        std::ofstream(usb / "idVendor") << "10c4\n";
        Folder(usb / "1-2:1.0");
        Folder(usb / "1-2:1.1");
        Folder(m_root / "devices/pci0000:00/hda");

        Folder(m_root / "class/video4linux/radio0");
        // radio0 sits on interface 1.0 of USB device 1-2, and card 1 on interface 1.1 of it.
        // radio1 points at the hda device, which is not under any USB device.
        Link(usb / "1-2:1.0", m_root / "class/video4linux/radio0/device");
        Folder(m_root / "class/video4linux/radio1");
        Link(m_root / "devices/pci0000:00/hda", m_root / "class/video4linux/radio1/device");

        Card(0, m_root / "devices/pci0000:00/hda", "PCH", true);
        Card(1, usb / "1-2:1.1", "Radio", true);

        Folder(m_root / "dev");
        std::ofstream(m_root / "dev/radio0").put('\n');
        std::ofstream(m_root / "dev/radio1").put('\n');
    }

    void TearDown() override { std::filesystem::remove_all(m_root); }

    void Folder(const std::filesystem::path& path) { std::filesystem::create_directories(path); }
    void Link(const std::filesystem::path& target, const std::filesystem::path& link)
    {
        std::filesystem::create_directory_symlink(target, link);
    }

    // Every card gets a playback node, D0p. The capture node, D0c, exists only when capture is
    // set, which is what the lookup needs.
    void Card(int number, const std::filesystem::path& device, const std::string& id, bool capture)
    {
        const auto card = m_root / ("class/sound/card" + std::to_string(number));
        Folder(card);
        Link(device, card / "device");
        std::ofstream(card / "id") << id << '\n';
        Folder(m_root / ("class/sound/pcmC" + std::to_string(number) + "D0p"));
        if (capture)
            Folder(m_root / ("class/sound/pcmC" + std::to_string(number) + "D0c"));
    }

    std::string Node(const char* name) { return (m_root / "dev" / name).string(); }

    std::filesystem::path m_root;
};

TEST_F(SoundCardTest, TheCardUnderTheRadiosUsbDeviceCarriesItsSound)
{
    // The answer is built from card 1's id and device 0, not from the card number.
    EXPECT_EQ(CaptureDeviceOfRadio(Node("radio0"), m_root.string()), "plughw:CARD=Radio,DEV=0");
}

TEST_F(SoundCardTest, RadioNotOnUsbOrWithoutCaptureHasNoLoop)
{
    EXPECT_EQ(CaptureDeviceOfRadio(Node("radio1"), m_root.string()), "");
    // Without card 1's capture node, radio0 no longer has a loop, even though its card is still
    // found.
    std::filesystem::remove(m_root / "class/sound/pcmC1D0c");
    EXPECT_EQ(CaptureDeviceOfRadio(Node("radio0"), m_root.string()), "");
    // radio9 has no node under dev, so the lookup yields an empty string as well.
    EXPECT_EQ(CaptureDeviceOfRadio(Node("radio9"), m_root.string()), "");
}

}
