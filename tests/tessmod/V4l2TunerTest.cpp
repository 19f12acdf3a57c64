/*
 * Tests the V4L2 tuner against a scripted FakeRadioDevice. It covers unit conversion, region
 * bands, the software seek, tuning, mute and sound, RDS names, hardware seek and its failures, a
 * device that is unplugged, and the choice of tuner node. V4l2TunerTest::Make rebuilds device and
 * tuner together and keeps a raw pointer to the RecordingSound the tuner owns. Cases can then see
 * whether sound runs and how often it started. Scans run inside one Qt application per suite with
 * a 10 s watchdog. TunerChoiceTest fills a per-test temporary folder with empty node files to
 * check how nodes are listed and chosen.
 */
#include "FakeRadioDevice.h"
#include "SuiteApplication.h"
#include "TunerChoice.h"
#include "v4l2/FrequencyUnits.h"
#include "v4l2/SoftwareSeek.h"
#include "v4l2/V4l2Tuner.h"

#include <gtest/gtest.h>

#include <linux/videodev2.h>

#include <QTimer>

#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include <unistd.h>

using namespace std::chrono_literals;
using Seek = FakeRadioDevice::Seek;

namespace {

// Direction codes for OneStep, AutoScan and SoftwareSeek; Stop (-1) ends a scan.
constexpr std::int32_t Down = 0;
constexpr std::int32_t Up = 1;
constexpr std::int32_t Stop = -1;

// The World band's 87.50 to 108.00 MHz on a 50 kHz raster, as the band cases below confirm.
const TunerBand World = RegionBand(BandRegion::World);

// ---- Units and bands, without a device ----

struct UnitsCase {
    // Frequency in units of 10 kHz, for example 9830 for 98.30 MHz.
    std::int32_t tenKilohertz;
    // True selects 62.5 Hz device units, false selects 62.5 kHz units.
    bool lowUnits;
    std::uint32_t units;
    // The frequency FromDeviceUnits gives back from units, which differs from tenKilohertz when
    // the coarse units rounded.
    std::int32_t readBack;
};

class FrequencyUnitsTest : public testing::TestWithParam<UnitsCase> {};

TEST_P(FrequencyUnitsTest, ConvertsBothWaysWithRounding)
{
    EXPECT_EQ(ToDeviceUnits(GetParam().tenKilohertz, GetParam().lowUnits), GetParam().units);
    EXPECT_EQ(FromDeviceUnits(GetParam().units, GetParam().lowUnits), GetParam().readBack);
}

// 62.5 Hz units hold every 10 kHz frequency exactly; 62.5 kHz units round
// to the nearest unit (98.30 MHz is 1572.8 units) and back to the nearest
// 10 kHz (1573 units are 98.3125 MHz).
INSTANTIATE_TEST_SUITE_P(Units, FrequencyUnitsTest,
                         testing::Values(UnitsCase{9830, true, 1572800, 9830}, UnitsCase{8750, true, 1400000, 8750},
                                         UnitsCase{10800, true, 1728000, 10800},
                                         UnitsCase{9830, false, 1573, 9831}, UnitsCase{8750, false, 1400, 8750},
                                         UnitsCase{8810, false, 1410, 8813}, UnitsCase{10790, false, 1726, 10788},
                                         UnitsCase{0, false, 0, 0}));

// 80 fine units are 5 kHz, exactly half of 10 kHz, and round up to 1; 79 units (4937.5 Hz) give 0.
// A negative frequency converts to 0 units instead of wrapping round the unsigned range.
TEST(FrequencyUnitsTest, HalfUnitsRoundAwayFromZero)
{
    EXPECT_EQ(FromDeviceUnits(80, true), 1);
    EXPECT_EQ(FromDeviceUnits(79, true), 0);
    EXPECT_EQ(FromDeviceUnits(2, false), 13); // 12.5 units of 10 kHz
    EXPECT_EQ(ToDeviceUnits(-5, true), 0u);
}

// Region names match without regard to case; unknown and empty names give nullopt. Country codes
// also ignore case, and anything that is not a listed two-letter code, including "" and "USA",
// gives World.
TEST(TuningBandTest, RegionsFromTheSettingAndTheCountry)
{
    EXPECT_EQ(RegionFromName("Japan"), BandRegion::Japan);
    EXPECT_EQ(RegionFromName("america"), BandRegion::NorthAmerica);
    EXPECT_EQ(RegionFromName("OIRT"), BandRegion::Oirt);
    EXPECT_EQ(RegionFromName("world"), BandRegion::World);
    EXPECT_EQ(RegionFromName("mars"), std::nullopt);
    EXPECT_EQ(RegionFromName(""), std::nullopt);
    // The Americas share the North American raster, France's territories
    // there excepted.
    const std::pair<const char*, BandRegion> countries[] = {
        {"JP", BandRegion::Japan},        {"jp", BandRegion::Japan},        {"US", BandRegion::NorthAmerica},
        {"CA", BandRegion::NorthAmerica}, {"MX", BandRegion::NorthAmerica}, {"PR", BandRegion::NorthAmerica},
        {"BR", BandRegion::NorthAmerica}, {"AR", BandRegion::NorthAmerica}, {"JM", BandRegion::NorthAmerica},
        {"VE", BandRegion::NorthAmerica}, {"GP", BandRegion::World},        {"DE", BandRegion::World},
        {"RU", BandRegion::World},        {"", BandRegion::World},          {"USA", BandRegion::World},
    };
    for (const auto& [country, region] : countries)
        EXPECT_EQ(RegionOfCountry(country), region) << country;
}

TEST(SoftwareSeekTest, LeavesTheStationItStartsOnAndStopsAtThePeakOfTheNext)
{
    // Signals by frequency: a wide station at 90.00 (start) and one at 90.30.
    const std::map<std::int32_t, std::uint16_t> air{
        {9000, 60000}, {9005, 50000}, {9010, 30000}, {9015, 0},      {9020, 0},
        {9025, 30000}, {9030, 60000}, {9035, 40000}, {9040, 0},
    };
    SoftwareSeek seek(World, 9000, Up, 0x6000);
    std::int32_t at = 9000;
    std::vector<std::int32_t> visited;
    // Capped at 20 moves, so a seek that never reports done fails instead of looping forever.
    for (int i = 0; i < 20; ++i) {
        // Frequencies absent from the map read as no signal.
        const SoftwareSeek::Move move = seek.Next(air.count(at) ? air.at(at) : 0);
        at = move.frequency;
        visited.push_back(at);
        if (move.done)
            break;
    }
    EXPECT_EQ(at, 9030);
    EXPECT_EQ(visited, (std::vector<std::int32_t>{9005, 9010, 9015, 9020, 9025, 9030, 9035, 9030}));
}

// With no signal anywhere, the seek must come back to its start 8770 and report done. That takes
// exactly one Next call more than the band has raster points.
TEST(SoftwareSeekTest, EmptyBandEndsOnceRoundWhereItStarted)
{
    const TunerBand band{8750, 8800, 5};
    SoftwareSeek seek(band, 8770, Down, 0x6000);
    int moves = 0;
    SoftwareSeek::Move move{8770, false};
    // Capped at 100 moves in case done never comes.
    while (!move.done && moves < 100) {
        move = seek.Next(0);
        ++moves;
    }
    EXPECT_TRUE(move.done);
    EXPECT_EQ(move.frequency, 8770);
    EXPECT_EQ(moves, RasterSize(band) + 1);
}

// ---- The tuner on a scripted device ----

class RecordingSound : public SoundPath {
public:
    // The counter is held by reference, so it lives in the fixture and outlasts the tuner that
    // owns this sound.
    explicit RecordingSound(int& starts) : m_starts(starts) {}
    void Start() override
    {
        // Counts only a change from stopped to running, so repeated Start calls while running
        // count once.
        if (!m_running)
            ++m_starts;
        m_running = true;
    }
    void Stop() override { m_running = false; }
    bool Running() const override { return m_running; }

