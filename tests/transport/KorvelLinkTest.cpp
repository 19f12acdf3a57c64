// tunerprobe's link to Korvel, over Korvel's own transfer logic and a vendor
// driver that answers like the real one.
#include "Korvel.h"
#include "KorvelTransfer.h"
#include "TunerLink.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fcntl.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// Takes the written block and, like the Windows driver answering a request
// without an output buffer, returns no bytes.
class VendorDriver final : public KorvelServices {
public:
    std::vector<std::uint8_t> received;

    InterfaceLookup FindFirstInterface() override { return {true, "tuner0"}; }
    // A descriptor of its own, as the link closes the handle like one.
    void* OpenPath(const std::string&) override
    {
        return reinterpret_cast<void*>(static_cast<std::intptr_t>(open("/dev/null", O_RDWR | O_CLOEXEC)));
    }
    int Control(void*, std::uint32_t code, KorvelTransferFrame& frame, std::uint32_t outSize,
                std::uint32_t* bytesReturned) override
    {
        if (code == KorvelWriteCode) {
            const std::uint32_t length = frame.request[4] | frame.request[5] << 8;
            received.assign(frame.data.begin(), frame.data.begin() + length);
        }
        *bytesReturned = outSize;
        return 1;
    }
};

VendorDriver driver;

} // namespace

void* ZI65D4_OpenDevice()
{
    return KorvelOpenDevice(driver);
}

int ZI65D4_ReadBuffer(void* device, std::uint32_t length, std::uint8_t* buffer, std::uint32_t* bytesReturned)
{
    return KorvelReadBuffer(driver, device, length, buffer, bytesReturned);
}

int ZI65D4_WriteBuffer(void* device, std::uint32_t length, const std::uint8_t* buffer,
                       std::uint32_t* bytesReturned)
{
    return KorvelWriteBuffer(driver, device, length, buffer, bytesReturned);
}

namespace {

TEST(KorvelLinkTest, AWriteCountsTheBytesSentNotTheDriversReply)
{
    testing::internal::CaptureStdout();
    const std::unique_ptr<TunerLink> link = MakeKorvelLink();
    ASSERT_TRUE(link->Open());
    testing::internal::GetCapturedStdout();

    const std::vector<std::uint8_t> block{0x0a, 0xff, 0x01};
    EXPECT_EQ(link->Write(block), 3);
    EXPECT_EQ(driver.received, block);
}

} // namespace
