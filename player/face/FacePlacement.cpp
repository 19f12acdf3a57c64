#include "FacePlacement.h"

namespace {

// How far a span [start, end] has to move to lie within [low, high]; its
// start wins when it is longer.
int Shift(int start, int end, int low, int high)
{
    int shift = 0;
    if (end > high)
        shift = high - end;
    if (start + shift < low)
        shift = low - start;
    return shift;
}

} // namespace

QPoint FaceOnScreen(QPoint windowTopLeft, QRect face, QRect screen)
{
    const QRect shown = face.translated(windowTopLeft);
    return windowTopLeft + QPoint(Shift(shown.left(), shown.right(), screen.left(), screen.right()),
                                  Shift(shown.top(), shown.bottom(), screen.top(), screen.bottom()));
}
