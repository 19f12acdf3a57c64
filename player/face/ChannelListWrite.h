#pragma once

#include <QList>
#include <QPair>
#include <QString>

struct RadioState;

// Makes these frequencies the channel list, channel 1 first, as the
// station list editor's Save keeps it: the list and the station names
// given (frequency, name) go to the preset file in one atomic write, then
// the list becomes the one in memory and the editor's snapshot. A list of
// fewer than nine channels is filled up to nine with channels at the
// band's low end, as the radio always keeps nine; one longer than 60 is
// cut there. Throws PlatformError when the preset file cannot be written:
// the file and the list in memory then stay as they were.
void WriteChannelList(RadioState& state, QList<int> frequencies, const QList<QPair<int, QString>>& names);
