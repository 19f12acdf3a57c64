#include "FileReplace.h"

#include "FileSystemCalls.h"
#include "PlatformError.h"
#include "RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <memory>
#include <optional>

namespace {

[[noreturn]] void ThrowUnableToWrite(const QString& path)
{
    throw PlatformError(QStringLiteral("Unable to write to %1").arg(path).toStdString());
}

// As many links in a row as the system itself follows.
constexpr int MaxLinksFollowed = 40;

// The file the writes land in: links are followed to the end of their chain,
// so that every link of it stays a link; nullopt for a chain without an end.
std::optional<QString> FinalPath(const QString& path)
{
    QString current = path;
    for (int followed = 0; followed <= MaxLinksFollowed; ++followed) {
        const QFileInfo info(current);
        if (!info.isSymLink())
            return current;
        current = info.symLinkTarget();
        if (current.isEmpty())
            return std::nullopt;
    }
    return std::nullopt;
}

QString TemporaryPath(const QString& finalPath)
{
    const quint32 tag = QRandomGenerator::system()->generate();
    return finalPath + QStringLiteral(".%1.tmp").arg(tag, 8, 16, QLatin1Char('0'));
}

// Only names this writer makes, the file's name, a dot, eight lower-case
// hex digits and ".tmp": "Solvane.cfg.backup" is the user's. Matched by
// hand: a regular expression would load and compile its engine at every
// start for this one look at the folder.
bool IsTemporaryName(const QString& name, const QString& fileName)
{
    constexpr qsizetype Digits = 8;
    const QString suffix = QStringLiteral(".tmp");
    if (name.size() != fileName.size() + 1 + Digits + suffix.size() || !name.startsWith(fileName) ||
        name.at(fileName.size()) != QLatin1Char('.') || !name.endsWith(suffix))
        return false;
    for (qsizetype at = fileName.size() + 1; at < fileName.size() + 1 + Digits; ++at) {
        const QChar digit = name.at(at);
        if (!(digit >= QLatin1Char('0') && digit <= QLatin1Char('9')) &&
            !(digit >= QLatin1Char('a') && digit <= QLatin1Char('f')))
            return false;
    }
    return true;
}

// A new file of its own, never one that is already there; null when the
// folder refuses it.
std::unique_ptr<QFile> CreateTemporary(const QString& finalPath)
{
    for (int attempt = 0; attempt < 16; ++attempt) {
        auto file = std::make_unique<QFile>(TemporaryPath(finalPath));
        if (file->open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
            return file;
        if (!file->exists())
            return nullptr;
    }
    return nullptr;
}

// A short write (a full disk, the file-size limit) must not pass: the file
// would be taken for whole.
bool WriteWhole(QFile& file, const QByteArray& bytes)
{
    return file.write(bytes) == bytes.size() && SyncToDisk(file.handle());
}

bool OverwriteInPlace(QFile& file, const QByteArray& bytes)
{
    return file.seek(0) && file.write(bytes) == bytes.size() && file.resize(bytes.size()) &&
           SyncToDisk(file.handle());
}

// Opened without truncating, so the old bytes stay until the new ones are
// written over them; on a refusal they go back, into room they held before.
bool ReplaceInPlace(const QString& finalPath, const QByteArray& bytes)
{
    QFile file;
    if (!OpenRegular(file, finalPath, QIODevice::ReadWrite | QIODevice::Unbuffered))
        return false;
    const std::optional<QByteArray> old = ReadAtMostMax(file);
    if (!old)
        return false;
    if (OverwriteInPlace(file, bytes))
        return true;
    file.unsetError();
    OverwriteInPlace(file, *old);
    return false;
}

} // namespace

void ReplaceFileContents(const QString& path, const QByteArray& bytes)
{
    const std::optional<QString> resolved = FinalPath(path);
    if (!resolved)
        ThrowUnableToWrite(path);
    const QString& finalPath = *resolved;
    const QFileInfo target(finalPath);
    // Renaming over a read-only file would succeed; the user made it
    // read-only to keep it. Anything but a regular file there (a FIFO, a
    // device) is not the presets, and is not replaced by them.
    if (target.exists() && (!target.isFile() || !target.isWritable()))
        ThrowUnableToWrite(path);

    const std::unique_ptr<QFile> temporary = CreateTemporary(finalPath);
    if (!temporary) {
        if (!ReplaceInPlace(finalPath, bytes))
            ThrowUnableToWrite(path);
        return;
    }
    if (target.exists())
        temporary->setPermissions(target.permissions());
    const bool written = WriteWhole(*temporary, bytes);
    temporary->close();
    if (!written || !RenameOver(temporary->fileName(), finalPath)) {
        temporary->remove();
        ThrowUnableToWrite(path);
    }
    // Until the folder is on the disk, a power cut can still bring the old
    // file back under the name.
    if (!SyncFolder(target.absolutePath()))
        ThrowUnableToWrite(path);
}

void RemoveLeftoverTemporaryFiles(const QString& path)
{
    const std::optional<QString> finalPath = FinalPath(path);
    if (!finalPath)
        return;
    const QFileInfo target(*finalPath);
    const QDir folder = target.dir();
    const QStringList names =
        folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    bool removed = false;
    for (const QString& name : names) {
        const QFileInfo entry(folder.filePath(name));
        if (IsTemporaryName(name, target.fileName()) && entry.isFile() && !entry.isSymLink())
            removed = QFile::remove(entry.filePath()) || removed;
    }
    // Like every change the writer makes to the folder, on the disk at once.
    if (removed)
        SyncFolder(folder.path());
}
