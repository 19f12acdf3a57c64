/*
 * Tests the Linux transport against a fake sysfs and /dev tree built under a temporary directory,
 * along with the two parsers it relies on. The fixture adds hidraw entries whose device/uevent
 * file holds an id line and whose node is a FIFO, then points MarlowinLinuxServices at the fake
 * sys and dev roots. The open tests check which node comes back and compare /proc/self/fd counts
 * to catch descriptors left open. The transfer tests open the same FIFO from the other end to see
 * or feed the bytes. UsesNumberedReports and ParseHidId are checked row by row, with one
 * SCOPED_TRACE per row.
 */
#include "MarlowinLinux.h"
#include "MarlowinTransfer.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The id line that the transport accepts as the tuner; ParseHidId's first row shows that this line
// yields vendor 0x040B and product 0x4100. Other tests vary one field, or the case of its hex
// digits.
constexpr const char* TunerId = "HID_ID=0003:0000040B:00004100";

// A temporary sysfs and /dev: each hidraw entry has a device/uevent file, and
// its node is a FIFO. Written in packet mode, a FIFO keeps report boundaries
// the way hidraw does.
class MarlowinLinuxTest : public testing::Test {
protected:
    // mkdtemp replaces the trailing XXXXXX in place, so pattern's own buffer holds the new
    // directory's name afterwards. A null result stops the fixture before any path is built from
    // it.
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "marlowin-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        // Both trees are created empty, so a test that adds no hidraw entry still finds a class
        // directory to scan.
        std::filesystem::create_directories(root / "sys" / "class" / "hidraw");
        std::filesystem::create_directories(root / "dev");
    }
    // Also removes the FIFOs, so nothing from one test is left for the next.
    void TearDown() override { std::filesystem::remove_all(root); }

    // The id line sits between a driver line and a name line, so the parser has to find it
    // anywhere in the file. mkfifo fails on an existing name, so each name can be added only once
    // per test.
    void AddHidraw(const std::string& name, const std::string& hidIdLine)
    {
        const auto device = root / "sys" / "class" / "hidraw" / name / "device";
        std::filesystem::create_directories(device);
        std::ofstream(device / "uevent") << "DRIVER=hid-generic\n" << hidIdLine << "\nHID_NAME=Radio\n";
        ASSERT_EQ(mkfifo(Node(name).c_str(), 0600), 0);
    }

    std::filesystem::path Node(const std::string& name) const { return root / "dev" / name; }

    // Uses the default descriptor lookup; ReadsGiveEveryDataByteOfAReport passes its own lookup as
    // a third argument.
    MarlowinLinuxServices Services() const
    {
        return MarlowinLinuxServices((root / "sys").string(), (root / "dev").string());
    }

    // The handle carries the file descriptor in the pointer's bits; this takes it back out for
    // fstat.
    static int Fd(void* handle) { return static_cast<int>(reinterpret_cast<std::intptr_t>(handle)); }

    // Device and inode numbers identify the FIFO whatever path the transport used to open it.
    static bool SameFile(int fd, const std::filesystem::path& path)
    {
        struct stat opened, named;
        return fstat(fd, &opened) == 0 && stat(path.c_str(), &named) == 0
            && opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
    }

    // The iterator holds a descriptor of its own while counting, but it does so in every call, so
    // the difference between two counts stays exact.
    static std::size_t OpenDescriptors()
    {
        const std::filesystem::directory_iterator fds("/proc/self/fd");
        return static_cast<std::size_t>(std::distance(begin(fds), end(fds)));
    }

    std::filesystem::path root;
};

// hidraw0 has another product, while hidraw10 and hidraw2 both match (hidraw2 in lower-case hex).
// Getting hidraw2 shows two things. Nodes are ranked by number, 2 before 10, not by name, where
// "hidraw10" sorts first. The hex comparison also ignores case.
TEST_F(MarlowinLinuxTest, OpensTheFirstTunerInNumberOrder)
{
    AddHidraw("hidraw0", "HID_ID=0003:0000040B:00004101");
    AddHidraw("hidraw10", TunerId);
    AddHidraw("hidraw2", "HID_ID=0003:0000040b:00004100");
    auto services = Services();
    const std::size_t before = OpenDescriptors();
    void* device = MarlowinOpenDevice(services);
    ASSERT_NE(device, MarlowinNoDevice());
    EXPECT_TRUE(SameFile(Fd(device), Node("hidraw2")));
    EXPECT_EQ(OpenDescriptors(), before + 1) << "only the returned handle stays open";
    EXPECT_EQ(MarlowinCloseDevice(services, device), 1);
}

