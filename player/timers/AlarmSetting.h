#pragma once

#include <QDateTime>
#include <QString>
#include <QTime>

#include <optional>

class PresetFile;

// The alarm as the preset file keeps it, in a section of its own:
//   [Alarm]
//   Time=07:30
//   Channel=3
//   On=1
// Time is hours 0 to 23 and minutes, Channel a preset channel 1 to 60, On 0
// or 1. A section that is missing reads as an alarm that is off; one with a
// value that does not read this way (a hand-edited file) also reads as off,
// and the file keeps it as it is until an alarm is set.
struct AlarmSetting {
    bool on = false;
    QTime time{7, 0};
    int channel = 1;
    friend bool operator==(const AlarmSetting&, const AlarmSetting&) = default;
};

AlarmSetting ReadAlarmSetting(const PresetFile& presets);
// The preset file's forms for what the clock does: a time "HH:mm" (one
// digit of hours allowed), a decimal integer within its bounds; nothing for
// anything else.
std::optional<QTime> PresetTime(const QString& text);
std::optional<int> PresetInteger(const QString& text, int low, int high);
// One atomic write of the three keys; the file's other keys and sections
// stay. Throws PlatformError when the file cannot be written.
void WriteAlarmSetting(PresetFile& presets, const AlarmSetting& setting);

// The first moment after `after` at which the clock shows `time`, that day
// or the next: an alarm set at 23:50 for 00:10 sounds 20 minutes later, one
// set for the minute that has just begun sounds tomorrow.
QDateTime NextAlarmAfter(const QTime& time, const QDateTime& after);
