/*
 * Drives the radio entry points of Tessmod.dll from the program's side while scripting their
 * answers and reading back the call log through a RecordingModule. Each fixture first constructs a
 * RecordingModule on a fresh temporary directory, then loads Tessmod.dll from that directory and
 * resolves its entry points into m_radio. The tests check several behaviours: calls are logged in
 * order with their arguments, scripted answers come back, and reception reads are counted rather
 * than logged. They also check that scans wait in nested event loops until their ticks run out or
 * a stop arrives, and how installing twice into one directory behaves.
 */
#include "RadioModuleApi.h"
#include "RecordingModule.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTimer>

#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// The program's side: the module loaded by its Windows name from the same
// AppDir the recording module was installed into.
class RecordingModuleTest : public testing::Test {
protected:
    // Runs once for the suite and the application is never destroyed, because the module's scans
    // wait only when a QCoreApplication exists; argc and argv are static because QCoreApplication
    // keeps references to them for as long as it lives.
    static void SetUpTestSuite()
    {
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char name[] = "RecordingModuleTest";
            static char* argv[] = {name, nullptr};
            new QCoreApplication(argc, argv);
        }
    }

    void SetUp() override
    {
        ASSERT_TRUE(m_appDir.isValid());
        // Constructed before LoadModule so that the recording module is already in m_appDir when
        // the load looks for Tessmod.dll there.
        m_recording = std::make_unique<RecordingModule>(m_appDir.path().toStdString());
        m_program = LoadModule("Tessmod.dll", m_appDir.path().toStdString());
        ASSERT_NE(m_program, nullptr) << LastModuleError();
        // A failed assertion here ends the test before its body can call through unresolved entry
        // points.
        ASSERT_TRUE(ResolveRadioEntryPoints(m_program, m_radio));
    }

    // Runs before the members are destroyed, so the module is unloaded while m_recording and
    // m_appDir still exist.
    void TearDown() override { UnloadModule(m_program); }

    QTemporaryDir m_appDir;
    std::unique_ptr<RecordingModule> m_recording;
    ModuleHandle m_program = nullptr;
    RadioEntryPoints m_radio;
};

TEST_F(RecordingModuleTest, LogsEveryCallWithItsArgumentsInOrder)
{
    std::int32_t low = 0;
    std::int32_t high = 0;
    std::int32_t other = 0;
    m_radio.HaveRadio();
    m_radio.SetLocation(0);
    m_radio.SetMode(0);
    // Only the first argument reaches the log as "GetLocation(1)"; the three out-pointers are not
    // recorded.
    m_radio.GetLocation(1, &low, &high, &other);
    m_radio.SetFrequency(0, 9500);
    m_radio.OneStep(1);
    m_radio.GetFrequency(0);
    m_radio.CloseRadio();

    EXPECT_EQ(m_recording->Log(), (Log{"HaveRadio()", "SetLocation(0)", "SetMode(0)", "GetLocation(1)",
                                       "SetFrequency(0, 9500)", "OneStep(1)", "GetFrequency(0)", "CloseRadio()"}));
    m_recording->ClearLog();
    EXPECT_TRUE(m_recording->Log().empty());
}

TEST_F(RecordingModuleTest, AnswersAsScripted)
{
    m_recording->SetHaveRadio(0);
    m_recording->SetBand(8800, 10600, 7);
    m_recording->SetTunedFrequency(9000);
    // GetFrequency(0) takes one queued answer per call; once the queue is empty the last one stays
    // tuned, which is why 9200 is read twice.
    m_recording->QueueFrequencies({9100, 9200});

    EXPECT_EQ(m_radio.HaveRadio(), 0);
    std::int32_t low = 0;
    std::int32_t high = 0;
    std::int32_t other = 0;
    m_radio.GetLocation(1, &low, &high, &other);
    EXPECT_EQ((std::vector{low, high, other}), (std::vector{8800, 10600, 7}));
    EXPECT_EQ(m_radio.GetFrequency(0), 9100);
    EXPECT_EQ(m_radio.GetFrequency(0), 9200);
    EXPECT_EQ(m_radio.GetFrequency(0), 9200);
    // One step up from 9200 by the module's step of 5 gives 9205, still inside the scripted 8800
    // to 10600 band, so nothing wraps.
    m_radio.OneStep(1);
    EXPECT_EQ(m_radio.GetFrequency(0), 9205);
    // Slot 3 is a stored slot, kept apart from the tuned frequency read through slot 0.
    m_radio.SetFrequency(3, 9900);
    EXPECT_EQ(m_radio.GetFrequency(3), 9900);

    // Reset brings back the unscripted answers, so HaveRadio answers 1 again, and the log restarts
    // with only that call.
    m_recording->Reset();
    EXPECT_EQ(m_radio.HaveRadio(), 1);
    EXPECT_EQ(m_recording->Log(), Log{"HaveRadio()"});
}