    int& m_starts;
    bool m_running = false;
};

class V4l2TunerTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        SuiteApplication::Start();
    }

    static void TearDownTestSuite()
    {
        SuiteApplication::End();
    }


    // Setup fields left out keep the fake device's defaults; the region defaults to World.
    void Make(FakeRadioDevice::Setup setup, BandRegion region = BandRegion::World)
    {
        // The old tuner goes first, while the device it was built on still exists.
        m_tuner.reset();
        m_device = std::make_unique<FakeRadioDevice>(std::move(setup));
        auto sound = std::make_unique<RecordingSound>(m_soundStarts);
        // Kept after ownership moves into the tuner; it stays valid as long as m_tuner holds the
        // sound.
        m_sound = sound.get();
        m_tuner = std::make_unique<V4l2Tuner>(*m_device, "/dev/radio0", region, std::move(sound),
                                              ListeningPace{1ms, 0x6000});
    }

    // Scans with a watchdog that stops a scan that would never return.
    void Scan(std::int32_t direction)
    {
        QTimer watchdog;
        watchdog.setSingleShot(true);
        bool fired = false;
        QObject::connect(&watchdog, &QTimer::timeout, [&] {
            fired = true;
            m_tuner->AutoScan(Stop);
        });
        // 10 s, longer than TunerTest's 5 s.
        watchdog.start(10s);
        m_tuner->AutoScan(direction);
        EXPECT_FALSE(fired) << "the scan did not return by itself";
        EXPECT_FALSE(m_tuner->Scanning());
    }

    // Returns the band's low edge, high edge and step, in that order, from GetLocation(1, ...).
    std::array<std::int32_t, 3> Location()
    {
        std::array<std::int32_t, 3> location{};
        m_tuner->GetLocation(1, &location[0], &location[1], &location[2]);
        return location;
    }

    std::unique_ptr<FakeRadioDevice> m_device;
    std::unique_ptr<V4l2Tuner> m_tuner;
    RecordingSound* m_sound = nullptr;
    int m_soundStarts = 0;
};

struct BandCase {
    const char* name;
    BandRegion region;
    bool lowUnits;
    bool enumeratesBands;
    // The device's own tuning range in 10 kHz units.
    std::int32_t deviceLow;
    std::int32_t deviceHigh;
    // The band reported to the face: its scale's edges and the step.
    std::array<std::int32_t, 3> location;
    // The band tuned and scanned.
    TunerBand tuned;
};

void PrintTo(const BandCase& band, std::ostream* os)
{
    *os << band.name;
}

class V4l2TunerBandTest : public V4l2TunerTest, public testing::WithParamInterface<BandCase> {};

