#include "FileSystemCalls.h"

#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool SyncToDisk(int fd)
{
    return fd >= 0 && ::fsync(fd) == 0;
}

bool RenameOver(const QString& from, const QString& to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

bool SyncFolder(const QString& folder)
{
    // A folder the user may change but not list does not open; its names
    // then reach the disk when the system writes them back on its own.
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return true;
    // Some file systems (an SMB share) keep no folder to sync: EINVAL.
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
    ::close(fd);
    return synced;
}

int OpenRegularFile(const QString& path, bool forWriting)
{
    const QByteArray name = QFile::encodeName(path);
    // Some devices act when opened (a watchdog starts counting), so only
    // what looks like a regular file is opened at all.
    struct stat info {};
    if (::stat(name.constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return -1;
    // A FIFO put there since would hold a blocking open until a writer came.
    const int fd = ::open(name.constData(), (forWriting ? O_RDWR : O_RDONLY) | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool MayWrite(const QString& path)
{
    return ::access(QFile::encodeName(path).constData(), W_OK) == 0;
}

void ReportFileSizeLimitAsError()
{
    // Ignored, the signal leaves the write to fail with EFBIG.
    std::signal(SIGXFSZ, SIG_IGN);
}
