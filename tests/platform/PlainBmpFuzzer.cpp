// Any file the quick BMP reader decodes must come out of Qt's reader the
// same, bit for bit; the rest it leaves to Qt.
#include "PlainBmp.h"

#include <QBuffer>
#include <QImageReader>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QByteArray file(reinterpret_cast<const char*>(data), qsizetype(size));
    const QImage plain = DecodePlainBmp(file);
    if (plain.isNull())
        return 0;
    QBuffer buffer(&file);
    QImageReader reader(&buffer);
    QImage qt;
    if (!reader.read(&qt)) {
        std::fprintf(stderr, "decoded here, refused by Qt: %s\n", qPrintable(reader.errorString()));
        std::abort();
    }
    qt = qt.convertToFormat(QImage::Format_RGB32);
    if (qt.size() != plain.size() || qt.format() != plain.format()) {
        std::fprintf(stderr, "Qt reads another size\n");
        std::abort();
    }
    for (int y = 0; y < qt.height(); ++y) {
        if (std::memcmp(qt.constScanLine(y), plain.constScanLine(y), std::size_t(qt.width()) * 4) != 0) {
            std::fprintf(stderr, "line %d differs from Qt's\n", y);
            std::abort();
        }
    }
    return 0;
}
