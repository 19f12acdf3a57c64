#pragma once

#include <functional>

class QWidget;

// Runs the work once, right after the window has first been put on the
// screen and painted, so that what the face does not need (the desktop's
// buses, the task bar's icon) never stands between the start and the face.
// Should the window not come up within a few seconds, the work runs then
// all the same. Call it once the window has been shown.
void AfterFirstPaint(QWidget& window, std::function<void()> work);
