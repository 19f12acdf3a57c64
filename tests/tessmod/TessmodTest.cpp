/*
 * Tests the simulated tuner directly, then the built module through the entry points the program
 * resolves, covering band limits, raster steps with wrap at the edges, memory slots, reception
 * around stations and scans. TunerTest starts one Qt application per suite, so a scan that waits
 * inside an event loop lets timers fire during that wait. A 5 s watchdog stops any scan that would
 * not return by itself, so the case fails instead of hanging. WhenReached triggers actions from
 * inside a scan by polling the tuned frequency, not by elapsed time. TunerWithoutEventLoopTest
 * expects no Qt application at all, and TessmodModuleTest reuses the TunerTest fixture for the
 * loaded module.
 */
#include "ModuleLoader.h"
#include "RadioModuleApi.h"
#include "simulated/SimulatedTuner.h"
#include "simulated/StationMap.h"
#include "SuiteApplication.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

#include <chrono>
#include <filesystem>
#include <functional>
#include <vector>

using namespace std::chrono_literals;

namespace {

// Direction codes passed to OneStep and AutoScan; Stop (-1) ends a running scan.
constexpr std::int32_t Down = 0;
constexpr std::int32_t Up = 1;
constexpr std::int32_t Stop = -1;

// Copies the standard station list into a vector, which serves both as tuner input and as the
// expected order of found stations.
std::vector<std::int32_t> Stations()
{
    return {StandardStations.begin(), StandardStations.end()};
}

// A real Qt event loop for the scans, and a watchdog that stops any scan
// that would otherwise never return. The application lives for one suite
// only, so a case that needs a process without one runs whatever came
// before it.
class TunerTest : public testing::Test {
protected:
    // The application is started once for the whole suite, so every case's timers run in the same
    // event loop.
    static void SetUpTestSuite()
    {
        SuiteApplication::Start();
    }

    static void TearDownTestSuite()
    {
        SuiteApplication::End();
    }


    // Each case starts with the tuner on, because a scan while off returns at once without moving
    // (see ScanWhileOffReturnsAtOnceWithoutMoving).
    void SetUp() override { m_tuner.SetMode(1); }

    // Runs the scan with the given actions scheduled inside its wait.
    void Scan(std::int32_t direction)
    {
        // The watchdog lives on this stack frame through the blocking AutoScan call. It fires only
        // if the scan is still waiting after 5 s; it then records the fact and sends Stop, so the
        // expectation below fails instead of the run hanging.
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [this] {
            m_watchdogFired = true;
            m_tuner.AutoScan(Stop);
        });
        watchdog.start(5s);
        // AutoScan blocks until the scan ends; timers set up by During or WhenReached fire inside
        // its wait.
        m_tuner.AutoScan(direction);
        EXPECT_FALSE(m_watchdogFired) << "the scan did not return by itself";
        EXPECT_FALSE(m_tuner.Scanning());
    }

    // Schedules by the clock; used only where it matters that events flowed at all, not when.
    void During(std::chrono::milliseconds delay, std::function<void()> action)
    {
        QTimer::singleShot(delay, std::move(action));
    }

    // Runs the action once, from a timer inside the scan's wait, as soon as
    // the frequency has reached the target: by progress, not by the clock,
    // so a busy machine cannot make it come too early or too late.
    void WhenReached(std::function<std::int32_t()> frequency, std::int32_t target, std::function<void()> action)
    {
        // Drops the connection of an earlier call, so a fixture that calls WhenReached twice (as
        // in the loop of SwitchingOffOrClosingDuringAScanEndsIt) does not run the first action
        // again.
        m_poll.disconnect();
        QObject::connect(&m_poll, &QTimer::timeout, [this, frequency, target, action] {
            // Uses >= rather than ==, so a scan that steps past the target still triggers; with
            // target 9050, a tick that sees 9050 or any later frequency runs the action.
            if (frequency() >= target) {
                m_poll.stop();
                action();
            }
        });
        // An interval of 0 fires on every pass of the event loop, so the check runs as often as
        // the scan's wait processes events.
        m_poll.start(0);
    }

