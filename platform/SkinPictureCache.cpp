#include "SkinPictureCache.h"

#include "SkinPicture.h"

#include <optional>

namespace {

// A whole face (0.7 MB decoded, against 60 KB of JPEG) is drawn when the
// radio is switched on or off, not at a move: keeping it would hold it
// twice, once here and once on the canvas, for a read saved now and then.
constexpr qsizetype LargestKept = 256 * 1024;

} // namespace

QImage SkinPictureCache::Load(const QString& appDir, const QString& resPath)
{
    // Found by the name the skin gives it: a move draws the same sixteen
    // pictures again and again, and the full path is made once.
    auto found = m_entries.find(resPath);
    if (found == m_entries.end() || found->appDir != appDir)
        found = m_entries.insert(resPath, Entry{appDir, SkinFilePath(appDir, resPath), {}, {}});
    // The stamp is taken before the read: a file that changes while it is
    // read then has another stamp at the next drawing and is read again.
    const std::optional<FileStamp> stamp = StampOf(found->path);
    if (stamp && found->picture && found->stamp == *stamp)
        return *found->picture;
    found->picture.reset();
    const std::int64_t readAt = FileClockNs();
    QImage picture = LoadSkinPicture(appDir, resPath);
    if (stamp && SettledBefore(*stamp, readAt) && picture.sizeInBytes() <= LargestKept) {
        found->stamp = *stamp;
        found->picture = picture;
    }
    return picture;
}
