/*
 * ReadRegularFile opens the path through OpenRegularFile's descriptor, which the QFile then owns
 * and closes, and reads it under the size limit.
 */
#include "RegularFile.h"

#include "FileSystemCalls.h"

bool OpenRegular(QFile& file, const QString& path, QIODevice::OpenMode mode)
{
    const int fd = OpenRegularFile(path, mode.testFlag(QIODevice::WriteOnly));
    return fd >= 0 && file.open(fd, mode, QFileDevice::AutoCloseHandle);
}

std::optional<QByteArray> ReadAtMostMax(QFile& file)
{
    // Asking for one byte beyond the limit tells a file of exactly MaxPresetFileBytes from a
    // longer one.
    const QByteArray bytes = file.read(MaxPresetFileBytes + 1);
    if (file.error() != QFileDevice::NoError || bytes.size() > MaxPresetFileBytes)
        return std::nullopt;
    return bytes;
}

std::optional<QByteArray> ReadRegularFile(const QString& path)
{
    QFile file;
    if (!OpenRegular(file, path, QIODevice::ReadOnly))
        return std::nullopt;
    return ReadAtMostMax(file);
}
