#pragma once

#include "sound/SoundTap.h"

#include <memory>
#include <string>

// The tuner's sound on its way to the speakers, while the tuner is on.
class SoundPath {
public:
    virtual ~SoundPath() = default;

    virtual void Start() = 0;
    virtual void Stop() = 0;
    virtual bool Running() const = 0;
};

// Plays the ALSA capture device (for example "plughw:CARD=Radio,DEV=0") to
// the ALSA output device (normally "default"), feeding what it captures to
// the tap where there is one.
std::unique_ptr<SoundPath> MakeAlsaSoundLoop(const std::string& captureDevice, const std::string& outputDevice,
                                             SoundTap* tap = nullptr);
