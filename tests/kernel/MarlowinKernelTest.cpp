// Marlowin against real hidraw nodes: uhid devices in the guest, the tuner
// (0x040B:0x4100) echoing each output report as an input report, and a
// device of the same vendor with another product id.

#include "Marlowin.h"
#include "ProgramOutput.h"
#include "UhidDevice.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/hidraw.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <future>
#include <memory>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Eight distinct bytes, so a dropped or reordered byte shows; they are both the payload written
// and the reply the echoing tuner sends back.
const Bytes Block = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88};

// The library's no-device handle is -1 cast to a pointer; the fixture starts from it, TearDown
// skips it, and the last test expects ZI65D4_OpenDevice to return it.
void* NoDevice()
{
    return reinterpret_cast<void*>(static_cast<std::intptr_t>(-1));
}

// The tests take the handle to hold the hidraw file descriptor in its pointer bits, and turn it
// back for fstat, ioctl and fcntl.
int Fd(void* handle)
{
    return static_cast<int>(reinterpret_cast<std::intptr_t>(handle));
}

class MarlowinKernel : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Created first, so the kernel numbers it before the tuner.
        other = std::make_unique<UhidDevice>(0x040B, 0x4101, "Solvane bench other", true);
        tuner = std::make_unique<UhidDevice>(0x040B, 0x4100, "Solvane bench tuner", true);
        // Both node paths are taken before any test, and SetUp fails if either device got no
        // hidraw node.
        otherPath = other->HidrawPath();
        tunerPath = tuner->HidrawPath();
        ASSERT_FALSE(otherPath.empty()) << "no hidraw node for the other device (is uhid loaded?)";
        ASSERT_FALSE(tunerPath.empty()) << "no hidraw node for the tuner";
    }

    void TearDown() override
    {
        // Skipped when Open failed or when a test has already closed the handle and reset it.
        if (handle != NoDevice())
            ZI65D4_CloseDevice(handle);
    }

    void Open()
    {
        // Index 0 must pick the tuner even though the other device of the same vendor was numbered
        // first.
        handle = ZI65D4_OpenDevice(0);
        ASSERT_NE(handle, NoDevice());
    }

    std::unique_ptr<UhidDevice> other;
    std::unique_ptr<UhidDevice> tuner;
    std::string otherPath;
    std::string tunerPath;
    void* handle = NoDevice();
};

TEST_F(MarlowinKernel, OpensOnlyTheTunersNode)
{
    Open();
    struct stat opened{};
    struct stat node{};
    // Comparing st_rdev of the open descriptor with that of the tuner's node shows the same device
    // was opened, whatever path led to it.
    ASSERT_EQ(fstat(Fd(handle), &opened), 0);
    ASSERT_EQ(stat(tunerPath.c_str(), &node), 0);
    EXPECT_EQ(opened.st_rdev, node.st_rdev) << "opened another node than " << tunerPath;
    hidraw_devinfo info{};
    // The product field of hidraw_devinfo is signed, hence the cast before comparing with 0x4100.
    ASSERT_EQ(ioctl(Fd(handle), HIDIOCGRAWINFO, &info), 0);
    EXPECT_EQ(static_cast<std::uint16_t>(info.product), 0x4100);
    // The uhid side sees the open asynchronously, so the count is polled for up to 2000 ms.
    EXPECT_TRUE(tuner->WaitFor([&] { return tuner->Openers() == 1; }, 2000));
    EXPECT_EQ(other->Openers(), 0) << "the other device was left open";
}

TEST_F(MarlowinKernel, CloseReleasesTheNode)
{
    Open();
    ASSERT_TRUE(tuner->WaitFor([&] { return tuner->Openers() == 1; }, 2000));
    // The calls return nonzero on success; fcntl then failing with -1 shows the descriptor is
    // really closed.
    EXPECT_NE(ZI65D4_CloseDevice(handle), 0);
    EXPECT_EQ(fcntl(Fd(handle), F_GETFD), -1);
    // Reset so TearDown does not close the handle a second time.
    handle = NoDevice();
    EXPECT_TRUE(tuner->WaitFor([&] { return tuner->Openers() == 0; }, 2000)) << "the kernel still sees an opener";
}