    // Slot 0 is the tuned frequency; slots 1 to 9 are stored memories.
    std::function<std::int32_t()> TunedFrequency()
    {
        return [this] { return m_tuner.GetFrequency(0); };
    }

    SimulatedTuner m_tuner{StandardBand, Stations(), 1ms};
    bool m_watchdogFired = false;
    // Shared by every WhenReached call of one case; as a member it is stopped and destroyed with
    // the fixture.
    QTimer m_poll;
};

struct StepCase {
    std::int32_t from;
    std::int32_t direction;
    std::int32_t to;
};

void PrintTo(const StepCase& step, std::ostream* os)
{
    *os << step.from << (step.direction == Up ? " up" : " down");
}

class TunerStepTest : public TunerTest, public testing::WithParamInterface<StepCase> {};

// An off-raster start moves to the next raster point in the step's direction instead of adding the
// step: 9123 goes up to 9125 and down to 9120. At the edges it wraps: 10800 up gives 8750, and
// 8750 down gives 10800.
TEST_P(TunerStepTest, StepsOnTheRasterAndWrapsAtBandEdges)
{
    m_tuner.SetFrequency(0, GetParam().from);
    EXPECT_EQ(m_tuner.OneStep(GetParam().direction), 1);
    EXPECT_EQ(m_tuner.GetFrequency(0), GetParam().to);
}

INSTANTIATE_TEST_SUITE_P(Steps, TunerStepTest,
                         testing::Values(StepCase{9000, Up, 9005}, StepCase{9000, Down, 8995},
                                         StepCase{10795, Up, 10800}, StepCase{10800, Up, 8750},
                                         StepCase{8750, Down, 10800}, StepCase{9123, Up, 9125},
                                         StepCase{9123, Down, 9120}, StepCase{10798, Up, 10800},
                                         StepCase{8752, Down, 8750}));

// Directions other than Up and Down return 0 and leave the frequency unchanged.
TEST_F(TunerTest, UnknownStepDirectionIsIgnored)
{
    m_tuner.SetFrequency(0, 9000);
    EXPECT_EQ(m_tuner.OneStep(2), 0);
    EXPECT_EQ(m_tuner.GetFrequency(0), 9000);
}

// Out-of-band requests are clamped to the nearer edge (7000 to 8750, 12000 to 10800). An in-band
// off-raster value such as 9123 is kept as given, not snapped.
TEST_F(TunerTest, TuningIsClampedToTheBand)
{
    m_tuner.SetFrequency(0, 7000);
    EXPECT_EQ(m_tuner.GetFrequency(0), 8750);
    m_tuner.SetFrequency(0, 12000);
    EXPECT_EQ(m_tuner.GetFrequency(0), 10800);
    m_tuner.SetFrequency(0, 9123);
    EXPECT_EQ(m_tuner.GetFrequency(0), 9123);
}

// Slots 1 to 9 start at 0 and store their values apart from slot 0. They are clamped like slot 0:
// 20000 in slot 4 reads back as 10800. Slots 10 and -1 are refused with 0.
TEST_F(TunerTest, SlotsOneToNineKeepTheirFrequencies)
{
    m_tuner.SetFrequency(0, 9000);
    for (std::int32_t slot = 1; slot <= 9; ++slot) {
        EXPECT_EQ(m_tuner.GetFrequency(slot), 0);
        EXPECT_EQ(m_tuner.SetFrequency(slot, 9000 + slot * 100), 1);
    }
    for (std::int32_t slot = 1; slot <= 9; ++slot) {
        EXPECT_EQ(m_tuner.GetFrequency(slot), 9000 + slot * 100);
    }
    EXPECT_EQ(m_tuner.GetFrequency(0), 9000);

    m_tuner.SetFrequency(4, 20000);
    EXPECT_EQ(m_tuner.GetFrequency(4), 10800);
    EXPECT_EQ(m_tuner.SetFrequency(10, 9500), 0);
    EXPECT_EQ(m_tuner.GetFrequency(10), 0);
    EXPECT_EQ(m_tuner.SetFrequency(-1, 9500), 0);
}

