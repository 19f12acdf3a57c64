// How soon the SDR receiver's sound follows what reaches it: from the
// antenna to the output, from a tune to the new station, from power off to
// silence. The rtl_tcp server of the tests plays the transmitter's band in
// real time; the samples are stamped as they enter the receiver and the
// sound as it leaves for the output. The figures are printed (and kept
// as the test's properties) rather than held to their goals, which a
// loaded machine would move; the test fails where the sound does not
// follow at all, or keeps playing, or the stream runs on while off.

#include "BandRecording.h"
#include "CapturedSound.h"
#include "RtlTcpServerProcess.h"
#include "sdr/RtlTcpSource.h"
#include "sdr/SdrTuner.h"
#include "SoundMeasure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <ctime>
#include <thread>

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

constexpr double SoundRate = StereoDecoder::OutputRate;
constexpr std::int32_t Stereo = 99'700'000 / 10'000;
constexpr std::int32_t Mono = 100'300'000 / 10'000;

// The samples of another source passed on as they arrive, the time of
// each piece's entry into the receiver kept; on request, from the first
// sample of the next piece, a burst of a tone is frequency-modulated onto
// the whole span, as if every transmitter in it had started the tone at
// once.
class ToneOnTheAir : public IqSource {
public:
    static constexpr double ToneHz = 400;
    static constexpr double DeviationHz = 15'000;
    static constexpr auto Burst = 150ms;

    explicit ToneOnTheAir(std::unique_ptr<IqSource> source) : m_source(std::move(source)) {}

    bool Open() override { return m_source->Open(); }
    void Close() override { m_source->Close(); }
    bool IsOpen() const override { return m_source->IsOpen(); }
    void SetCenter(std::uint32_t hertz) override { m_source->SetCenter(hertz); }
    void SetSampleRate(std::uint32_t rate) override
    {
        m_rate = rate;
        m_source->SetSampleRate(rate);
    }
    void SetPpm(int ppm) override { m_source->SetPpm(ppm); }
    void Cancel() override { m_source->Cancel(); }
    std::string Error() const override { return m_source->Error(); }

    bool Stream(const Sink& sink) override
    {
        return m_source->Stream([&](const std::uint8_t* bytes, std::size_t count) {
            if (m_left == 0 && m_requested.exchange(false)) {
                // Whole periods, so the burst ends where the phase began.
                const double period = m_rate / ToneHz;
                m_left = static_cast<std::size_t>(std::round(m_rate * std::chrono::duration<double>(Burst).count() / period) * period);
                m_played = 0;
                m_entered = Clock::now();
            }
            if (m_left == 0) {
                sink(bytes, count);
                return;
            }
            m_piece.assign(bytes, bytes + count);
            const double index = DeviationHz / ToneHz;
            for (std::size_t n = 0; n + 1 < count && m_left > 0; n += 2, --m_left, ++m_played) {
                const double phase = index * std::sin(2 * M_PI * ToneHz * static_cast<double>(m_played) / m_rate);
                const std::complex<double> moved =
                    std::complex<double>(bytes[n] - 127.5, bytes[n + 1] - 127.5) * std::polar(1.0, phase);
                m_piece[n] = static_cast<std::uint8_t>(std::clamp(std::lround(moved.real() + 127.5), 0l, 255l));
                m_piece[n + 1] = static_cast<std::uint8_t>(std::clamp(std::lround(moved.imag() + 127.5), 0l, 255l));
            }
            sink(m_piece.data(), count);
        });
    }

    // The next burst; when its first sample entered the receiver, once it
    // has.
    void Request()
    {
        m_entered.store(Clock::time_point{});
        m_requested = true;
    }
    std::optional<Clock::time_point> Entered() const
    {
        const Clock::time_point entered = m_entered;
        return entered == Clock::time_point{} ? std::nullopt : std::optional(entered);
    }

private:
    std::unique_ptr<IqSource> m_source;
    double m_rate = 2'048'000;
    std::atomic<bool> m_requested{false};
    std::atomic<Clock::time_point> m_entered{};
    std::size_t m_left = 0;
    std::size_t m_played = 0;
    std::vector<std::uint8_t> m_piece;
};

