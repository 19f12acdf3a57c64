/*
 * Tests the platform-independent open, transfer and close logic through FakeHid, an in-memory
 * MarlowinServices. FakeHid lists scripted interfaces; each one's path is its index as text and
 * its handle is 0x100 plus that index. It records every index asked for, path opened, handle
 * closed, report written and block allocated. The open tests check which handle comes back and
 * which were closed. The transfer tests check the report id added on write and removed on read,
 * the -1 count on failure, and that bad lengths or buffers are refused before any block is
 * allocated.
 */
#include "MarlowinTransfer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace {

// An in-memory HID class driver: a scripted list of interfaces, handles
// numbered by position, a record of opens, closes and reports.
class FakeHid final : public MarlowinServices {
public:
    // The defaults describe a matching tuner that opens and answers attributes; rows override
    // single fields by designated initializers.
    struct Device {
        HidInterfaceEntry::Kind kind = HidInterfaceEntry::Kind::Interface;
        HidIdentity identity{MarlowinVendorId, MarlowinProductId};
        // When set, the enumeration entry already carries the identity, so the opener can judge
        // the interface without opening it.
        bool knownBeforeOpen = false;
        bool opens = true;
        bool answersAttributes = true;
    };

    std::vector<Device> devices;
    // False makes PresentInterfaces return null, as when no interface set can be had.
    bool haveSet = true;
    bool allocationFails = false;
    std::vector<std::uint32_t> indexesAsked;
    std::vector<std::string> opened;
    std::vector<void*> closed;
    // Return value of both Write and Read; 0 makes both fail and sets their count to 0.
    int ioResult = 1;
    std::vector<std::uint8_t> written;
    std::vector<std::uint8_t> inputReport;
    // Blocks handed out and not yet freed; the transfer fixture's TearDown requires 0.
    int allocations = 0;
    // Counts every request, refused ones included, so a test can tell whether the allocator was
    // reached at all.
    int allocationsAsked = 0;

    // The 0x100 offset keeps index 0 from being a null handle; Attributes subtracts it to find the
    // device again.
    static void* HandleOf(std::size_t index) { return reinterpret_cast<void*>(0x100 + index); }

    std::unique_ptr<HidInterfaceSet> PresentInterfaces() override
    {
        return haveSet ? std::make_unique<Set>(*this) : nullptr;
    }

    void* Open(const std::string& path) override
    {
        opened.push_back(path);
        // The path is the decimal index that Set::At wrote into the entry; a device with opens
        // false gives the no-device value, as a refused open would.
        const std::size_t index = std::stoul(path);
        return devices[index].opens ? HandleOf(index) : MarlowinNoDevice();
    }

    std::optional<HidIdentity> Attributes(void* device) override
    {
        const Device& d = devices[reinterpret_cast<std::uintptr_t>(device) - 0x100];
        return d.answersAttributes ? std::optional(d.identity) : std::nullopt;
    }

    int Write(void*, const std::uint8_t* report, std::uint32_t size, std::uint32_t* count) override
    {
        // Keeps the whole report, report id included, so tests see exactly what reached the
        // driver.
        written.assign(report, report + size);
        *count = ioResult ? size : 0;
        return ioResult;
    }

    int Read(void*, std::uint8_t* report, std::uint32_t size, std::uint32_t* count) override
    {
        *count = 0;
        if (!ioResult)
            return 0;
        *count = static_cast<std::uint32_t>(std::min<std::size_t>(size, inputReport.size()));
        std::copy_n(inputReport.begin(), *count, report);
        return 1;
    }

    int Close(void* device) override
    {
        closed.push_back(device);
        return 1;
    }

    // Has no room for the gigabyte reports of absurd lengths.
    std::uint8_t* AllocateZeroed(std::size_t size) override
    {
        ++allocationsAsked;
        // Beyond 1 MiB nothing is returned, so a huge length that got this far would fail here
        // too.
        if (allocationFails || size > 0x100000)
            return nullptr;
        ++allocations;
        return static_cast<std::uint8_t*>(std::calloc(size, 1));
    }

    void Free(std::uint8_t* block) override
    {
        --allocations;
        std::free(block);
    }

private:
    class Set final : public HidInterfaceSet {
    public:
        explicit Set(FakeHid& hid)
            : m_hid(hid)
        {
        }
        HidInterfaceEntry At(std::uint32_t index) override
        {
            m_hid.indexesAsked.push_back(index);
            // A default entry past the end is what the opener takes as the end of the enumeration.
            if (index >= m_hid.devices.size())
                return {};
            const Device& d = m_hid.devices[index];
            // The identity stays empty unless knownBeforeOpen is set, which makes the opener open
            // the interface and ask Attributes.
            HidInterfaceEntry entry{d.kind, std::to_string(index), std::nullopt};
            if (d.knownBeforeOpen)
                entry.identity = d.identity;
            return entry;
        }

