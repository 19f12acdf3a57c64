#pragma once

#include <cstddef>
#include <vector>

// The taps of a low-pass filter at rate, Kaiser-windowed: flat to passHz,
// stopDb down from stopHz, gain at 0 Hz. Without a length, as many taps as
// that transition needs.
std::vector<float> LowPass(double passHz, double stopHz, double rate, float stopDb, float gain = 1,
                           std::size_t length = 0);

// How many taps that takes.
std::size_t LowPassLength(double passHz, double stopHz, double rate, float stopDb);
