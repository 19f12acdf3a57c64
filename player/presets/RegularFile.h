#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <optional>

// A preset file is a few kilobytes. A longer one is refused rather than read,
// so that no file, however large, can exhaust the program's memory.
inline constexpr qint64 MaxPresetFileBytes = 1024 * 1024;

// Opens file on the regular file at path (links followed); false for a file
// that does not open and for anything else found there (a FIFO, a device, a
// folder), which is never waited on.
bool OpenRegular(QFile& file, const QString& path, QIODevice::OpenMode mode);

// The bytes of the open file from where it stands; nullopt when the read
// fails or there are more than MaxPresetFileBytes.
std::optional<QByteArray> ReadAtMostMax(QFile& file);

// The whole regular file at path; nullopt when it cannot be read, is not a
// regular file or is longer than MaxPresetFileBytes.
std::optional<QByteArray> ReadRegularFile(const QString& path);
