#pragma once

#include <QPoint>
#include <QRect>

// Where the main window stands once it has moved up from the screen's
// centre: moved back as little as need be so that its face (the window's
// shape, in window coordinates) lies whole on the screen, as it must on a
// small screen or on a high-density one enlarged by a large factor. A face
// larger than the screen keeps its top-left corner on it.
QPoint FaceOnScreen(QPoint windowTopLeft, QRect face, QRect screen);
