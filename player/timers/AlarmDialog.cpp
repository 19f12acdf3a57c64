/*
 * Builds the alarm dialog: a check box, an HH:mm time editor and the channel list from
 * ChannelChoice. LayOutTimerDialog lays them out in a form beside a note that the program must
 * stay running. Setting reads the three widgets back into an AlarmSetting.
 */
#include "AlarmDialog.h"

#include "TimerDialogParts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QTimeEdit>

AlarmDialog::AlarmDialog(const AlarmSetting& setting, const RadioState& state, QWidget* parent)
    : QDialog(parent), m_on(new QCheckBox(QStringLiteral("&Wake me with the radio"))), m_time(new QTimeEdit),
      m_channel(ChannelChoice(state, setting.channel))
{
    setWindowTitle(QStringLiteral("Alarm"));
    setAccessibleName(QStringLiteral("Alarm"));

    m_on->setChecked(setting.on);
    // The same HH:mm form the preset file keeps.
    m_time->setDisplayFormat(QStringLiteral("HH:mm"));
    m_time->setTime(setting.time);
    m_time->setAccessibleName(QStringLiteral("Alarm time"));
    m_channel->setAccessibleName(QStringLiteral("Alarm channel"));

    auto* form = new QFormLayout;
    form->addRow(m_on);
    form->addRow(QStringLiteral("&Time:"), m_time);
    form->addRow(QStringLiteral("&Channel:"), m_channel);

    LayOutTimerDialog(*this, form,
                      QStringLiteral("The radio must be running for the alarm to sound: leave Solvane open, "
                                     "switched on or off."));
}

AlarmSetting AlarmDialog::Setting() const
{
    // The channel comes from the chosen item's data, not its row; with no item chosen, currentData
    // is invalid and reads as 0.
    return {m_on->isChecked(), m_time->time(), m_channel->currentData().toInt()};
}
