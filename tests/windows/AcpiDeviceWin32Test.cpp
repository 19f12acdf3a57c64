// The ACPI control device on CreateFileA/DeviceIoControl, on a system
// without the notebook's driver: the open fails and every call after it is
// refused without touching the reply.

#include "AcpiDevice.h"

#include <gtest/gtest.h>

namespace {

TEST(AcpiDeviceWin32Test, WithoutTheDriverTheOpenFailsAndCallsAreRefused)
{
    const std::unique_ptr<AcpiDevice> device = CreateAcpiDevice();
    ASSERT_NE(device, nullptr);
    EXPECT_FALSE(device->Open());
    EXPECT_FALSE(device->IsOpen());

    AcpiRequest request;
    BuildAcpiRequest(AcpiMethodSndo, 1, request);
    AcpiReply reply;
    reply.fill(0x5A);
    EXPECT_FALSE(device->Control(AcpiControlCode, request, reply));
    EXPECT_EQ(reply[0], 0x5A);
    EXPECT_EQ(reply[AcpiReplySize - 1], 0x5A);

    std::int32_t result = 77;
    EXPECT_EQ(CallAcpiMethod(*device, AcpiMethodSndo, 1, result), 1);
    EXPECT_EQ(result, 0);
    device->Close();
    EXPECT_FALSE(device->IsOpen());
}

} // namespace
