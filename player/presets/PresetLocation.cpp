#include "PresetLocation.h"

#include "FileReplace.h"
#include "FileSystemCalls.h"
#include "PlatformError.h"
#include "RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <optional>

namespace {

const QString FileName = QStringLiteral("Solvane.cfg");

// Folders the program makes for the user's presets are the user's alone, as
// the desktop's rules for configuration folders ask.
bool MakePrivateFolder(const QString& folder)
{
    QStringList missing;
    for (QString path = QDir::cleanPath(folder); !QFileInfo::exists(path);) {
        missing.prepend(path);
        const QString parent = QFileInfo(path).path();
        if (parent == path)
            break;
        path = parent;
    }
    for (const QString& path : missing) {
        if (!QDir().mkdir(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
            return false;
    }
    return QFileInfo(folder).isDir();
}

// A file whose name exists, even as a broken link, is the user's already.
bool NameTaken(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

void SeedFrom(const QString& source, const QString& target)
{
    if (NameTaken(target))
        return;
    const std::optional<QByteArray> bytes = ReadRegularFile(source);
    if (!bytes)
        return;
    try {
        ReplaceFileContents(target, *bytes);
    } catch (const PlatformError&) {
        // Reported by the first write of the presets, which fails the same way.
    }
}

} // namespace

QString PreparePresetFile(const QString& appDir, const QString& userFolder)
{
    const QString beside = appDir + FileName;
    if (MayWrite(appDir) || (QFileInfo(beside).isFile() && MayWrite(beside))) {
        RemoveLeftoverTemporaryFiles(beside);
        return beside;
    }
    const QString own = userFolder + FileName;
    if (MakePrivateFolder(userFolder)) {
        RemoveLeftoverTemporaryFiles(own);
        SeedFrom(beside, own);
    }
    return own;
}

QString UserPresetFolder()
{
    return QDir::toNativeSeparators(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                                    QStringLiteral("/solvane/"));
}
