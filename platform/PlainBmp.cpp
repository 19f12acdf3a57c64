#include "PlainBmp.h"

#include <array>
#include <cstdint>
#include <cstdlib>

namespace {

std::uint32_t Read16(const QByteArray& file, qsizetype at)
{
    const auto* p = reinterpret_cast<const unsigned char*>(file.constData()) + at;
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8;
}

std::uint32_t Read32(const QByteArray& file, qsizetype at)
{
    return Read16(file, at) | Read16(file, at + 2) << 16;
}

constexpr qsizetype FileHeaderSize = 14;
constexpr std::uint32_t InfoHeaderSize = 40;

// The info headers Qt's reader knows that begin with the same fields: the
// Windows one, OS/2's second and the V4 and V5 ones. What the larger ones add
// only matters for compressions this reader leaves to Qt. Qt refuses every
// other size, and so must this reader, or a file would show here and not
// there.
bool KnownInfoHeader(std::uint32_t size)
{
    return size == InfoHeaderSize || size == 64 || size == 108 || size == 124;
}
constexpr std::uint32_t Uncompressed = 0;
// Wider than any skin; keeps the size arithmetic far from overflowing.
constexpr std::int64_t LargestSide = 1 << 15;

} // namespace

QImage DecodePlainBmp(const QByteArray& file)
{
    if (file.size() < FileHeaderSize + InfoHeaderSize || file[0] != 'B' || file[1] != 'M')
        return {};
    const std::uint32_t pixelsAt = Read32(file, 10);
    const std::uint32_t headerSize = Read32(file, 14);
    const auto width = std::int64_t(std::int32_t(Read32(file, 18)));
    const auto signedHeight = std::int64_t(std::int32_t(Read32(file, 22)));
    const std::uint32_t planes = Read16(file, 26);
    const std::uint32_t bits = Read16(file, 28);
    const std::uint32_t compression = Read32(file, 30);
    const std::uint32_t paletteUsed = Read32(file, 46);
    if (!KnownInfoHeader(headerSize) || planes != 1 || compression != Uncompressed ||
        (bits != 8 && bits != 24 && bits != 32))
        return {};
    const std::int64_t height = std::llabs(signedHeight);
    if (width <= 0 || height <= 0 || width > LargestSide || height > LargestSide)
        return {};

    // An index past the palette reads as opaque black, as in Qt's reader.
    std::array<QRgb, 256> palette;
    palette.fill(qRgb(0, 0, 0));
    std::int64_t pixelsFrom = FileHeaderSize + headerSize;
    if (bits == 8) {
        const std::int64_t entries = paletteUsed == 0 ? 256 : paletteUsed;
        const std::int64_t paletteAt = pixelsFrom;
        if (entries > 256 || paletteAt + entries * 4 > file.size())
            return {};
        pixelsFrom = paletteAt + entries * 4;
        for (std::int64_t i = 0; i < entries; ++i) {
            const auto* entry = reinterpret_cast<const unsigned char*>(file.constData()) + paletteAt + i * 4;
            palette[i] = qRgb(entry[2], entry[1], entry[0]);
        }
    }

    const std::int64_t stride = (width * bits + 31) / 32 * 4;
    // Pixels said to start inside the headers or the palette: Qt's reader
    // takes them from after the palette instead, where this one would not.
    if (pixelsAt < pixelsFrom || std::int64_t(pixelsAt) + stride * height > file.size())
        return {};

    QImage picture(int(width), int(height), QImage::Format_RGB32);
    if (picture.isNull())
        return {};
    const bool bottomUp = signedHeight > 0;
    const int bytesPerPixel = int(bits / 8);
    for (int row = 0; row < height; ++row) {
        const int fileRow = bottomUp ? int(height) - 1 - row : row;
        const auto* from = reinterpret_cast<const unsigned char*>(file.constData()) + pixelsAt + fileRow * stride;
        auto* to = reinterpret_cast<QRgb*>(picture.scanLine(row));
        for (int column = 0; column < width; ++column, from += bytesPerPixel)
            to[column] = bits == 8 ? palette[*from] : qRgb(from[2], from[1], from[0]);
    }
    return picture;
}