TEST_P(V4l2TunerBandTest, TunesTheRegionsPlanAndReportsItsScaleClippedToTheDevice)
{
    const BandCase& row = GetParam();
    // Designated initialisers set only the fields under test; the rest keep the fake's defaults.
    Make({.lowUnits = row.lowUnits, .bandLow = row.deviceLow, .bandHigh = row.deviceHigh,
          .enumeratesBands = row.enumeratesBands},
         row.region);
    EXPECT_EQ(m_tuner->HaveRadio(), 1);
    EXPECT_EQ(Location(), row.location);
    EXPECT_EQ(m_tuner->Band().low, row.tuned.low);
    EXPECT_EQ(m_tuner->Band().high, row.tuned.high);
    EXPECT_EQ(m_tuner->Band().step, row.tuned.step);
}

// The reported scale may differ from the tuned band. Japan's scale ends at 90.00 MHz, but 90.10 to
// 95.00 is still tuned. OIRT's scale starts at 65.00 MHz, but tuning starts at 65.80 MHz on a 30
// kHz raster. A device from 88.20 MHz keeps America's channels on odd tenths, so tuning starts at
// 88.30. A device that lacks the OIRT range falls back to the World band.
INSTANTIATE_TEST_SUITE_P(
    Bands, V4l2TunerBandTest,
    testing::Values(
        BandCase{"WorldOnAWideTuner", BandRegion::World, true, true, 6400, 10800, {8750, 10800, 5}, {8750, 10800, 5}},
        BandCase{"AmericaOnAWideTuner", BandRegion::NorthAmerica, true, true, 6400, 10800, {8810, 10790, 20},
                 {8810, 10790, 20}},
        // A tuner from 88.2 MHz: the channels stay on the odd tenths.
        BandCase{"AmericaFromAnEvenTenth", BandRegion::NorthAmerica, true, false, 8820, 10800, {8820, 10790, 20},
                 {8830, 10790, 20}},
        BandCase{"JapanOnAWideTuner", BandRegion::Japan, false, false, 7600, 10800, {7600, 9000, 10},
                 {7600, 9500, 10}},
        BandCase{"JapanOnATunerEndingAt90", BandRegion::Japan, true, false, 7600, 9000, {7600, 9000, 10},
                 {7600, 9000, 10}},
        BandCase{"JapanOnAEuropeanTuner", BandRegion::Japan, false, false, 8750, 10800, {8750, 9000, 10},
                 {8750, 9500, 10}},
        BandCase{"OirtOnAWideTuner", BandRegion::Oirt, true, true, 6400, 10800, {6500, 7400, 3}, {6580, 7400, 3}},
        BandCase{"WorldOnANarrowTuner", BandRegion::World, true, false, 8800, 10600, {8800, 10600, 5},
                 {8800, 10600, 5}},
        BandCase{"OirtWithoutItsBandFallsBackToTheWorldBand", BandRegion::Oirt, true, true, 7600, 10800,
                 {8750, 10800, 5}, {8750, 10800, 5}},
        // In 62.5 kHz units the device's edges are 1402 units (87.625 MHz)
        // and 1726 units (107.875 MHz): the band ends on the 10 kHz
        // frequencies that tune to them, never beyond, and is tuned on the
        // raster inside them.
        BandCase{"CoarseUnitsKeepTheEdgesInside", BandRegion::World, false, false, 8760, 10790, {8763, 10788, 5},
                 {8765, 10785, 5}}),
    [](const testing::TestParamInfo<BandCase>& info) { return info.param.name; });

// 98.30 MHz must read back as 9830 in both unit kinds, although FromDeviceUnits alone turns the
// coarse 1573 units into 9831. Out-of-band requests are clamped to the World edges, and a
// frequency set by another program on the device is what GetFrequency reports.
TEST_F(V4l2TunerTest, TunesAndReadsBackInBothUnitKinds)
{
    for (const bool lowUnits : {true, false}) {
        Make({.lowUnits = lowUnits});
        m_tuner->SetFrequency(0, 9830);
        EXPECT_EQ(m_device->FrequencyUnits(), ToDeviceUnits(9830, lowUnits));
        EXPECT_EQ(m_tuner->GetFrequency(0), 9830) << "low units " << lowUnits;

        m_tuner->SetFrequency(0, 12000);
        EXPECT_EQ(m_tuner->GetFrequency(0), 10800);
        m_tuner->SetFrequency(0, 100);
        EXPECT_EQ(m_tuner->GetFrequency(0), 8750);

        // Another program tuned the device: the readout follows it.
        m_device->TuneFromOutside(9500);
        EXPECT_EQ(m_tuner->GetFrequency(0), 9500);
    }
}

// The memory slots never reach the device: slot 9 clamps 20000 to 10800, slot 10 is refused, an
// unset slot reads 0, and slot 0 is untouched.
TEST_F(V4l2TunerTest, SlotsOneToNineAreKeptByTheModule)
{
    Make({});
    m_tuner->SetFrequency(0, 9000);
    EXPECT_EQ(m_tuner->SetFrequency(3, 9500), 1);
    EXPECT_EQ(m_tuner->SetFrequency(9, 20000), 1);
    EXPECT_EQ(m_tuner->SetFrequency(10, 9500), 0);
    EXPECT_EQ(m_tuner->GetFrequency(3), 9500);
    EXPECT_EQ(m_tuner->GetFrequency(9), 10800);
    EXPECT_EQ(m_tuner->GetFrequency(1), 0);
    EXPECT_EQ(m_tuner->GetFrequency(0), 9000);
}

