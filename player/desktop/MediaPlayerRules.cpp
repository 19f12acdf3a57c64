/*
 * Converts between the media controls' volume and the knob's steps, finds the channel for Next and
 * Previous, and picks the title and playback status the controls show. Each function reads only
 * its arguments and keeps no state.
 */
#include "MediaPlayerRules.h"

#include "face/FrequencyText.h"
#include "face/RadioState.h"

#include <cmath>

namespace {

// The highest knob step; the steps run from 0 up to this one.
constexpr int TopStep = RadioState::KnobStepCount - 1;

}

int KnobStepForPlayerVolume(double volume)
{
    if (std::isnan(volume))
        return -1;
    if (volume <= 0.0)
        return 0;
    if (volume >= 1.0)
        return TopStep;
    // Rounds to the nearest step, halves away from zero: with a top step of 24, a volume of 0.51
    // gives lround(12.24) = 12.
    return static_cast<int>(std::lround(volume * TopStep));
}

double PlayerVolumeForKnobStep(int step)
{
    if (step <= 0)
        return 0.0;
    if (step >= TopStep)
        return 1.0;
    return static_cast<double>(step) / TopStep;
}

int NeighbourPreset(std::span<const int> presets, int frequency, int lastChosen, int direction)
{
    const int count = static_cast<int>(presets.size());
    if (count == 0)
        return 0;
    int playing = 0;
    // lastChosen is tried first, so that of two channels storing the same frequency, the one
    // picked last stays the one playing.
    if (lastChosen >= 1 && lastChosen <= count && presets[lastChosen - 1] == frequency)
        playing = lastChosen;
    for (int channel = 1; channel <= count && playing == 0; ++channel)
        if (presets[channel - 1] == frequency)
            playing = channel;
    if (playing == 0)
        return direction > 0 ? 1 : count;
    // Wraps at both ends: with 5 channels, Next from 5 gives 5 % 5 + 1 = 1, and Previous from 1
    // gives (1 + 5 - 2) % 5 + 1 = 5.
    return direction > 0 ? playing % count + 1 : (playing + count - 2) % count + 1;
}

QString StationTitle(const QString& radioText, const QString& name, int frequency)
{
    if (!radioText.trimmed().isEmpty())
        return radioText;
    return name.trimmed().isEmpty() ? FrequencyText(frequency) + QStringLiteral(" MHz") : name;
}

QString PlaybackStatusFor(int radioMode)
{
    return radioMode != 0 ? QStringLiteral("Playing") : QStringLiteral("Stopped");
}
