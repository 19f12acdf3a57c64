#pragma once

#include "RecordingSchedule.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QTimeEdit;
struct RadioState;

// The recording schedule in a plain dialog that keyboards and screen
// readers reach like any other: on or off, the start and stop times and the
// channel, chosen from the preset list. It tells that the program must keep
// running for the recording to happen.
class ScheduleDialog : public QDialog {
public:
    ScheduleDialog(const RecordingSchedule& schedule, const RadioState& state, QWidget* parent = nullptr);

    RecordingSchedule Schedule() const;

    QCheckBox* OnBox() const { return m_on; }
    QTimeEdit* StartEdit() const { return m_start; }
    QTimeEdit* StopEdit() const { return m_stop; }
    QComboBox* ChannelBox() const { return m_channel; }

private:
    QCheckBox* m_on;
    QTimeEdit* m_start;
    QTimeEdit* m_stop;
    QComboBox* m_channel;
};