// GetLocation(1, ...) reports the band edges and the 5 (50 kHz) step. Null output pointers are
// accepted, and it still returns 1.
TEST_F(TunerTest, LocationIsTheBandAndTheStep)
{
    std::int32_t low = 0;
    std::int32_t high = 0;
    std::int32_t other = 0;
    m_tuner.GetLocation(1, &low, &high, &other);
    EXPECT_EQ(low, 8750);
    EXPECT_EQ(high, 10800);
    EXPECT_EQ(other, 5);
    EXPECT_EQ(m_tuner.GetLocation(1, nullptr, &high, nullptr), 1);
}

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

class TunerScanTest : public TunerTest, public testing::WithParamInterface<ScanCase> {};

// Every scan here ends exactly on a station, so stereo must be on when it returns.
TEST_P(TunerScanTest, ScanStopsAtTheNextStation)
{
    m_tuner.SetFrequency(0, GetParam().from);
    Scan(GetParam().direction);
    EXPECT_EQ(m_tuner.GetFrequency(0), GetParam().station);
    EXPECT_EQ(m_tuner.GetStereo(), 1);
}

// A scan leaves the station it starts on, so 9120 up finds 9330. Past an edge it goes on from the
// other one: 10700 up wraps to 8790.
INSTANTIATE_TEST_SUITE_P(Scans, TunerScanTest,
                         testing::Values(ScanCase{"Up", 9000, Up, 9120}, ScanCase{"Down", 9000, Down, 8950},
                                         ScanCase{"UpFromAStation", 9120, Up, 9330},
                                         ScanCase{"DownFromAStation", 9120, Down, 8950},
                                         ScanCase{"UpOffRaster", 9123, Up, 9330},
                                         ScanCase{"UpWrapsAtTheTop", 10700, Up, 8790},
                                         ScanCase{"DownWrapsAtTheBottom", 8760, Down, 10650}),
                         [](const testing::TestParamInfo<ScanCase>& info) { return info.param.name; });

// Starting from the band's low edge, n+1 upward scans must visit all n stations in map order and
// then wrap to the first one.
TEST_F(TunerTest, ScanningUpFindsEveryStationOfTheMapInOrder)
{
    m_tuner.SetFrequency(0, StandardBand.low);
    std::vector<std::int32_t> found;
    for (std::size_t i = 0; i <= StandardStations.size(); ++i) {
        Scan(Up);
        found.push_back(m_tuner.GetFrequency(0));
    }
    std::vector<std::int32_t> expected = Stations();
    expected.push_back(StandardStations.front());
    EXPECT_EQ(found, expected);
}

// The action stops the scan and retunes from inside the wait. The scan must return at the caller's
// 9000 instead of moving on. A reached value in [9050, 9120) shows it was stopped before the next
// station at 9120.
TEST_F(TunerTest, StopFromATimerEndsTheScanWhereTheCallerTunes)
{
    m_tuner.SetFrequency(0, 9000);
    std::int32_t reached = 0;
    WhenReached(TunedFrequency(), 9050, [&] {
        EXPECT_TRUE(m_tuner.Scanning());
        reached = m_tuner.GetFrequency(0);
        m_tuner.AutoScan(Stop);
        m_tuner.SetFrequency(0, 9000);
    });
    Scan(Up);
    EXPECT_GE(reached, 9050);
    EXPECT_LT(reached, 9120);
    EXPECT_EQ(m_tuner.GetFrequency(0), 9000);
}

// Both switching off and closing end a running scan. The frequency stays where the action left it,
// below the next station, and stereo reads 0 afterwards.
TEST_F(TunerTest, SwitchingOffOrClosingDuringAScanEndsIt)
{
    for (const auto& end : std::vector<std::function<void()>>{[this] { m_tuner.SetMode(0); },
                                                               [this] { m_tuner.CloseRadio(); }}) {
        // Switched back on for each pass, since the first pass leaves the tuner off.
        m_tuner.SetMode(1);
        m_tuner.SetFrequency(0, 9000);
        std::int32_t stoppedAt = 0;
        WhenReached(TunedFrequency(), 9050, [&] {
            end();
            stoppedAt = m_tuner.GetFrequency(0);
        });
        Scan(Up);
        EXPECT_EQ(m_tuner.GetFrequency(0), stoppedAt);
        EXPECT_LT(stoppedAt, 9120);
        EXPECT_EQ(m_tuner.GetStereo(), 0);
    }
}

