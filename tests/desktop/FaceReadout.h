#pragma once

#include <QImage>
#include <QPoint>
#include <QString>

// What the face on the screen shows, read back from its pixels: the large
// readout, the scale's pointer, the signal meter and the stereo lamp. origin is the window's top-left corner
// on the screen.

// A picture of the built skin ("RES\\..."), as the screen shows its pixels.
QImage Skin(const QString& resPath);

// How many of the picture's non-key pixels the screen shows at the place,
// and how many there are.
struct Match {
    int same = 0;
    int total = 0;
    bool Exact() const { return total > 0 && same == total; }
    double Share() const { return total ? static_cast<double>(same) / total : 0.0; }
};

Match Compare(const QImage& screen, const QImage& picture, QPoint at, bool keyed = true);

// The text of the large readout ("96.40"); a cell no glyph matches adds
// nothing.
QString Readout(const QImage& screen, QPoint origin);

// The bars the signal meter shows (0 to 5); -1 when it shows none of its
// pictures.
int MeterBars(const QImage& screen, QPoint origin);

// "stereo" or "mono" as the lamp shows; empty when it shows neither.
QString StereoLamp(const QImage& screen, QPoint origin);

// Left of the pointer on the face, -1 when it is nowhere on the scale.
int PointerLeft(const QImage& screen, QPoint origin);

// Where the band 87.50 to 108.00 puts the pointer for a frequency.
int PointerLeftFor(int frequency);
