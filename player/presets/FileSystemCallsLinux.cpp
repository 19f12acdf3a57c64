#include "FileSystemCalls.h"

#include <QFile>

#include <csignal>
#include <cstdio>

#include <unistd.h>

bool SyncToDisk(int fd)
{
    return fd >= 0 && ::fsync(fd) == 0;
}

bool RenameOver(const QString& from, const QString& to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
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
