#pragma once

#include <QByteArray>

// The face is pixel art: on a high-density screen it is enlarged by a whole
// factor, each skin pixel becoming a square of screen pixels, never by a
// fraction, which would blur it or draw its pixels in uneven sizes.

// Sets the program's scaling up before the application object exists: the
// screen's own scale and the factors given in the environment
// (QT_SCALE_FACTOR, QT_SCREEN_SCALE_FACTORS) are rounded down to whole ones,
// and texts keep their sizes in pixels at every factor.
void UseWholeScreenScale();

// A list of scale factors as QT_SCREEN_SCALE_FACTORS takes it ("1.5",
// "2;1.25", "DP-1=1.5;HDMI-1=2"), or one factor as QT_SCALE_FACTOR does,
// with each factor rounded down to a whole one, 1 at the least. What is no
// number is kept as it stands, for Qt to refuse as it would have.
QByteArray WholeScaleFactors(const QByteArray& factors);
