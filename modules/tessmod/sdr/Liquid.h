#pragma once

// liquid-dsp takes std::complex<float> for its complex samples when the C++
// header comes first.
#include <complex>

#include <liquid/liquid.h>

using Sample = std::complex<float>;
