/*
 * Holds one table that binds a key and its modifiers to a face command. FaceKeyFor looks a pressed
 * key up in it, and the hint and help texts are built from the same table by collecting every
 * binding of a command in table order and printing it in Qt's portable key notation. Because of
 * that order, the first entry of a control is the key printed first. The help text adds the
 * dialogs' keys, which are written out by hand rather than looked up.
 */
#include "FaceKeys.h"

#include "face/FaceSlots.h"

#include <QKeySequence>
#include <QStringList>

#include <span>

namespace {

// The modifiers must match exactly what FaceKeyFor keeps after filtering the pressed ones.
struct KeyBinding {
    int key;
    Qt::KeyboardModifiers modifiers;
    FaceKey command;
};

constexpr Qt::KeyboardModifiers None = Qt::NoModifier;

// Repeats default to false, so a held key runs a control once unless its entry asks for more.
FaceKey ControlKey(int slot, bool repeats = false)
{
    return {FaceKeyAction::Control, slot, repeats};
}

// In the order the hints list them: the first key of a control is its main one.
const KeyBinding Bindings[] = {
    {Qt::Key_P, None, ControlKey(Slot::Power)},
    {Qt::Key_M, Qt::ControlModifier, ControlKey(Slot::Minimise)},
    {Qt::Key_Q, Qt::ControlModifier, ControlKey(Slot::Exit)},
    {Qt::Key_F4, Qt::AltModifier, ControlKey(Slot::Exit)},
    {Qt::Key_S, Qt::ControlModifier, ControlKey(Slot::Store)},
    {Qt::Key_E, Qt::ControlModifier, ControlKey(Slot::Edit)},
    {Qt::Key_O, None, ControlKey(Slot::Output)},
    {Qt::Key_M, None, ControlKey(Slot::Mute)},
    {Qt::Key_Left, None, ControlKey(Slot::TuneDown, true)},
    {Qt::Key_Left, Qt::ShiftModifier, ControlKey(Slot::ScanDown)},
    {Qt::Key_PageDown, None, ControlKey(Slot::ScanDown)},
    {Qt::Key_Escape, None, ControlKey(Slot::Stop)},
    {Qt::Key_Right, Qt::ShiftModifier, ControlKey(Slot::ScanUp)},
    {Qt::Key_PageUp, None, ControlKey(Slot::ScanUp)},
    {Qt::Key_Right, None, ControlKey(Slot::TuneUp, true)},
    {Qt::Key_BracketRight, None, ControlKey(Slot::NextPage)},
    {Qt::Key_BracketLeft, None, ControlKey(Slot::PreviousPage)},
    {Qt::Key_Up, None, {FaceKeyAction::VolumeUp, -1, true}},
    {Qt::Key_Plus, None, {FaceKeyAction::VolumeUp, -1, true}},
    {Qt::Key_Down, None, {FaceKeyAction::VolumeDown, -1, true}},
    {Qt::Key_Minus, None, {FaceKeyAction::VolumeDown, -1, true}},
    {Qt::Key_1, None, {FaceKeyAction::Row, 0}},
    {Qt::Key_2, None, {FaceKeyAction::Row, 1}},
    {Qt::Key_3, None, {FaceKeyAction::Row, 2}},
    {Qt::Key_4, None, {FaceKeyAction::Row, 3}},
    {Qt::Key_5, None, {FaceKeyAction::Row, 4}},
    {Qt::Key_6, None, {FaceKeyAction::Row, 5}},
    {Qt::Key_7, None, {FaceKeyAction::Row, 6}},
    {Qt::Key_8, None, {FaceKeyAction::Row, 7}},
    {Qt::Key_9, None, {FaceKeyAction::Row, 8}},
    {Qt::Key_0, None, {FaceKeyAction::Row, 9}},
    // The number row has no keys for 11 and 12 that are free on every
    // layout; F11 and F12 say their rows' numbers.
    {Qt::Key_F11, None, {FaceKeyAction::Row, 10}},
    {Qt::Key_F12, None, {FaceKeyAction::Row, 11}},
    {Qt::Key_F1, None, {FaceKeyAction::Help}},
    {Qt::Key_Menu, None, {FaceKeyAction::Menu}},
    {Qt::Key_F10, Qt::ShiftModifier, {FaceKeyAction::Menu}},
    {Qt::Key_Z, None, {FaceKeyAction::SleepTimer}},
    {Qt::Key_A, None, {FaceKeyAction::Alarm}},
    {Qt::Key_F, None, {FaceKeyAction::FindAll}},
    {Qt::Key_R, None, {FaceKeyAction::Record}},
    {Qt::Key_Tab, None, {FaceKeyAction::FocusNext}},
    // Qt delivers Shift+Tab as Backtab.
    {Qt::Key_Backtab, Qt::ShiftModifier, {FaceKeyAction::FocusPrevious}},
    {Qt::Key_Space, None, {FaceKeyAction::PressFocus}},
};

bool IsCharacterKey(int key)
{
    // Qt numbers the keys that are no characters from 0x01000000 on.
    return key < Qt::Key_Escape;
}

// Collects every binding whose action and target match, joined by ", ": Slot::ScanUp gives
// "Shift+Right, PgUp". A command with no binding gives an empty string. Commands without a target
// match on -1, which is the default target in their table entries.
QString KeysOf(FaceKeyAction action, int target)
{
    QStringList keys;
    for (const KeyBinding& binding : Bindings)
        if (binding.command.action == action && binding.command.target == target)
            keys << QKeySequence(QKeyCombination(binding.modifiers, static_cast<Qt::Key>(binding.key)))
                        .toString(QKeySequence::PortableText);
    return keys.join(QStringLiteral(", "));
}

} // namespace

