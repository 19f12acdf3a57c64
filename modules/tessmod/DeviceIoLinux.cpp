/*
 * Provides DeviceIo on Linux through the plain POSIX calls, reporting failures as errno values:
 * Open also returns the descriptor, and Ioctl answers 0 or the error.
 */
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
        // On failure the -1 descriptor is returned unchanged, together with its errno.
        error = descriptor < 0 ? errno : 0;
        return descriptor;
    }

    void Close(int descriptor) override { ::close(descriptor); }

    int Ioctl(int descriptor, unsigned long request, void* argument) override
    {
        int result;
        // An ioctl interrupted by a signal is retried, so that EINTR is never reported as the
        // request's failure.
        do {
            result = ::ioctl(descriptor, request, argument);
        } while (result < 0 && errno == EINTR);
        return result < 0 ? errno : 0;
    }
};

}

std::unique_ptr<DeviceIo> SystemDeviceIo()
{
    return std::make_unique<SystemIo>();
}
