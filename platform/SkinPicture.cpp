#include "SkinPicture.h"

#include "PlainBmp.h"
#include "PlatformError.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <cstring>

QString SkinFilePath(const QString& appDir, const QString& resPath)
{
    QString path = appDir;
    if (!path.isEmpty() && !path.endsWith(QLatin1Char('/'))) {
        path += QLatin1Char('/');
    }
    QString relative = resPath;
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path + relative;
}

QImage LoadSkinPicture(const QString& appDir, const QString& resPath)
{
    const QString path = SkinFilePath(appDir, resPath);
    QFile file(path);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        bytes = file.readAll();
    QImage picture = DecodePlainBmp(bytes);
    if (picture.isNull()) {
        // Read as its name says first: guessing the kind from the bytes
        // loads every picture plugin Qt has, to ask each one.
        QBuffer named(&bytes);
        QImageReader byName(&named, QFileInfo(path).suffix().toLatin1());
        byName.setAutoDetectImageFormat(false);
        if (!byName.read(&picture)) {
            QBuffer buffer(&bytes);
            QImageReader reader(&buffer);
            if (!reader.read(&picture))
                throw PlatformError("Cannot read picture " + path.toStdString());
        }
    }
    // One pixel format for every skin picture, so the key colour compares
    // the same way whether the file was a palette BMP, 24-bit BMP or JPEG.
    return picture.convertToFormat(QImage::Format_RGB32);
}

void CheckSkinPicture(const QString& appDir, const QString& resPath)
{
    const QString path = SkinFilePath(appDir, resPath);
    QImageReader reader(path);
    if (!reader.canRead())
        throw PlatformError("Cannot read picture " + path.toStdString());
}

namespace {

// Copies the picture's pixels onto the canvas, opaque, except where keep()
// says the canvas stays; answers the bounding rectangle of what changed.
template <typename KeepCanvas>
QRect CopyChanged(QImage& canvas, int x, int y, const QImage& source, KeepCanvas keep)
{
    // Every pixel written is opaque, which reads the same in all three.
    if (canvas.format() != QImage::Format_RGB32 && canvas.format() != QImage::Format_ARGB32 &&
        canvas.format() != QImage::Format_ARGB32_Premultiplied)
        canvas.convertTo(QImage::Format_RGB32);
    const QImage picture = source.format() == QImage::Format_RGB32 || source.format() == QImage::Format_ARGB32
                               ? source
                               : source.convertToFormat(QImage::Format_RGB32);
    const QRect area = QRect(x, y, picture.width(), picture.height()) & canvas.rect();
    int left = area.right() + 1, right = area.left() - 1, top = area.bottom() + 1, bottom = area.top() - 1;
    for (int row = area.top(); row <= area.bottom(); ++row) {
        auto* target = reinterpret_cast<QRgb*>(canvas.scanLine(row));
        const auto* from = reinterpret_cast<const QRgb*>(picture.constScanLine(row - y));
        // Most draws repeat what the canvas already shows: settle a whole
        // row at once where it does.
        if (std::memcmp(target + area.left(), from + (area.left() - x), std::size_t(area.width()) * sizeof(QRgb)) == 0)
            continue;
        for (int column = area.left(); column <= area.right(); ++column) {
            const QRgb pixel = from[column - x] | 0xFF000000u;
            if (keep(pixel) || target[column] == pixel)
                continue;
            target[column] = pixel;
            left = std::min(left, column);
            right = std::max(right, column);
            top = std::min(top, row);
            bottom = std::max(bottom, row);
        }
    }
    return left <= right ? QRect(QPoint(left, top), QPoint(right, bottom)) : QRect();
}

} // namespace

QRect DrawOpaque(QImage& canvas, int x, int y, const QImage& picture)
{
    return CopyChanged(canvas, x, y, picture, [](QRgb) { return false; });
}

QRect DrawKeyed(QImage& canvas, int x, int y, const QImage& picture, QRgb key)
{
    const QRgb keyColour = key & RGB_MASK;
    return CopyChanged(canvas, x, y, picture, [keyColour](QRgb pixel) { return (pixel & RGB_MASK) == keyColour; });
}

QRgb TransparentKey()
{
    return qRgb(255, 189, 255);
}