FaceKey FaceKeyFor(int key, Qt::KeyboardModifiers modifiers)
{
    // Only Shift, Ctrl, Alt and Meta are kept, so the keypad flag and any other modifier bit never
    // stop a match.
    Qt::KeyboardModifiers significant =
        modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    // For character keys Shift is dropped: a "+" typed with Shift still matches Key_Plus with no
    // modifiers. Left keeps its Shift, so Shift+Left finds ScanDown while plain Left finds
    // TuneDown.
    if (IsCharacterKey(key))
        significant &= ~Qt::ShiftModifier;
    // The first entry with exactly these modifiers wins: Ctrl+Shift+Left matches nothing.
    for (const KeyBinding& binding : Bindings)
        if (binding.key == key && binding.modifiers == significant)
            return binding.command;
    // The default FaceKey has action None, which the key handler lets pass.
    return {};
}

QString ControlKeys(int slot)
{
    return KeysOf(FaceKeyAction::Control, slot);
}

QString VolumeKeys(int direction)
{
    // Any direction that is not positive, 0 included, reads as down.
    return KeysOf(direction > 0 ? FaceKeyAction::VolumeUp : FaceKeyAction::VolumeDown, -1);
}

QString RowKeys(int row)
{
    return KeysOf(FaceKeyAction::Row, row);
}

QString HintWithKeys(const QString& hint, const QString& keys)
{
    // A control with no keys keeps its bare hint instead of gaining empty parentheses.
    return keys.isEmpty() ? hint : hint + QStringLiteral(" (") + keys + QLatin1Char(')');
}

QString FaceKeysHelp()
{
    struct Line {
        const char* what;
        QString keys;
    };
    // Each line pairs a text with keys taken from the table wherever a command has bindings there,
    // so the help box changes with the table.
    const Line lines[] = {
        {"Power On/Off", ControlKeys(Slot::Power)},
        {"Tune Down / Tune Up", ControlKeys(Slot::TuneDown) + QStringLiteral(" / ") + ControlKeys(Slot::TuneUp)},
        {"Scan Down", ControlKeys(Slot::ScanDown)},
        {"Scan Up", ControlKeys(Slot::ScanUp)},
        {"Stop Scan", ControlKeys(Slot::Stop)},
        {"Volume Up", VolumeKeys(1)},
        {"Volume Down", VolumeKeys(-1)},
        {"Mute On/Off", ControlKeys(Slot::Mute)},
        {"Earphone / Speaker", ControlKeys(Slot::Output)},
        {"Channels 1 to 12 of the page", QStringLiteral("1 ... 9, 0, F11, F12")},
        {"Previous / next page", ControlKeys(Slot::PreviousPage) + QStringLiteral(" / ") + ControlKeys(Slot::NextPage)},
        {"Store Station", ControlKeys(Slot::Store)},
        {"Edit Stations", ControlKeys(Slot::Edit)},
        {"Minimize", ControlKeys(Slot::Minimise)},
        {"Exit", ControlKeys(Slot::Exit)},
        {"The radio's menu (find all stations, station list files, sleep timer, alarm, recording, About)",
         KeysOf(FaceKeyAction::Menu, -1)},
        {"Find all stations (Stop or Esc ends the search)", KeysOf(FaceKeyAction::FindAll, -1)},
        {"Sleep timer: off, 15, 30, 45, 60, 90 minutes, off", KeysOf(FaceKeyAction::SleepTimer, -1)},
        {"Alarm", KeysOf(FaceKeyAction::Alarm, -1)},
        {"Record the station / stop recording", KeysOf(FaceKeyAction::Record, -1)},
        {"This help", KeysOf(FaceKeyAction::Help, -1)},
        {"Next / previous control", QStringLiteral("Tab / Shift+Tab")},
        {"Press that control", KeysOf(FaceKeyAction::PressFocus, -1)},
    };
    // The dialogs' keys are their own (the dialogs handle them), listed
    // here so that one box tells every key.
    const Line stationList[] = {
        {"Select the channel above / below", QStringLiteral("Up / Down")},
        {"Previous / next page", QStringLiteral("PgUp / PgDown")},
        {"Add a channel", QStringLiteral("Ins")},
        {"Edit the selected channel", QStringLiteral("F2")},
        {"Delete the selected channel", QStringLiteral("Del")},
        {"Save / Cancel", QStringLiteral("Enter / Esc")},
    };
    const Line store[] = {
        {"Channel up / down", QStringLiteral("Up / Down")},
        {"Store / Cancel", QStringLiteral("Enter / Esc")},
    };
    // A heading and a blank line open the text; each section below is introduced the same way.
    QStringList text{QStringLiteral("Keys of the radio face:"), QString()};
    // Each entry becomes "what: keys", for example "Scan Up: Shift+Right, PgUp".
    const auto add = [&text](std::span<const Line> part) {
        for (const Line& line : part)
            text << QLatin1String(line.what) + QStringLiteral(": ") + line.keys;
    };
    add(lines);
    text << QString() << QStringLiteral("In the station list:");
    add(stationList);
    text << QString() << QStringLiteral("In the store dialog:");
    add(store);
    // One line per entry, joined by newlines into the single string the help box shows.
    return text.join(QLatin1Char('\n'));
}
