#pragma once

#include <complex>
#include <cstddef>
#include <span>
#include <vector>

// A discrete Fourier transform of one size by FFTW, planned once for
// transforms done again and again: fill In(), then Run().
class FftPlan {
public:
    FftPlan(std::size_t size, bool forward);
    ~FftPlan();
    FftPlan(const FftPlan&) = delete;
    FftPlan& operator=(const FftPlan&) = delete;

    std::vector<std::complex<float>>& In() { return m_in; }
    // Not scaled: a forward and a backward transform multiply by the size.
    const std::vector<std::complex<float>>& Run();

private:
    std::vector<std::complex<float>> m_in;
    std::vector<std::complex<float>> m_out;
    void* m_plan;
};

// The forward transform of the whole input.
std::vector<std::complex<float>> Fft(std::span<const std::complex<float>> input);

// The Hann window of that many samples, for spectra whose neighbouring
// channels must not leak into each other.
std::vector<float> HannWindow(std::size_t size);
