#include "VolumeRamp.h"

#include <algorithm>

unsigned RampVolume(unsigned from, unsigned to, qint64 elapsedMs, qint64 lengthMs)
{
    if (lengthMs <= 0 || elapsedMs >= lengthMs)
        return to;
    if (elapsedMs <= 0)
        return from;
    const qint64 span = static_cast<qint64>(to) - static_cast<qint64>(from);
    // Rounded to the nearest unit, so a rise and a fade of the same span
    // pass through the same values.
    const qint64 moved = (2 * span * elapsedMs + (span >= 0 ? lengthMs : -lengthMs)) / (2 * lengthMs);
    return static_cast<unsigned>(static_cast<qint64>(from) + moved);
}

int MsecsUntilNextLook(const QDateTime& now, const QDateTime& deadline)
{
    constexpr qint64 Longest = 60 * 1000;
    return static_cast<int>(std::clamp<qint64>(now.msecsTo(deadline), 0, Longest));
}
