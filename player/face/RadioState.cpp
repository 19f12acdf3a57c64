/*
 * Builds the shared state and copies the live channel list for the editor's Cancel.
 */
#include "RadioState.h"

#include "VolumeKnob.h"

RadioState::RadioState() : KnobPoints(VolumeKnobPoints()) {}

void RadioState::TakeChannelSnapshot()
{
    SavedChannelCount = ChannelCount;
    for (int i = 1; i <= ChannelCount; ++i)
        SavedChannelFreq[i] = ChannelFreq[i];
}
