#pragma once

#include <Qt>
#include <QString>

// The keyboard map of the radio face: which key runs which control's
// command. Pure rules, no widgets: the hints, the help box and the key
// handler all read this one table.

enum class FaceKeyAction {
    None,
    Control,     // the command of a face control, target its slot
    VolumeUp,    // the "Volume Up" button
    VolumeDown,  // the "Volume Down" button
    Row,         // a row of the channel list on the page shown, target 0 to 11
    Help,        // the box that lists the keys
    Menu,        // the radio's own menu
    SleepTimer,  // the sleep timer's next choice, as a radio's sleep button
    Alarm,       // the alarm's dialog
    FindAll,     // find all stations
    Record,      // starts a recording, or ends the one running
    FocusNext,   // the next control of the walk a screen reader follows
    FocusPrevious,
    PressFocus,  // the control the walk has reached
};

struct FaceKey {
    FaceKeyAction action = FaceKeyAction::None;
    int target = -1;
    // A held key repeats only what is meant to go on (tuning, volume): a
    // repeat never starts a second scan or switches the power back.
    bool repeats = false;
};

// The command of a key pressed with these modifiers. Shift counts only for
// keys that are no characters (Shift+Left scans, a "+" needs Shift on many
// layouts); the keypad counts for nothing.
FaceKey FaceKeyFor(int key, Qt::KeyboardModifiers modifiers);

// The keys of a control as a hint shows them ("Shift+Right, PgUp"), empty
// when the control has none.
QString ControlKeys(int slot);
QString VolumeKeys(int direction);
// The key of a row of the channel list (0 to 11): "1" ... "0", "F11", "F12".
QString RowKeys(int row);

// A control's hint followed by its keys: "Tune Up (Right)".
QString HintWithKeys(const QString& hint, const QString& keys);

// The text of the help box: every key of the face and of its dialogs, and
// what it does.
QString FaceKeysHelp();
