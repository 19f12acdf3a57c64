// Runs in the kernel bench's guest until the host cuts the power: writes the
// presets through the player's own writer, one generation after another, and
// after each write reports "done N" on a serial port the host reads. The
// report has left the port before the next write starts, so every report the
// host has seen names a write that had already returned.
//
//   PresetPowerCutWriter PRESET_FILE REPORT_PORT
//
// Generation N is a [Station] section of Generation=N and 300 names "N",
// several blocks of the disk, so that a torn file shows.

#include "PlatformError.h"
#include "presets/PresetFile.h"

#include <cstdio>
#include <string>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr int Names = 300;

PresetFile::Entries Generation(int generation)
{
    const QString number = QString::number(generation);
    PresetFile::Entries entries{{QStringLiteral("Generation"), number}};
    for (int key = 1; key <= Names; ++key)
        entries.append({QString::number(key), QStringLiteral("Station ") + number});
    return entries;
}

bool Report(int port, int generation)
{
    const std::string line = "done " + std::to_string(generation) + "\n";
    return write(port, line.data(), line.size()) == static_cast<ssize_t>(line.size()) && tcdrain(port) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s PRESET_FILE REPORT_PORT\n", argv[0]);
        return 2;
    }
    const int port = open(argv[2], O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (port < 0) {
        std::perror(argv[2]);
        return 1;
    }
    PresetFile file(QString::fromLocal8Bit(argv[1]));
    for (int generation = 1;; ++generation) {
        try {
            file.ReplaceSection(QStringLiteral("Station"), Generation(generation));
        } catch (const PlatformError& error) {
            std::fprintf(stderr, "generation %d: %s\n", generation, error.what());
            return 1;
        }
        if (!Report(port, generation)) {
            std::perror(argv[2]);
            return 1;
        }
    }
}
