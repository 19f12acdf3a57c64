#include "Fft.h"

#include <cmath>
#include <numbers>

#include <liquid/liquid.h>

std::vector<std::complex<float>> Fft(std::span<const std::complex<float>> input)
{
    std::vector<std::complex<float>> in(input.begin(), input.end());
    std::vector<std::complex<float>> out(input.size());
    fftplan plan = fft_create_plan(static_cast<unsigned>(in.size()), in.data(), out.data(), LIQUID_FFT_FORWARD, 0);
    fft_execute(plan);
    fft_destroy_plan(plan);
    return out;
}

std::vector<float> HannWindow(std::size_t size)
{
    std::vector<float> window(size);
    for (std::size_t i = 0; i < size; ++i)
        window[i] = static_cast<float>(0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(size)));
    return window;
}
