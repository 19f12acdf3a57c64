// The radio module on a real V4L2 radio receiver: the kernel's emulated
// radio (modprobe vivid n_devs=1 node_types=0x10) in the kernel test bench,
// its node named by SOLVANE_TEST_RADIO (/dev/radio0 when unset). The
// emulated radio has a station on every whole MHz, its signal falling to
// nothing 50 kHz away. v4l2-ctl stands for another program looking at the
// device.

#include "ModuleLoader.h"
#include "ProgramOutput.h"
#include "RadioModuleApi.h"
#include "SuiteApplication.h"

#include <gtest/gtest.h>

#include <linux/videodev2.h>

#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

#include <chrono>
#include <cstdlib>
#include <fstream>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

constexpr std::int32_t Down = 0;
constexpr std::int32_t Up = 1;
constexpr std::int32_t Stop = -1;

class RadioDeviceTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        SuiteApplication::Start();
        const char* node = std::getenv("SOLVANE_TEST_RADIO");
        s_node = node ? node : "/dev/radio0";
        setenv("SOLVANE_TUNER", s_node.c_str(), 1);
        setenv("SOLVANE_TUNER_REGION", "world", 1);
        setenv("SOLVANE_TUNER_SOUND", "none", 1);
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
        ASSERT_EQ(s_entries.HaveRadio(), 1);
        s_entries.SetMode(1);
    }

    // The device as another program sees it.
    static v4l2_frequency DeviceFrequency()
    {
        const int descriptor = open(s_node.c_str(), O_RDWR);
        v4l2_frequency frequency{};
        EXPECT_EQ(ioctl(descriptor, VIDIOC_G_FREQUENCY, &frequency), 0);
        close(descriptor);
        return frequency;
    }

    // The tuner's mute control as v4l2-ctl prints it ("mute: 1").
    static std::string MuteControl()
    {
        const ProgramOutput output = RunProgram({"v4l2-ctl", "-d", s_node, "--get-ctrl=mute"});
        EXPECT_EQ(output.exitCode, 0) << output.text;
        return output.text;
    }

    // Writes the emulated radio's device name to vivid's "bind" or "unbind".
    static bool Driver(const std::string& action)
    {
        std::ofstream control("/sys/bus/platform/drivers/vivid/" + action);
        control << "vivid.0" << std::flush;
        return control.good();
    }

    std::int32_t ScanFrom(std::int32_t start, std::int32_t direction)
    {
        s_entries.SetFrequency(0, start);
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [] { s_entries.AutoScan(Stop); });
        watchdog.start(60s);
        s_entries.AutoScan(direction);
        EXPECT_TRUE(watchdog.isActive()) << "the scan ran until the watchdog";
        return s_entries.GetFrequency(0);
    }

    static inline std::string s_node;
    static inline ModuleHandle s_module = nullptr;
    static inline RadioEntryPoints s_entries;
};

TEST_F(RadioDeviceTest, DrivesTheRadioWithItsWorldBand)
{
    EXPECT_EQ(s_entries.GetRadioModule(), 2);
    std::int32_t low = 0, high = 0, step = 0;
    s_entries.GetLocation(1, &low, &high, &step);
    EXPECT_EQ(low, 8750);
    EXPECT_EQ(high, 10800);
    EXPECT_EQ(step, 5);
}

TEST_F(RadioDeviceTest, TunesAndReadsBack)
{
    s_entries.SetFrequency(0, 9830);
    EXPECT_EQ(s_entries.GetFrequency(0), 9830);
    EXPECT_EQ(DeviceFrequency().frequency, 9830u * 160);
    s_entries.OneStep(Up);
    EXPECT_EQ(s_entries.GetFrequency(0), 9835);
}

struct DeviceScan {
    std::int32_t from;
    std::int32_t direction;
    std::int32_t station;
};

class RadioDeviceScanTest : public RadioDeviceTest, public testing::WithParamInterface<DeviceScan> {};

TEST_P(RadioDeviceScanTest, StopsOnTheNextStation)
{
    EXPECT_EQ(ScanFrom(GetParam().from, GetParam().direction), GetParam().station);
    EXPECT_EQ(DeviceFrequency().frequency, static_cast<std::uint32_t>(GetParam().station) * 160);
    EXPECT_EQ(s_entries.GetStereo(), 1);
}

