/*
 * Drives an RTL2832U dongle through librtlsdr. Open finds the dongle by index or serial, opens it
 * and applies the settings kept while closed; the setters store under the lock and pass straight
 * to an open device. Stream runs librtlsdr's asynchronous read on the caller's thread, with
 * Deliver handing each transfer to the sink until the shared cancel flag is seen, and Cancel also
 * stops a running read directly. Open failures are explained from the kernel's module list and the
 * returned error, which ListDongles reuses to report each dongle.
 */
#include "RtlSdrSource.h"

#include <rtl-sdr.h>

#include <cerrno>
#include <charconv>
#include <filesystem>
#include <fstream>

namespace {

// 8 ms of samples at 2 Msps per transfer, four in flight: a retune is heard
// soon and a late wake-up of the thread loses nothing.
constexpr std::uint32_t TransferBytes = 32768;
constexpr std::uint32_t Transfers = 4;

// Everything Deliver needs, passed through librtlsdr's context pointer. It lives on Stream's stack
// for as long as the read runs.
struct StreamContext {
    const IqSource::Sink* sink;
    std::atomic<bool>* cancel;
    rtlsdr_dev_t* device;
};

void Deliver(unsigned char* samples, std::uint32_t bytes, void* context)
{
    auto* stream = static_cast<StreamContext*>(context);
    // Ends the reads even when the cancel came before they started.
    if (*stream->cancel) {
        rtlsdr_cancel_async(stream->device);
        return;
    }
    (*stream->sink)(samples, bytes);
}

bool DriverHolds()
{
    // Each line of /proc/modules starts with the module name and a space. rfind at 0 is therefore
    // a prefix test, and the trailing space keeps longer names from matching.
    std::ifstream modules("/proc/modules");
    std::string line;
    while (std::getline(modules, line)) {
        if (line.rfind("dvb_usb_rtl28xxu ", 0) == 0)
            return true;
    }
    return false;
}

// librtlsdr answers a refused open with the errno of libusb's.
std::string WhyNotOpened(int error)
{
    if (DriverHolds())
        return "the kernel's DVB driver dvb_usb_rtl28xxu holds it: unload it (rmmod dvb_usb_rtl28xxu) and keep it "
               "from coming back with \"blacklist dvb_usb_rtl28xxu\" in /etc/modprobe.d/rtl-sdr-blacklist.conf";
    // -3 and -6 are libusb's own codes for no access and busy, which may come through in place of
    // the errno values.
    if (error == -EACCES || error == -3)
        return "no permission on its USB device: install Debian's rtl-sdr package, whose udev rules give it to the "
               "plugdev group, add yourself to that group and plug the dongle in again";
    if (error == -EBUSY || error == -6)
        return "busy: another program has it open";
    return "it does not open (error " + std::to_string(error) + ")";
}

std::string TunerChipName(rtlsdr_tuner tuner)
{
    switch (tuner) {
    case RTLSDR_TUNER_E4000:
        return "E4000";
    case RTLSDR_TUNER_FC0012:
        return "FC0012";
    case RTLSDR_TUNER_FC0013:
        return "FC0013";
    case RTLSDR_TUNER_FC2580:
        return "FC2580";
    case RTLSDR_TUNER_R820T:
        return "R820T";
    case RTLSDR_TUNER_R828D:
        return "R828D";
    default:
        return "unknown tuner";
    }
}

}

RtlSdrSource::RtlSdrSource(std::string which) : m_which(std::move(which)) {}

RtlSdrSource::~RtlSdrSource()
{
    Close();
}

int RtlSdrSource::Index() const
{
    // An empty name picks the first dongle.
    if (m_which.empty())
        return 0;
    int index = -1;
    // The digits must fill the whole string. A name such as "0a" is treated as a serial, and the
    // serial lookup returns a negative index when none matches, which Open reports.
    const auto [end, error] = std::from_chars(m_which.data(), m_which.data() + m_which.size(), index);
    if (error == std::errc() && end == m_which.data() + m_which.size())
        return index;
    return rtlsdr_get_index_by_serial(m_which.c_str());
}

