#pragma once

#include "AlarmSetting.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QTimeEdit;
struct RadioState;

// The alarm's settings in a plain dialog that keyboards and screen readers
// reach like any other: on or off, the time and the channel, chosen from the
// preset list. It tells that the program must keep running for the alarm to
// sound.
class AlarmDialog : public QDialog {
public:
    AlarmDialog(const AlarmSetting& setting, const RadioState& state, QWidget* parent = nullptr);

    AlarmSetting Setting() const;

    QCheckBox* OnBox() const { return m_on; }
    QTimeEdit* TimeEdit() const { return m_time; }
    QComboBox* ChannelBox() const { return m_channel; }

private:
    QCheckBox* m_on;
    QTimeEdit* m_time;
    QComboBox* m_channel;
};
