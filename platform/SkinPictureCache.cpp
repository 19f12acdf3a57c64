#include "SkinPictureCache.h"

#include "SkinPicture.h"

#include <optional>

QImage SkinPictureCache::Load(const QString& appDir, const QString& resPath)
{
    const QString path = SkinFilePath(appDir, resPath);
    // The stamp is taken before the read: a file that changes while it is
    // read then has another stamp at the next drawing and is read again.
    const std::int64_t readAt = FileClockNs();
    const std::optional<FileStamp> stamp = StampOf(path);
    const auto found = m_entries.constFind(path);
    if (stamp && found != m_entries.constEnd() && found->stamp == *stamp)
        return found->picture;
    m_entries.remove(path);
    QImage picture = LoadSkinPicture(appDir, resPath);
    if (stamp && SettledBefore(*stamp, readAt))
        m_entries.insert(path, Entry{*stamp, picture});
    return picture;
}
