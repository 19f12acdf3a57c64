/*
 * Builds the recording schedule dialog from a schedule and the radio's preset list, and reads the
 * edited schedule back out of it. The constructor fills each control from the schedule given.
 * Schedule assembles a new one from the controls' current values, so it reflects whatever the user
 * left in them.
 */
#include "ScheduleDialog.h"

#include "TimerDialogParts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QTimeEdit>

namespace {

QTimeEdit* TimeEdit(const QTime& time, const QString& name)
{
    auto* edit = new QTimeEdit;
    // Shows the same hours-and-minutes form that the preset file stores.
    edit->setDisplayFormat(QStringLiteral("HH:mm"));
    edit->setTime(time);
    // Gives the edit the name a screen reader speaks for it.
    edit->setAccessibleName(name);
    return edit;
}

}

ScheduleDialog::ScheduleDialog(const RecordingSchedule& schedule, const RadioState& state, QWidget* parent)
    : QDialog(parent), m_on(new QCheckBox(QStringLiteral("&Record every day"))),
      m_start(TimeEdit(schedule.start, QStringLiteral("Recording start"))),
      m_stop(TimeEdit(schedule.stop, QStringLiteral("Recording stop"))), m_channel(ChannelChoice(state, schedule.channel))
{
    setWindowTitle(QStringLiteral("Recording Schedule"));
    setAccessibleName(QStringLiteral("Recording Schedule"));
    m_on->setChecked(schedule.on);
    m_channel->setAccessibleName(QStringLiteral("Recording channel"));

    auto* form = new QFormLayout;
    form->addRow(m_on);
    form->addRow(QStringLiteral("&Start:"), m_start);
    form->addRow(QStringLiteral("S&top:"), m_stop);
    form->addRow(QStringLiteral("&Channel:"), m_channel);

    // Places the note between the form and the OK and Cancel buttons.
    LayOutTimerDialog(*this, form,
                      QStringLiteral("The radio must be running for the recording to happen: leave Solvane open, "
                                     "switched on or off. A stop at or before the start is on the next day."));
}

RecordingSchedule ScheduleDialog::Schedule() const
{
    // The channel is read from the item's data, which ChannelChoice sets to the channel number
    // itself, not from the row index.
    return {m_on->isChecked(), m_start->time(), m_stop->time(), m_channel->currentData().toInt()};
}
