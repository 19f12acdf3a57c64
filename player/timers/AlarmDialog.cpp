#include "AlarmDialog.h"

#include "face/FrequencyText.h"
#include "face/RadioState.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <algorithm>

AlarmDialog::AlarmDialog(const AlarmSetting& setting, const RadioState& state, QWidget* parent)
    : QDialog(parent), m_on(new QCheckBox(QStringLiteral("&Wake me with the radio"))), m_time(new QTimeEdit),
      m_channel(new QComboBox)
{
    setWindowTitle(QStringLiteral("Alarm"));
    setAccessibleName(QStringLiteral("Alarm"));

    m_on->setChecked(setting.on);
    m_time->setDisplayFormat(QStringLiteral("HH:mm"));
    m_time->setTime(setting.time);
    m_time->setAccessibleName(QStringLiteral("Alarm time"));
    // A channel the list no longer holds stays choosable, so opening and
    // closing the dialog changes nothing.
    const int channels = std::clamp(std::max(state.ChannelCount, setting.channel), 1, RadioState::MaxChannels);
    for (int channel = 1; channel <= channels; ++channel) {
        const QString frequency = channel <= state.ChannelCount ? FrequencyText(state.ChannelFreq[channel])
                                                                 : QStringLiteral("not in the list");
        m_channel->addItem(QStringLiteral("%1: %2").arg(channel).arg(frequency), channel);
    }
    m_channel->setCurrentIndex(std::clamp(setting.channel, 1, channels) - 1);
    m_channel->setAccessibleName(QStringLiteral("Alarm channel"));

    auto* form = new QFormLayout;
    form->addRow(m_on);
    form->addRow(QStringLiteral("&Time:"), m_time);
    form->addRow(QStringLiteral("&Channel:"), m_channel);

    auto* note = new QLabel(QStringLiteral(
        "The radio must be running for the alarm to sound: leave Solvane open, switched on or off."));
    note->setWordWrap(true);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(note);
    layout->addWidget(buttons);
}

AlarmSetting AlarmDialog::Setting() const
{
    return {m_on->isChecked(), m_time->time(), m_channel->currentData().toInt()};
}