// AutoScan still reports success (1) while off, but it neither moves nor leaves a scan running.
TEST_F(TunerTest, ScanWhileOffReturnsAtOnceWithoutMoving)
{
    m_tuner.SetMode(0);
    m_tuner.SetFrequency(0, 9000);
    EXPECT_EQ(m_tuner.AutoScan(Up), 1);
    EXPECT_EQ(m_tuner.GetFrequency(0), 9000);
    EXPECT_FALSE(m_tuner.Scanning());
}

// Stepping works while off (9115 up to 9120, a station), but stereo reads 0 until the tuner is
// switched on again.
TEST_F(TunerTest, TuningStillWorksWhileOffButNothingIsReceived)
{
    m_tuner.SetMode(0);
    m_tuner.SetFrequency(0, 9115);
    m_tuner.OneStep(Up);
    EXPECT_EQ(m_tuner.GetFrequency(0), 9120);
    EXPECT_EQ(m_tuner.GetStereo(), 0);
    m_tuner.SetMode(1);
    EXPECT_EQ(m_tuner.GetStereo(), 1);
}

struct ReceptionCase {
    std::int32_t frequency;
    std::int32_t signal;
    std::int32_t stereo;
    const char* name;
};

// Around 91.20 (named) and 93.30 (unnamed): 50 kHz steps.
const ReceptionCase ReceptionCases[] = {
    {9120, 100, 1, "RADIO 91"}, {9125, 60, 0, ""}, {9110, 20, 0, ""}, {9135, 0, 0, ""},
    {9330, 100, 1, ""},         {9335, 60, 0, ""}, {10800, 0, 0, ""},
};

// Signal falls off with distance from a station: 100 on it, 60 at 5 kHz off, 20 at 10 kHz off, 0
// at 15 kHz. Only the exact station frequency gives stereo and a name. Names are cut to 8
// characters, and while off both signal and name are empty.
TEST_F(TunerTest, SignalFallsOffAroundEachStationWhichAloneSendsStereoAndItsName)
{
    // A tuner of its own, built with a name table, so the fixture's unnamed m_tuner stays
    // unaffected.
    SimulatedTuner named(StandardBand, Stations(), 1ms, {{9120, "RADIO 91"}, {9480, "A NAME TOO LONG"}});
    named.SetMode(1);
    for (const ReceptionCase& c : ReceptionCases) {
        named.SetFrequency(0, c.frequency);
        EXPECT_EQ(named.GetSignal(), c.signal) << c.frequency;
        EXPECT_EQ(named.GetStereo(), c.stereo) << c.frequency;
        EXPECT_EQ(named.StationText(), c.name) << c.frequency;
    }
    named.SetFrequency(0, 9480);
    EXPECT_EQ(named.StationText(), "A NAME T") << "a programme service name has 8 characters";

    named.SetMode(0);
    named.SetFrequency(0, 9120);
    EXPECT_EQ(named.GetSignal(), 0);
    EXPECT_EQ(named.StationText(), "");
}

// The inner AutoScan(Down), started from about 9050 inside the outer scan's wait, finds 8950 and
// returns. The outer scan must then return as well, without moving the tuner away from 8950.
TEST_F(TunerTest, SecondScanDuringAScanTakesOverAndBothReturn)
{
    m_tuner.SetFrequency(0, 9000);
    bool innerReturned = false;
    WhenReached(TunedFrequency(), 9050, [&] {
        m_tuner.AutoScan(Down);
        innerReturned = true;
        EXPECT_EQ(m_tuner.GetFrequency(0), 8950);
    });
    Scan(Up);
    EXPECT_TRUE(innerReturned);
    EXPECT_EQ(m_tuner.GetFrequency(0), 8950);
}

