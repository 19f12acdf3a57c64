#include "sdr/CapturedSound.h"
#include "sdr/SdrReceiver.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <random>
#include <thread>

using namespace std::chrono_literals;

namespace {

constexpr unsigned Rate = 2'048'000;
constexpr double Offset = 250'000;
constexpr double PilotHz = 19'000;
constexpr double StationHz = 99'700'000;

struct Transmission {
    double left;
    double right;
    double toneHz;
    bool pilot;
    // Of the carrier's amplitude; the carrier is a quarter of full scale.
    double noise;
};

// 1.5 s of a station as a dongle tuned 250 kHz below it receives it:
// the broadcast multiplex (sum, difference on sin 2φ, pilot sin φ),
// frequency-modulated with 75 kHz for 1.0, noise added, quantised to 8 bits.
std::vector<std::uint8_t> Broadcast(const Transmission& station, double seconds = 1.5)
{
    std::mt19937 random(1);
    std::normal_distribution<double> noise(0, station.noise * 0.25 * 127.5 / std::sqrt(2.0));
    const auto count = static_cast<std::size_t>(seconds * Rate);
    std::vector<std::uint8_t> bytes(2 * count);
    double phase = 0;
    for (std::size_t n = 0; n < count; ++n) {
        const double t = static_cast<double>(n) / Rate;
        const double tone = std::sin(2 * M_PI * station.toneHz * t);
        const double left = station.left * tone;
        const double right = station.right * tone;
        const double pilot = 2 * M_PI * PilotHz * t;
        double multiplex = 0.45 * (left + right);
        if (station.pilot)
            multiplex += 0.45 * (left - right) * std::sin(2 * pilot) + 0.1 * std::sin(pilot);
        phase += 2 * M_PI * (Offset + 75'000 * multiplex) / Rate;
        const double i = 0.25 * 127.5 * std::cos(phase) + noise(random);
        const double q = 0.25 * 127.5 * std::sin(phase) + noise(random);
        bytes[2 * n] = static_cast<std::uint8_t>(std::clamp(std::lround(127.5 + i), 0l, 255l));
        bytes[2 * n + 1] = static_cast<std::uint8_t>(std::clamp(std::lround(127.5 + q), 0l, 255l));
    }
    return bytes;
}

// Plays a recording round and round, as fast as the receiver takes it,
// and remembers the centre it is tuned to.
class LoopedSource : public IqSource {
public:
    explicit LoopedSource(std::vector<std::uint8_t> bytes) : m_bytes(std::move(bytes)) {}

    bool Open() override
    {
        m_open = m_present.load();
        return m_open;
    }
    void Close() override { m_open = false; }
    bool IsOpen() const override { return m_open; }
    void SetCenter(std::uint32_t hertz) override { m_center = hertz; }
    void SetSampleRate(std::uint32_t) override {}
    void SetPpm(int) override {}
    std::string Error() const override { return m_present ? "" : "gone"; }
    void Cancel() override { m_cancel = true; }

    bool Stream(const Sink& sink) override
    {
        constexpr std::size_t Chunk = 16384;
        std::size_t sent = 0;
        while (!m_cancel.exchange(false)) {
            if (m_dropAfter && sent >= m_dropAfter)
                return false;
            const std::size_t at = sent % (m_bytes.size() - m_bytes.size() % Chunk);
            sink(m_bytes.data() + at, Chunk);
            sent += Chunk;
        }
        return true;
    }

    std::atomic<bool> m_present{true};
    std::atomic<std::size_t> m_dropAfter{0};
    std::atomic<std::uint32_t> m_center{0};

private:
    std::vector<std::uint8_t> m_bytes;
    std::atomic<bool> m_open{false};
    std::atomic<bool> m_cancel{false};
};

// A dongle whose reader fell behind: it takes its samples at the rate, and
// after the first fifth of a second they arrive 300 ms after they were
// taken. Each sample is of the centre the dongle was tuned to when it was
// taken: the first recording before the first retune, the second after.
class LateSource : public IqSource {
public:
    LateSource(std::vector<std::uint8_t> before, std::vector<std::uint8_t> after)
        : m_before(std::move(before)), m_after(std::move(after))
    {
    }

    bool Open() override { return true; }
    void Close() override {}
    bool IsOpen() const override { return true; }
    void SetCenter(std::uint32_t) override
    {
        if (m_streaming && m_retunedAt == NotYet)
            m_retunedAt = static_cast<std::size_t>(Seconds(Clock::now() - m_start) * Rate);
    }
    void SetSampleRate(std::uint32_t) override {}
    void SetPpm(int) override {}
    std::string Error() const override { return {}; }
    void Cancel() override { m_cancel = true; }

    bool Stream(const Sink& sink) override
    {
        constexpr std::size_t Chunk = 8192;
        std::vector<std::uint8_t> bytes(2 * Chunk);
        m_start = Clock::now();
        m_streaming = true;
        for (std::size_t first = 0; !m_cancel; first += Chunk) {
            const double taken = static_cast<double>(first + Chunk) / Rate;
            std::this_thread::sleep_until(m_start + Duration(taken + (taken > 0.2 ? 0.3 : 0)));
            for (std::size_t n = first; n < first + Chunk; ++n) {
                const std::vector<std::uint8_t>& from = n < m_retunedAt ? m_before : m_after;
                const std::size_t at = 2 * n % from.size();
                bytes[2 * (n - first)] = from[at];
                bytes[2 * (n - first) + 1] = from[at + 1];
            }
            sink(bytes.data(), bytes.size());
        }
        return true;
    }

private:
    using Clock = std::chrono::steady_clock;
    using Duration = std::chrono::duration<double>;
    static constexpr std::size_t NotYet = ~std::size_t(0);
    static double Seconds(Clock::duration span) { return std::chrono::duration<double>(span).count(); }

    std::vector<std::uint8_t> m_before;
    std::vector<std::uint8_t> m_after;
    std::atomic<bool> m_cancel{false};
    std::atomic<bool> m_streaming{false};
    std::atomic<std::size_t> m_retunedAt{NotYet};
    Clock::time_point m_start;
};

struct Sound {
    std::vector<double> left;
    std::vector<double> right;
};

double Power(const std::vector<double>& samples)
{
    double total = 0;
    for (const double sample : samples)
        total += sample * sample;
    return total / static_cast<double>(samples.size());
}

// The frequency of the tone from its rising zero crossings, interpolated
// between samples.
double ToneHz(const std::vector<double>& samples)
{
    double first = -1;
    double last = -1;
    unsigned crossings = 0;
    for (std::size_t n = 1; n < samples.size(); ++n) {
        if (samples[n - 1] < 0 && samples[n] >= 0) {
            const double at = static_cast<double>(n - 1) + samples[n - 1] / (samples[n - 1] - samples[n]);
            if (first < 0)
                first = at;
            else
                ++crossings;
            last = at;
        }
    }
    return crossings * static_cast<double>(StereoDecoder::OutputRate) / (last - first);
}

class SdrReceiverTest : public testing::Test {
protected:
    void Receive(const Transmission& station)
    {
        auto source = std::make_unique<LoopedSource>(Broadcast(station));
        m_source = source.get();
        auto output = std::make_unique<CapturedSound>();
        m_output = output.get();
        m_receiver = std::make_unique<SdrReceiver>(std::move(source), std::move(output), ReceiverSettings{});
        m_receiver->Tune(static_cast<std::uint32_t>(StationHz));
        m_receiver->Start();
    }

    // The last half second of a second of sound, in -1..1.
    Sound Listen()
    {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (m_output->Frames() < StereoDecoder::OutputRate && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(10ms);
        const std::vector<std::int16_t> samples = m_output->Samples();
        Sound sound;
        for (std::size_t n = samples.size() / 2 - StereoDecoder::OutputRate / 2; n < samples.size() / 2; ++n) {
            sound.left.push_back(samples[2 * n] / 32768.0);
            sound.right.push_back(samples[2 * n + 1] / 32768.0);
        }
        return sound;
    }

    LoopedSource* m_source = nullptr;
    CapturedSound* m_output = nullptr;
    std::unique_ptr<SdrReceiver> m_receiver;
};

TEST_F(SdrReceiverTest, StereoStationPlaysTheToneOnItsChannelOnly)
{
    Receive({0.75, 0.0, 1000, true, 0.01});
    const Sound sound = Listen();
    ASSERT_GE(sound.left.size(), StereoDecoder::OutputRate / 2);
    EXPECT_NEAR(ToneHz(sound.left), 1000, 1);
    const double separationDb = 10 * std::log10(Power(sound.left) / Power(sound.right));
    EXPECT_GE(separationDb, 30);
    // 0.75 of full deviation, 0.9 of it as the sum and difference carry it,
    // 50 us of de-emphasis at 1 kHz.
    EXPECT_NEAR(std::sqrt(2 * Power(sound.left)), 0.75 * 0.9 / std::hypot(1.0, 2 * M_PI * 1000 * 50e-6), 0.03);
    EXPECT_TRUE(m_receiver->Stereo());
    EXPECT_GE(m_receiver->SnrDb(), 30);
    EXPECT_EQ(m_source->m_center, StationHz - Offset);
}

TEST_F(SdrReceiverTest, MonoStationWithoutPilotPlaysTheSameOnBothChannels)
{
    Receive({0.6, 0.6, 2000, false, 0.01});
    const Sound sound = Listen();
    ASSERT_FALSE(sound.left.empty());
    EXPECT_NEAR(ToneHz(sound.left), 2000, 1);
    // 0.6 of full deviation, 0.9 of it as the sum carries it, 50 us of
    // de-emphasis at 2 kHz.
    EXPECT_NEAR(std::sqrt(2 * Power(sound.left)), 0.6 * 0.9 / std::hypot(1.0, 2 * M_PI * 2000 * 50e-6), 0.02);
    std::vector<double> difference;
    for (std::size_t n = 0; n < sound.left.size(); ++n)
        difference.push_back(sound.left[n] - sound.right[n]);
    EXPECT_LT(Power(difference), 1e-6 * Power(sound.left));
    EXPECT_FALSE(m_receiver->Stereo());
    EXPECT_TRUE(m_receiver->Confirmed());
}

// Between stations there is only noise: it is not played, and it is not
// taken for a station.
TEST_F(SdrReceiverTest, NoiseIsMutedAndNotConfirmed)
{
    Receive({0.0, 0.0, 1000, false, 1e6});
    const Sound sound = Listen();
    ASSERT_FALSE(sound.left.empty());
    EXPECT_LT(Power(sound.left), 1e-8);
    EXPECT_LT(m_receiver->SnrDb(), 3);
    EXPECT_FALSE(m_receiver->Confirmed());
    EXPECT_FALSE(m_receiver->Stereo());
}

// A weaker station reads lower: the meter orders stations by their ratio.
TEST_F(SdrReceiverTest, SignalFallsWithTheCarrierToNoiseRatio)
{
    std::vector<double> readings;
    for (const double noise : {0.01, 0.1, 0.3}) {
        Receive({0.5, 0.5, 1000, true, noise});
        Listen();
        readings.push_back(m_receiver->SnrDb());
        m_receiver->Stop();
    }
    EXPECT_GT(readings[0], readings[1] + 5);
    EXPECT_GT(readings[1], readings[2] + 5);
}

TEST_F(SdrReceiverTest, StopEndsTheStreamAndALostSourceComesBackOnRetry)
{
    Receive({0.5, 0.5, 1000, true, 0.01});
    Listen();
    const auto stopping = std::chrono::steady_clock::now();
    m_receiver->Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - stopping, 50ms);
    EXPECT_GE(m_output->Closes(), 1u);
    EXPECT_FALSE(m_receiver->Lost());

    m_source->m_dropAfter = 16384 * 8;
    m_receiver->Start();
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!m_receiver->Lost() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(5ms);
    ASSERT_TRUE(m_receiver->Lost());
    EXPECT_FALSE(m_receiver->Stereo());

    m_source->m_dropAfter = 0;
    m_receiver->Retry();
    EXPECT_FALSE(m_receiver->Lost());
    const std::size_t before = m_output->Frames();
    while (m_output->Frames() < before + 4800 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(5ms);
    EXPECT_GE(m_output->Frames(), before + 4800);
}

// A reader behind its stream still has samples of the old frequency to come
// after a retune: a look at the new span sees the station there, not the
// noise the dongle heard before.
TEST(SdrReceiverBehindTest, ALookAtANewSpanSkipsWhatWasTakenBeforeTheRetune)
{
    std::mt19937 random(2);
    std::normal_distribution<double> noise(0, 8);
    std::vector<std::uint8_t> quiet(2 * Rate / 4);
    for (std::uint8_t& byte : quiet)
        byte = static_cast<std::uint8_t>(std::clamp(std::lround(127.5 + noise(random)), 0l, 255l));
    SdrReceiver receiver(std::make_unique<LateSource>(std::move(quiet), Broadcast({0.5, 0.5, 1000, true, 0.01}, 0.25)),
                         std::make_unique<CapturedSound>(), ReceiverSettings{});
    receiver.Start();
    std::this_thread::sleep_for(600ms);

    const auto center = static_cast<std::uint32_t>(StationHz - Offset);
    receiver.Survey(center, {static_cast<std::uint32_t>(StationHz)});
    SurveyReading reading;
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!receiver.TakeSurvey(reading) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(5ms);
    ASSERT_EQ(reading.snrDb.size(), 1u);
    EXPECT_GE(reading.snrDb[0], 30);
}

}