double Ms(Clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

double ProcessorSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The louder of the two channels, frame by frame, full scale at 1.
std::vector<float> Louder(const StereoSound& sound)
{
    std::vector<float> louder(sound.left.size());
    for (std::size_t i = 0; i < louder.size(); ++i)
        louder[i] = std::max(std::abs(sound.left[i]), std::abs(sound.right[i]));
    return louder;
}

float Peak(const std::vector<float>& sound, std::size_t from, std::size_t to)
{
    float peak = 0;
    for (std::size_t i = from; i < std::min(to, sound.size()); ++i)
        peak = std::max(peak, std::abs(sound[i]));
    return peak;
}

std::optional<std::size_t> FirstReaching(const std::vector<float>& sound, std::size_t from, float level)
{
    for (std::size_t i = from; i < sound.size(); ++i) {
        if (std::abs(sound[i]) >= level)
            return i;
    }
    return std::nullopt;
}

void Report(const char* what, std::vector<double> figures)
{
    std::sort(figures.begin(), figures.end());
    const double median = figures[figures.size() / 2];
    std::printf("%s: median %.1f ms, %.1f to %.1f ms over %zu\n", what, median, figures.front(), figures.back(),
                figures.size());
    testing::Test::RecordProperty(std::string(what) + " median ms", static_cast<int>(std::lround(median)));
    testing::Test::RecordProperty(std::string(what) + " most ms", static_cast<int>(std::lround(figures.back())));
}

class SdrSoundTiming : public testing::Test {
protected:
    void SetUp() override
    {
        m_server = std::make_unique<RtlTcpServerProcess>(LoadBandRecording(2048).path);
        ASSERT_EQ(m_server->Error(), "");
        auto air = std::make_unique<ToneOnTheAir>(std::make_unique<RtlTcpSource>("127.0.0.1", std::to_string(m_server->Port())));
        m_air = air.get();
        auto sound = std::make_unique<CapturedSound>();
        m_sound = sound.get();
        m_tuner = std::make_unique<SdrTuner>(std::make_unique<SdrReceiver>(std::move(air), std::move(sound), ReceiverSettings{}),
                                             BandRegion::World);
        ASSERT_EQ(m_tuner->HaveRadio(), 1);
    }

    void On(std::int32_t frequency)
    {
        m_tuner->SetFrequency(0, frequency);
        m_tuner->SetMode(1);
        Await(500ms);
    }

    // Waits until this much more sound was played; the sound since from.
    StereoSound Await(std::chrono::milliseconds length, std::optional<std::size_t> from = std::nullopt)
    {
        const std::size_t start = m_sound->Frames();
        const auto want = static_cast<std::size_t>(SoundRate * static_cast<double>(length.count()) / 1000);
        const auto deadline = Clock::now() + length * 3 + 5s;
        while (m_sound->Frames() < start + want && Clock::now() < deadline)
            std::this_thread::sleep_for(10ms);
        return SplitStereo(m_sound->Samples(from.value_or(start)));
    }

    long Disconnections() const
    {
        const std::vector<std::string> log = m_server->Log();
        return std::count(log.begin(), log.end(), "disconnected");
    }

    std::unique_ptr<RtlTcpServerProcess> m_server;
    ToneOnTheAir* m_air = nullptr;
    CapturedSound* m_sound = nullptr;
    std::unique_ptr<SdrTuner> m_tuner;
};

// The stereo station sends its tone on the left only, so the right channel
// is quiet until the burst's tone, on both channels, comes through: the
// time from its first sample entering the receiver to the sound that
// reaches half its level leaving for the output.
TEST_F(SdrSoundTiming, FromTheAntennaToTheOutput)
{
    On(Stereo);
    const auto before = static_cast<std::size_t>(SoundRate / 100);
    std::vector<double> figures;
    for (int burst = 0; burst < 8; ++burst) {
        const std::size_t from = m_sound->Frames() - before;
        m_air->Request();
        const StereoSound sound = Await(ToneOnTheAir::Burst * 2, from);
        const std::optional<Clock::time_point> entered = m_air->Entered();
        ASSERT_TRUE(entered) << "the burst never went out";
        const float level = Peak(sound.right, 0, sound.right.size());
        const std::optional<std::size_t> onset = FirstReaching(sound.right, 0, level / 2);
        ASSERT_TRUE(onset);
        ASSERT_LT(Peak(sound.right, 0, before), level / 4) << "the right channel was not quiet before the burst";
        const std::optional<Clock::time_point> out = m_sound->Due(from + *onset);
        ASSERT_TRUE(out);
        EXPECT_GT(*out, *entered) << "the tone came out before it went in";
        figures.push_back(Ms(*out - *entered));
    }
    Report("antenna to output", figures);
}

// From the tune to the first sound of the new station within 12 dB of its
// steady level, after the silence between the two.
TEST_F(SdrSoundTiming, FromATuneToTheNewStation)
{
    On(Mono);
    std::vector<double> figures;
    for (int tune = 0; tune < 6; ++tune) {
        const std::size_t from = m_sound->Frames();
        const auto tuned = Clock::now();
        m_tuner->SetFrequency(0, tune % 2 == 0 ? Stereo : Mono);
        const std::vector<float> louder = Louder(Await(400ms, from));
        // The silence between the stations: a millisecond without sound.
        const auto quietFrames = static_cast<std::size_t>(SoundRate / 1000);
        std::size_t quiet = 0;
        std::size_t gap = 0;
        for (; gap < louder.size() && quiet < quietFrames; ++gap)
            quiet = louder[gap] < 0.01f ? quiet + 1 : 0;
        ASSERT_EQ(quiet, quietFrames) << "no silence between the stations";
        const float level = Peak(louder, louder.size() - static_cast<std::size_t>(SoundRate / 10), louder.size());
        ASSERT_GT(level, 0.1f) << "the new station is not heard";
        const std::optional<std::size_t> heard = FirstReaching(louder, gap, level / 4);
        ASSERT_TRUE(heard);
        figures.push_back(Ms(*m_sound->Due(from + *heard) - tuned));
    }
    Report("tune to the new station", figures);
}

// Power off closes the output, which drops what it holds, ends the stream
// and leaves nothing running: the time from the call to the close.
TEST_F(SdrSoundTiming, PowerOffSilencesAndStopsTheStream)
{
    std::vector<double> figures;
    for (int round = 0; round < 3; ++round) {
        On(Stereo);
        const long ended = Disconnections();
        const auto off = Clock::now();
        m_tuner->SetMode(0);
        const std::optional<Clock::time_point> closed = m_sound->LastClose();
        ASSERT_TRUE(closed && *closed >= off) << "the output was not closed";
        figures.push_back(Ms(*closed - off));

        const std::size_t frames = m_sound->Frames();
        const double processor = ProcessorSeconds();
        std::this_thread::sleep_for(300ms);
        EXPECT_LT(ProcessorSeconds() - processor, 0.003) << "the receiver works while off";
        EXPECT_EQ(m_sound->Frames(), frames) << "sound after power off";
        const auto deadline = Clock::now() + 2s;
        while (Disconnections() == ended && Clock::now() < deadline)
            std::this_thread::sleep_for(10ms);
        EXPECT_EQ(Disconnections(), ended + 1) << "the stream runs on while off";
    }
    Report("power off to silence", figures);
}

}