// What the program's scan timer does: once the frequency has gone round the
// band past its start, stop the scan and tune the start again.
TEST_F(TunerTest, EmptyBandGoesRoundUntilStopped)
{
    // A 50 kHz band with no stations, so the scan never finds one and runs until it is stopped.
    SimulatedTuner tuner(TunerBand{8750, 8800, 5}, {}, 1ms);
    tuner.SetMode(1);
    tuner.SetFrequency(0, 8770);

    bool wrapped = false;
    std::vector<std::int32_t> seen;
    QTimer scanTimer;
    // Mirrors the program's scan timer. The flag is set once the frequency falls below the 8770
    // start (it has wrapped); the first later reading at or above 8770 stops the scan and retunes
    // 8770.
    QObject::connect(&scanTimer, &QTimer::timeout, [&] {
        const std::int32_t f = tuner.GetFrequency(0);
        seen.push_back(f);
        wrapped = wrapped || f < 8770;
        if (wrapped && f >= 8770) {
            scanTimer.stop();
            tuner.AutoScan(Stop);
            tuner.SetFrequency(0, 8770);
        }
    });
    // 3 ms, slower than the tuner's 1 ms, so several frequencies pass between readings.
    scanTimer.start(3ms);
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [&] { tuner.AutoScan(Stop); });
    watchdog.start(5s);

    tuner.AutoScan(Up);
    // An active watchdog proves the scan timer, not the watchdog, ended the scan.
    EXPECT_TRUE(watchdog.isActive()) << "the scan ran until the watchdog";
    EXPECT_TRUE(wrapped);
    EXPECT_EQ(tuner.GetFrequency(0), 8770);
    EXPECT_FALSE(tuner.Scanning());
    ASSERT_FALSE(seen.empty());
    EXPECT_GE(seen.back(), 8770);
}

// With no event loop the scan runs straight through. 10700 up wraps to 8790, and an empty band
// goes once round and ends back at its 9000 start.
TEST(TunerWithoutEventLoopTest, ScanRunsStraightToTheNextStationOrOnceRound)
{
    // Relies on the earlier suites' TearDownTestSuite having ended their application.
    ASSERT_EQ(QCoreApplication::instance(), nullptr) << "an earlier suite left its Qt application behind";
    SimulatedTuner tuner(StandardBand, Stations(), 1ms);
    tuner.SetMode(1);
    tuner.SetFrequency(0, 10700);
    tuner.AutoScan(Up);
    EXPECT_EQ(tuner.GetFrequency(0), 8790);

    SimulatedTuner emptyBand(StandardBand, {}, 1ms);
    emptyBand.SetMode(1);
    emptyBand.SetFrequency(0, 9000);
    emptyBand.AutoScan(Down);
    EXPECT_EQ(emptyBand.GetFrequency(0), 9000);
    EXPECT_FALSE(emptyBand.Scanning());
}

// The built module, loaded the way the program loads it.
class TessmodModuleTest : public TunerTest {
protected:
    void SetUp() override
    {
        // On failure, LastModuleError gives the loader's reason, and the failed ASSERT skips the
        // case body.
        m_module = LoadModule("Tessmod.dll", SOLVANE_APPDIR_BUILT);
        ASSERT_NE(m_module, nullptr) << LastModuleError();
        ASSERT_TRUE(ResolveRadioEntryPoints(m_module, m_entries));
    }

    void TearDown() override { UnloadModule(m_module); }

    ModuleHandle m_module = nullptr;
    RadioEntryPoints m_entries;
};

// During's 1 ms timer must fire inside AutoScan's wait, which shows the module's scan processes
// events. From 9100 the scan finds 9120 with stereo. After switching off and closing, stereo reads
// 0 while the frequency is kept.
TEST_F(TessmodModuleTest, AnswersLikeATunerAndScansToAStation)
{
    EXPECT_EQ(m_entries.HaveRadio(), 1);
    std::int32_t low = 0;
    std::int32_t high = 0;
    std::int32_t other = 0;
    m_entries.GetLocation(1, &low, &high, &other);
    EXPECT_EQ(low, 8750);
    EXPECT_EQ(high, 10800);
    EXPECT_EQ(m_entries.SetLocation(0), 1);

    m_entries.SetMode(1);
    m_entries.SetFrequency(0, 9100);
    bool eventsFlowed = false;
    During(1ms, [&] { eventsFlowed = true; });
    m_entries.AutoScan(Up);
    EXPECT_TRUE(eventsFlowed);
    EXPECT_EQ(m_entries.GetFrequency(0), 9120);
    EXPECT_EQ(m_entries.GetStereo(), 1);

    m_entries.SetMode(0);
    m_entries.CloseRadio();
    EXPECT_EQ(m_entries.GetStereo(), 0);
    EXPECT_EQ(m_entries.GetFrequency(0), 9120);
}