struct StepCase {
    BandRegion region;
    std::int32_t from;
    std::int32_t direction;
    std::int32_t to;
};

class V4l2TunerStepTest : public V4l2TunerTest, public testing::WithParamInterface<StepCase> {};

// A device range from 64.00 MHz holds every region's band, so no region is cut. The device must
// end on the same frequency the tuner reports.
TEST_P(V4l2TunerStepTest, StepsOnTheRegionsRasterAndWraps)
{
    Make({.bandLow = 6400}, GetParam().region);
    m_tuner->SetFrequency(0, GetParam().from);
    EXPECT_EQ(m_tuner->OneStep(GetParam().direction), 1);
    EXPECT_EQ(m_tuner->GetFrequency(0), GetParam().to);
    EXPECT_EQ(m_device->Frequency(), GetParam().to);
}

constexpr BandRegion Europe = BandRegion::World;
constexpr BandRegion America = BandRegion::NorthAmerica;
constexpr BandRegion Japan = BandRegion::Japan;
constexpr BandRegion Oirt = BandRegion::Oirt;

// America's raster is 20 kHz on odd tenths: 9015 up goes to 9030 and 9020 down to 9010, the next
// channel in each direction. OIRT steps 30 kHz from 6580: 6500, below the tuned band, goes up to
// 6583. 7399 up passes 7400 and wraps to 6580. Japan wraps from 9500 to 7600.
INSTANTIATE_TEST_SUITE_P(Steps, V4l2TunerStepTest,
                         testing::Values(StepCase{Europe, 9000, Up, 9005}, StepCase{Europe, 10800, Up, 8750},
                                         StepCase{Europe, 8750, Down, 10800}, StepCase{Europe, 9123, Down, 9120},
                                         StepCase{America, 9010, Up, 9030}, StepCase{America, 10790, Up, 8810},
                                         StepCase{America, 8810, Down, 10790}, StepCase{America, 9015, Up, 9030},
                                         StepCase{America, 9020, Down, 9010}, StepCase{Japan, 8990, Up, 9000},
                                         StepCase{Japan, 9000, Up, 9010}, StepCase{Japan, 9500, Up, 7600},
                                         StepCase{Oirt, 6580, Up, 6583}, StepCase{Oirt, 7000, Down, 6997},
                                         StepCase{Oirt, 7399, Up, 6580}, StepCase{Oirt, 6500, Up, 6583}));

// SetMode drives both the device's mute control and the sound path. Without a mute control,
// switching on still succeeds and starts the sound.
TEST_F(V4l2TunerTest, SwitchesTheMuteControlAndTheSound)
{
    Make({});
    m_tuner->SetMode(1);
    EXPECT_FALSE(m_device->Muted());
    EXPECT_TRUE(m_sound->Running());
    m_tuner->SetMode(0);
    EXPECT_TRUE(m_device->Muted());
    EXPECT_FALSE(m_sound->Running());

    Make({.muteControl = false});
    EXPECT_EQ(m_tuner->SetMode(1), 1);
    EXPECT_TRUE(m_sound->Running());
}

// Stereo and signal read 0 while off, even on a station; switched on they give 1 and 100 on 9500
// and fall to 0 at 9600.
TEST_F(V4l2TunerTest, StereoAndSignalOnlyWhileOnAndOnAStation)
{
    Make({.stations = {9500}});
    m_tuner->SetFrequency(0, 9500);
    EXPECT_EQ(m_tuner->GetStereo(), 0);
    EXPECT_EQ(m_tuner->GetSignal(), 0);
    m_tuner->SetMode(1);
    EXPECT_EQ(m_tuner->GetStereo(), 1);
    EXPECT_EQ(m_tuner->GetSignal(), 100);
    m_tuner->SetFrequency(0, 9600);
    EXPECT_EQ(m_tuner->GetStereo(), 0);
    EXPECT_EQ(m_tuner->GetSignal(), 0);
}

TEST_F(V4l2TunerTest, StationNameFromRdsWhileOnAndTunedThere)
{
    // The 9900 name holds a byte above 0x7F and a control byte; both must read as '?'.
    Make({.stations = {9500, 9800, 9900}, .rdsNames = {{9500, "ALPHA"}, {9800, "Radio 98"}, {9900, "Caf\xe9\x01"}}});
    m_tuner->SetFrequency(0, 9500);
    EXPECT_EQ(m_tuner->StationText(), "");
    m_tuner->SetMode(1);
    EXPECT_EQ(m_tuner->StationText(), "ALPHA");
    m_tuner->SetFrequency(0, 9800);
    EXPECT_EQ(m_tuner->StationText(), "Radio 98");
    m_tuner->SetFrequency(0, 9900);
    EXPECT_EQ(m_tuner->StationText(), "Caf??") << "what is not plain ASCII reads as '?'";
    m_tuner->SetMode(0);
    EXPECT_EQ(m_tuner->StationText(), "");

    // Blocks read while asking for the signal count as well.
    Make({.stations = {9500}, .rdsNames = {{9500, "ALPHA"}}});
    m_tuner->SetFrequency(0, 9500);
    m_tuner->SetMode(1);
    // GetSignal also reads the RDS blocks waiting on the device, so after StopRds the name is
    // still known.
    EXPECT_EQ(m_tuner->GetSignal(), 100);
    m_device->StopRds();
    EXPECT_EQ(m_tuner->StationText(), "ALPHA");
}

