/*
 * Fills a FileStamp from stat(), which follows links, and reads the realtime clock, both as
 * nanoseconds since the epoch, so stamp times and read times compare directly.
 */
#include "FileStamp.h"

#include <QFile>

#include <sys/stat.h>
#include <time.h>

namespace {

std::int64_t Nanoseconds(const timespec& time)
{
    // The seconds are multiplied by 10^9 and the nanosecond part is added; for example, 2 s and 5
    // ns give 2000000005.
    return std::int64_t(time.tv_sec) * 1000000000 + time.tv_nsec;
}

} // namespace

std::optional<FileStamp> StampOf(const QString& path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return FileStamp{std::int64_t(status.st_size), Nanoseconds(status.st_mtim), Nanoseconds(status.st_ctim),
                     std::uint64_t(status.st_ino), std::uint64_t(status.st_dev)};
}

std::int64_t FileClockNs()
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return Nanoseconds(now);
}
