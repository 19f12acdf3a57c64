#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// Where a tuner that makes its own sound plays it: interleaved 16-bit
// stereo frames at 48 kHz.
class SoundOutput {
public:
    virtual ~SoundOutput() = default;

    virtual bool Open() = 0;
    // Waits while the output's buffer is full, which paces the caller.
    virtual void Play(std::int16_t* frames, std::size_t count) = 0;
    // Stops at once, dropping what is buffered.
    virtual void Close() = 0;
};

// Plays on the ALSA output device (normally "default").
std::unique_ptr<SoundOutput> MakeAlsaSoundOutput(const std::string& outputDevice);
