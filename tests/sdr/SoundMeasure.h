#pragma once

#include <cstdint>
#include <span>
#include <vector>

// What the receiver's sound is judged by: a tone's frequency, its level on
// each channel and its ratio to everything else a listener hears. Sound is
// in floats with full scale at 1; a few seconds of it make the figures
// steady.

struct StereoSound {
    std::vector<float> left;
    std::vector<float> right;
};

// 16-bit interleaved stereo, as the sound path plays it, channel by channel.
StereoSound SplitStereo(std::span<const std::int16_t> interleaved);

// The frequency of the strongest tone within searchHz of nearHz, to a
// hundredth of a hertz from three seconds of sound.
double ToneFrequency(std::span<const float> sound, double rate, double nearHz, double searchHz = 50);

// The level of the tone at exactly hz, in dB relative to a full-scale sine.
// Measure the frequency first on the channel that carries the tone: on a
// channel that should be silent there is no peak to find.
double ToneLevelDb(std::span<const float> sound, double rate, double hz);

// The power of the tone at hz against the power of everything else between
// 50 Hz and 15 kHz (noise, hum, distortion, other tones), in dB.
double ToneSnrDb(std::span<const float> sound, double rate, double hz);

// How far a de-emphasis of the time constant lowers hz, in dB (negative).
double DeemphasisDb(double hz, double tauSeconds);
