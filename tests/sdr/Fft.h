#pragma once

#include <complex>
#include <span>
#include <vector>

// The discrete Fourier transform of the whole input, by liquid-dsp.
std::vector<std::complex<float>> Fft(std::span<const std::complex<float>> input);

// The Hann window of that many samples, for spectra whose neighbouring
// channels must not leak into each other.
std::vector<float> HannWindow(std::size_t size);
