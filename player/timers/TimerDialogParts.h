#pragma once

class QComboBox;
class QDialog;
class QFormLayout;
class QString;
struct RadioState;

// What the dialogs of the clock (the alarm, the recording schedule) share.

// A box to choose a preset channel in ("3: 90.10"), on `channel`. A
// channel the list no longer holds stays choosable, so opening and closing
// a dialog changes nothing.
QComboBox* ChannelChoice(const RadioState& state, int channel);

// Lays the dialog out: its form, a note below it, then OK and Cancel.
void LayOutTimerDialog(QDialog& dialog, QFormLayout* form, const QString& note);
