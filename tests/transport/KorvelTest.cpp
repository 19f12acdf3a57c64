/*
 * Drives the open, read and write calls of the transfer layer against FakeDriver, an in-memory
 * driver. FakeDriver keeps every control request: its 12-byte header, the bytes covered by the
 * header's length field, and where the frame's data lay. It answers by copying its scripted reply,
 * up to the output size it is asked for. Opening asks the services for the first interface path,
 * prints it, and opens it. Reads and writes each send one control request, unless the arguments
 * are refused first.
 */
#include "KorvelTransfer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// An in-memory vendor driver: records every control request and answers
// reads with a scripted reply.
class FakeDriver final : public KorvelServices {
public:
    // One control request as the driver saw it, copied out so that checks can run after the call
    // returns.
    struct Call {
        std::uint32_t code;
        std::array<std::uint8_t, KorvelRequestSize> request;
        std::uint32_t outSize;
        std::vector<std::uint8_t> dataSent;
        std::uint32_t dataAddress;
        std::uintptr_t dataPointer; // where the library's copy of the bytes really is
    };

    // The default lookup finds a set with one interface, so opening succeeds unless a case
    // replaces it.
    InterfaceLookup lookup{true, std::string("\\\\?\\usb#vid_040b&pid_4100#tuner")};
    void* openResult = reinterpret_cast<void*>(0x44);
    std::vector<std::string> opened;
    std::vector<Call> calls;
    // When this is 0, every control call fails and reports 0 bytes returned.
    int result = 1;
    std::vector<std::uint8_t> reply;

    InterfaceLookup FindFirstInterface() override { return lookup; }

    void* OpenPath(const std::string& path) override
    {
        opened.push_back(path);
        return openResult;
    }

    int Control(void*, std::uint32_t code, KorvelTransferFrame& frame, std::uint32_t outSize,
                std::uint32_t* bytesReturned) override
    {
        // The header's bytes 4 and 5 are read little-endian; a length of 5 gives [4]=5, [5]=0, and
        // so 5.
        const std::uint32_t length = frame.request[4] | frame.request[5] << 8;
        // `dataAddress` is computed from the frame's real data pointer, so the write checks can
        // compare it with the address the library put in the request.
        calls.push_back({code, frame.request, outSize,
                         std::vector<std::uint8_t>(frame.data.begin(), frame.data.begin() + length),
                         KorvelAddressField(frame.data.data()),
                         reinterpret_cast<std::uintptr_t>(frame.data.data())});
        // Writes ask for 0 output bytes, so nothing is copied back. A read of 8 with a 3-byte
        // reply copies 3 and reports 3.
        const auto count = static_cast<std::uint32_t>(std::min<std::size_t>(reply.size(), outSize));
        std::copy_n(reply.begin(), count, frame.data.begin());
        *bytesReturned = result ? count : 0;
        return result;
    }
};

// Builds the expected 12-byte header: the opcode, three zero bytes, then the length and the
// address, each little-endian.
std::array<std::uint8_t, 12> Request(std::uint8_t opcode, std::uint32_t length, std::uint32_t address)
{
    return {opcode, 0, 0, 0,
            std::uint8_t(length), std::uint8_t(length >> 8), std::uint8_t(length >> 16), std::uint8_t(length >> 24),
            std::uint8_t(address), std::uint8_t(address >> 8), std::uint8_t(address >> 16), std::uint8_t(address >> 24)};
}

class KorvelTest : public testing::Test {
protected:
    FakeDriver driver;
    void* device = reinterpret_cast<void*>(0x44);
    // This value is never a real count, so each check of `returned` shows that the call wrote it.
    std::uint32_t returned = 0xDEAD;
};

// The printed path and the one path opened must both equal the lookup's path.
TEST_F(KorvelTest, OpenReportsTheDevicePathAndOpensIt)
{
    testing::internal::CaptureStdout();
    EXPECT_EQ(KorvelOpenDevice(driver), reinterpret_cast<void*>(0x44));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Symbolic link is \\\\?\\usb#vid_040b&pid_4100#tuner\n");
    EXPECT_EQ(driver.opened, std::vector<std::string>{*driver.lookup.firstPath});
}

