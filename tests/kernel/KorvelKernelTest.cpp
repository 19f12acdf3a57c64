// Korvel against a real character device: a CUSE device in the guest that
// answers the vendor driver's two control requests and records them.

#include "CuseKorvelDevice.h"
#include "Korvel.h"
#include "KorvelRequest.h"
#include "ProgramOutput.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <numeric>
#include <ostream>
#include <vector>

namespace {

// Reads a little-endian field of the recorded block the same way the device does: offset 4 holds
// the length and offset 8 the address.
std::uint32_t Field(const std::array<std::uint8_t, 12>& block, std::size_t at)
{
    return static_cast<std::uint32_t>(block[at]) | static_cast<std::uint32_t>(block[at + 1]) << 8
        | static_cast<std::uint32_t>(block[at + 2]) << 16 | static_cast<std::uint32_t>(block[at + 3]) << 24;
}

// Pattern(3, 0x31) gives 31 32 33. Because the element type is uint8_t, longer patterns wrap past
// 0xFF back to 0.
std::vector<std::uint8_t> Pattern(std::size_t size, std::uint8_t first)
{
    std::vector<std::uint8_t> bytes(size);
    std::iota(bytes.begin(), bytes.end(), first);
    return bytes;
}

// The handle carries the file descriptor as a pointer-sized integer, which is converted back here
// for fstat and close.
int Fd(void* handle)
{
    return static_cast<int>(reinterpret_cast<std::intptr_t>(handle));
}

class KorvelKernel : public ::testing::Test {
protected:
    // The device is shared by the whole process, so Reset clears requests and scripts left over
    // from earlier tests.
    void SetUp() override
    {
        device = CuseKorvelDevice::Instance();
        ASSERT_NE(device, nullptr) << "the CUSE device could not be created (is cuse loaded?)";
        device->Reset();
        handle = ZI65D4_OpenDevice();
        ASSERT_NE(handle, nullptr);
    }

    // Closes only a handle that was opened, since SetUp can stop before the open.
    void TearDown() override
    {
        if (handle)
            close(Fd(handle));
    }

    CuseKorvelDevice* device = nullptr;
    void* handle = nullptr;
};

// Matching device numbers show that the descriptor the library opened is the CUSE node itself.
TEST_F(KorvelKernel, OpensTheFirstNodeUnderDevKorvel)
{
    struct stat opened{};
    struct stat node{};
    ASSERT_EQ(fstat(Fd(handle), &opened), 0);
    ASSERT_EQ(stat(CuseKorvelDevice::Path().c_str(), &node), 0);
    EXPECT_TRUE(S_ISCHR(opened.st_mode));
    EXPECT_EQ(opened.st_rdev, node.st_rdev);
}

// A process that closed its standard input gets descriptor 0 from the open,
// which callers would take for "no device".
TEST_F(KorvelKernel, OpenWithStandardInputClosedGivesAWorkingHandle)
{
    // Saves descriptor 0 so it can be restored right after the open, before any assertion could
    // return while it is still closed.
    const int savedInput = dup(0);
    ASSERT_GE(savedInput, 0);
    close(0);
    void* second = ZI65D4_OpenDevice();
    dup2(savedInput, 0);
    close(savedInput);
    ASSERT_NE(second, nullptr);

    const std::uint8_t byte = 0x5A;
    std::uint32_t returned = 99;
    // A nonzero result means success. The recorded byte shows that the handle, possibly descriptor
    // 0, reached the device.
    EXPECT_NE(ZI65D4_WriteBuffer(second, 1, &byte, &returned), 0);
    close(Fd(second));
    const auto requests = device->Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].data, std::vector<std::uint8_t>{0x5A});
}

class KorvelKernelWrite : public KorvelKernel, public ::testing::WithParamInterface<std::uint32_t> {};

// The caller's bytes lie in the low 4 GiB, where the 32-bit address field
// could name them: the field must name the library's own copy, which a
// 64-bit process keeps above 4 GiB, so it holds 0.
TEST_P(KorvelKernelWrite, TheDeviceReceivesTheExactBytes)
{
    const std::uint32_t length = GetParam();
    // MAP_32BIT places the mapping in the low 2 GiB on x86-64, so the caller's buffer has an
    // address a 32-bit field could hold.
    void* low = mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_32BIT, -1, 0);
    ASSERT_NE(low, MAP_FAILED);
    auto* bytes = static_cast<std::uint8_t*>(low);
    const std::vector<std::uint8_t> sent = Pattern(length, 0x31);
    std::copy(sent.begin(), sent.end(), bytes);

    std::uint32_t returned = 99;
    const int result = ZI65D4_WriteBuffer(handle, length, bytes, &returned);
    // Unmapped before the checks: the device copied the data during the call, and the test
    // compares against sent, not against the mapping.
    munmap(low, 4096);

    EXPECT_NE(result, 0);
    EXPECT_EQ(returned, 0u);
    const auto requests = device->Requests();
    ASSERT_EQ(requests.size(), 1u);
    const auto& block = requests[0].block;
    EXPECT_EQ(requests[0].code, KorvelWriteCode);
    EXPECT_EQ(block[0], KorvelWriteOpcode);
    // Bytes 1 to 3 of the block lie between the opcode and the length field and are expected to be
    // zero.
    EXPECT_EQ((std::array<std::uint8_t, 3>{block[1], block[2], block[3]}), (std::array<std::uint8_t, 3>{}));
    EXPECT_EQ(Field(block, 4), length);
    EXPECT_EQ(Field(block, 8), 0u) << "the address field names memory of the caller";
    EXPECT_EQ(requests[0].data, sent);
}

