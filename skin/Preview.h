#pragma once

#include "SkinSet.h"

#include <QImage>

// One picture for review: the face playing and switched off, every
// control's looks, and the three dialogs with their buttons, laid out as the
// program draws them.
QImage ComposePreview(const SkinSet& set);

// The face while playing: the readout, the name, a page of presets, the
// dial with its pointer, the clock and the volume dot.
QImage PlayingFace(const SkinSet& set);
