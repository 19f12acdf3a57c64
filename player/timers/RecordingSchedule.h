#pragma once

#include <QDateTime>
#include <QTime>

class PresetFile;

// The recording by the clock as the preset file keeps it, in a section of
// its own:
//   [Recording]
//   Start=20:00
//   Stop=22:00
//   Channel=3
//   On=1
// Start and Stop are hours 0 to 23 and minutes, a Stop at or before Start
// being on the next day; Channel a preset channel 1 to 60, On 0 or 1. A
// section that is missing, or has a value that does not read this way,
// reads as no schedule, and the file keeps it as it is until one is set.
struct RecordingSchedule {
    bool on = false;
    QTime start{20, 0};
    QTime stop{22, 0};
    int channel = 1;
    friend bool operator==(const RecordingSchedule&, const RecordingSchedule&) = default;
};

RecordingSchedule ReadRecordingSchedule(const PresetFile& presets);
// One atomic write of the four keys; the file's other keys and sections
// stay. Throws PlatformError when the file cannot be written.
void WriteRecordingSchedule(PresetFile& presets, const RecordingSchedule& schedule);

// The next recording of the schedule that has not ended at `now`: its start
// (in the past for one under way) and its end.
struct RecordingWindow {
    QDateTime start;
    QDateTime stop;
};
RecordingWindow NextRecordingWindow(const RecordingSchedule& schedule, const QDateTime& now);
