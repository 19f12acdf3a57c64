/*
 * Wraps FFTW single-precision complex plans: FftPlan plans once on its own input and output
 * buffers, and each Run transforms whatever In() holds at that moment.
 */
#include "Fft.h"

#include <cmath>
#include <numbers>

#include <fftw3.h>

// m_in and m_out are declared before m_plan, so they are sized before planning takes their
// addresses, and FFTW_ESTIMATE plans without writing over them.
FftPlan::FftPlan(std::size_t size, bool forward)
    : m_in(size), m_out(size),
      m_plan(fftwf_plan_dft_1d(static_cast<int>(size), reinterpret_cast<fftwf_complex*>(m_in.data()),
                               reinterpret_cast<fftwf_complex*>(m_out.data()), forward ? FFTW_FORWARD : FFTW_BACKWARD,
                               FFTW_ESTIMATE))
{
}

FftPlan::~FftPlan()
{
    fftwf_destroy_plan(static_cast<fftwf_plan>(m_plan));
}

const std::vector<std::complex<float>>& FftPlan::Run()
{
    fftwf_execute(static_cast<fftwf_plan>(m_plan));
    return m_out;
}

std::vector<std::complex<float>> Fft(std::span<const std::complex<float>> input)
{
    FftPlan plan(input.size(), true);
    // The sizes are equal, so assign reuses the buffer the plan points at instead of reallocating
    // it.
    plan.In().assign(input.begin(), input.end());
    // Returns a copy of the output, since plan is destroyed on return.
    return plan.Run();
}

std::vector<float> HannWindow(std::size_t size)
{
    std::vector<float> window(size);
    for (std::size_t i = 0; i < size; ++i)
        window[i] = static_cast<float>(0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(size)));
    return window;
}
