#pragma once

#include <QDateTime>

// A volume moved evenly from one value to another over a length of time,
// as the sleep timer's fade and the alarm's rise move it: from before the
// start, to from the end on.
unsigned RampVolume(unsigned from, unsigned to, qint64 elapsedMs, qint64 lengthMs);

// How long to wait before the clock is looked at again for a deadline: at
// once when it has come, and never more than a minute, so that a clock set
// forward or a computer woken from suspend is noticed soon.
int MsecsUntilNextLook(const QDateTime& now, const QDateTime& deadline);