    private:
        FakeHid& m_hid;
    };
};

// Each differs from the tuner in exactly one field, so a match has to check both vendor and
// product.
constexpr HidIdentity OtherProduct{MarlowinVendorId, 0x4101};
constexpr HidIdentity OtherVendor{0x046D, MarlowinProductId};

TEST(MarlowinOpenTest, PicksTheFirstMatchingInterfaceInIndexOrder)
{
    using Kind = HidInterfaceEntry::Kind;
    struct Row {
        const char* name;
        std::vector<FakeHid::Device> devices;
        void* expected;
    };
    const FakeHid::Device tuner;
    const Row rows[] = {
        {"no interfaces", {}, MarlowinNoDevice()},
        {"right vendor, other product", {{.identity = OtherProduct}}, MarlowinNoDevice()},
        {"other vendor, right product", {{.identity = OtherVendor}}, MarlowinNoDevice()},
        {"two tuners give the first", {{.identity = OtherVendor}, tuner, tuner}, FakeHid::HandleOf(1)},
        {"a tuner at an odd index", {{.identity = OtherVendor}, {.identity = OtherProduct}, {.identity = OtherVendor}, tuner},
         FakeHid::HandleOf(3)},
        {"past the twentieth interface", std::vector<FakeHid::Device>(25, {.identity = OtherProduct}), MarlowinNoDevice()},
        {"skipped index, refused open, silent attributes",
         {{.kind = Kind::Skipped}, {.opens = false}, {.answersAttributes = false}, tuner},
         FakeHid::HandleOf(3)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FakeHid hid;
        hid.devices = row.devices;
        EXPECT_EQ(MarlowinOpenDevice(hid), row.expected);
        // On failure every index from 0 up to one past the last device must have been asked for;
        // for 25 devices that is 0 to 25. This shows the search stops at the end of the
        // enumeration, not at a fixed count.
        if (row.expected == MarlowinNoDevice()) {
            std::vector<std::uint32_t> all(row.devices.size() + 1);
            for (std::uint32_t i = 0; i < all.size(); ++i)
                all[i] = i;
            EXPECT_EQ(hid.indexesAsked, all) << "every index until the enumeration ends";
        }
    }
}

// Indexes 0 to 2 open but do not match, index 1 because it gives no attributes. Each is closed,
// the match at 3 comes back open, and index 4 is never opened.
TEST(MarlowinOpenTest, ClosesEveryHandleItDoesNotReturn)
{
    FakeHid hid;
    hid.devices = {{.identity = OtherProduct}, {.answersAttributes = false}, {.identity = OtherVendor}, {}, {}};
    EXPECT_EQ(MarlowinOpenDevice(hid), FakeHid::HandleOf(3));
    EXPECT_EQ(hid.opened, (std::vector<std::string>{"0", "1", "2", "3"}));
    EXPECT_EQ(hid.closed, (std::vector<void*>{FakeHid::HandleOf(0), FakeHid::HandleOf(1), FakeHid::HandleOf(2)}));
}

// Index 0's known identity rules it out without an open, so nothing is opened that would need
// closing.
TEST(MarlowinOpenTest, AnIdentityKnownBeforeOpeningSparesTheOpen)
{
    FakeHid hid;
    hid.devices = {{.identity = OtherProduct, .knownBeforeOpen = true}, {.knownBeforeOpen = true}};
    EXPECT_EQ(MarlowinOpenDevice(hid), FakeHid::HandleOf(1));
    EXPECT_EQ(hid.opened, std::vector<std::string>{"1"});
    EXPECT_TRUE(hid.closed.empty());
}

TEST(MarlowinOpenTest, NoDeviceSetGivesNoDevice)
{
    FakeHid hid;
    hid.haveSet = false;
    EXPECT_EQ(MarlowinOpenDevice(hid), MarlowinNoDevice());
}

class MarlowinTransferTest : public testing::Test {
protected:
    void TearDown() override { EXPECT_EQ(hid.allocations, 0) << "every report block is freed"; }

    FakeHid hid;
    // Handle of index 0; transfers never look up devices, so none is scripted.
    void* device = FakeHid::HandleOf(0);
    // Starts at a value no call produces, so a call that fails to set count is caught.
    std::int32_t count = 12345;
};

TEST_F(MarlowinTransferTest, WritePutsReportIdZeroInFront)
{
    const std::array<std::uint8_t, 8> data{1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(MarlowinWriteBuffer(hid, device, 8, data.data(), &count), 1);
    // 8 data bytes go out as a 9-byte report with id 0 in front, while count still reports 8.
    EXPECT_EQ(hid.written, (std::vector<std::uint8_t>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(count, 8);
}

TEST_F(MarlowinTransferTest, ReadStripsTheReportId)
{
    hid.inputReport = {0, 11, 12, 13, 14, 15, 16, 17, 18};
    std::array<std::uint8_t, 10> buffer;
    buffer.fill(0xEE);
    EXPECT_EQ(MarlowinReadBuffer(hid, device, 8, buffer.data(), &count), 1);
    // The report's leading 0 is dropped. The two 0xEE bytes past the 8 requested show nothing is
    // written beyond length.
    EXPECT_EQ(buffer, (std::array<std::uint8_t, 10>{11, 12, 13, 14, 15, 16, 17, 18, 0xEE, 0xEE}));
    EXPECT_EQ(count, 8);
}

TEST_F(MarlowinTransferTest, FailedTransfersCountMinusOne)
{
    hid.ioResult = 0;
    std::array<std::uint8_t, 4> buffer{0xEE, 0xEE, 0xEE, 0xEE};
    EXPECT_EQ(MarlowinReadBuffer(hid, device, 4, buffer.data(), &count), 0);
    EXPECT_EQ(count, -1);
    // A failed read sets count to -1, not 0, and leaves the caller's buffer unchanged.
    EXPECT_EQ(buffer, (std::array<std::uint8_t, 4>{0xEE, 0xEE, 0xEE, 0xEE}));
    count = 0;
    EXPECT_EQ(MarlowinWriteBuffer(hid, device, 4, buffer.data(), &count), 0);
    EXPECT_EQ(count, -1);
}

TEST_F(MarlowinTransferTest, RefusedBeforeAnythingIsSent)
{
    struct Row {
        const char* name;
        std::uint32_t length;
        bool withBuffer;
        bool allocationFails;
    };
    // At 0xFFFFFFFF, one added report byte wraps a 32-bit size to 0. count is a signed 32-bit
    // value, so 0x80000000 cannot be reported. 0x7FFFFFFF fits, but with the report byte it
    // reaches 0x80000000.
    const Row rows[] = {
        {"report size would wrap", std::numeric_limits<std::uint32_t>::max(), true, false},
        {"count would not fit", 0x80000000u, true, false},
        {"count with the report id would not fit", 0x7FFFFFFFu, true, false},
        {"no buffer", 4, false, false},
        {"allocation fails", 4, true, true},
    };
    std::array<std::uint8_t, 4> buffer{0xEE, 0xEE, 0xEE, 0xEE};
    hid.inputReport = {0, 1, 2, 3, 4};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        hid.allocationFails = row.allocationFails;
        std::uint8_t* data = row.withBuffer ? buffer.data() : nullptr;
        count = 0;
        EXPECT_EQ(MarlowinWriteBuffer(hid, device, row.length, data, &count), 0);
        EXPECT_EQ(count, -1);
        count = 0;
        EXPECT_EQ(MarlowinReadBuffer(hid, device, row.length, data, &count), 0);
        EXPECT_EQ(count, -1);
        // Only the allocation-failure row reaches the allocator, once for the write and once for
        // the read.
        EXPECT_EQ(hid.allocationsAsked, row.allocationFails ? 2 : 0) << "refused before a report is made";
        hid.allocationsAsked = 0;
    }
    EXPECT_TRUE(hid.written.empty());
    EXPECT_EQ(buffer, (std::array<std::uint8_t, 4>{0xEE, 0xEE, 0xEE, 0xEE}));
}

// Neither null nor the no-device value reaches the driver's Close; both return 0.
TEST(MarlowinCloseTest, ClosesOnlyRealHandles)
{
    FakeHid hid;
    EXPECT_EQ(MarlowinCloseDevice(hid, nullptr), 0);
    EXPECT_EQ(MarlowinCloseDevice(hid, MarlowinNoDevice()), 0);
    EXPECT_TRUE(hid.closed.empty());
    EXPECT_EQ(MarlowinCloseDevice(hid, FakeHid::HandleOf(2)), 1);
    EXPECT_EQ(hid.closed, std::vector<void*>{FakeHid::HandleOf(2)});
}

} // namespace
