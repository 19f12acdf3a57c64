/*
 * Implements opening the tuner, moving reports and closing over a MarlowinServices. Opening walks
 * the interface set by index and keeps the first handle whose identity matches the tuner's vendor
 * and product ids, taking that identity from the entry or, failing that, from Attributes on the
 * opened handle. Writes and reads go through a Report block that is one byte longer than the
 * caller's data, holds report id 0 in front, and is allocated and freed by the same services. The
 * counts handed back leave that id byte out, and -1 marks a call that was refused.
 */
#include "MarlowinTransfer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

bool IsDevice(void* device)
{
    // Open may fail with either null or the all-bits-set handle, so both count as no device.
    return device != nullptr && device != MarlowinNoDevice();
}

bool IsTuner(const HidIdentity& identity)
{
    return identity.vendorId == MarlowinVendorId && identity.productId == MarlowinProductId;
}

// The report, one byte longer than the data, must still be countable in the
// caller's signed 32-bit count: that keeps every count computed below in range.
bool Acceptable(std::uint32_t length, const void* buffer)
{
    // The longest length accepted is INT32_MAX - 1, which gives a report size of INT32_MAX and
    // still fits the int32 count; a length of INT32_MAX is refused.
    return length < static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max())
        && (length == 0 || buffer != nullptr);
}

// The report carries the report id 0 in front of the caller's bytes.
class Report {
public:
    // The block is null when AllocateZeroed fails, so callers check Block() before using it; being
    // zero-filled, byte 0 already holds report id 0.
    Report(MarlowinServices& services, std::uint32_t length)
        : m_services(services)
        , m_size(length + 1)
        , m_block(services.AllocateZeroed(m_size))
    {
    }
    ~Report()
    {
        if (m_block)
            m_services.Free(m_block);
    }
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    std::uint8_t* Block() const { return m_block; }
    std::uint32_t Size() const { return m_size; }

    // The caller's count: the bytes moved without the report id.
    std::int32_t DataCount(std::uint32_t moved) const
    {
        // The min keeps an overlarge platform count within the report, so the result is never
        // above length. Moving 0 bytes gives -1; moving 9 of a 9-byte report gives 8.
        return static_cast<std::int32_t>(std::min(moved, m_size)) - 1;
    }

private:
    MarlowinServices& m_services;
    std::uint32_t m_size;
    std::uint8_t* m_block;
};

} // namespace

void* MarlowinNoDevice()
{
    // All bits set, through intptr_t -1 so that it works for any pointer width.
    return reinterpret_cast<void*>(static_cast<std::intptr_t>(-1));
}

void* MarlowinOpenDevice(MarlowinServices& services)
{
    const std::unique_ptr<HidInterfaceSet> set = services.PresentInterfaces();
    if (!set)
        return MarlowinNoDevice();
    // Only an End entry ends the loop, so the index has no fixed bound.
    for (std::uint32_t index = 0;; ++index) {
        const HidInterfaceEntry entry = set->At(index);
        if (entry.kind == HidInterfaceEntry::Kind::End)
            break;
        if (entry.kind == HidInterfaceEntry::Kind::Skipped)
            continue;
        // A known identity that does not match skips the entry unopened; an unknown identity has
        // to be opened first and then read with Attributes.
        if (entry.identity && !IsTuner(*entry.identity))
            continue;
        void* device = services.Open(entry.path);
        if (!IsDevice(device))
            continue;
        const std::optional<HidIdentity> identity =
            entry.identity ? entry.identity : services.Attributes(device);
        if (identity && IsTuner(*identity))
            return device;
        // A handle that does not match is closed, so only the handle returned stays open.
        services.Close(device);
    }
    return MarlowinNoDevice();
}

int MarlowinWriteBuffer(MarlowinServices& services, void* device, std::uint32_t length,
                        const std::uint8_t* data, std::int32_t* bytesWritten)
{
    std::int32_t unused = 0;
    // With a null count pointer the writes go to a local, so the code below can set count on every
    // path.
    std::int32_t& count = bytesWritten ? *bytesWritten : unused;
    // Every early refusal leaves -1 behind.
    count = -1;
    if (!Acceptable(length, data))
        return 0;
    const Report report(services, length);
    if (!report.Block())
        return 0;
    if (length != 0)
        std::memcpy(report.Block() + 1, data, length);
    std::uint32_t written = 0;
    const int result = services.Write(device, report.Block(), report.Size(), &written);
    // The count is set from written even when Write reports failure.
    count = report.DataCount(written);
    return result;
}

int MarlowinReadBuffer(MarlowinServices& services, void* device, std::uint32_t length,
                       std::uint8_t* buffer, std::int32_t* bytesRead)
{
    std::int32_t unused = 0;
    std::int32_t& count = bytesRead ? *bytesRead : unused;
    count = -1;
    if (!Acceptable(length, buffer))
        return 0;
    const Report report(services, length);
    if (!report.Block())
        return 0;
    std::uint32_t read = 0;
    const int result = services.Read(device, report.Block(), report.Size(), &read);
    const std::int32_t dataCount = report.DataCount(read);
    // Data is copied only when the read succeeded and at least one data byte came. For example,
    // length 8 and a read of 9 copies 8 bytes; a read of 1, which is the id alone, copies nothing.
    if (result != 0 && dataCount > 0)
        std::memcpy(buffer, report.Block() + 1, static_cast<std::size_t>(dataCount));
    count = dataCount;
    return result;
}

int MarlowinCloseDevice(MarlowinServices& services, void* device)
{
    // A null or no-device handle answers 0 without calling Close.
    return IsDevice(device) ? services.Close(device) : 0;
}
