#include "FileStamp.h"

#include <windows.h>

namespace {

std::int64_t Nanoseconds(const FILETIME& time)
{
    return ((std::int64_t(time.dwHighDateTime) << 32) | time.dwLowDateTime) * 100;
}

} // namespace

std::optional<FileStamp> StampOf(const QString& path)
{
    // Windows keeps no inode to ask for without opening the file; a file
    // renamed over the name brings its own creation time, which stands for it.
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(reinterpret_cast<const wchar_t*>(path.utf16()), GetFileExInfoStandard, &data))
        return std::nullopt;
    const std::int64_t size = (std::int64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    return FileStamp{size, Nanoseconds(data.ftLastWriteTime), Nanoseconds(data.ftCreationTime), 0, 0};
}

std::int64_t FileClockNs()
{
    FILETIME now{};
    GetSystemTimePreciseAsFileTime(&now);
    return Nanoseconds(now);
}