// hidraw0 matches the product but not the vendor, and hidraw1 has no id line at all, so neither
// may be returned or left open.
TEST_F(MarlowinLinuxTest, NoTunerMeansNoDeviceAndNoLeftOverHandles)
{
    AddHidraw("hidraw0", "HID_ID=0003:0000046D:00004100");
    AddHidraw("hidraw1", "HID_NAME=without an id line");
    auto services = Services();
    const std::size_t before = OpenDescriptors();
    EXPECT_EQ(MarlowinOpenDevice(services), MarlowinNoDevice());
    EXPECT_EQ(OpenDescriptors(), before);

    // With the class directory gone, the scan must still end with no device.
    std::filesystem::remove_all(root / "sys" / "class" / "hidraw");
    EXPECT_EQ(MarlowinOpenDevice(services), MarlowinNoDevice());
}

// A vendor-defined device with 8-byte input and output reports, as the tuner
// describes itself, and the same with its reports numbered 7.
const std::vector<std::uint8_t> TunerDescriptor{0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x15, 0x00, 0x26,
                                                0xFF, 0x00, 0x75, 0x08, 0x95, 0x08, 0x09, 0x01, 0x81, 0x02,
                                                0x09, 0x01, 0x91, 0x02, 0xC0};
const std::vector<std::uint8_t> NumberedDescriptor{0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x85, 0x07,
                                                   0x15, 0x00, 0x26, 0xFF, 0x00, 0x75, 0x08, 0x95, 0x08,
                                                   0x09, 0x01, 0x81, 0x02, 0x09, 0x01, 0x91, 0x02, 0xC0};

