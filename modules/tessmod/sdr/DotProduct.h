#pragma once

#include <cstddef>
#include <cstring>

// The sum of a[i] * b[i] over n floats, four at a time in the processor's
// vector registers. Debian's liquid-dsp is built for any x86-64 and runs
// its dot products one float at a time: the receiver's filters run on this
// one instead. Inline, as the filters' dot products are short and many.
inline float DotProduct(const float* a, const float* b, std::size_t n)
{
    // GCC's and Clang's vector extension: SSE on x86-64, NEON on ARM.
    using Lanes = float __attribute__((vector_size(16)));
    constexpr std::size_t Width = sizeof(Lanes) / sizeof(float);
    const auto load = [](const float* p) {
        Lanes lanes;
        std::memcpy(&lanes, p, sizeof lanes);
        return lanes;
    };
    // Two sums side by side, so that one addition need not wait for the
    // other's result.
    Lanes first{};
    Lanes second{};
    std::size_t i = 0;
    for (; i + 2 * Width <= n; i += 2 * Width) {
        first += load(a + i) * load(b + i);
        second += load(a + i + Width) * load(b + i + Width);
    }
    if (i + Width <= n) {
        first += load(a + i) * load(b + i);
        i += Width;
    }
    first += second;
    float sum = first[0] + first[1] + first[2] + first[3];
    for (; i < n; ++i)
        sum += a[i] * b[i];
    return sum;
}
