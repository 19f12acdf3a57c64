// Writes the BMP fuzzer's seeds, one file per layout the quick reader
// decodes, into the first folder given, and makes the second, where the
// fuzzer keeps what it finds.
#include "BmpBytes.h"

#include <QDir>
#include <QFile>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: PlainBmpSeeds SEEDS FOUND\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const struct {
        const char* name;
        BmpLayout layout;
    } seeds[] = {
        {"palette", {.bits = 8, .paletteEntries = 256}},
        {"short-palette", {.width = 5, .height = 2, .bits = 8, .paletteUsed = 16, .paletteEntries = 16}},
        {"rgb-padded", {.width = 5}},
        {"rgb-os2", {.headerSize = 64}},
        {"rgbx-v5", {.width = 3, .bits = 32, .headerSize = 124}},
    };
    if (!QDir().mkpath(folder) || !QDir().mkpath(QString::fromLocal8Bit(argv[2])))
        return 1;
    for (const auto& seed : seeds) {
        QFile file(folder + QLatin1Char('/') + QLatin1String(seed.name));
        const QByteArray bytes = BmpBytes(seed.layout);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
            return 1;
        }
    }
    return 0;
}
