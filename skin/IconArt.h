#pragma once

#include <QImage>

// The program's icon at one size: the playing face in its own outline,
// scaled down whole and centred on a transparent square.
QImage ProgramIcon(const QImage& playingFace, int size);
