#pragma once

#include "SkinHandles.h"

#include <QSize>

#include <memory>

class QWidget;

// The region operations the windows use on handles from GetPictureRegion.
void OffsetRgn(RegionHandle region, int dx, int dy);
bool PtInRegion(RegionHandle region, int x, int y);

// Frees a region from GetPictureRegion. A window given a region keeps its own
// copy, so its maker frees it too.
void DeleteRgn(RegionHandle region);

// A region that is freed with its owner.
struct RegionDeleter {
    void operator()(RegionHandle region) const { DeleteRgn(region); }
};
using OwnedRegion = std::unique_ptr<QRegion, RegionDeleter>;

// Gives the window its shape: it then shows, and receives the mouse, only
// inside the region. The window keeps its own copy.
void SetWindowRgn(QWidget* window, RegionHandle region);

// Whether a region built from a mask can shape a window of the given size: it
// lies inside the window and is cut into no more rectangles than an outline
// with a few holes needs (16 a line). A shape goes to the window system in one
// request, and a checkerboard mask overflows it: the display then drops the
// connection and the program ends. No region (the whole window) fits.
bool FitsWindowShape(RegionHandle region, QSize window);