bool RtlSdrSource::Open()
{
    // Closing first releases any earlier handle. Clearing m_cancel forgets a Cancel from before
    // this Open.
    Close();
    m_cancel = false;
    // Held through the whole open, so a setter called meanwhile waits and then reaches the
    // configured device instead of being lost.
    std::lock_guard guard(m_lock);
    if (rtlsdr_get_device_count() == 0) {
        m_error = "rtlsdr: no RTL-SDR dongle is plugged in";
        return false;
    }
    const int index = Index();
    // The index must be below the current count. Index 3 with two dongles fails here.
    if (index < 0 || static_cast<std::uint32_t>(index) >= rtlsdr_get_device_count()) {
        m_error = "rtlsdr: no dongle \"" + m_which + "\"";
        return false;
    }
    rtlsdr_dev_t* device = nullptr;
    if (const int error = rtlsdr_open(&device, static_cast<std::uint32_t>(index)); error < 0 || !device) {
        m_error = "rtlsdr: dongle " + std::to_string(index) + ": " + WhyNotOpened(error);
        return false;
    }
    // Automatic gain in the tuner and the RTL2832's own AGC: a strong local
    // station does not clip the ADC and a weak one is not starved.
    rtlsdr_set_sample_rate(device, m_rate);
    rtlsdr_set_tuner_gain_mode(device, 0);
    rtlsdr_set_agc_mode(device, 1);
    if (m_ppm != 0)
        rtlsdr_set_freq_correction(device, m_ppm);
    rtlsdr_set_center_freq(device, m_center);
    // Empties the dongle's buffer so the first read holds fresh samples.
    rtlsdr_reset_buffer(device);
    // Set last, so setters only ever touch a configured device.
    m_device = device;
    m_error.clear();
    return true;
}

void RtlSdrSource::Close()
{
    std::lock_guard guard(m_lock);
    if (m_device)
        rtlsdr_close(m_device);
    m_device = nullptr;
}

bool RtlSdrSource::IsOpen() const
{
    std::lock_guard guard(m_lock);
    return m_device != nullptr;
}

void RtlSdrSource::SetCenter(std::uint32_t hertz)
{
    std::lock_guard guard(m_lock);
    m_center = hertz;
    if (m_device)
        rtlsdr_set_center_freq(m_device, hertz);
}

void RtlSdrSource::SetSampleRate(std::uint32_t rate)
{
    std::lock_guard guard(m_lock);
    m_rate = rate;
    if (m_device)
        rtlsdr_set_sample_rate(m_device, rate);
}

void RtlSdrSource::SetPpm(int ppm)
{
    std::lock_guard guard(m_lock);
    m_ppm = ppm;
    if (m_device && ppm != 0)
        rtlsdr_set_freq_correction(m_device, ppm);
}

// The device stays open while it streams: Close waits for Cancel's end of
// the stream on the receiver's thread.
bool RtlSdrSource::Stream(const Sink& sink)
{
    rtlsdr_dev_t* device = nullptr;
    {
        std::lock_guard guard(m_lock);
        device = m_device;
    }
    // Without a device, Stream returns false. A pending Cancel is consumed, and the stream ends at
    // once with true, so a Cancel between Open and Stream is not lost.
    if (!device || m_cancel.exchange(false))
        return device != nullptr;
    StreamContext context{&sink, &m_cancel, device};
    // Tells Cancel that a read is running. Before this is set, the cancel flag alone ends the read
    // at Deliver's first transfer.
    m_streaming = true;
    const int result = rtlsdr_read_async(device, Deliver, &context, Transfers, TransferBytes);
    m_streaming = false;
    // A read that ends without a Cancel means the dongle was lost. The exchange also clears the
    // flag for the next Stream.
    const bool cancelled = m_cancel.exchange(false);
    if (!cancelled || result < 0) {
        std::lock_guard guard(m_lock);
        m_error = "rtlsdr: the dongle went away";
        return false;
    }
    return true;
}

void RtlSdrSource::Cancel()
{
    m_cancel = true;
    std::lock_guard guard(m_lock);
    // Only a running read is cancelled. The lock keeps Close from freeing the device meanwhile.
    if (m_device && m_streaming)
        rtlsdr_cancel_async(m_device);
}

std::string RtlSdrSource::Error() const
{
    std::lock_guard guard(m_lock);
    return m_error;
}

// Opens each dongle briefly to read its tuner chip; a dongle that will not open gets the reason in
// problem instead.
std::vector<DongleInfo> ListDongles()
{
    std::vector<DongleInfo> dongles;
    const std::uint32_t count = rtlsdr_get_device_count();
    for (std::uint32_t index = 0; index < count; ++index) {
        // librtlsdr fills each of these with up to 256 bytes.
        char vendor[256] = {};
        char product[256] = {};
        char serial[256] = {};
        rtlsdr_get_device_usb_strings(index, vendor, product, serial);
        // tuner and problem start empty; exactly one of them is filled below.
        DongleInfo info{index, rtlsdr_get_device_name(index), serial, {}, {}};
        rtlsdr_dev_t* device = nullptr;
        if (const int error = rtlsdr_open(&device, index); error < 0 || !device) {
            info.problem = WhyNotOpened(error);
        } else {
            info.tuner = TunerChipName(rtlsdr_get_tuner_type(device));
            rtlsdr_close(device);
        }
        dongles.push_back(std::move(info));
    }
    return dongles;
}
