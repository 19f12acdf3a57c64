#pragma once

#include "FileStamp.h"

#include <QHash>
#include <QImage>
#include <QString>

#include <optional>

// The skin's pictures as LoadSkinPicture reads them, each file read and
// decoded once and kept while the system reports it unchanged (same size,
// time and identity), so that a skin file changed on disk still shows at
// its next drawing. The same file drawn in many places (a blank digit cell)
// is one picture in memory. Pictures as large as a whole face are read at
// each drawing and not kept.
class SkinPictureCache {
public:
    // Throws as LoadSkinPicture does; a file that went away since it was
    // read throws too, as it would have without the copy.
    QImage Load(const QString& appDir, const QString& resPath);

private:
    struct Entry {
        QString appDir;
        QString path;
        FileStamp stamp;
        // Empty until the file has been read and may be trusted.
        std::optional<QImage> picture;
    };
    QHash<QString, Entry> m_entries;
};