// The write puts report id 0 in front of the 8 data bytes; the kernel hands
// the device the report as written.
TEST_F(MarlowinKernel, WriteSendsOneReportOfTheEightBytes)
{
    Open();
    std::int32_t written = 0;
    EXPECT_NE(ZI65D4_WriteBuffer(handle, static_cast<std::uint32_t>(Block.size()), Block.data(), &written), 0);
    // written counts the 8 data bytes, not the 9-byte report with its id.
    EXPECT_EQ(written, 8);
    ASSERT_TRUE(tuner->WaitFor([&] { return !tuner->Outputs().empty(); }, 2000));
    Bytes report = {0x00};
    report.insert(report.end(), Block.begin(), Block.end());
    EXPECT_EQ(tuner->Outputs(), std::vector<Bytes>{report});
}

// hidraw delivers the 8 data bytes of a device without numbered reports
// with no report id in front.
TEST_F(MarlowinKernel, ReadReturnsAllEightBytesInOrder)
{
    Open();
    std::int32_t count = 0;
    // The tuner echoes this output report as an input report, which is what the read below
    // returns.
    ASSERT_NE(ZI65D4_WriteBuffer(handle, 8, Block.data(), &count), 0);
    // Filled with 0xEE so any byte the read leaves unwritten shows in the comparison.
    Bytes buffer(8, 0xEE);
    count = 0;
    EXPECT_NE(ZI65D4_ReadBuffer(handle, 8, buffer.data(), &count), 0);
    EXPECT_EQ(count, 8);
    EXPECT_EQ(buffer, Block);
}

TEST_F(MarlowinKernel, ReadWaitsUntilTheDeviceDeliversAReport)
{
    Open();
    Bytes buffer(8, 0xEE);
    std::int32_t count = 0;
    // The read blocks, so it runs on its own thread; a timeout after 500 ms shows it waited rather
    // than returning empty.
    std::future<int> read = std::async(std::launch::async, [&] {
        return ZI65D4_ReadBuffer(handle, 8, buffer.data(), &count);
    });
    EXPECT_EQ(read.wait_for(std::chrono::milliseconds(500)), std::future_status::timeout)
        << "the read returned with nothing pending";
    // The report delivered here is what unblocks the read.
    tuner->SendInput(Block);
    ASSERT_EQ(read.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_NE(read.get(), 0);
    EXPECT_EQ(count, 8);
    EXPECT_EQ(buffer, Block);
}

TEST_F(MarlowinKernel, TunerprobePrintsWhatTheDeviceDid)
{
    const ProgramOutput list = RunProgram({SOLVANE_TUNERPROBE, "--library", "marlowin", "list"});
    EXPECT_EQ(list.exitCode, 0) << list.text;
    EXPECT_EQ(list.text, "marlowin: tuner found\n");

    const ProgramOutput send = RunProgram(
        {SOLVANE_TUNERPROBE, "--library", "marlowin", "send", "11 22 33 44 55 66 77 88", "--read", "8"});
    EXPECT_EQ(send.exitCode, 0) << send.text;
    EXPECT_EQ(send.text, "sent 8 bytes through marlowin\nreply (8 bytes): 11 22 33 44 55 66 77 88\n");
    Bytes report = {0x00};
    report.insert(report.end(), Block.begin(), Block.end());
    // The one send left exactly one output report, with id 0 in front.
    EXPECT_EQ(tuner->Outputs(), std::vector<Bytes>{report});
    EXPECT_TRUE(tuner->WaitFor([&] { return tuner->Openers() == 0; }, 2000)) << "tunerprobe left the node open";
}

TEST_F(MarlowinKernel, NoTunerWithOnlyTheOtherProductPresent)
{
    // Destroying the tuner's uhid device removes it, leaving only product 0x4101, which the open
    // must neither pick nor leave open.
    tuner.reset();
    EXPECT_EQ(ZI65D4_OpenDevice(0), NoDevice());
    EXPECT_EQ(other->Openers(), 0);
}

} // namespace
