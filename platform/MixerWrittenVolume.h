#pragma once

#include "Mixer.h"

#include <memory>

// A sound card keeps its volume in steps of its own, usually far coarser
// than 0..65535: a raw volume written comes back as a nearby one, and the
// knob step read from it can be one lower than the step the user chose.
// The returned mixer remembers the last raw volume written and reports it
// for as long as the device still holds what that write made of it; any
// other value (another program's change) reads as the device gives it.
std::unique_ptr<Mixer> KeepWrittenVolume(std::unique_ptr<Mixer> device);
