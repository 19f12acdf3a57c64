#pragma once

#include <QList>
#include <QString>

// A station a pass over the band stopped on, with the name it broadcast
// while the pass listened (empty when it sent none).
struct FoundStation {
    int frequency = 0; // 10 kHz units
    QString name;

    bool operator==(const FoundStation&) const = default;
};

// What becomes of the channel list.
enum class FoundUse {
    Replace, // the stations found, in frequency order
    Add,     // the list as it is, then the stations found it does not hold yet
};

// The channel list after using the stations found (given in frequency
// order), never more than maxChannels long: stations past that are left
// out, the highest first. Adding never repeats a frequency the list holds.
QList<int> ChannelsWithFound(const QList<int>& channels, const QList<FoundStation>& found, FoundUse use,
                             int maxChannels);