TEST_F(KorvelTest, OpenFailures)
{
    struct Row {
        const char* name;
        KorvelServices::InterfaceLookup lookup;
        void* openResult;
        const char* output;
    };
    // A missing set prints its own message, a missing interface prints nothing, and a refused open
    // has already printed the path.
    const Row rows[] = {
        {"no device set", {false, std::nullopt}, nullptr, "No HDEVINFO available for this GUID\n"},
        {"no interface", {true, std::nullopt}, nullptr, ""},
        {"open refused", {true, std::string("/dev/korvel/a")}, nullptr, "Symbolic link is /dev/korvel/a\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FakeDriver fake;
        fake.lookup = row.lookup;
        fake.openResult = row.openResult;
        testing::internal::CaptureStdout();
        EXPECT_EQ(KorvelOpenDevice(fake), nullptr);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), row.output);
    }
}

// For a read, the output size equals the requested length and the address field is 0.
TEST_F(KorvelTest, ReadSendsTheReadRequestAndCopiesTheReply)
{
    driver.reply = {1, 2, 3, 4, 5, 6, 7, 8};
    std::array<std::uint8_t, 8> buffer{};
    EXPECT_EQ(KorvelReadBuffer(driver, device, 8, buffer.data(), &returned), 1);
    ASSERT_EQ(driver.calls.size(), 1u);
    EXPECT_EQ(driver.calls[0].code, 0x22201Cu);
    EXPECT_EQ(driver.calls[0].request, Request(0x88, 8, 0));
    EXPECT_EQ(driver.calls[0].outSize, 8u);
    EXPECT_EQ(buffer, (std::array<std::uint8_t, 8>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(returned, 8u);
}

// A write asks for no output and names its data by the frame's address, which the fake captured in
// `dataAddress`.
TEST_F(KorvelTest, WriteSendsTheWriteRequestWithTheBytesBehindItsAddress)
{
    const std::array<std::uint8_t, 5> bytes{0x10, 0x20, 0x30, 0x40, 0x50};
    EXPECT_EQ(KorvelWriteBuffer(driver, device, 5, bytes.data(), &returned), 1);
    ASSERT_EQ(driver.calls.size(), 1u);
    EXPECT_EQ(driver.calls[0].code, 0x222020u);
    EXPECT_EQ(driver.calls[0].request, Request(0x66, 5, driver.calls[0].dataAddress));
    EXPECT_EQ(driver.calls[0].outSize, 0u);
    EXPECT_EQ(driver.calls[0].dataSent, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

// The 32-bit build is the one that can always hand the driver the real
// address; the 64-bit one only while its copy lies below 4 GiB.
TEST_F(KorvelTest, TheWriteRequestNamesTheBytesByTheirRealAddress)
{
    const std::array<std::uint8_t, 2> bytes{1, 2};
    EXPECT_EQ(KorvelWriteBuffer(driver, device, 2, bytes.data(), &returned), 1);
    ASSERT_EQ(driver.calls.size(), 1u);
    const auto& request = driver.calls[0].request;
    // Byte 11 is widened before the 24-bit shift, so a high bit lands in an unsigned value instead
    // of overflowing an int.
    const std::uint32_t field = request[8] | request[9] << 8 | request[10] << 16 | std::uint32_t(request[11]) << 24;
    const std::uintptr_t where = driver.calls[0].dataPointer;
    if constexpr (sizeof(void*) == 4) {
        EXPECT_NE(field, 0u);
        EXPECT_EQ(field, where);
    } else {
        EXPECT_EQ(field, where <= 0xFFFFFFFFu ? where : 0u);
    }
}

// A pointer above 32 bits can exist only in a wider build, so that half runs only there.
TEST(KorvelAddressFieldTest, CarriesAnAddressOnlyWhenItFitsIn32Bits)
{
    EXPECT_EQ(KorvelAddressField(reinterpret_cast<void*>(0x12345678)), 0x12345678u);
    if constexpr (sizeof(void*) > 4) {
        EXPECT_EQ(KorvelAddressField(reinterpret_cast<void*>(std::uintptr_t(1) << 32 | 0x10)), 0u);
    }
}

TEST_F(KorvelTest, LengthZeroStillSendsTheRequestAndCopiesNothing)
{
    driver.reply = {9, 9, 9};
    std::array<std::uint8_t, 4> buffer{0xEE, 0xEE, 0xEE, 0xEE};
    EXPECT_EQ(KorvelReadBuffer(driver, device, 0, buffer.data(), &returned), 1);
    EXPECT_EQ(KorvelWriteBuffer(driver, device, 0, nullptr, &returned), 1);
    ASSERT_EQ(driver.calls.size(), 2u);
    EXPECT_EQ(driver.calls[0].request, Request(0x88, 0, 0));
    EXPECT_EQ(driver.calls[0].outSize, 0u);
    EXPECT_EQ(driver.calls[1].request, Request(0x66, 0, driver.calls[1].dataAddress));
    EXPECT_EQ(buffer, (std::array<std::uint8_t, 4>{0xEE, 0xEE, 0xEE, 0xEE}));
}

TEST_F(KorvelTest, ShortReplyFillsTheRestWithZerosNotEarlierData)
{
    // This read leaves 0xFF across the whole frame. The next read then shows whether those stale
    // bytes reach the caller past the 3-byte reply.
    driver.reply.assign(256, 0xFF);
    std::array<std::uint8_t, 256> buffer{};
    ASSERT_EQ(KorvelReadBuffer(driver, device, 256, buffer.data(), &returned), 1);

    driver.reply = {0xA1, 0xA2, 0xA3};
    std::array<std::uint8_t, 8> shortBuffer;
    shortBuffer.fill(0xEE);
    EXPECT_EQ(KorvelReadBuffer(driver, device, 8, shortBuffer.data(), &returned), 1);
    EXPECT_EQ(returned, 3u);
    EXPECT_EQ(shortBuffer, (std::array<std::uint8_t, 8>{0xA1, 0xA2, 0xA3, 0, 0, 0, 0, 0}));
}

TEST_F(KorvelTest, ReadOf256BytesFillsTheWholeBuffer)
{
    for (int i = 0; i < 256; ++i)
        driver.reply.push_back(static_cast<std::uint8_t>(255 - i));
    std::vector<std::uint8_t> buffer(256, 0);
    EXPECT_EQ(KorvelReadBuffer(driver, device, 256, buffer.data(), &returned), 1);
    EXPECT_EQ(buffer, driver.reply);
    EXPECT_EQ(returned, 256u);
}

// The fake copies its reply into the frame, yet a failed call must copy nothing to the caller and
// report 0.
TEST_F(KorvelTest, FailedReadLeavesTheBufferAlone)
{
    driver.result = 0;
    driver.reply = {1, 2, 3, 4};
    std::array<std::uint8_t, 4> buffer{0xEE, 0xEE, 0xEE, 0xEE};
    EXPECT_EQ(KorvelReadBuffer(driver, device, 4, buffer.data(), &returned), 0);
    EXPECT_EQ(buffer, (std::array<std::uint8_t, 4>{0xEE, 0xEE, 0xEE, 0xEE}));
    EXPECT_EQ(returned, 0u);
}

// 256 bytes is accepted by the read below and 257 is refused, as is a null buffer with a nonzero
// length. Both are refused before any control request is sent.
TEST_F(KorvelTest, RefusesWhatTheTransferBufferCannotHoldOrAMissingBuffer)
{
    std::vector<std::uint8_t> buffer(300, 0xEE);
    EXPECT_EQ(KorvelReadBuffer(driver, device, 257, buffer.data(), &returned), 0);
    EXPECT_EQ(returned, 0u);
    EXPECT_EQ(KorvelWriteBuffer(driver, device, 257, buffer.data(), &returned), 0);
    EXPECT_EQ(KorvelReadBuffer(driver, device, 4, nullptr, &returned), 0);
    EXPECT_EQ(KorvelWriteBuffer(driver, device, 4, nullptr, &returned), 0);
    EXPECT_TRUE(driver.calls.empty());
    EXPECT_EQ(buffer, std::vector<std::uint8_t>(300, 0xEE));
}

// A null count pointer is skipped, and the read still succeeds and fills the byte.
TEST_F(KorvelTest, AMissingCountPointerIsTolerated)
{
    driver.reply = {7};
    std::uint8_t byte = 0;
    EXPECT_EQ(KorvelReadBuffer(driver, device, 1, &byte, nullptr), 1);
    EXPECT_EQ(byte, 7);
}

} // namespace
