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

inline QByteArray BmpBytes(const BmpLayout& bmp)
{
    const int stride = (bmp.width * bmp.bits + 31) / 32 * 4;
    const int paletteAt = 14 + bmp.headerSize;
    const int paletteEnd = paletteAt + bmp.paletteEntries * 4;
    const int pixelsAt = bmp.pixelsAt < 0 ? paletteEnd : bmp.pixelsAt;
    QByteArray file(std::max(paletteEnd, pixelsAt) + stride * bmp.height, '\0');
    auto put16 = [&](int at, int value) {
        file[at] = char(value & 0xFF);
        file[at + 1] = char((value >> 8) & 0xFF);
    };
    auto put32 = [&](int at, int value) {
        put16(at, value & 0xFFFF);
        put16(at + 2, (value >> 16) & 0xFFFF);
    };
    file[0] = 'B';
    file[1] = 'M';
    put32(2, int(file.size()));
    put32(10, pixelsAt);
    put32(14, bmp.headerSize);
    put32(18, bmp.width);
    put32(22, bmp.height);
    put16(26, 1);
    put16(28, bmp.bits);
    put32(46, bmp.paletteUsed);
    for (int i = 0; i < bmp.paletteEntries; ++i) {
        file[paletteAt + i * 4] = char(3 * i);
        file[paletteAt + i * 4 + 1] = char(5 * i);
        file[paletteAt + i * 4 + 2] = char(7 * i);
    }
    for (qsizetype at = paletteEnd; at < file.size(); ++at)
        file[at] = char(at * 13);
    return file;
}
