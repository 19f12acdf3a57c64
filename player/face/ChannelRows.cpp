/*
 * Fixed face coordinates for the twelve channel rows, with the right column 66 pixels right of the
 * left one.
 */
#include "ChannelRows.h"

ChannelRowPlace ChannelRow(int row)
{
    const bool left = row < 6;
    const int k = left ? row : row - 6;
    const int shift = left ? 0 : 66;
    // Row 7 is the second row of the right column, with its picture at x 353, y 88.
    return {270 + shift, 287 + shift, 271 + shift, 288 + shift, 73 + 15 * k, 74 + 15 * k};
}

bool InChannelRowArea(int row, int x, int y)
{
    const bool left = row < 6;
    const int k = left ? row : row - 6;
    const int low = left ? 269 : 335;
    const int high = left ? 331 : 397;
    return x > low && x < high && y > 72 + 15 * k && y < 84 + 15 * k;
}

int ChannelOfRow(int page, int row)
{
    // Twelve rows a page: row 0 of page 2 is channel 13.
    return (page - 1) * 12 + row + 1;
}
