/*
 * Turns a face picture into the program icon. The window outline's antialiased coverage becomes
 * its alpha, and the result is scaled down to fit a square. The face must be FaceWidth by
 * FaceHeight so that each coverage row lines up with a face row.
 */
#include "IconArt.h"

#include "ArtKit.h"
#include "FaceArt.h"
#include "SkinTable.h"

#include <QPainter>

QImage ProgramIcon(const QImage& playingFace, int size)
{
    // The outline's antialiased coverage becomes the alpha, so the icon's
    // edge is smooth on any background, unlike the window's hard mask.
    QImage cut = playingFace.convertToFormat(QImage::Format_ARGB32);
    const QImage coverage = Coverage(FaceOutline(), FaceWidth, FaceHeight);
    for (int y = 0; y < cut.height(); ++y) {
        const uchar* alpha = coverage.constScanLine(y);
        auto* pixel = reinterpret_cast<QRgb*>(cut.scanLine(y));
        for (int x = 0; x < cut.width(); ++x)
            pixel[x] = qRgba(qRed(pixel[x]), qGreen(pixel[x]), qBlue(pixel[x]), alpha[x]);
    }
    // Converting to premultiplied before smooth scaling keeps the colour of transparent pixels
    // from bleeding into the edge.
    const QImage scaled = cut.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                              .scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    // The scaled picture is centred in the square. For example, a 48 × 30 result at size 48 is
    // drawn at (0, 9).
    p.drawImage(QPoint((size - scaled.width()) / 2, (size - scaled.height()) / 2), scaled);
    p.end();
    return icon.convertToFormat(QImage::Format_ARGB32);
}
