/*
 * Trims or pads the channel list to between nine and MaxChannels entries and writes it, together
 * with the station names, to the preset file. Only after that write returns is the list copied
 * into RadioState.
 */
#include "ChannelListWrite.h"

#include "presets/PresetFile.h"
#include "RadioState.h"

namespace {

constexpr int KeptChannels = 9;

}

void WriteChannelList(RadioState& state, QList<int> frequencies, const QList<QPair<int, QString>>& names)
{
    // The list is cut before it is padded, so padding only applies to short lists.
    frequencies = frequencies.mid(0, RadioState::MaxChannels);
    while (frequencies.size() < KeptChannels)
        frequencies << state.BandLow;

    PresetFile::Changes changes;
    for (const auto& [frequency, name] : names)
        changes.keys.append({QStringLiteral("Station"), QString::number(frequency), name});
    // Num carries the count, and the keys 1..Num follow it.
    PresetFile::Entries channels{{QStringLiteral("Num"), QString::number(frequencies.size())}};
    for (int channel = 1; channel <= frequencies.size(); ++channel)
        channels.append({QString::number(channel), QString::number(frequencies[channel - 1])});
    changes.sections.append({QStringLiteral("Channel"), channels});
    // The file is written before anything in state changes, so a throw here leaves memory
    // untouched.
    PresetFile(state.PresetFilePath).Write(changes);

    state.ChannelCount = static_cast<int>(frequencies.size());
    for (int channel = 1; channel <= frequencies.size(); ++channel)
        state.ChannelFreq[channel] = frequencies[channel - 1];
    state.TakeChannelSnapshot();
    // The snapshot follows the new list, so the editor compares later edits against what was just
    // saved.
    state.PresetListChanged = 1;
}
