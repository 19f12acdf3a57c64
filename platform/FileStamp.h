#pragma once

#include <QString>

#include <cstdint>
#include <optional>

// What the system says of a file without opening it: enough to tell that
// the bytes read earlier are still the file's. A write changes the size or
// the modification time, a replace (a new file renamed over the name) the
// file's identity; links are followed.
struct FileStamp {
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0;
    std::int64_t changedNs = 0;
    std::uint64_t identity = 0;
    std::uint64_t device = 0;

    bool operator==(const FileStamp&) const = default;
};

// nullopt when nothing is found at path or the system refuses to say.
std::optional<FileStamp> StampOf(const QString& path);

// The system's clock in the nanoseconds of the stamps' times.
std::int64_t FileClockNs();

// The system stamps a change with a clock that moves in ticks (up to 10 ms),
// so a second change in the tick of the first can leave the stamp as it
// was. Bytes read at readNs are known to be the file's while its stamp stays
// only when the file's last change came a tick or more before the read.
inline constexpr std::int64_t FileClockTickNs = 20'000'000;
inline bool SettledBefore(const FileStamp& stamp, std::int64_t readNs)
{
    return stamp.changedNs < readNs - FileClockTickNs && stamp.modifiedNs < readNs - FileClockTickNs;
}