TEST_F(RecordingModuleTest, ReceptionReadsAnswerAsScriptedAndAreCountedNotLogged)
{
    // Filled with junk to show that even an unscripted read writes an empty, NUL-terminated
    // string.
    char text[9] = "garbage";
    EXPECT_EQ(m_radio.GetSignal(), 0);
    EXPECT_EQ(m_radio.GetStereo(), 0);
    EXPECT_EQ(m_radio.GetStationText(text, sizeof text), 0);
    EXPECT_STREQ(text, "");

    m_recording->SetReception(73, 1, "RADIO ON");
    EXPECT_EQ(m_radio.GetSignal(), 73);
    EXPECT_EQ(m_radio.GetStereo(), 1);
    EXPECT_EQ(m_radio.GetStationText(text, sizeof text), 8);
    EXPECT_STREQ(text, "RADIO ON");
    // A short buffer gets what fits and its NUL; none at all gets nothing.
    char shortText[4] = "xxx";
    // A size of 4 leaves room for three characters and the NUL, so 3 is returned.
    EXPECT_EQ(m_radio.GetStationText(shortText, sizeof shortText), 3);
    EXPECT_STREQ(shortText, "RAD");
    EXPECT_EQ(m_radio.GetStationText(nullptr, 9), 0);
    EXPECT_EQ(m_radio.GetStationText(text, 0), 0);

    // Nine reads in all: three unscripted, three scripted, the short buffer, and the null and
    // zero-size calls, which are counted although they copy nothing.
    EXPECT_EQ(m_recording->ReceptionReads(), 9);
    EXPECT_TRUE(m_recording->Log().empty());
}

TEST_F(RecordingModuleTest, UnscriptedScanReturnsAtOnceAndScriptedOneAfterItsTicks)
{
    m_recording->SetTunedFrequency(9000);
    // With this on, each AutoScan adds an "AutoScan(n) returned" entry on return, which places the
    // return among the other logged calls.
    m_recording->MarkScanReturns(true);
    // No scan is queued and no station is set, so this scan finishes at once and the frequency
    // stays at 9000.
    m_radio.AutoScan(1);
    EXPECT_EQ(m_radio.GetFrequency(0), 9000);

    m_recording->SetTickInterval(1);
    // Three ticks of 1 ms, after which the scan ends tuned to 9500.
    m_recording->QueueScan(3, 9500);
    std::vector<std::int32_t> duringScan;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] { duringScan.push_back(m_recording->ScanDepth()); });
    // An interval of 0 fires on each pass of whatever event loop runs, here the scan's nested
    // loop, so duringScan samples ScanDepth while the scan waits.
    watcher.start(0);
    m_radio.AutoScan(0);
    EXPECT_EQ(m_radio.GetFrequency(0), 9500);
    EXPECT_FALSE(duringScan.empty());
    // Back to 0 after the return because the scan's wait removes itself.
    EXPECT_EQ(m_recording->ScanDepth(), 0);
    EXPECT_EQ(m_recording->Log(), (Log{"AutoScan(1)", "AutoScan(1) returned", "GetFrequency(0)", "AutoScan(0)",
                                       "AutoScan(0) returned", "GetFrequency(0)"}));
}

TEST_F(RecordingModuleTest, ScanUntilStoppedEndsOnStopFromInsideTheWait)
{
    m_recording->SetTunedFrequency(10790);
    m_recording->SetTickInterval(1);
    // A scan with no tick count of its own ends only on a stop or a station, and no station is set
    // here.
    m_recording->QueueScan(RecordingModule::UntilStopped);
    m_recording->MarkScanReturns(true);
    std::int32_t seen = 0;
    QTimer scanTimer;
    QObject::connect(&scanTimer, &QTimer::timeout, [&] {
        // From 10790, steps of 5 give 10795, then 10800, then wrap to the default bottom of 8750,
        // which is the first value below the start.
        if (m_recording->TunedFrequency() < 10790) {
            scanTimer.stop();
            seen = m_radio.GetFrequency(0);
            // The stop comes from inside the nested wait, so the outer AutoScan(1) returns only
            // after this handler finishes, and its "returned" entry comes after SetFrequency in
            // the log.
            m_radio.AutoScan(-1);
            m_radio.SetFrequency(0, 10790);
        }
    });
    scanTimer.start(0);
    m_radio.AutoScan(1);

    EXPECT_LT(seen, 10790) << "the scan should have wrapped past the top";
    EXPECT_EQ(m_radio.GetFrequency(0), 10790);
    EXPECT_EQ(m_recording->Log(), (Log{"AutoScan(1)", "GetFrequency(0)", "AutoScan(-1)", "SetFrequency(0, 10790)",
                                       "AutoScan(1) returned", "GetFrequency(0)"}));
}

// While first keeps the module loaded, a second install into the same directory gets the same
// handle, and GetStereo is still there; after both leave scope, the WithoutGetStereo variant
// really lacks it.
TEST(RecordingModuleInstallTest, ReinstallingKeepsTheLoadedInstanceAndUnloadedOneIsReplaced)
{
    QTemporaryDir appDir;
    ASSERT_TRUE(appDir.isValid());
    const std::string dir = appDir.path().toStdString();
    {
        RecordingModule first(dir);
        first.SetHaveRadio(7);
        RecordingModule again(dir, RecordingModule::Variant::WithoutGetStereo);
        EXPECT_EQ(again.Handle(), first.Handle());
        EXPECT_NE(FindEntryPoint(again.Handle(), "GetStereo"), nullptr);
    }
    RecordingModule lacking(dir, RecordingModule::Variant::WithoutGetStereo);
    EXPECT_EQ(FindEntryPoint(lacking.Handle(), "GetStereo"), nullptr);
}

TEST(RecordingModuleInstallTest, RefusesTheBuiltAppDir)
{
    // Constructing on SOLVANE_APPDIR_BUILT throws std::runtime_error.
    EXPECT_THROW(RecordingModule(SOLVANE_APPDIR_BUILT), std::runtime_error);
}

}
