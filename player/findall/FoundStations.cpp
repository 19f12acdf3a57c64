/*
 * Builds the new channel list: Replace starts empty and Add starts from the current list, then
 * found frequencies not yet held are appended until maxChannels is reached.
 */
#include "FoundStations.h"

QList<int> ChannelsWithFound(const QList<int>& channels, const QList<FoundStation>& found, FoundUse use,
                             int maxChannels)
{
    QList<int> result = use == FoundUse::Add ? channels : QList<int>{};
    for (const FoundStation& station : found) {
        if (result.size() >= maxChannels)
            break;
        if (!result.contains(station.frequency))
            result.append(station.frequency);
    }
    return result;
}
