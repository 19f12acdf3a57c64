/*
 * Reads, writes and places in time the daily recording schedule kept in the preset file's
 * Recording section. Reading parses each of the four keys and falls back to the default schedule
 * if any one fails. Writing hands all four keys to the preset file as one batch of changes.
 * NextRecordingWindow turns the schedule's clock times into the dated start and stop that the
 * timer waits for.
 */
#include "RecordingSchedule.h"

#include "AlarmSetting.h"
#include "face/RadioState.h"
#include "presets/PresetFile.h"

#include <optional>

namespace {

const QString Section = QStringLiteral("Recording");
const QString StartKey = QStringLiteral("Start");
const QString StopKey = QStringLiteral("Stop");
const QString ChannelKey = QStringLiteral("Channel");
const QString OnKey = QStringLiteral("On");

} // namespace

RecordingSchedule ReadRecordingSchedule(const PresetFile& presets)
{
    const std::optional<QTime> start = PresetTime(presets.ReadString(Section, StartKey, QString()));
    const std::optional<QTime> stop = PresetTime(presets.ReadString(Section, StopKey, QString()));
    const std::optional<int> channel =
        PresetInteger(presets.ReadString(Section, ChannelKey, QString()), 1, RadioState::MaxChannels);
    const std::optional<int> on = PresetInteger(presets.ReadString(Section, OnKey, QString()), 0, 1);
    // One missing or unreadable key throws away the others too. The result is the struct's
    // default: off, 20:00 to 22:00, channel 1.
    if (!start || !stop || !channel || !on)
        return {};
    // The braces follow the struct's field order: on, start, stop, channel.
    return {*on == 1, *start, *stop, *channel};
}

void WriteRecordingSchedule(PresetFile& presets, const RecordingSchedule& schedule)
{
    PresetFile::Changes changes;
    // Times go out as "HH:mm", so any seconds are dropped.
    changes.keys = {
        {Section, StartKey, schedule.start.toString(QStringLiteral("HH:mm"))},
        {Section, StopKey, schedule.stop.toString(QStringLiteral("HH:mm"))},
        {Section, ChannelKey, QString::number(schedule.channel)},
        {Section, OnKey, schedule.on ? QStringLiteral("1") : QStringLiteral("0")},
    };
    presets.Write(changes);
}

RecordingWindow NextRecordingWindow(const RecordingSchedule& schedule, const QDateTime& now)
{
    // The window that began last (yesterday's, where it runs past
    // midnight), else the next.
    for (int day = -1; day <= 1; ++day) {
        // Tries yesterday's, today's and tomorrow's start in turn. The first window whose stop is
        // still ahead wins. Example, 20:00 to 22:00 at 21:00 now: yesterday's window ended at
        // 22:00 yesterday, so today's is returned, with its start already past.
        const QDateTime start(now.date().addDays(day), schedule.start);
        const QDateTime stop = NextAlarmAfter(schedule.stop, start);
        if (stop > now)
            return {start, stop};
    }
    // Returns an empty window, with both times null, only when none of the three days ends after
    // now.
    return {};
}
