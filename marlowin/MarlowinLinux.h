#pragma once

#include "MarlowinServices.h"

#include <functional>
#include <string>
#include <vector>

// A hidraw node's report descriptor, or nothing when the node tells none.
using ReportDescriptorReader = std::function<std::optional<std::vector<std::uint8_t>>(int fd)>;

// The descriptor as the hidraw driver gives it (HIDIOCGRDESC).
std::optional<std::vector<std::uint8_t>> ReadHidrawReportDescriptor(int fd);

// Marlowin over hidraw: interfaces are the entries of
// <sysfsRoot>/class/hidraw, identified by the HID_ID line of their
// device/uevent, and opened as <devRoot>/<name>. Handles are file descriptors.
// hidraw hands over the reports of a device without numbered reports without
// an id byte in front; reads put the 0 there that Windows gives. A node whose
// descriptor cannot be read is taken for such a device, as the tuner is.
class MarlowinLinuxServices final : public MarlowinServices {
public:
    MarlowinLinuxServices(std::string sysfsRoot, std::string devRoot,
                          ReportDescriptorReader descriptorOf = ReadHidrawReportDescriptor);

    std::unique_ptr<HidInterfaceSet> PresentInterfaces() override;
    void* Open(const std::string& path) override;
    std::optional<HidIdentity> Attributes(void* device) override;
    int Write(void* device, const std::uint8_t* report, std::uint32_t size,
              std::uint32_t* written) override;
    int Read(void* device, std::uint8_t* report, std::uint32_t size, std::uint32_t* read) override;
    int Close(void* device) override;
    std::uint8_t* AllocateZeroed(std::size_t size) override;
    void Free(std::uint8_t* block) override;

private:
    std::string m_sysfsRoot;
    std::string m_devRoot;
    ReportDescriptorReader m_descriptorOf;
};

// The identity in a uevent text's "HID_ID=bus:vendor:product" line (hex
// fields), if it has a well-formed one.
std::optional<HidIdentity> ParseHidId(const std::string& uevent);

// Whether a report descriptor declares report ids anywhere: then every report
// of the device starts with its id.
bool UsesNumberedReports(const std::vector<std::uint8_t>& descriptor);
