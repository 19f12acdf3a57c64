#include "DeviceIo.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

class SystemIo : public DeviceIo {
public:
    int Open(const std::string& path, int& error) override
    {
        // A blocking descriptor: drivers refuse a hardware seek on a
        // non-blocking one.
        const int descriptor = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
        error = descriptor < 0 ? errno : 0;
        return descriptor;
    }

    void Close(int descriptor) override { ::close(descriptor); }

    int Ioctl(int descriptor, unsigned long request, void* argument) override
    {
        int result;
        do {
            result = ::ioctl(descriptor, request, argument);
        } while (result < 0 && errno == EINTR);
        return result < 0 ? errno : 0;
    }

    // The descriptor stays blocking for the hardware seek; it is made
    // non-blocking only for the read, which the caller never runs while a
    // seek holds the device.
    long Read(int descriptor, void* buffer, std::size_t size, int& error) override
    {
        const int flags = ::fcntl(descriptor, F_GETFL);
        if (flags < 0 || ::fcntl(descriptor, F_SETFL, flags | O_NONBLOCK) < 0) {
            error = errno;
            return -1;
        }
        ssize_t result;
        do {
            result = ::read(descriptor, buffer, size);
        } while (result < 0 && errno == EINTR);
        error = result < 0 ? errno : 0;
        ::fcntl(descriptor, F_SETFL, flags);
        if (result < 0 && (error == EAGAIN || error == EWOULDBLOCK)) {
            error = 0;
            return 0;
        }
        return result;
    }
};

}

std::unique_ptr<DeviceIo> SystemDeviceIo()
{
    return std::make_unique<SystemIo>();
}
