/*
 * Builds the window icon from the skin table's icon entries. It adds one pixmap for each file
 * under RES/ whose picture has exactly the width and height the table gives.
 */
#include "ProgramIcon.h"

#include "SkinPicture.h"
#include "SkinTable.h"

#include <QImage>
#include <QPixmap>

QIcon ProgramIcon(const QString& appDir)
{
    QIcon icon;
    for (const SkinFile& file : SkinFiles()) {
        if (file.kind != SkinKind::Icon)
            continue;
        const QString resPath = QStringLiteral("RES/") + QString::fromLatin1(file.path.data(), qsizetype(file.path.size()));
        const QImage picture(SkinFilePath(appDir, resPath));
        if (picture.size() == QSize(file.width, file.height))
            icon.addPixmap(QPixmap::fromImage(picture));
    }
    return icon;
}
