/*
 * Multiplies each sample by a phasor that turns at a fixed rate. Sample n uses the block's start
 * phasor times the table entry n mod Block. The start phasor advances by m_blockTurn after each
 * full block. The position within the block persists across calls, so splitting the input into
 * calls of any size gives the same output.
 */
#include "sdr/FrequencyShift.h"

#include <algorithm>
#include <cmath>

namespace {

// These overloads let the one template take real input as complex samples with a zero imaginary
// part.
float Real(float x)
{
    return x;
}

float Real(Sample x)
{
    return x.real();
}

float Imag(float)
{
    return 0;
}

float Imag(Sample x)
{
    return x.imag();
}

}

FrequencyShift::FrequencyShift(double hertz, double rate)
    : m_cos(Block), m_sin(Block), m_blockTurn(std::polar(1.0, -2 * M_PI * hertz / rate * Block))
{
    for (std::size_t i = 0; i < Block; ++i) {
        const double phase = -2 * M_PI * hertz / rate * static_cast<double>(i);
        m_cos[i] = static_cast<float>(std::cos(phase));
        m_sin[i] = static_cast<float>(std::sin(phase));
    }
}

void FrequencyShift::Reset()
{
    m_start = {1, 0};
    m_at = 0;
}

void FrequencyShift::Process(const Sample* in, float* re, float* im, std::size_t count)
{
    Shift(in, re, im, count);
}

void FrequencyShift::Process(const float* in, float* re, float* im, std::size_t count)
{
    Shift(in, re, im, count);
}

template <typename Input>
void FrequencyShift::Shift(const Input* in, float* re, float* im, std::size_t count)
{
    while (count > 0) {
        // The run stops at the block's end so that the table index never reaches Block, and the
        // start phasor advances exactly there.
        const std::size_t run = std::min(count, Block - m_at);
        // Written out in real arithmetic: std::complex's product checks
        // every result for infinities, which keeps the compiler from
        // running the loop four samples at a time.
        const auto startRe = static_cast<float>(m_start.real());
        const auto startIm = static_cast<float>(m_start.imag());
        const float* cosine = m_cos.data() + m_at;
        const float* sine = m_sin.data() + m_at;
        for (std::size_t i = 0; i < run; ++i) {
            const float turnRe = startRe * cosine[i] - startIm * sine[i];
            const float turnIm = startRe * sine[i] + startIm * cosine[i];
            const float x = Real(in[i]);
            const float y = Imag(in[i]);
            re[i] = x * turnRe - y * turnIm;
            im[i] = x * turnIm + y * turnRe;
        }
        in += run;
        re += run;
        im += run;
        count -= run;
        m_at += run;
        if (m_at == Block) {
            m_at = 0;
            m_start *= m_blockTurn;
            // Dividing by the magnitude removes the rounding that repeated products would
            // accumulate, which keeps the output level constant over long runs.
            m_start /= std::abs(m_start);
        }
    }
}
