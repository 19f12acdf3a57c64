/*
 * Backs the device services with Linux hidraw. Interfaces are listed from the sysfs hidraw class
 * directory in kernel numbering order, each identified by the HID_ID line of its uevent. Opened
 * devices are file descriptors carried in void* handles, keeping null and all bits set free to
 * mean no device. On a device whose report descriptor declares no report IDs, Read puts a zero
 * report ID in front of the data, so callers see the same layout either way. That descriptor is
 * fetched through the injected reader on every call. SystemMarlowinServices shares one instance
 * rooted at /sys and /dev.
 */
#include "MarlowinLinux.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <linux/hidraw.h>
#include <sstream>
#include <string_view>
#include <sys/ioctl.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// 0 and all bits set mean "no device" to callers, so descriptor 0 (possible
// when the process closed its standard input) is moved to a higher number.
void* HandleFromFd(int fd)
{
    // F_DUPFD_CLOEXEC takes the lowest free descriptor from 1 up and sets close-on-exec as open
    // did; closing 0 leaves only the copy open.
    if (fd == 0) {
        const int moved = fcntl(fd, F_DUPFD_CLOEXEC, 1);
        close(fd);
        if (moved < 0)
            return reinterpret_cast<void*>(static_cast<std::intptr_t>(-1));
        fd = moved;
    }
    return reinterpret_cast<void*>(static_cast<std::intptr_t>(fd));
}

int FdFromHandle(void* device)
{
    const auto value = reinterpret_cast<std::intptr_t>(device);
    // Null, all bits set and values beyond int all become -1, so system calls fail with EBADF
    // rather than reach another descriptor.
    return value > 0 && value <= INT_MAX ? static_cast<int>(value) : -1;
}

std::optional<std::uint32_t> ParseHexField(std::string_view text)
{
    // Eight digits at most always fit in 32 bits; an empty field is refused.
    if (text.empty() || text.size() > 8)
        return std::nullopt;
    std::uint32_t value = 0;
    for (const char c : text) {
        std::uint32_t digit;
        if (c >= '0' && c <= '9')
            digit = static_cast<std::uint32_t>(c - '0');
        else if (c >= 'a' && c <= 'f')
            digit = static_cast<std::uint32_t>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            digit = static_cast<std::uint32_t>(c - 'A' + 10);
        else
            return std::nullopt;
        // Example: "01Af" gives 0x1AF, which is 431.
        value = value * 16 + digit;
    }
    return value;
}

// hidraw0, hidraw1, ..., hidraw10: shorter names first keeps the kernel's numbering order.
bool NameOrder(const std::string& a, const std::string& b)
{
    return a.size() != b.size() ? a.size() < b.size() : a < b;
}

class HidrawSet final : public HidInterfaceSet {
public:
    HidrawSet(std::string classDir, std::string devRoot, std::vector<std::string> names)
        : m_classDir(std::move(classDir))
        , m_devRoot(std::move(devRoot))
        , m_names(std::move(names))
    {
    }

    HidInterfaceEntry At(std::uint32_t index) override
    {
        HidInterfaceEntry entry;
        // Past the end, the entry comes back as constructed, without the Interface kind.
        if (index >= m_names.size())
            return entry;
        const std::string& name = m_names[index];
        entry.kind = HidInterfaceEntry::Kind::Interface;
        entry.path = m_devRoot + "/" + name;
        // When this uevent cannot be opened, the entry still carries its path but no identity.
        std::ifstream uevent(m_classDir + "/" + name + "/device/uevent");
        if (uevent) {
            std::ostringstream text;
            text << uevent.rdbuf();
            entry.identity = ParseHidId(text.str());
        }
        return entry;
    }

private:
    std::string m_classDir;
    std::string m_devRoot;
    std::vector<std::string> m_names;
};

} // namespace

bool UsesNumberedReports(const std::vector<std::uint8_t>& descriptor)
{
    constexpr std::uint8_t LongItem = 0xFE;
    constexpr std::uint8_t ReportIdItem = 0x84; // global item, tag 8
    std::size_t at = 0;
    while (at < descriptor.size()) {
        const std::uint8_t prefix = descriptor[at];
        if (prefix == LongItem) {
            // Size byte and tag byte, then the data.
            if (at + 1 >= descriptor.size())
                return false;
            // Example: FE 02 t d1 d2 advances 5 bytes.
            at += 3 + descriptor[at + 1];
            continue;
        }
        // The mask drops the two size bits, so a Report ID item of any data size matches; a single
        // one means the reports carry an ID byte.
        if ((prefix & 0xFC) == ReportIdItem)
            return true;
        static constexpr std::size_t DataSize[] = {0, 1, 2, 4};
        // Size code 3 means 4 bytes; prefix 0x75, with size code 1, advances 2 bytes.
        at += 1 + DataSize[prefix & 0x03];
    }
    return false;
}

std::optional<std::vector<std::uint8_t>> ReadHidrawReportDescriptor(int fd)
{
    int size = 0;
    // The size must fit the fixed array in hidraw_report_descriptor that HIDIOCGRDESC fills.
    if (ioctl(fd, HIDIOCGRDESCSIZE, &size) < 0 || size < 0 || size > HID_MAX_DESCRIPTOR_SIZE)
        return std::nullopt;
    hidraw_report_descriptor descriptor{};
    descriptor.size = static_cast<std::uint32_t>(size);
    if (ioctl(fd, HIDIOCGRDESC, &descriptor) < 0)
        return std::nullopt;
    return std::vector<std::uint8_t>(descriptor.value, descriptor.value + size);
}