TEST_F(V4l2TunerTest, RadioWithoutRdsCaptureIsNeverReadFrom)
{
    // Without RDS capture the tuner must never read from the device, even when a name is on air;
    // Reads() counts those reads.
    Make({.stations = {9500}, .rdsNames = {{9500, "ALPHA"}}, .rdsCapture = false});
    m_tuner->SetMode(1);
    m_tuner->SetFrequency(0, 9500);
    EXPECT_EQ(m_tuner->GetSignal(), 100);
    EXPECT_EQ(m_tuner->StationText(), "");
    EXPECT_EQ(m_device->Reads(), 0);
}

struct RetuneCase {
    const char* name;
    Seek seek;
    std::function<void(V4l2Tuner&)> retune;
};

void PrintTo(const RetuneCase& retune, std::ostream* os)
{
    *os << retune.name;
}

class V4l2TunerRetuneTest : public V4l2TunerTest, public testing::WithParamInterface<RetuneCase> {};

// The station's name is forgotten however the tuner moves, even when the
// next one sends nothing.
TEST_P(V4l2TunerRetuneTest, ForgetsTheStationName)
{
    // The hardware seek capability lets the HardwareSeek case seek in the driver. StopRds before
    // each retune means the new frequency sends nothing, so an empty name can only come from the
    // tuner forgetting the old one.
    Make({.seek = GetParam().seek,
          .seekCapability = V4L2_TUNER_CAP_HWSEEK_BOUNDED,
          .stations = {9500, 9800},
          .rdsNames = {{9500, "ALPHA"}}});
    m_tuner->SetMode(1);
    m_tuner->SetFrequency(0, 9500);
    ASSERT_EQ(m_tuner->StationText(), "ALPHA");
    m_device->StopRds();
    GetParam().retune(*m_tuner);
    EXPECT_EQ(m_tuner->StationText(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Retunes, V4l2TunerRetuneTest,
    testing::Values(
        RetuneCase{"SetFrequency", Seek::None, [](V4l2Tuner& tuner) { tuner.SetFrequency(0, 9800); }},
        RetuneCase{"SetFrequencyToTheSameStation", Seek::None, [](V4l2Tuner& tuner) { tuner.SetFrequency(0, 9500); }},
        RetuneCase{"OneStep", Seek::None, [](V4l2Tuner& tuner) { tuner.OneStep(Up); }},
        RetuneCase{"OwnScan", Seek::None, [](V4l2Tuner& tuner) { tuner.AutoScan(Up); }},
        RetuneCase{"HardwareSeek", Seek::Finds, [](V4l2Tuner& tuner) { tuner.AutoScan(Up); }},
        RetuneCase{"SwitchedOffAndOn", Seek::None,
                   [](V4l2Tuner& tuner) {
                       tuner.SetMode(0);
                       tuner.SetMode(1);
                   }}),
    [](const testing::TestParamInfo<RetuneCase>& info) { return info.param.name; });

// CloseRadio closes the device descriptor and stops the sound, but the tuner still reports the
// last frequency, 9400.
TEST_F(V4l2TunerTest, CloseRadioReleasesTheDeviceAndTheSound)
{
    Make({});
    m_tuner->SetMode(1);
    m_tuner->SetFrequency(0, 9400);
    EXPECT_EQ(m_device->OpenDescriptors(), 1);
    m_tuner->SetMode(0);
    m_tuner->CloseRadio();
    EXPECT_EQ(m_device->OpenDescriptors(), 0);
    EXPECT_FALSE(m_sound->Running());
    EXPECT_EQ(m_tuner->GetFrequency(0), 9400);
}

// ---- Scans ----

struct ScanCase {
    const char* name;
    std::int32_t from;
    std::int32_t direction;
    std::int32_t station;
};

void PrintTo(const ScanCase& scan, std::ostream* os)
{
    *os << scan.name;
}

class V4l2TunerOwnScanTest : public V4l2TunerTest, public testing::WithParamInterface<ScanCase> {};

// The kernel's emulated radio: a station on every whole MHz, no hardware
// seek that moves.
TEST_P(V4l2TunerOwnScanTest, StopsOnTheNextStation)
{
    // Whether the driver has no seek, refuses it or seeks without moving, the module's own scan
    // must reach the same station.
    for (const Seek seek : {Seek::None, Seek::Refuses, Seek::StaysPut}) {
        Make({.seek = seek, .seekCapability = V4L2_TUNER_CAP_HWSEEK_BOUNDED, .stationEveryMegahertz = true});
        m_tuner->SetMode(1);
        m_tuner->SetFrequency(0, GetParam().from);
        Scan(GetParam().direction);
        EXPECT_EQ(m_tuner->GetFrequency(0), GetParam().station) << "seek kind " << static_cast<int>(seek);
        EXPECT_EQ(m_device->Frequency(), GetParam().station);
        EXPECT_EQ(m_tuner->GetStereo(), 1);
    }
}

// From 10760 up, the scan wraps and stops at 88.00 MHz; from 8790 down, it wraps and stops at
// 107.00 MHz.
INSTANTIATE_TEST_SUITE_P(Scans, V4l2TunerOwnScanTest,
                         testing::Values(ScanCase{"Up", 8760, Up, 8800}, ScanCase{"Down", 9540, Down, 9500},
                                         ScanCase{"UpFromAStation", 9500, Up, 9600},
                                         ScanCase{"UpPastTheTopEdgeWraps", 10760, Up, 8800},
                                         ScanCase{"DownPastTheBottomEdgeWraps", 8790, Down, 10700}),
                         [](const testing::TestParamInfo<ScanCase>& info) { return info.param.name; });

struct SeekFailureCase {
    const char* name;
    Seek seek;
    int error;
    int seeksAskedInTwoScans;
};

void PrintTo(const SeekFailureCase& failure, std::ostream* os)
{
    *os << failure.name;
}

class V4l2TunerSeekFailureTest : public V4l2TunerTest, public testing::WithParamInterface<SeekFailureCase> {};

// A seek the driver does not support is not asked again; one that failed
// for the moment (another program's seek, a time-out) gives way to the
// module's own scan for that scan only.
TEST_P(V4l2TunerSeekFailureTest, FailedSeekFallsBackToTheOwnScan)
{
    // Two upward scans from 9000 must find 9300 and then 9700, whatever the seek failure.
    Make({.seek = GetParam().seek, .seekError = GetParam().error, .stations = {9300, 9700}});
    m_tuner->SetMode(1);
    m_tuner->SetFrequency(0, 9000);
    Scan(Up);
    EXPECT_EQ(m_tuner->GetFrequency(0), 9300);
    Scan(Up);
    EXPECT_EQ(m_tuner->GetFrequency(0), 9700);
    // EINVAL and ENOTTY mark the seek as unsupported, so it is asked only once in two scans.
    // EBUSY, ETIMEDOUT and EIO fall back to the own scan once, and the seek is asked again in the
    // next scan.
    EXPECT_EQ(m_device->Requests(VIDIOC_S_HW_FREQ_SEEK), GetParam().seeksAskedInTwoScans);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, V4l2TunerSeekFailureTest,
    testing::Values(SeekFailureCase{"InvalidIsNotAskedAgain", Seek::Refuses, EINVAL, 1},
                    SeekFailureCase{"UnknownRequestIsNotAskedAgain", Seek::Refuses, ENOTTY, 1},
                    SeekFailureCase{"BusyIsAskedAgainNextScan", Seek::FailsOnce, EBUSY, 2},
                    SeekFailureCase{"TimedOutIsAskedAgainNextScan", Seek::FailsOnce, ETIMEDOUT, 2},
                    SeekFailureCase{"InputOutputErrorIsAskedAgainNextScan", Seek::FailsOnce, EIO, 2}),
    [](const testing::TestParamInfo<SeekFailureCase>& info) { return info.param.name; });

// With programmable limits, the seek range given to the device is exactly the World band in fine
// units, so the station at 70.00 MHz is never found. Going up from 10400 finds 8900 without the
// device wrapping, and down from 8900 returns to 10400. A single G_TUNER request shows those later
// scans were the module's own.
TEST_F(V4l2TunerTest, HardwareSeekIsBoundedToTheBandAndWrapsThere)
{
    // Stations below the world band must never be found.
    Make({.seek = Seek::Finds,
          .seekCapability = V4L2_TUNER_CAP_HWSEEK_BOUNDED | V4L2_TUNER_CAP_HWSEEK_PROG_LIM,
          .stations = {7000, 8900, 10400}});
    m_tuner->SetMode(1);
    m_tuner->SetFrequency(0, 9000);
    Scan(Up);
    EXPECT_EQ(m_tuner->GetFrequency(0), 10400);
    EXPECT_EQ(m_device->SeekRangeLow(), ToDeviceUnits(8750, true));
    EXPECT_EQ(m_device->SeekRangeHigh(), ToDeviceUnits(10800, true));
    EXPECT_FALSE(m_device->SeekWrapped());

    Scan(Up);
    EXPECT_EQ(m_tuner->GetFrequency(0), 8900);
    Scan(Down);
    EXPECT_EQ(m_tuner->GetFrequency(0), 10400);
    EXPECT_EQ(m_device->Requests(VIDIOC_G_TUNER), 1) << "the module scanned by itself";
}

// With no seek capabilities, no range is passed (low stays 0). The device's find at 70.00 MHz lies
// outside the band, so the tuner goes on from the top edge and reaches 10400.
TEST_F(V4l2TunerTest, HardwareSeekOutsideTheBandWithoutOwnRangeGoesOnFromTheOtherEdge)
{
    Make({.seek = Seek::Finds, .stations = {7000, 10400}});
    m_tuner->SetMode(1);
    m_tuner->SetFrequency(0, 9000);
    Scan(Down);
    EXPECT_EQ(m_tuner->GetFrequency(0), 10400);
    EXPECT_EQ(m_device->SeekRangeLow(), 0u);
}

// A hardware seek over an empty band must leave both tuner and device at the 9000 start.
TEST_F(V4l2TunerTest, HardwareSeekOnAnEmptyBandEndsWhereItStarted)
{
    Make({.seek = Seek::Finds, .seekCapability = V4L2_TUNER_CAP_HWSEEK_PROG_LIM});
    m_tuner->SetMode(1);
    m_tuner->SetFrequency(0, 9000);
    Scan(Up);
    EXPECT_EQ(m_tuner->GetFrequency(0), 9000);
    EXPECT_EQ(m_device->Frequency(), 9000);
}

// What the program's stop control and scan timer do: from inside the
// scan's wait, stop it and tune where the user wants.
TEST_F(V4l2TunerTest, StopFromInsideTheWaitEndsTheScanWhereTheCallerTunes)
{
    // With Seek::Blocks the device's seek waits until Release, and the caller acts as soon as the
    // seek is waiting. With no hardware seek it acts once the own scan passes 9050. In both cases
    // Stop and a retune from inside the wait must leave tuner and device at 9000.
    for (const Seek seek : {Seek::None, Seek::Blocks}) {
        Make({.seek = seek, .stations = {10500}});
        m_tuner->SetMode(1);
        m_tuner->SetFrequency(0, 9000);
        int ticks = 0;
        QTimer caller;
        QObject::connect(&caller, &QTimer::timeout, [&] {
            ++ticks;
            // The readout keeps asking while the scan runs.
            m_tuner->GetFrequency(0);
            const bool moving = seek == Seek::Blocks ? m_device->SeekWaiting() : m_tuner->GetFrequency(0) >= 9050;
            if (moving) {
                caller.stop();
                m_tuner->AutoScan(Stop);
                m_tuner->SetFrequency(0, 9000);
                // Lets a seek blocked in the device return, so the scan can see the Stop.
                m_device->Release();
            }
        });
        caller.start(1ms);
        Scan(Up);
        EXPECT_GT(ticks, 0);
        EXPECT_EQ(m_tuner->GetFrequency(0), 9000) << "seek kind " << static_cast<int>(seek);
        EXPECT_EQ(m_device->Frequency(), 9000);
    }
}

TEST_F(V4l2TunerTest, SwitchingOffOrClosingDuringAScanEndsIt)
{
    // The device is muted and the sound stopped either way, but only closing releases the
    // descriptor.
    for (const bool close : {false, true}) {
        Make({});
        m_tuner->SetMode(1);
        m_tuner->SetFrequency(0, 9000);
        QTimer::singleShot(5ms, [&] {
            if (close) {
                m_tuner->SetMode(0);
                m_tuner->CloseRadio();
            } else {
                m_tuner->SetMode(0);
            }
        });
        Scan(Up);
        EXPECT_TRUE(m_device->Muted());
        EXPECT_FALSE(m_sound->Running());
        EXPECT_EQ(m_device->OpenDescriptors(), close ? 0 : 1);
    }
}

// The tuner starts off here, so AutoScan returns 1 at once and stays at 9000 although 9300 is a
// station.
TEST_F(V4l2TunerTest, ScanWhileOffDoesNotMove)
{
    Make({.stations = {9300}});
    m_tuner->SetFrequency(0, 9000);
    EXPECT_EQ(m_tuner->AutoScan(Up), 1);
    EXPECT_EQ(m_tuner->GetFrequency(0), 9000);
}

// ---- A radio that goes away ----

TEST_F(V4l2TunerTest, UnpluggedRadioAnswersFromMemoryAndComesBackAsItWas)
{
    // Once unplugged, the tuner answers from memory: the frequency is kept, stereo reads 0 and the
    // sound is stopped. A step still returns 1 and moves the stored frequency to 9305, while a
    // scan returns 1 without moving. HaveRadio reads 0 and no descriptor stays open.
    Make({.stations = {9300}});
    m_tuner->SetMode(1);
    m_tuner->SetFrequency(0, 9300);
    m_device->Unplug();

    EXPECT_EQ(m_tuner->GetFrequency(0), 9300);
    EXPECT_EQ(m_tuner->GetStereo(), 0);
    EXPECT_FALSE(m_sound->Running());
    EXPECT_EQ(m_tuner->OneStep(Up), 1);
    EXPECT_EQ(m_tuner->AutoScan(Up), 1);
    EXPECT_EQ(m_tuner->GetFrequency(0), 9305);
    EXPECT_EQ(m_tuner->HaveRadio(), 0);
    EXPECT_EQ(m_device->OpenDescriptors(), 0);

    // On the next call after replugging, the tuner restores its own 9305 over the 8750 set from
    // outside, unmutes, and starts the sound a second time, so the start count reaches 2.
    m_device->Plug();
    m_device->TuneFromOutside(8750);
    EXPECT_EQ(m_tuner->GetFrequency(0), 9305);
    EXPECT_EQ(m_device->Frequency(), 9305);
    EXPECT_FALSE(m_device->Muted());
    EXPECT_TRUE(m_sound->Running());
    EXPECT_EQ(m_soundStarts, 2);
}

TEST_F(V4l2TunerTest, NodeThatIsNoRadioOrCannotBeOpenedHasNoRadio)
{
    Make({.radio = false});
    EXPECT_EQ(m_tuner->HaveRadio(), 0);
    m_tuner.reset();
    m_device = std::make_unique<FakeRadioDevice>(FakeRadioDevice::Setup{});
    // A tuner on another node with no sound path has no radio, yet SetMode and AutoScan still
    // return 1.
    V4l2Tuner elsewhere(*m_device, "/dev/radio7", BandRegion::World, nullptr);
    EXPECT_EQ(elsewhere.HaveRadio(), 0);
    EXPECT_EQ(elsewhere.SetMode(1), 1);
    EXPECT_EQ(elsewhere.AutoScan(Up), 1);
}

// ---- Which tuner the module takes ----

class TunerChoiceTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The process id and case name keep parallel runs and separate cases out of each other's
        // folders.
        m_folder = std::filesystem::temp_directory_path()
            / ("TunerChoiceTest" + std::to_string(::getpid()) + testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    // Creates a one-byte file; only its name matters to the node listing.
    void Touch(const std::string& name) { std::ofstream(m_folder / name).put('\n'); }

    std::filesystem::path m_folder;
};

// An empty folder gives "", the simulated tuner. Only radio nodes are listed, in numeric order
// (radio2 before radio10, video0 left out). The chosen node is the one the fake device opens.
// "simulated" forces "", and an explicit path is returned unchanged.
TEST_F(TunerChoiceTest, FirstRadioThatOpensElseTheSimulatedTuner)
{
    FakeRadioDevice device({.node = (m_folder / "radio10").string()});
    TunerSettings automatic;
    EXPECT_EQ(ChosenRadioNode(automatic, device, m_folder.string()), "");

    Touch("radio2");
    Touch("radio10");
    Touch("video0");
    EXPECT_EQ(RadioNodes(m_folder.string()),
              (std::vector<std::string>{(m_folder / "radio2").string(), (m_folder / "radio10").string()}));
    EXPECT_EQ(ChosenRadioNode(automatic, device, m_folder.string()), (m_folder / "radio10").string());

    EXPECT_EQ(ChosenRadioNode({.tuner = "simulated"}, device, m_folder.string()), "");
    EXPECT_EQ(ChosenRadioNode({.tuner = "/dev/radio5"}, device, m_folder.string()), "/dev/radio5");
}

TEST_F(TunerChoiceTest, NamedRadioThatCannotBeOpenedIsNotReplacedBySimulation)
{
    FakeRadioDevice device({});
    // A named node that cannot be opened still gives the V4L2 kind (2), with HaveRadio 0, and no
    // simulated tuner takes its place.
    const std::unique_ptr<Tuner> named = MakeTuner({.tuner = (m_folder / "radio0").string()}, device);
    EXPECT_EQ(named->Kind(), 2);
    EXPECT_EQ(named->HaveRadio(), 0);

    const std::unique_ptr<Tuner> simulated = MakeTuner({.tuner = "simulated"}, device);
    EXPECT_EQ(simulated->Kind(), 1);
    EXPECT_EQ(simulated->HaveRadio(), 1);
}

struct UnopenedCase {
    const char* name;
    FakeRadioDevice::Setup device;
    TunerSettings settings;
    std::int32_t kind;
    const char* said;
};

void PrintTo(const UnopenedCase& row, std::ostream* os)
{
    *os << row.name;
}

class TunerChoiceUnopenedTest : public TunerChoiceTest, public testing::WithParamInterface<UnopenedCase> {};

// A radio that is there but refuses to open leaves the simulated tuner
// playing: said once, on standard error, with what would let it open.
TEST_P(TunerChoiceUnopenedTest, SaysWhyTheSimulatedTunerPlays)
{
    Touch("radio0");
    FakeRadioDevice::Setup setup = GetParam().device;
    setup.node = (m_folder / "radio0").string();
    FakeRadioDevice device(setup);
    // Standard error is captured around MakeTuner only.
    testing::internal::CaptureStderr();
    const std::unique_ptr<Tuner> tuner = MakeTuner(GetParam().settings, device, m_folder.string());
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(tuner->Kind(), GetParam().kind);
    // An empty expected text means MakeTuner must print nothing.
    if (*GetParam().said)
        EXPECT_EQ(said, "Tessmod: " + setup.node + GetParam().said + "\n");
    else
        EXPECT_EQ(said, "");
}

// Only open errors on a real radio node are explained. A node that is no radio receiver, a
// simulated tuner chosen in the settings, and a radio that opens (kind 2) print nothing.
INSTANTIATE_TEST_SUITE_P(
    Radios, TunerChoiceUnopenedTest,
    testing::Values(
        UnopenedCase{"PermissionDenied", {.openError = EACCES}, {}, 1,
                     " does not open (Permission denied): the simulated tuner plays; the user needs read and write "
                     "access to it (the group video)"},
        UnopenedCase{"HeldByAnotherProgram", {.openError = EBUSY}, {}, 1,
                     " does not open (Device or resource busy): the simulated tuner plays; another program holds it"},
        UnopenedCase{"NoRadioReceiver", {.radio = false}, {}, 1, ""},
        UnopenedCase{"SimulatedByChoice", {.openError = EACCES}, {.tuner = "simulated"}, 1, ""},
        UnopenedCase{"RadioOpens", {}, {}, 2, ""}),
    [](const testing::TestParamInfo<UnopenedCase>& info) { return info.param.name; });

// A sound setting is used verbatim, "none" gives no capture device, and with no setting this node
// gives "" too.
TEST_F(TunerChoiceTest, SoundFromTheSettingOrNone)
{
    EXPECT_EQ(ChosenCaptureDevice({.sound = "hw:Loopback,1"}, "/dev/radio0"), "hw:Loopback,1");
    EXPECT_EQ(ChosenCaptureDevice({.sound = "none"}, "/dev/radio0"), "");
    EXPECT_EQ(ChosenCaptureDevice({}, (m_folder / "radio0").string()), "");
}

}
