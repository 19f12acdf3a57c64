#pragma once

#include <QByteArray>

#include <algorithm>

// A BMP file written byte by byte from its header fields, so readers are
// checked against the format rather than against Qt's writer, and so the
// fields can say what a damaged file says. Palette entry i is (7i, 5i, 3i);
// every byte after the palette follows a pattern that uses every palette
// index, and there are enough of them for the pixels however pixelsAt points.
struct BmpLayout {
    int width = 4;
    int height = 3;
    int bits = 24;
    int headerSize = 40;
    int paletteUsed = 0;    // the header's count of colours; 0 means all
    int paletteEntries = 0; // entries written after the header
    int pixelsAt = -1;      // the header's pixel offset; -1: right after the palette
};

inline void PutLe16(QByteArray& file, int at, int value)
{
    file[at] = char(value & 0xFF);
    file[at + 1] = char((value >> 8) & 0xFF);
}

inline void PutLe32(QByteArray& file, int at, int value)
{
    PutLe16(file, at, value & 0xFFFF);
    PutLe16(file, at + 2, (value >> 16) & 0xFFFF);
}

// The file header and the fields of the info header every reader looks at;
// a negative height is a top-down picture.
inline void PutBmpHeader(QByteArray& file, int pixelsAt, int headerSize, int width, int height, int bits)
{
    file[0] = 'B';
    file[1] = 'M';
    PutLe32(file, 2, int(file.size()));
    PutLe32(file, 10, pixelsAt);
    PutLe32(file, 14, headerSize);
    PutLe32(file, 18, width);
    PutLe32(file, 22, height);
    PutLe16(file, 26, 1);
    PutLe16(file, 28, bits);
}

inline QByteArray BmpBytes(const BmpLayout& bmp)
{
    const int stride = (bmp.width * bmp.bits + 31) / 32 * 4;
    const int paletteAt = 14 + bmp.headerSize;
    const int paletteEnd = paletteAt + bmp.paletteEntries * 4;
    const int pixelsAt = bmp.pixelsAt < 0 ? paletteEnd : bmp.pixelsAt;
    QByteArray file(std::max(paletteEnd, pixelsAt) + stride * bmp.height, '\0');
    PutBmpHeader(file, pixelsAt, bmp.headerSize, bmp.width, bmp.height, bmp.bits);
    PutLe32(file, 46, bmp.paletteUsed);
    for (int i = 0; i < bmp.paletteEntries; ++i) {
        file[paletteAt + i * 4] = char(3 * i);
        file[paletteAt + i * 4 + 1] = char(5 * i);
        file[paletteAt + i * 4 + 2] = char(7 * i);
    }
    for (qsizetype at = paletteEnd; at < file.size(); ++at)
        file[at] = char(at * 13);
    return file;
}