// A length of 0 is included; it should still send one request whose data is empty.
INSTANTIATE_TEST_SUITE_P(Lengths, KorvelKernelWrite, ::testing::Values(0u, 1u, 8u, 256u));

// length is what the caller asks for; deviceHas is how many bytes the device has scripted.
struct ReadCase {
    const char* name;
    std::uint32_t length;
    std::size_t deviceHas;
};

// GoogleTest uses this to show a case by its name in failure messages.
void PrintTo(const ReadCase& row, std::ostream* out)
{
    *out << row.name;
}

class KorvelKernelRead : public KorvelKernel, public ::testing::WithParamInterface<ReadCase> {};

// The caller gets length bytes: the device's, then zeros; the count is the
// device's own. Bytes past length stay as they were.
TEST_P(KorvelKernelRead, ReturnsTheDevicesBytesAndCount)
{
    const ReadCase row = GetParam();
    const std::vector<std::uint8_t> reply = Pattern(row.deviceHas, 0xA0);
    device->SetReadReply(reply);
    // The buffer is 300 bytes, larger than any length used, so bytes past length show whether they
    // were left untouched.
    std::vector<std::uint8_t> buffer(300, 0xEE);
    std::uint32_t returned = 99;

    EXPECT_NE(ZI65D4_ReadBuffer(handle, row.length, buffer.data(), &returned), 0);

    // For ShortReply, 8 bytes are asked for and 3 scripted, so returned is 3. The buffer then
    // holds A0 A1 A2, five zeros, and 0xEE from byte 8 on.
    const std::size_t delivered = std::min<std::size_t>(row.length, row.deviceHas);
    EXPECT_EQ(returned, delivered);
    std::vector<std::uint8_t> expected(300, 0xEE);
    std::fill_n(expected.begin(), row.length, 0);
    std::copy_n(reply.begin(), delivered, expected.begin());
    EXPECT_EQ(buffer, expected);
    const auto requests = device->Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].code, KorvelReadCode);
    EXPECT_EQ(requests[0].block[0], KorvelReadOpcode);
    EXPECT_EQ(Field(requests[0].block, 4), row.length);
}

// In NothingAskedFor, length 0 leaves the whole buffer at 0xEE and returns 0, yet one request is
// still expected at the device.
INSTANTIATE_TEST_SUITE_P(Replies, KorvelKernelRead,
                         ::testing::Values(ReadCase{"Whole", 8, 8}, ReadCase{"ShortReply", 8, 3},
                                           ReadCase{"DeviceHasMore", 4, 10}, ReadCase{"FullBlock", 256, 256},
                                           ReadCase{"NothingAskedFor", 0, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

// 257 is one past the limit. Both calls must fail with returned set to 0, leave the buffer
// unchanged, and reach no device at all.
TEST_F(KorvelKernel, MoreThan256BytesAreRefusedBeforeTheDeviceSeesThem)
{
    std::vector<std::uint8_t> buffer(257, 0xEE);
    std::uint32_t returned = 99;
    EXPECT_EQ(ZI65D4_ReadBuffer(handle, 257, buffer.data(), &returned), 0);
    EXPECT_EQ(returned, 0u);
    returned = 99;
    EXPECT_EQ(ZI65D4_WriteBuffer(handle, 257, buffer.data(), &returned), 0);
    EXPECT_EQ(returned, 0u);
    EXPECT_EQ(buffer, std::vector<std::uint8_t>(257, 0xEE));
    EXPECT_TRUE(device->Requests().empty());
}

// The device records the request but answers EIO, so neither the scripted bytes nor any zeros may
// reach the buffer.
TEST_F(KorvelKernel, AFailedReadLeavesTheCallersBufferAlone)
{
    device->SetReadReply(Pattern(8, 1));
    device->SetFailure(EIO);
    std::vector<std::uint8_t> buffer(8, 0xEE);
    std::uint32_t returned = 99;
    EXPECT_EQ(ZI65D4_ReadBuffer(handle, 8, buffer.data(), &returned), 0);
    EXPECT_EQ(returned, 0u);
    EXPECT_EQ(buffer, std::vector<std::uint8_t>(8, 0xEE));
    EXPECT_EQ(device->Requests().size(), 1u);
}

TEST_F(KorvelKernel, TunerprobeFindsTheDevice)
{
    // Runs the tunerprobe program with the korvel library and looks in its output for the node's
    // path and the found message.
    const ProgramOutput probe = RunProgram({SOLVANE_TUNERPROBE, "--library", "korvel", "list"});
    EXPECT_EQ(probe.exitCode, 0) << probe.text;
    EXPECT_NE(probe.text.find("Symbolic link is /dev/korvel/tuner0"), std::string::npos) << probe.text;
    EXPECT_NE(probe.text.find("korvel: tuner found"), std::string::npos) << probe.text;
}

} // namespace