INSTANTIATE_TEST_SUITE_P(Scans, RadioDeviceScanTest,
                         testing::Values(DeviceScan{8760, Up, 8800}, DeviceScan{9540, Down, 9500},
                                         DeviceScan{10760, Up, 8800}));

TEST_F(RadioDeviceTest, StopDuringAScanEndsIt)
{
    s_entries.SetFrequency(0, 8810);
    std::int32_t seen = 0;
    QTimer::singleShot(20ms, [&] {
        seen = s_entries.GetFrequency(0);
        s_entries.AutoScan(Stop);
    });
    s_entries.AutoScan(Up);
    EXPECT_GE(seen, 8810);
    EXPECT_LT(s_entries.GetFrequency(0), 8900);
}

// Unbinding vivid from its device acts as a USB radio pulled out: the node
// goes away and every request on the open descriptor fails with ENODEV.
// Binding it again brings the node back, as plugging the radio in would.
TEST_F(RadioDeviceTest, APulledOutRadioKeepsItsFrequencyAndGetsItBackWhenPluggedIn)
{
    s_entries.SetFrequency(0, 9830);
    ASSERT_TRUE(Driver("unbind"));

    EXPECT_EQ(s_entries.GetFrequency(0), 9830);
    s_entries.OneStep(Up);
    EXPECT_EQ(s_entries.GetFrequency(0), 9835);
    EXPECT_EQ(s_entries.GetStereo(), 0);
    EXPECT_EQ(s_entries.HaveRadio(), 0);
    s_entries.AutoScan(Up);
    EXPECT_EQ(s_entries.GetFrequency(0), 9835) << "a scan without the radio moved";

    ASSERT_TRUE(Driver("bind"));
    QElapsedTimer waited;
    waited.start();
    while (access(s_node.c_str(), F_OK) != 0 && waited.elapsed() < 5000)
        QThread::msleep(50);

    EXPECT_EQ(s_entries.HaveRadio(), 1);
    EXPECT_EQ(DeviceFrequency().frequency, 9835u * 160) << "the radio did not get its frequency back";
    EXPECT_EQ(MuteControl(), "mute: 0\n");
    EXPECT_EQ(s_entries.GetStereo(), 0) << "98.35 is between stations";
}

// vivid's radio has a station on every whole MHz, none half-way between.
TEST_F(RadioDeviceTest, SignalIsHighOnAStationAndNoneBetweenStations)
{
    s_entries.SetFrequency(0, 8800);
    EXPECT_GE(s_entries.GetSignal(), 90);
    s_entries.SetFrequency(0, 8850);
    EXPECT_EQ(s_entries.GetSignal(), 0);
    s_entries.SetMode(0);
    s_entries.SetFrequency(0, 8800);
    EXPECT_EQ(s_entries.GetSignal(), 0) << "nothing is received while off";
}

// vivid names each station by its frequency in kHz (" 88000.0"), sent as
// RDS once every five seconds.
TEST_F(RadioDeviceTest, StationNameFromRdsWithinAFewSecondsOfTuning)
{
    s_entries.SetFrequency(0, 8800);
    char name[9] = {};
    QElapsedTimer waited;
    waited.start();
    while (s_entries.GetStationText(name, sizeof name) == 0 && waited.elapsed() < 12'000)
        QThread::msleep(250);
    EXPECT_STREQ(name, "88000.0") << "after " << waited.elapsed() << " ms";
    s_entries.SetFrequency(0, 9000);
    EXPECT_EQ(s_entries.GetStationText(name, sizeof name), 0) << "the name of 88.00 stays after tuning away";
}

TEST_F(RadioDeviceTest, SwitchingOffMutesTheTuner)
{
    EXPECT_EQ(MuteControl(), "mute: 0\n");
    s_entries.SetMode(0);
    EXPECT_EQ(MuteControl(), "mute: 1\n");
    EXPECT_EQ(s_entries.GetStereo(), 0);
}

}