// GetStationText writes at most size minus one characters plus a terminator and returns the count:
// size 9 gives "RADIO 91" (8), size 5 gives "RADI" (4). A null buffer or size 0 returns 0. Off a
// station it writes an empty string.
TEST_F(TessmodModuleTest, GivesTheStationsSignalAndNameIntoTheCallersBuffer)
{
    m_entries.SetMode(1);
    m_entries.SetFrequency(0, 9120);
    EXPECT_EQ(m_entries.GetSignal(), 100);
    char text[9] = "garbage";
    EXPECT_EQ(m_entries.GetStationText(text, sizeof text), 8);
    EXPECT_STREQ(text, "RADIO 91");
    char shortText[5] = "xxxx";
    EXPECT_EQ(m_entries.GetStationText(shortText, sizeof shortText), 4);
    EXPECT_STREQ(shortText, "RADI");
    EXPECT_EQ(m_entries.GetStationText(nullptr, 9), 0);
    EXPECT_EQ(m_entries.GetStationText(text, 0), 0);
    // The simulated stations send no RadioText.
    char radioText[65] = "garbage";
    EXPECT_EQ(m_entries.GetRadioText(radioText, sizeof radioText), 0);
    EXPECT_STREQ(radioText, "");
    EXPECT_EQ(m_entries.GetRadioText(nullptr, 65), 0);

    m_entries.SetFrequency(0, 9100);
    EXPECT_EQ(m_entries.GetSignal(), 0);
    EXPECT_EQ(m_entries.GetStationText(text, sizeof text), 0);
    EXPECT_STREQ(text, "");
    m_entries.SetMode(0);
}

// The simulated tuner makes no sound: the recording entry points are there
// and say so, and nothing is written.
TEST_F(TessmodModuleTest, SimulatedTunerHasNothingToRecord)
{
    m_entries.SetMode(1);
    ASSERT_TRUE(m_entries.StartRecording && m_entries.StopRecording && m_entries.GetRecording);
    std::int32_t seconds = -1;
    std::int32_t bytes = -1;
    char message[32] = "garbage";
    EXPECT_EQ(m_entries.GetRecording(&seconds, &bytes, message, sizeof message), 0);
    const auto path = std::filesystem::temp_directory_path() / "TessmodNothingToRecord.opus";
    EXPECT_EQ(m_entries.StartRecording(path.c_str(), "Name"), 0);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(m_entries.StopRecording(), 0);
    m_entries.SetMode(0);
}

// Close and unload are done from inside the scan's wait, and AutoScan must still return
// afterwards.
TEST_F(TessmodModuleTest, UnloadingDuringAScanLetsTheScanReturn)
{
    m_entries.SetMode(1);
    m_entries.SetFrequency(0, 9000);
    WhenReached([this] { return m_entries.GetFrequency(0); }, 9010, [&] {
        m_entries.SetMode(0);
        m_entries.CloseRadio();
        UnloadModule(m_module);
        // Cleared because this handle has just been unloaded; the reload below assigns a fresh
        // one.
        m_module = nullptr;
    });
    m_entries.AutoScan(Up);

    // The module stayed in place, tuner and all: loading it again finds the
    // scan ended where the close sequence stopped it.
    m_module = LoadModule("Tessmod.dll", SOLVANE_APPDIR_BUILT);
    ASSERT_NE(m_module, nullptr) << LastModuleError();
    ASSERT_TRUE(ResolveRadioEntryPoints(m_module, m_entries));
    EXPECT_GT(m_entries.GetFrequency(0), 9000);
    EXPECT_LT(m_entries.GetFrequency(0), 9120);
}

}