// hidraw wants the report number in front of what is written, 0 for a device
// without numbered reports, and takes it off before the device sees the data.
TEST_F(MarlowinLinuxTest, WritesPutReportNumberZeroInFront)
{
    AddHidraw("hidraw0", TunerId);
    auto services = Services();
    void* device = MarlowinOpenDevice(services);
    ASSERT_NE(device, MarlowinNoDevice());
    // The test holds the device end of the FIFO itself; O_RDWR lets the open return on Linux even
    // before the transport's end exists.
    const int tuner = open(Node("hidraw0").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(tuner, 0);
    // O_DIRECT puts the pipe into packet mode, so each write comes out as one read, keeping report
    // boundaries.
    ASSERT_EQ(fcntl(tuner, F_SETFL, fcntl(tuner, F_GETFL) | O_DIRECT), 0);

    const std::array<std::uint8_t, 8> data{1, 2, 3, 4, 5, 6, 7, 8};
    std::int32_t count = 0;
    EXPECT_EQ(MarlowinWriteBuffer(services, device, 8, data.data(), &count), 1);
    EXPECT_EQ(count, 8);
    std::array<std::uint8_t, 64> onDevice{};
    // A single read of up to 64 bytes returns exactly the 9-byte packet: the report number 0 and
    // then the 8 data bytes. The count of 8 therefore leaves the added byte out.
    ASSERT_EQ(read(tuner, onDevice.data(), onDevice.size()), 9);
    EXPECT_EQ(std::vector<std::uint8_t>(onDevice.begin(), onDevice.begin() + 9),
              (std::vector<std::uint8_t>{0, 1, 2, 3, 4, 5, 6, 7, 8}));

    close(tuner);
    EXPECT_EQ(MarlowinCloseDevice(services, device), 1);
}

// hidraw hands over a report with its number in front only when the device
// numbers its reports; the caller gets the data alone either way.
TEST_F(MarlowinLinuxTest, ReadsGiveEveryDataByteOfAReport)
{
    // descriptor is what the injected lookup returns for the node. deliveredInFront is the byte
    // the device side writes before the data, present only when the descriptor numbers its
    // reports.
    struct Row {
        const char* name;
        std::optional<std::vector<std::uint8_t>> descriptor;
        std::vector<std::uint8_t> deliveredInFront;
    };
    const Row rows[] = {
        {"reports without numbers", TunerDescriptor, {}},
        {"a node that tells no descriptor", std::nullopt, {}},
        {"numbered reports", NumberedDescriptor, {7}},
    };
    AddHidraw("hidraw0", TunerId);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new services object for each row, so whether a leading byte is dropped depends on this
        // row's descriptor alone.
        MarlowinLinuxServices services((root / "sys").string(), (root / "dev").string(),
                                       [&row](int) { return row.descriptor; });
        void* device = MarlowinOpenDevice(services);
        ASSERT_NE(device, MarlowinNoDevice());
        const int tuner = open(Node("hidraw0").c_str(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(tuner, 0);
        ASSERT_EQ(fcntl(tuner, F_SETFL, fcntl(tuner, F_GETFL) | O_DIRECT), 0);

        std::vector<std::uint8_t> first = row.deliveredInFront;
        first.insert(first.end(), {21, 22, 23, 24, 25, 26, 27, 28});
        std::vector<std::uint8_t> second = row.deliveredInFront;
        second.insert(second.end(), {31, 32});
        // Both packets are queued before any read, so the first read must not run into the second.
        ASSERT_EQ(write(tuner, first.data(), first.size()), static_cast<ssize_t>(first.size()));
        ASSERT_EQ(write(tuner, second.data(), second.size()), static_cast<ssize_t>(second.size()));

        std::array<std::uint8_t, 8> buffer{};
        std::int32_t count = 0;
        EXPECT_EQ(MarlowinReadBuffer(services, device, 8, buffer.data(), &count), 1);
        EXPECT_EQ(count, 8);
        EXPECT_EQ(buffer, (std::array<std::uint8_t, 8>{21, 22, 23, 24, 25, 26, 27, 28}));
        buffer.fill(0);
        // The second report is shorter than the 8 bytes asked for. count is 2 and the rest of the
        // zeroed buffer stays 0, so a read returns one report rather than filling the buffer.
        EXPECT_EQ(MarlowinReadBuffer(services, device, 8, buffer.data(), &count), 1);
        EXPECT_EQ(count, 2);
        EXPECT_EQ(buffer, (std::array<std::uint8_t, 8>{31, 32, 0, 0, 0, 0, 0, 0}));

        close(tuner);
        EXPECT_EQ(MarlowinCloseDevice(services, device), 1);
    }
}

// An 0x85 byte counts only where an item begins. The rows place it as a logical maximum's data and
// inside a long item, where it must be passed over, and after a long item, where it must be found.
// A descriptor cut off inside a long item gives false.
TEST(UsesNumberedReportsTest, FindsAReportIdItemAndOnlyThat)
{
    struct Row {
        const char* name;
        std::vector<std::uint8_t> descriptor;
        bool numbered;
    };
    const Row rows[] = {
        {"the tuner's", TunerDescriptor, false},
        {"numbered", NumberedDescriptor, true},
        {"empty", {}, false},
        {"0x85 as the data of a logical maximum", {0x26, 0x85, 0x00, 0x81, 0x02}, false},
        {"0x85 inside a long item", {0xFE, 0x02, 0x10, 0x85, 0x07, 0x81, 0x02}, false},
        {"report id after a long item", {0xFE, 0x01, 0x10, 0x00, 0x85, 0x02}, true},
        {"cut off in a long item", {0x09, 0x01, 0xFE}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(UsesNumberedReports(row.descriptor), row.numbered);
    }
}

// Vendor and product are the second and third colon-separated fields, read as hex in either case.
// The second row also shows that the line may end the text without a newline. The failing rows
// cover, in order: no id line, no third field, a value that needs more than 16 bits (0x0001040B),
// non-hex digits, and an empty field.
TEST(ParseHidIdTest, ReadsVendorAndProductFromTheIdLine)
{
    struct Row {
        const char* uevent;
        bool valid;
        std::uint16_t vendor;
        std::uint16_t product;
    };
    const Row rows[] = {
        {"DRIVER=hid-generic\nHID_ID=0003:0000040B:00004100\n", true, 0x040B, 0x4100},
        {"HID_ID=0005:0000046d:0000b33e", true, 0x046D, 0xB33E},
        {"HID_NAME=no id\n", false, 0, 0},
        {"HID_ID=0003:0000040B\n", false, 0, 0},
        {"HID_ID=0003:0001040B:00004100\n", false, 0, 0},
        {"HID_ID=0003:zz:00004100\n", false, 0, 0},
        {"HID_ID=0003::00004100\n", false, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.uevent);
        const std::optional<HidIdentity> identity = ParseHidId(row.uevent);
        ASSERT_EQ(identity.has_value(), row.valid);
        if (row.valid) {
            EXPECT_EQ(identity->vendorId, row.vendor);
            EXPECT_EQ(identity->productId, row.product);
        }
    }
}

} // namespace
