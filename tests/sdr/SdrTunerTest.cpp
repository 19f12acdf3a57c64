#include "BandRecording.h"
#include "CapturedSound.h"
#include "RtlTcpServerProcess.h"
#include "sdr/RtlTcpSource.h"
#include "sdr/SdrTuner.h"
#include "SoundMeasure.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <thread>

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

constexpr double SoundRate = StereoDecoder::OutputRate;

std::int32_t Units(long hertz)
{
    return static_cast<std::int32_t>(hertz / 10'000);
}

// The module's SDR tuner on the independent transmitter's band, played by
// the rtl_tcp server of the tests, with its sound kept.
class SdrTunerTest : public testing::Test {
protected:
    void SetUp() override { Start(ReceiverSettings{}); }

    void Start(const ReceiverSettings& settings)
    {
        m_band = LoadBandRecording(2048);
        m_server = std::make_unique<RtlTcpServerProcess>(m_band.path);
        ASSERT_EQ(m_server->Error(), "");
        auto sound = std::make_unique<CapturedSound>();
        m_sound = sound.get();
        m_tuner = std::make_unique<SdrTuner>(
            std::make_unique<SdrReceiver>(std::make_unique<RtlTcpSource>("127.0.0.1", std::to_string(m_server->Port())),
                                          std::move(sound), settings),
            BandRegion::World);
        ASSERT_EQ(m_tuner->HaveRadio(), 1);
    }

    const BandStation& Station(long hertz) const
    {
        for (const BandStation& station : m_band.stations) {
            if (station.frequencyHz == hertz)
                return station;
        }
        throw std::runtime_error("no station at " + std::to_string(hertz));
    }

    void On(long hertz)
    {
        m_tuner->SetFrequency(0, Units(hertz));
        m_tuner->SetMode(1);
    }

    // The sound of the next stretch, once the tuner has settled.
    StereoSound Hear(std::chrono::milliseconds length)
    {
        const std::size_t from = m_sound->Frames();
        const auto want = static_cast<std::size_t>(SoundRate * length.count() / 1000);
        const auto deadline = Clock::now() + length * 3 + 5s;
        while (m_sound->Frames() < from + want && Clock::now() < deadline)
            std::this_thread::sleep_for(20ms);
        return SplitStereo(m_sound->Samples(from));
    }

    BandRecording m_band;
    std::unique_ptr<RtlTcpServerProcess> m_server;
    CapturedSound* m_sound = nullptr;
    std::unique_ptr<SdrTuner> m_tuner;
};

// The dongle at the receiver's default rate and at its lowest, where the
// chain has half the samples to filter and the scan a narrower span.
class SdrTunerRateTest : public SdrTunerTest, public testing::WithParamInterface<unsigned> {
protected:
    void SetUp() override { Start(ReceiverSettings{.sampleRate = GetParam()}); }
};

INSTANTIATE_TEST_SUITE_P(Rates, SdrTunerRateTest, testing::Values(2'048'000u, 1'024'000u),
                         [](const testing::TestParamInfo<unsigned>& info) {
                             return std::to_string(info.param / 1000) + "ksps";
                         });

TEST_P(SdrTunerRateTest, StereoStationPlaysItsToneOnTheLeftOnlyWithItsNameAndRadioText)
{
    const BandStation& station = Station(99'700'000);
    ASSERT_TRUE(station.stereo);
    ASSERT_EQ(station.tones.size(), 1u);
    const double toneHz = station.tones[0].hz;

    On(station.frequencyHz);
    std::string name;
    std::string radioText;
    const auto deadline = Clock::now() + 15s;
    while ((name != station.ps || radioText != station.rt) && Clock::now() < deadline) {
        std::this_thread::sleep_for(10ms);
        name = m_tuner->StationText();
        radioText = m_tuner->RadioText();
    }
    EXPECT_EQ(name, station.ps);
    EXPECT_EQ(radioText, station.rt);

    const StereoSound sound = Hear(3000ms);
    const double heardHz = ToneFrequency(sound.left, SoundRate, toneHz);
    EXPECT_NEAR(heardHz, toneHz, 1);
    const double separation = ToneLevelDb(sound.left, SoundRate, heardHz) - ToneLevelDb(sound.right, SoundRate, heardHz);
    EXPECT_GE(separation, 30);
    EXPECT_GE(ToneSnrDb(sound.left, SoundRate, heardHz), 40);
    EXPECT_EQ(m_tuner->GetStereo(), 1);
}

// The station sends its name once a second; tuned in at any point of that
// cycle, the name shows within two seconds of the station's signal. The
// signal is counted in the sound played since the tune, so that a busy
// machine, on which the server and the receiver fall behind the clock,
// measures the receiver and not itself.
TEST_F(SdrTunerTest, NameShowsWithinTwoSecondsOfTuning)
{
    const BandStation& station = Station(99'700'000);
    On(100'300'000);
    for (const auto away : {0ms, 350ms, 700ms}) {
        m_tuner->SetFrequency(0, Units(100'300'000));
        std::this_thread::sleep_for(away);
        m_tuner->SetFrequency(0, Units(station.frequencyHz));
        const std::size_t from = m_sound->Frames();
        const auto deadline = Clock::now() + 10s;
        std::string name;
        double heard = 0;
        while (name != station.ps && heard < 2 && Clock::now() < deadline) {
            std::this_thread::sleep_for(10ms);
            name = m_tuner->StationText();
            heard = static_cast<double>(m_sound->Frames() - from) / SoundRate;
        }
        EXPECT_EQ(name, station.ps) << "tuned in after " << away.count() << " ms away, " << heard << " s heard";
    }
}

TEST_F(SdrTunerTest, MonoStationLeavesTheLampOffAndBothChannelsAlike)
{
    const BandStation& station = Station(100'300'000);
    ASSERT_FALSE(station.stereo);
    On(station.frequencyHz);
    const StereoSound sound = Hear(1000ms);
    const double toneHz = ToneFrequency(sound.left, SoundRate, station.tones[0].hz);
    EXPECT_NEAR(toneHz, station.tones[0].hz, 1);
    EXPECT_NEAR(ToneLevelDb(sound.left, SoundRate, toneHz), ToneLevelDb(sound.right, SoundRate, toneHz), 0.1);
    EXPECT_EQ(m_tuner->GetStereo(), 0);
    EXPECT_EQ(m_tuner->StationText(), "");
    EXPECT_EQ(m_tuner->RadioText(), "");
}

// Tones equal before the transmitter's pre-emphasis come out equal after
// the receiver's de-emphasis: the curves match.
TEST_F(SdrTunerTest, DeemphasisUndoesThePreemphasis)
{
    const BandStation& station = Station(100'700'000);
    ASSERT_EQ(station.tones.size(), 3u);
    On(station.frequencyHz);
    const StereoSound sound = Hear(3000ms);
    const double reference = ToneLevelDb(sound.left, SoundRate, station.tones[0].hz);
    for (const BandTone& tone : station.tones) {
        SCOPED_TRACE(tone.hz);
        EXPECT_NEAR(ToneLevelDb(sound.left, SoundRate, tone.hz) - reference, 20 * std::log10(tone.left / station.tones[0].left), 1);
    }
}

TEST_F(SdrTunerTest, MeterOrdersTheStationsByTheirRatio)
{
    m_tuner->SetMode(1);
    std::vector<std::pair<double, std::int32_t>> readings;
    for (const BandStation& station : m_band.stations) {
        m_tuner->SetFrequency(0, Units(station.frequencyHz));
        Hear(400ms);
        readings.emplace_back(station.snrDb, m_tuner->GetSignal());
        EXPECT_EQ(m_tuner->GetStereo(), station.stereo ? 1 : 0) << station.frequencyHz;
    }
    std::sort(readings.begin(), readings.end());
    for (std::size_t i = 1; i < readings.size(); ++i)
        EXPECT_LT(readings[i - 1].second, readings[i].second) << readings[i].first << " dB";
}

// Up from below the band's stations, each scan stops on the next one's
// centre, the weak one included, and on no splatter between them.
TEST_P(SdrTunerRateTest, ScanFindsExactlyTheStationsOnTheirCentres)
{
    std::vector<long> stations;
    for (const BandStation& station : m_band.stations)
        stations.push_back(station.frequencyHz);
    std::sort(stations.begin(), stations.end());
    On(m_band.centreHz - 1'000'000);
    for (std::size_t i = 0; i < stations.size(); ++i) {
        m_tuner->AutoScan(1);
        EXPECT_NEAR(m_tuner->GetFrequency(0) * 10'000.0, stations[i], 10'000) << "scan " << i;
    }
}

// Above the band's stations a scan up goes round the band: the spans it
// looks at on the way hold only noise until the weak station's.
TEST_F(SdrTunerTest, ScanRoundTheBandFindsTheWeakStation)
{
    long lowest = m_band.stations.front().frequencyHz;
    long highest = lowest;
    for (const BandStation& station : m_band.stations) {
        lowest = std::min(lowest, station.frequencyHz);
        highest = std::max(highest, station.frequencyHz);
    }
    On(highest + 400'000);
    const Clock::time_point start = Clock::now();
    m_tuner->AutoScan(1);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    EXPECT_NEAR(m_tuner->GetFrequency(0) * 10'000.0, lowest, 10'000);
    // How long the empty stretch takes is a figure for README, not a limit:
    // a loaded machine stretches it.
    const double emptyMhz = (108'000'000.0 - highest - 400'000 + lowest - 87'500'000) / 1e6;
    std::printf("scan over %.1f MHz of empty band: %.3f s\n", emptyMhz, seconds);
    RecordProperty("SecondsPer20MHz", std::to_string(seconds * 20 / emptyMhz));
}

TEST_F(SdrTunerTest, DroppedConnectionKeepsTheTunerAndComesBackAtTheNextAction)
{
    On(99'700'000);
    Hear(300ms);
    m_server->Drop();
    const auto deadline = Clock::now() + 5s;
    while (m_tuner->HaveRadio() == 1 && Clock::now() < deadline)
        std::this_thread::sleep_for(20ms);
    EXPECT_EQ(m_tuner->GetSignal(), 0);
    EXPECT_EQ(m_tuner->GetFrequency(0), Units(99'700'000));

    m_tuner->SetFrequency(0, Units(100'300'000));
    const StereoSound sound = Hear(500ms);
    EXPECT_EQ(m_tuner->HaveRadio(), 1);
    EXPECT_NEAR(ToneFrequency(sound.left, SoundRate, 2000), 2000, 2);
}

}
