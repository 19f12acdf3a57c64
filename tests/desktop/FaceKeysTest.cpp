/*
 * Checks the desktop keyboard layer in three ways: FaceKeyFor must turn each key and modifier pair
 * into the expected action, target and repeat flag; HintWithKeys must add a control's keys to its
 * tooltip text; and FaceKeysHelp must list every binding as a line of its own. The two
 * parameterised suites take their rows from tables of plain structs. A naming lambda reuses each
 * row's name field, so a failure is reported under a name such as
 * Keys/FaceKeyMap.KeyRunsItsCommand/CtrlSStores. No state is shared between tests; each one calls
 * the functions under test directly.
 */
#include "desktop/FaceKeys.h"
#include "face/FaceSlots.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <ostream>

namespace {

// One expected binding. target holds a Slot value for Control actions, a zero-based row for Row
// actions and -1 for every other action, None included.
struct KeyCase {
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
    FaceKeyAction action;
    int target;
    // The expected repeat flag; in the table it is true only for the tune and volume rows.
    bool repeats;
};

// Makes gtest print a row by its name instead of the struct's raw bytes, in failure messages as
// well as in listings.
void PrintTo(const KeyCase& row, std::ostream* out)
{
    *out << row.name;
}

class FaceKeyMap : public ::testing::TestWithParam<KeyCase> {};

TEST_P(FaceKeyMap, KeyRunsItsCommand)
{
    const KeyCase& row = GetParam();
    // Each of the three fields is checked on its own, so a failure shows which part of the command
    // differs.
    const FaceKey command = FaceKeyFor(row.key, row.modifiers);
    EXPECT_EQ(command.action, row.action);
    EXPECT_EQ(command.target, row.target);
    EXPECT_EQ(command.repeats, row.repeats);
}

using A = FaceKeyAction;
// Short aliases keep each table row on one line. Keypad is a separate flag, so Key_Right with
// Keypad is a different input from Key_Right alone and gets its own row.
constexpr Qt::KeyboardModifiers No = Qt::NoModifier;
constexpr Qt::KeyboardModifiers Shift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers Ctrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers Keypad = Qt::KeypadModifier;

// Modifiers must match exactly. Ctrl+Right, Shift+F12, Ctrl+Z, Ctrl+F and Alt+1 all give None
// although the bare key is bound, while S and F4 are bound only together with a modifier. Rows
// count from zero: 1 gives row 0, 9 gives 8, 0 gives 9, F11 gives 10 and F12 gives 11. Shift+Tab
// arrives as Key_Backtab with Shift held, which is how Qt reports it.
INSTANTIATE_TEST_SUITE_P(
    Keys, FaceKeyMap,
    ::testing::Values(
        KeyCase{"RightTunesUpAndRepeats", Qt::Key_Right, No, A::Control, Slot::TuneUp, true},
        KeyCase{"LeftTunesDownAndRepeats", Qt::Key_Left, No, A::Control, Slot::TuneDown, true},
        KeyCase{"KeypadRightTunesToo", Qt::Key_Right, Keypad, A::Control, Slot::TuneUp, true},
        KeyCase{"ShiftRightScansUpOnce", Qt::Key_Right, Shift, A::Control, Slot::ScanUp, false},
        KeyCase{"ShiftLeftScansDownOnce", Qt::Key_Left, Shift, A::Control, Slot::ScanDown, false},
        KeyCase{"PageUpScansUp", Qt::Key_PageUp, No, A::Control, Slot::ScanUp, false},
        KeyCase{"PageDownScansDown", Qt::Key_PageDown, No, A::Control, Slot::ScanDown, false},
        KeyCase{"CtrlRightIsNothing", Qt::Key_Right, Ctrl, A::None, -1, false},
        KeyCase{"EscapeStops", Qt::Key_Escape, No, A::Control, Slot::Stop, false},
        KeyCase{"UpIsVolumeUp", Qt::Key_Up, No, A::VolumeUp, -1, true},
        KeyCase{"ShiftedPlusIsVolumeUp", Qt::Key_Plus, Shift, A::VolumeUp, -1, true},
        KeyCase{"KeypadPlusIsVolumeUp", Qt::Key_Plus, Keypad, A::VolumeUp, -1, true},
        KeyCase{"MinusIsVolumeDown", Qt::Key_Minus, No, A::VolumeDown, -1, true},
        KeyCase{"DownIsVolumeDown", Qt::Key_Down, No, A::VolumeDown, -1, true},
        KeyCase{"MMutes", Qt::Key_M, No, A::Control, Slot::Mute, false},
        KeyCase{"CtrlMMinimises", Qt::Key_M, Ctrl, A::Control, Slot::Minimise, false},
        KeyCase{"OSwitchesTheOutput", Qt::Key_O, No, A::Control, Slot::Output, false},
        KeyCase{"PSwitchesThePower", Qt::Key_P, No, A::Control, Slot::Power, false},
        KeyCase{"OneIsTheFirstRow", Qt::Key_1, No, A::Row, 0, false},
        KeyCase{"KeypadNineIsTheNinthRow", Qt::Key_9, Keypad, A::Row, 8, false},
        KeyCase{"ZeroIsTheTenthRow", Qt::Key_0, No, A::Row, 9, false},
        KeyCase{"F11IsTheEleventhRow", Qt::Key_F11, No, A::Row, 10, false},
        KeyCase{"F12IsTheTwelfthRow", Qt::Key_F12, No, A::Row, 11, false},
        KeyCase{"ShiftF12IsNothing", Qt::Key_F12, Shift, A::None, -1, false},
        KeyCase{"OpeningBracketIsThePreviousPage", Qt::Key_BracketLeft, No, A::Control, Slot::PreviousPage, false},
        KeyCase{"ClosingBracketIsTheNextPage", Qt::Key_BracketRight, No, A::Control, Slot::NextPage, false},
        KeyCase{"CtrlSStores", Qt::Key_S, Ctrl, A::Control, Slot::Store, false},
        KeyCase{"SAloneIsNothing", Qt::Key_S, No, A::None, -1, false},
        KeyCase{"CtrlEEdits", Qt::Key_E, Ctrl, A::Control, Slot::Edit, false},
        KeyCase{"CtrlQExits", Qt::Key_Q, Ctrl, A::Control, Slot::Exit, false},
        KeyCase{"AltF4Exits", Qt::Key_F4, Qt::AltModifier, A::Control, Slot::Exit, false},
        KeyCase{"F4AloneIsNothing", Qt::Key_F4, No, A::None, -1, false},
        KeyCase{"F1IsHelp", Qt::Key_F1, No, A::Help, -1, false},
        KeyCase{"ZStepsTheSleepTimerOnce", Qt::Key_Z, No, A::SleepTimer, -1, false},
        KeyCase{"CtrlZIsNothing", Qt::Key_Z, Ctrl, A::None, -1, false},
        KeyCase{"AOpensTheAlarm", Qt::Key_A, No, A::Alarm, -1, false},
        KeyCase{"FFindsAllStations", Qt::Key_F, No, A::FindAll, -1, false},
        KeyCase{"CtrlFIsNothing", Qt::Key_F, Ctrl, A::None, -1, false},
        KeyCase{"TabWalksOn", Qt::Key_Tab, No, A::FocusNext, -1, false},
        KeyCase{"ShiftTabWalksBack", Qt::Key_Backtab, Shift, A::FocusPrevious, -1, false},
        KeyCase{"SpacePressesTheControlReached", Qt::Key_Space, No, A::PressFocus, -1, false},
        KeyCase{"AltOneIsNothing", Qt::Key_1, Qt::AltModifier, A::None, -1, false}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

// One tooltip check: slot indexes FaceSlots for the bare hint, and hint is the full text expected
// once the slot's keys are added.
struct HintCase {
    const char* name;
    int slot;
    const char* hint;
};

void PrintTo(const HintCase& row, std::ostream* out)
{
    *out << row.name;
}

class ControlHints : public ::testing::TestWithParam<HintCase> {};

TEST_P(ControlHints, HintNamesTheKeys)
{
    const HintCase& row = GetParam();
    // The expected strings fix the format: the keys go in parentheses after a space, and several
    // keys are separated by a comma and a space. For example, "Scan Down" with Shift+Left and
    // PgDown becomes "Scan Down (Shift+Left, PgDown)".
    EXPECT_EQ(HintWithKeys(QString::fromLatin1(FaceSlots[row.slot].hint), ControlKeys(row.slot)),
              QString::fromLatin1(row.hint));
}

INSTANTIATE_TEST_SUITE_P(
    Hints, ControlHints,
    ::testing::Values(HintCase{"TuneUp", Slot::TuneUp, "Tune Up (Right)"},
                      HintCase{"ScanDown", Slot::ScanDown, "Scan Down (Shift+Left, PgDown)"},
                      HintCase{"Stop", Slot::Stop, "Stop Scan (Esc)"},
                      HintCase{"Exit", Slot::Exit, "Exit (Ctrl+Q, Alt+F4)"},
                      HintCase{"Store", Slot::Store, "Store Station (Ctrl+S)"},
                      HintCase{"Power", Slot::Power, "Power On/Off (P)"}),
    [](const ::testing::TestParamInfo<HintCase>& info) { return std::string(info.param.name); });

TEST(FaceKeyHints, VolumeButtonsNameTheirKeys)
{
    // VolumeKeys takes a direction sign: 1 for up, -1 for down.
    EXPECT_EQ(HintWithKeys(QStringLiteral("Volume Up"), VolumeKeys(1)), QStringLiteral("Volume Up (Up, +)"));
    EXPECT_EQ(HintWithKeys(QStringLiteral("Volume Down"), VolumeKeys(-1)), QStringLiteral("Volume Down (Down, -)"));
}

TEST(FaceKeyHints, AControlWithoutKeysKeepsItsHint)
{
    // ControlKeys(Slot::FirstButton) is expected to have no keys; the text then comes back
    // unchanged, with no empty parentheses.
    EXPECT_EQ(HintWithKeys(QStringLiteral("Quillon Radio Player"), ControlKeys(Slot::FirstButton)),
              QStringLiteral("Quillon Radio Player"));
}

// Every key the map knows is in the help box, under what it does.
TEST(FaceKeyHelp, ListsEveryCommandWithItsKeys)
{
    // Each expected entry must equal a whole line of the help text. Order is not checked and extra
    // lines are allowed, so a missing binding fails but a reordered help box does not.
    const QStringList lines = FaceKeysHelp().split(QLatin1Char('\n'));
    // When the check fails, the streamed line names the missing entry.
    for (const char* line :
         {"Power On/Off: P", "Tune Down / Tune Up: Left / Right", "Scan Down: Shift+Left, PgDown",
          "Scan Up: Shift+Right, PgUp", "Stop Scan: Esc", "Volume Up: Up, +", "Volume Down: Down, -",
          "Mute On/Off: M", "Earphone / Speaker: O", "Channels 1 to 12 of the page: 1 ... 9, 0, F11, F12",
          "Previous / next page: [ / ]", "Store Station: Ctrl+S", "Edit Stations: Ctrl+E", "Minimize: Ctrl+M",
          "Exit: Ctrl+Q, Alt+F4", "This help: F1",
          "Sleep timer: off, 15, 30, 45, 60, 90 minutes, off: Z", "Alarm: A",
          "Find all stations (Stop or Esc ends the search): F",
          "Record the station / stop recording: R",
          "Next / previous control: Tab / Shift+Tab", "Press that control: Space", "In the station list:",
          "Select the channel above / below: Up / Down", "Previous / next page: PgUp / PgDown", "Add a channel: Ins",
          "Edit the selected channel: F2", "Delete the selected channel: Del", "Save / Cancel: Enter / Esc",
          "In the store dialog:", "Channel up / down: Up / Down", "Store / Cancel: Enter / Esc"})
        EXPECT_TRUE(lines.contains(QString::fromLatin1(line))) << line;
}

} // namespace
