/*
 * Creates a virtual HID device through /dev/uhid and serves the kernel's events for it on a thread
 * of its own. The constructor sends a create request with the report descriptor, bus, ids and
 * name, and starts Run only if that write succeeds. Run polls the descriptor, counts opens and
 * closes, keeps each output report, echoes it back as input when asked to, and refuses get-report
 * and set-report requests. The outputs and opener count are guarded by m_mutex, and every event
 * read wakes WaitFor through m_changed, which HidrawPath uses to wait for the kernel's node.
 */
#include "UhidDevice.h"

#include <linux/uhid.h>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

// Vendor page, one application collection: 8 input and 8 output bytes.
constexpr std::uint8_t ReportDescriptor[] = {
    0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x15, 0x00, 0x26, 0xFF, 0x00, 0x75, 0x08,
    0x95, 0x08, 0x09, 0x01, 0x81, 0x02, 0x09, 0x01, 0x91, 0x02, 0xC0,
};

constexpr std::uint16_t BusUsb = 0x03;

// Reads a whole file into a string; a file that cannot be opened gives an empty string.
std::string ReadText(const std::string& path)
{
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace

UhidDevice::UhidDevice(std::uint16_t vendor, std::uint16_t product, std::string name, bool echo)
    : m_name(std::move(name))
    , m_echo(echo)
{
    // On failure m_fd stays negative and no thread runs, so HidrawPath waits out its timeout and
    // returns empty.
    m_fd = open("/dev/uhid", O_RDWR | O_CLOEXEC);
    if (m_fd < 0)
        return;
    uhid_event create{};
    create.type = UHID_CREATE2;
    // snprintf cuts the name to the field and terminates it; the zeroed event fills the rest.
    std::snprintf(reinterpret_cast<char*>(create.u.create2.name), sizeof create.u.create2.name, "%s",
                  m_name.c_str());
    create.u.create2.rd_size = sizeof ReportDescriptor;
    std::memcpy(create.u.create2.rd_data, ReportDescriptor, sizeof ReportDescriptor);
    create.u.create2.bus = BusUsb;
    create.u.create2.vendor = vendor;
    create.u.create2.product = product;
    // If the create write fails, the descriptor is closed and set to -1, so the destructor sends
    // no destroy request.
    if (!Send(&create, sizeof create)) {
        close(m_fd);
        m_fd = -1;
        return;
    }
    m_thread = std::thread([this] { Run(); });
}

UhidDevice::~UhidDevice()
{
    // Run checks the flag at least every 20 ms poll timeout, so the join is short.
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    if (m_fd >= 0) {
        uhid_event destroy{};
        destroy.type = UHID_DESTROY;
        // Destroy follows the join, so Run can no longer answer events for a device being removed.
        Send(&destroy, sizeof destroy);
        close(m_fd);
    }
}

bool UhidDevice::Send(const void* event, std::size_t size)
{
    // Each uhid event is a single write; a short or failed write counts as failure.
    return write(m_fd, event, size) == static_cast<ssize_t>(size);
}

void UhidDevice::Run()
{
    while (!m_stop) {
        pollfd waiting{m_fd, POLLIN, 0};
        // The 20 ms timeout keeps the loop checking m_stop; timeouts and poll errors both just
        // loop again.
        if (poll(&waiting, 1, 20) <= 0)
            continue;
        uhid_event event{};
        if (read(m_fd, &event, sizeof event) <= 0)
            continue;
        // The counts and outputs change under the mutex so Outputs, Openers and WaitFor see them
        // whole.
        std::unique_lock lock(m_mutex);
        switch (event.type) {
        case UHID_OPEN:
            ++m_openers;
            break;
        case UHID_CLOSE:
            --m_openers;
            break;
        case UHID_OUTPUT: {
            const auto& output = event.u.output;
            m_outputs.emplace_back(output.data, output.data + output.size);
            if (m_echo) {
                // The report id (0: the device numbers no reports) is not data.
                const std::size_t skip = output.size > 0 && output.data[0] == 0 ? 1 : 0;
                const std::vector<std::uint8_t> data(output.data + skip, output.data + output.size);
                // SendInput touches no shared state, so the lock is released for the write.
                lock.unlock();
                SendInput(data);
                lock.lock();
            }
            break;
        }
        case UHID_GET_REPORT: {
            uhid_event reply{};
            reply.type = UHID_GET_REPORT_REPLY;
            reply.u.get_report_reply.id = event.u.get_report.id;
            // Report requests are refused with EIO; the reply carries the request's id so the
            // kernel can match it to the waiting call.
            reply.u.get_report_reply.err = EIO;
            Send(&reply, sizeof reply);
            break;
        }
        case UHID_SET_REPORT: {
            uhid_event reply{};
            reply.type = UHID_SET_REPORT_REPLY;
            reply.u.set_report_reply.id = event.u.set_report.id;
            reply.u.set_report_reply.err = EIO;
            Send(&reply, sizeof reply);
            break;
        }
        default:
            break;
        }
        // Waiters are woken after every event read, handled or not.
        m_changed.notify_all();
    }
}

void UhidDevice::SendInput(const std::vector<std::uint8_t>& data)
{
    uhid_event input{};
    input.type = UHID_INPUT2;
    // The uhid input size field is 16 bits wide.
    input.u.input2.size = static_cast<std::uint16_t>(data.size());
    std::memcpy(input.u.input2.data, data.data(), data.size());
    Send(&input, sizeof input);
}

std::vector<std::vector<std::uint8_t>> UhidDevice::Outputs()
{
    const std::lock_guard lock(m_mutex);
    // Returns a copy taken under the lock.
    return m_outputs;
}

int UhidDevice::Openers()
{
    const std::lock_guard lock(m_mutex);
    return m_openers;
}

// The condition runs without the lock, since it may call Outputs or Openers, which take it.
// Between checks it sleeps until an event or 20 ms pass, so conditions that change without an
// event, like a file appearing, are still seen. A zero timeout still checks once.
bool UhidDevice::WaitFor(const std::function<bool()>& condition, int timeoutMs)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= until)
            return false;
        std::unique_lock lock(m_mutex);
        m_changed.wait_for(lock, std::chrono::milliseconds(20));
    }
    return true;
}

std::string UhidDevice::HidrawPath()
{
    std::string found;
    const auto lookup = [&] {
        DIR* dir = opendir("/sys/class/hidraw");
        if (!dir)
            return false;
        while (const dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            // Skips the . and .. entries.
            if (name[0] == '.')
                continue;
            const std::string uevent = ReadText("/sys/class/hidraw/" + name + "/device/uevent");
            struct stat node{};
            // A node counts only when its HID_NAME line matches the whole name and its /dev node
            // exists; the trailing newline keeps a longer name with the same start from matching.
            if (uevent.find("HID_NAME=" + m_name + "\n") != std::string::npos
                && stat(("/dev/" + name).c_str(), &node) == 0)
                found = "/dev/" + name;
        }
        closedir(dir);
        return !found.empty();
    };
    // The directory is scanned again at every wake-up for up to 5 s; if nothing matches, found
    // stays empty.
    WaitFor(lookup, 5000);
    return found;
}
