/*
 * Reads the player's face back from a screenshot by matching skin pictures pixel for pixel at
 * fixed offsets from the window's corner. Compare underlies every reader. Skin loads each
 * candidate picture from the built program's folder, and Readout, MeterBars, StereoLamp and
 * PointerLeft each try their candidates until one matches exactly.
 */
#include "face/FacePictures.h"
#include "FaceReadout.h"

#include <QDir>
#include <QStringList>

namespace {

// Pixels of this colour in a picture are skipped by a keyed Compare and count neither as same nor
// towards total.
const QRgb Key = qRgb(255, 189, 255);

}

QImage Skin(const QString& resPath)
{
    QString path = resPath;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Backslashes become slashes so the skin's own path form resolves on this filesystem. The
    // RGB32 conversion lets pixel values compare equal with a screenshot in the same format.
    return QImage(QDir(QStringLiteral(SOLVANE_APPDIR_BUILT)).filePath(path)).convertToFormat(QImage::Format_RGB32);
}

Match Compare(const QImage& screen, const QImage& picture, QPoint at, bool keyed)
{
    Match match;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            if (keyed && picture.pixel(x, y) == Key)
                continue;
            ++match.total;
            // A pixel that falls off the screen counts towards total but never towards same, so a
            // picture lying partly outside the screen can never match exactly.
            match.same += screen.valid(at.x() + x, at.y() + y) &&
                          screen.pixel(at.x() + x, at.y() + y) == picture.pixel(x, y);
        }
    return match;
}

// Each cell is the glyph whose pixels the screen shows exactly, the fullest
// one where several do (an 8 holds every pixel of a 3).
QString Readout(const QImage& screen, QPoint origin)
{
    static const QStringList glyphs = {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                                       QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"),
                                       QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"),
                                       QStringLiteral("9"), QStringLiteral("dot")};
    QString text;
    for (int cell = 0; cell < 6; ++cell) {
        // Cells lie 14 pixels apart, starting 145 right and 117 down from origin; cell 5 starts at
        // 215.
        const QPoint at = origin + QPoint(145 + 14 * cell, 117);
        QString best;
        int bestPixels = 0;
        for (const QString& glyph : glyphs) {
            const Match match = Compare(screen, Skin(QStringLiteral("RES\\Number\\") + glyph + QStringLiteral(".bmp")), at);
            // The comparison is strictly greater, so among equally full glyphs the first in the
            // list is kept.
            if (match.Exact() && match.total > bestPixels) {
                best = glyph == QLatin1String("dot") ? QStringLiteral(".") : glyph;
                bestPixels = match.total;
            }
        }
        text += best;
    }
    return text;
}

int MeterBars(const QImage& screen, QPoint origin)
{
    // The first exact match wins, counting up from 0 bars.
    for (int bars = 0; bars <= 5; ++bars) {
        const QImage meter = Skin(QStringLiteral("RES\\MainBtn\\signal_%1.bmp").arg(bars));
        if (Compare(screen, meter, origin + QPoint(64, 120)).Exact())
            return bars;
    }
    return -1;
}

QString StereoLamp(const QImage& screen, QPoint origin)
{
    const QPoint at = origin + QPoint(293, 234);
    // Stereo is tried first, so if both pictures matched, the lamp would read stereo.
    if (Compare(screen, Skin(QStringLiteral("RES\\MainBtn\\bu_6.bmp")), at).Exact())
        return QStringLiteral("stereo");
    if (Compare(screen, Skin(QStringLiteral("RES\\MainBtn\\bu_6_mono.bmp")), at).Exact())
        return QStringLiteral("mono");
    return {};
}

int PointerLeft(const QImage& screen, QPoint origin)
{
    const QImage pointer = PointerPicture();
    // Each left offset from 0 to 319 is tried at height 164, and the first exact match is
    // returned.
    for (int left = 0; left < 320; ++left)
        if (Compare(screen, pointer, origin + QPoint(left, 164)).Exact())
            return left;
    return -1;
}

int PointerLeftFor(int frequency)
{
    // The frequency is in hundredths of a megahertz, and the integer division drops the remainder.
    // For example, 9000 gives 250 / 10 + 69 = 94, and 9005 gives 94 as well.
    return (frequency - 8750) / 10 + 80 - 11;
}
