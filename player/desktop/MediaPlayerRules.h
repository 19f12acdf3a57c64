#pragma once

#include <QString>

#include <span>

// How the radio face reads as a media player to the desktop's media
// controls. Pure rules, no bus and no widgets.

// A volume of the media controls (0.0 to 1.0) as a step of the volume knob
// (0 to 24), the nearest one; below 0 is 0, above 1 is the top step. -1 for
// a value that is no number.
int KnobStepForPlayerVolume(double volume);
// A knob step as a volume of the media controls.
double PlayerVolumeForKnobStep(int step);

// The channel (1-based) after (direction +1) or before (-1) the one playing,
// in channel order, going round at either end. presets holds the preset
// frequencies of channels 1, 2, ... in turn. The channel playing is
// lastChosen when that preset holds the frequency tuned (a frequency stored
// twice has two places), else the first channel that holds it; when none
// does, Next goes to the first channel and Previous to the last. 0 when
// there are no presets.
int NeighbourPreset(std::span<const int> presets, int frequency, int lastChosen, int direction);

// The title of what plays: the RadioText the station sends, else the
// station's name, else the frequency as "98.30 MHz".
QString StationTitle(const QString& radioText, const QString& name, int frequency);

// "Playing" while the radio is on, "Stopped" while it is off.
QString PlaybackStatusFor(int radioMode);
