#pragma once

#include <cstddef>
#include <memory>
#include <string>

// The system calls the V4L2 tuner makes on its device node. Tests put a
// scripted device in their place.
class DeviceIo {
public:
    virtual ~DeviceIo() = default;

    // A descriptor, or -1 with the errno value in error.
    virtual int Open(const std::string& path, int& error) = 0;
    virtual void Close(int descriptor) = 0;
    // 0, or the errno value of the refused request. May be called from
    // the scan's worker thread, never for the same descriptor at once.
    virtual int Ioctl(int descriptor, unsigned long request, void* argument) = 0;
    // Reads what the device holds without waiting for more: the bytes read,
    // 0 when nothing is waiting, or -1 with the errno value in error.
    virtual long Read(int descriptor, void* buffer, std::size_t size, int& error) = 0;
};

// The kernel's own open, ioctl, read and close.
std::unique_ptr<DeviceIo> SystemDeviceIo();
