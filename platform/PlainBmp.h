#pragma once

#include <QByteArray>
#include <QImage>

// Decodes the plain BMP layouts a skin is made of (8-bit with a palette,
// 24-bit and 32-bit, uncompressed, bottom-up or top-down) straight from the
// file's bytes into RGB32. Answers a null image for anything else, truncated
// files included, so the caller can hand those to Qt's full reader. Far
// cheaper than that reader, which matters because skin pictures are read
// from their files each time they are drawn.
QImage DecodePlainBmp(const QByteArray& file);
