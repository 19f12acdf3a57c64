#include "Regions.h"

#include <QGuiApplication>
#include <QRegion>
#include <QWidget>

void OffsetRgn(RegionHandle region, int dx, int dy)
{
    if (region) {
        region->translate(dx, dy);
    }
}

bool PtInRegion(RegionHandle region, int x, int y)
{
    return region && region->contains(QPoint(x, y));
}

void DeleteRgn(RegionHandle region)
{
    delete region;
}

void SetWindowRgn(QWidget* window, RegionHandle region)
{
    if (!window) {
        return;
    }
    // A Wayland compositor draws no window shape: there the window is made
    // translucent before it is first shown, and what its picture leaves
    // unpainted outside the shape stays clear.
    if (region && window->isWindow() && !window->testAttribute(Qt::WA_WState_Created) &&
        QGuiApplication::platformName() == QLatin1String("wayland"))
        window->setAttribute(Qt::WA_TranslucentBackground);
    // No region means no shape: the whole window, as on Windows.
    window->setMask(region ? *region : QRegion());
}

bool FitsWindowShape(RegionHandle region, QSize window)
{
    constexpr int PiecesPerLine = 16;
    return !region || (QRect(QPoint(0, 0), window).contains(region->boundingRect()) &&
                       region->rectCount() <= PiecesPerLine * window.height());
}