std::optional<HidIdentity> ParseHidId(const std::string& uevent)
{
    std::istringstream lines(uevent);
    std::string line;
    const std::string_view key = "HID_ID=";
    while (std::getline(lines, line)) {
        if (!line.starts_with(key))
            continue;
        // Example: "HID_ID=0003:00001234:00005678" gives vendor 0x1234 and product 0x5678; the bus
        // must parse but is dropped.
        const std::string_view fields = std::string_view(line).substr(key.size());
        const std::size_t first = fields.find(':');
        if (first == std::string_view::npos)
            return std::nullopt;
        const std::size_t second = fields.find(':', first + 1);
        if (second == std::string_view::npos)
            return std::nullopt;
        const auto bus = ParseHexField(fields.substr(0, first));
        const auto vendor = ParseHexField(fields.substr(first + 1, second - first - 1));
        const auto product = ParseHexField(fields.substr(second + 1));
        // Values above 0xFFFF are refused rather than truncated.
        if (!bus || !vendor || !product || *vendor > 0xFFFF || *product > 0xFFFF)
            return std::nullopt;
        return HidIdentity{static_cast<std::uint16_t>(*vendor), static_cast<std::uint16_t>(*product)};
    }
    return std::nullopt;
}

MarlowinLinuxServices::MarlowinLinuxServices(std::string sysfsRoot, std::string devRoot,
                                             ReportDescriptorReader descriptorOf)
    : m_sysfsRoot(std::move(sysfsRoot))
    , m_devRoot(std::move(devRoot))
    , m_descriptorOf(std::move(descriptorOf))
{
}

std::unique_ptr<HidInterfaceSet> MarlowinLinuxServices::PresentInterfaces()
{
    std::string classDir = m_sysfsRoot + "/class/hidraw";
    DIR* dir = opendir(classDir.c_str());
    // A missing class directory gives null, not an empty set.
    if (!dir)
        return nullptr;
    std::vector<std::string> names;
    while (const dirent* entry = readdir(dir)) {
        // Skips ".", ".." and any other hidden names.
        if (entry->d_name[0] != '.')
            names.emplace_back(entry->d_name);
    }
    closedir(dir);
    // Without sorting, indexes would follow the unspecified order of readdir.
    std::sort(names.begin(), names.end(), NameOrder);
    return std::make_unique<HidrawSet>(std::move(classDir), m_devRoot, std::move(names));
}

void* MarlowinLinuxServices::Open(const std::string& path)
{
    const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
    // A failed open gives the all-bits-set handle.
    return fd < 0 ? reinterpret_cast<void*>(static_cast<std::intptr_t>(-1)) : HandleFromFd(fd);
}

std::optional<HidIdentity> MarlowinLinuxServices::Attributes(void* device)
{
    hidraw_devinfo info{};
    // Reads the identity from the open device itself, whereas ParseHidId reads it from sysfs.
    if (ioctl(FdFromHandle(device), HIDIOCGRAWINFO, &info) < 0)
        return std::nullopt;
    return HidIdentity{static_cast<std::uint16_t>(info.vendor), static_cast<std::uint16_t>(info.product)};
}

int MarlowinLinuxServices::Write(void* device, const std::uint8_t* report, std::uint32_t size,
                                 std::uint32_t* written)
{
    ssize_t count;
    do {
        // Interrupted writes are retried; a failure reports 0 bytes and result 0.
        count = write(FdFromHandle(device), report, size);
    } while (count < 0 && errno == EINTR);
    *written = count < 0 ? 0 : static_cast<std::uint32_t>(count);
    return count < 0 ? 0 : 1;
}

int MarlowinLinuxServices::Read(void* device, std::uint8_t* report, std::uint32_t size,
                                std::uint32_t* read)
{
    *read = 0;
    if (size == 0)
        return 0;
    const int fd = FdFromHandle(device);
    // A descriptor that cannot be read counts as unnumbered, so a 0 ID byte is then added.
    const std::optional<std::vector<std::uint8_t>> descriptor = m_descriptorOf(fd);
    // hidraw returns the report ID only for numbered reports; otherwise a 0 goes first, so byte 0
    // is always an ID. Example: size 65 on an unnumbered device reads at most 64 bytes into
    // report+1, and 64 bytes read give *read 65.
    const std::uint32_t idBytes = descriptor && UsesNumberedReports(*descriptor) ? 0 : 1;
    // With numbered reports, the read overwrites this 0.
    report[0] = 0;
    ssize_t count;
    do {
        count = ::read(fd, report + idBytes, size - idBytes);
    } while (count < 0 && errno == EINTR);
    if (count < 0)
        return 0;
    *read = static_cast<std::uint32_t>(count) + idBytes;
    return 1;
}

int MarlowinLinuxServices::Close(void* device)
{
    return close(FdFromHandle(device)) == 0 ? 1 : 0;
}

std::uint8_t* MarlowinLinuxServices::AllocateZeroed(std::size_t size)
{
    return static_cast<std::uint8_t*>(std::calloc(size, 1));
}

void MarlowinLinuxServices::Free(std::uint8_t* block)
{
    std::free(block);
}

MarlowinServices& SystemMarlowinServices()
{
    static MarlowinLinuxServices services("/sys", "/dev");
    return services;
}
