/*
 * Builds the channel box and the shared layout used by the clock's dialogs. The box lists the
 * preset channels with their frequencies, and the layout stacks form, note and buttons.
 */
#include "TimerDialogParts.h"

#include "face/FrequencyText.h"
#include "face/RadioState.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

QComboBox* ChannelChoice(const RadioState& state, int channel)
{
    auto* box = new QComboBox;
    // Example: with 5 channels listed and channel 8 asked for, the box holds 8 rows, and rows 6 to
    // 8 read "not in the list". With an empty list and channel 0, it still holds one row.
    const int channels = std::clamp(std::max(state.ChannelCount, channel), 1, RadioState::MaxChannels);
    for (int choice = 1; choice <= channels; ++choice) {
        // ChannelFreq is indexed by the channel number, counting from 1.
        const QString frequency = choice <= state.ChannelCount ? FrequencyText(state.ChannelFreq[choice])
                                                                : QStringLiteral("not in the list");
        box->addItem(QStringLiteral("%1: %2").arg(choice).arg(frequency), choice);
    }
    // The row index is the channel minus one, clamped into the rows that exist.
    box->setCurrentIndex(std::clamp(channel, 1, channels) - 1);
    return box;
}

void LayOutTimerDialog(QDialog& dialog, QFormLayout* form, const QString& note)
{
    auto* noteLabel = new QLabel(note);
    noteLabel->setWordWrap(true);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);

    // Passing the dialog to the layout installs it as the dialog's layout.
    auto* layout = new QVBoxLayout(&dialog);
    layout->addLayout(form);
    layout->addWidget(noteLabel);
    layout->addWidget(buttons);
}
