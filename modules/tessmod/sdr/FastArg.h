#pragma once

#include "sdr/Liquid.h"

#include <algorithm>
#include <cmath>
#include <numbers>

// The angle of z in -π..π, as std::arg but within 1e-5 rad and without a
// library call: the discriminator and the pilot's loop take one for every
// sample of the multiplex, where atan2f cost as much as the channel filter.
// 1e-5 rad is 5e-6 of the discriminator's full deviation, far under what
// 16-bit sound resolves.
inline float FastArg(Sample z)
{
    const float x = z.real();
    const float y = z.imag();
    const float ax = std::abs(x);
    const float ay = std::abs(y);
    const float big = std::max(ax, ay);
    if (big == 0)
        return 0;
    // The arctangent of the smaller over the larger part, 0..1, by an odd
    // polynomial fitted to it there, then unfolded to the octant, the half
    // and the side.
    const float t = std::min(ax, ay) / big;
    const float s = t * t;
    float angle = t *
        (0.99997726f +
         s * (-0.33262347f + s * (0.19354346f + s * (-0.11643287f + s * (0.05265332f + s * -0.01172120f)))));
    if (ay > ax)
        angle = std::numbers::pi_v<float> / 2 - angle;
    if (x < 0)
        angle = std::numbers::pi_v<float> - angle;
    return std::copysign(angle, y);
}
