/*
 * Tests the region helpers: PtInRegion and OffsetRgn on a QRegion, FitsWindowShape for whether a
 * region can shape a window of a given size, and SetWindowRgn for applying a region as a widget's
 * mask. A null region is accepted everywhere: it contains no point, moves nothing, fits as the
 * whole window and clears the mask.
 */
#include "Regions.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QRegion>
#include <QVector>
#include <QWidget>

namespace {

TEST(RegionsTest, OffsetMovesThePointTest)
{
    // Right and bottom edges are exclusive, so this covers x 0..2 and y 0..1.
    QRegion region(QRect(0, 0, 3, 2));
    EXPECT_TRUE(PtInRegion(&region, 2, 1));
    EXPECT_FALSE(PtInRegion(&region, 3, 1));

    // Now it covers x 201..203 and y 221..222, and the origin is empty.
    OffsetRgn(&region, 201, 221);
    EXPECT_FALSE(PtInRegion(&region, 0, 0));
    EXPECT_TRUE(PtInRegion(&region, 201, 221));
    EXPECT_TRUE(PtInRegion(&region, 203, 222));
    EXPECT_FALSE(PtInRegion(&region, 204, 222));
}

TEST(RegionsTest, NoRegionContainsNothing)
{
    OffsetRgn(nullptr, 5, 5);
    EXPECT_FALSE(PtInRegion(nullptr, 0, 0));
}

TEST(RegionsTest, AWindowShapeFitsTheWindowInFewPieces)
{
    QRegion outline = QRegion(10, 0, 488, 340, QRegion::Ellipse) - QRegion(200, 100, 40, 40, QRegion::Ellipse);
    // Pieces that shift every line, so no two lines share a band.
    const auto piecesEveryLine = [](int pieces) {
        QVector<QRect> rects;
        for (int y = 0; y < 340; ++y)
            for (int piece = 0; piece < pieces; ++piece)
                rects.append(QRect(4 * piece + y % 2, y, 1, 1));
        QRegion region;
        region.setRects(rects.constData(), static_cast<int>(rects.size()));
        return region;
    };
    QRegion perLine = piecesEveryLine(16);
    QRegion tooFine = piecesEveryLine(17);
    // One column wider than the 508 by 340 window.
    QRegion wider(0, 0, 509, 340);
    struct Row {
        const char* name;
        QRegion* region;
        bool fits;
    };
    const Row rows[] = {
        {"a face outline with a hole", &outline, true},
        {"sixteen pieces a line", &perLine, true},
        {"seventeen pieces a line", &tooFine, false},
        {"wider than the window", &wider, false},
        {"no region: the whole window", nullptr, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(FitsWindowShape(row.region, QSize(508, 340)), row.fits);
    }
}

TEST(RegionsTest, WindowTakesTheRegionAsItsShape)
{
    int argc = 1;
    char name[] = "RegionsTest";
    char* argv[] = {name, nullptr};
    // A widget needs a QApplication; argc lives in this scope, which outlasts the application.
    QApplication app(argc, argv);

    QWidget window;
    window.resize(20, 10);
    QRegion shape = QRegion(0, 0, 20, 10) - QRegion(5, 0, 10, 5);
    SetWindowRgn(&window, &shape);
    // Moving the region after it was applied must not move the mask.
    OffsetRgn(&shape, 3, 3);
    EXPECT_EQ(window.mask(), QRegion(0, 0, 20, 10) - QRegion(5, 0, 10, 5));

    SetWindowRgn(&window, nullptr);
    // A null region removes the mask.
    EXPECT_TRUE(window.mask().isEmpty());
}

}
