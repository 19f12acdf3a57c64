/*
 * Sends key presses straight to the radio's main window and checks that each key does what its
 * control does. The effects are checked through the recording tuner log, mixer writes, ACPI calls,
 * the preset file, the message box and the window state. On() writes presets and shows the window
 * tuned to 96.40 with the mixer log cleared. Off() does the same and then switches the radio off
 * with P, clearing the logs so that only effects of later keys remain. Key() delivers an event
 * synchronously and reports whether the window accepted it.
 */
#include "AcpiDevice.h"
#include "desktop/FaceKeys.h"
#include "face/FaceSlots.h"
#include "face/RadioOpsFixture.h"
#include "skin/SkinImage.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QTimer>

#include <functional>

using namespace FaceChecks;

namespace {

// Channel n sits at 8750 + 10 * n, only 8770 carries a stored name, and the last channel is 9640.
QByteArray Presets(int count)
{
    QByteArray presets = "[LastOne]\nLastChannel=9640\n[Station]\n8770=Kanal Zwei\n[Channel]\nNum=" +
                         QByteArray::number(count) + "\n";
    for (int channel = 1; channel <= count; ++channel)
        presets += QByteArray::number(channel) + "=" + QByteArray::number(8750 + 10 * channel) + "\n";
    return presets;
}

// The face driven from the keyboard: the keys reach the main window as the
// platform delivers them, and must do what a release over the control does.
class FaceKeyboardTest : public RadioOpsFixture {
protected:
    TfrmRadio& On(int channels = 3)
    {
        WritePresets(Presets(channels));
        TfrmRadio& window = Shown(9640);
        // Clears the mixer writes made while the window was shown, so tests see only their own
        // writes.
        mixer.ClearWrites();
        return window;
    }

    TfrmRadio& Off()
    {
        TfrmRadio& window = On();
        // P switches the radio off, and the logs are cleared after that, so its own calls do not
        // count.
        Key(Qt::Key_P);
        EXPECT_EQ(state.RadioMode, 0);
        module->ClearLog();
        mixer.ClearWrites();
        return window;
    }

    // Returns whether the window took the key.
    bool Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool autoRepeat = false)
    {
        // sendEvent runs the handler before returning. The event's accepted flag then tells
        // whether the window took the key, which is how keys outside the map come back false.
        QKeyEvent event(QEvent::KeyPress, key, modifiers, QString(), autoRepeat);
        QCoreApplication::sendEvent(radio.get(), &event);
        return event.isAccepted();
    }

    std::vector<int> AcpiArguments() const
    {
        std::vector<int> arguments;
        // Takes the argument of each recorded ACPI call, in call order.
        for (const AcpiDeviceRecording::Call& call : acpi->Calls())
            arguments.push_back(call.argument);
        return arguments;
    }

    // Counts exact matches of one entry in the module log, for keys that log the same call more
    // than once.
    int Count(const std::string& entry) const
    {
        const std::vector<std::string> log = ModuleLog();
        return static_cast<int>(std::count(log.begin(), log.end(), entry));
    }
};

TEST_F(FaceKeyboardTest, ArrowsTuneAsTheTuneControlsDo)
{
    On();
    Key(Qt::Key_Right);
    // Right does what Tune Up does: one step up and two frequency reads, taking 96.40 to 96.45.
    // Two Lefts then take it to 96.35.
    EXPECT_EQ(ModuleLog(), (std::vector<std::string>{"OneStep(1)", "GetFrequency(0)", "GetFrequency(0)"}));
    EXPECT_TRUE(Readout(QStringLiteral("96.45")));
    module->ClearLog();
    Key(Qt::Key_Left);
    Key(Qt::Key_Left);
    EXPECT_EQ(Count("OneStep(0)"), 2);
    EXPECT_TRUE(Readout(QStringLiteral("96.35")));
}

TEST_F(FaceKeyboardTest, DigitSelectsTheRowOfThePageShown)
{
    TfrmRadio& radio = On(14);
    // Digit 2 picks row 2 of page 1, which is channel 2 at 8770. That channel has a stored name,
    // so the name field must not be blank.
    Key(Qt::Key_2);
    EXPECT_TRUE(Logged(ModuleLog(), "SetFrequency(0, 8770)"));
    EXPECT_TRUE(Readout(QStringLiteral("87.70")));
    EXPECT_FALSE(NameFieldBlank());

    Key(Qt::Key_BracketRight);
    EXPECT_EQ(state.ChannelPage, 2);
    module->ClearLog();
    // Page 2 holds channels 13 and 14: 1 is channel 13, 3 is nothing.
    Key(Qt::Key_1);
    // On page 2, digit 1 is channel 13, at 8750 + 130 = 8880. It is tuned with one set and one
    // read.
    EXPECT_EQ(ModuleLog(), (std::vector<std::string>{"SetFrequency(0, 8880)", "GetFrequency(0)"}));
    module->ClearLog();
    Key(Qt::Key_3);
    EXPECT_TRUE(ModuleLog().empty());
    Key(Qt::Key_BracketLeft);
    EXPECT_EQ(state.ChannelPage, 1);
    // Going back a page must not minimise the window, which the bracket keys are checked against
    // here.
    EXPECT_FALSE(radio.isMinimized());
}

// Every row of a page has a key: F11 and F12 reach rows 11 and 12, on any
// page (channel n holds 87.50 + n * 0.10 MHz).
TEST_F(FaceKeyboardTest, F11AndF12SelectTheLastRowsOfThePageShown)
{
    On(24);
    Key(Qt::Key_F11);
    EXPECT_TRUE(Logged(ModuleLog(), "SetFrequency(0, 8860)"));
    Key(Qt::Key_F12);
    EXPECT_TRUE(Logged(ModuleLog(), "SetFrequency(0, 8870)"));
    Key(Qt::Key_BracketRight);
    module->ClearLog();
    Key(Qt::Key_F12);
    // On page 2 of 24 channels, F12 is row 12, which is channel 24 at 8750 + 240 = 8990.
    EXPECT_EQ(ModuleLog(), (std::vector<std::string>{"SetFrequency(0, 8990)", "GetFrequency(0)"}));
    EXPECT_TRUE(Readout(QStringLiteral("89.90")));
}

// Tab and Shift+Tab walk the controls in the face's order, going round at
// the ends; Space presses the one reached, as its click does.
TEST_F(FaceKeyboardTest, TabWalksTheControlsAndSpacePressesTheOneReached)
{
    On(14);
    // Seven Tabs from the start reach the tune-down control, and Space then logs a step down.
    for (int step = 0; step < 7; ++step)
        Key(Qt::Key_Tab);
    Key(Qt::Key_Space);
    // Runs any command the Space press posted before the log is read.
    QCoreApplication::processEvents();
    EXPECT_TRUE(Logged(ModuleLog(), "OneStep(0)"));
    // Back past the first: the last, the next page.
    for (int step = 0; step < 8; ++step)
        Key(Qt::Key_Backtab, Qt::ShiftModifier);
    Key(Qt::Key_Space);
    QCoreApplication::processEvents();
    EXPECT_EQ(state.ChannelPage, 2);
}

TEST_F(FaceKeyboardTest, SwitchesAsTheirControlsDo)
{
    TfrmRadio& radio = On();
    Key(Qt::Key_M);
    EXPECT_EQ(state.MuteOn, 1);
    // Mute writes 1 to all three mute controls, in this order.
    EXPECT_EQ(mixer.Writes(), (std::vector<MixerWrite>{{"Master Mute", 1}, {"Aux Mute", 1}, {"Line In Mute", 1}}));
    Key(Qt::Key_O);
    // O switches the output with a single ACPI call, argument 2, and records 2 as the window's
    // output.
    EXPECT_EQ(AcpiArguments(), std::vector<int>{2});
    EXPECT_EQ(radio.AudioOutput, 2);
    const int step = state.VolumeStep;
    Key(Qt::Key_Up);
    // Up and Shift+Plus each raise the volume one step, and Minus lowers it one, for a net gain of
    // one step.
    Key(Qt::Key_Plus, Qt::ShiftModifier);
    EXPECT_EQ(state.VolumeStep, step + 2);
    Key(Qt::Key_Minus);
    EXPECT_EQ(state.VolumeStep, step + 1);
    Key(Qt::Key_M, Qt::ControlModifier);
    EXPECT_TRUE(radio.isMinimized());
}

TEST_F(FaceKeyboardTest, WithTheRadioOffOnlyPowerMinimiseAndExitAct)
{
    TfrmRadio& radio = Off();
    const int step = state.VolumeStep;
    // These keys tune, scan, stop, pick a channel, mute, switch output, raise the volume or change
    // page. With the radio off none of them may reach the module, the mixer, ACPI or the volume
    // step.
    for (int key : {Qt::Key_Right, Qt::Key_PageUp, Qt::Key_Escape, Qt::Key_1, Qt::Key_M, Qt::Key_O, Qt::Key_Up,
                    Qt::Key_BracketRight})
        Key(key);
    EXPECT_TRUE(ModuleLog().empty());
    EXPECT_TRUE(mixer.Writes().empty());
    EXPECT_TRUE(acpi->Calls().empty());
    EXPECT_EQ(state.VolumeStep, step);

    Key(Qt::Key_P);
    EXPECT_EQ(state.RadioMode, 1);
    EXPECT_TRUE(Logged(ModuleLog(), "SetMode(1)"));
    Key(Qt::Key_P);
    // P switches on and off again, and Ctrl+M minimises even with the radio off.
    Key(Qt::Key_M, Qt::ControlModifier);
    EXPECT_TRUE(radio.isMinimized());
}

TEST_F(FaceKeyboardTest, CtrlQRunsTheCloseSequence)
{
    TfrmRadio& radio = On();
    Key(Qt::Key_Right);
    Key(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(radio.isVisible());
    EXPECT_TRUE(Logged(ModuleLog(), "CloseRadio()"));
    // Right tuned to 96.45 before Ctrl+Q, so the close sequence must store 9645 as the last
    // channel.
    EXPECT_TRUE(ReadPresets().contains("LastChannel=9645"));
}

TEST_F(FaceKeyboardTest, AltF4ClosesWhereNoWindowManagerTakesIt)
{
    TfrmRadio& radio = On();
    Key(Qt::Key_F4, Qt::AltModifier);
    EXPECT_FALSE(radio.isVisible());
    EXPECT_TRUE(Logged(ModuleLog(), "CloseRadio()"));
}

TEST_F(FaceKeyboardTest, F1ShowsTheKeysInAMessageBox)
{
    On();
    EXPECT_TRUE(Key(Qt::Key_F1));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, FaceKeysHelp());
    EXPECT_EQ(messages.shown[0].caption, QStringLiteral("Solvane"));
    EXPECT_EQ(messages.shown[0].icon, MessageIcon::Information);
    EXPECT_TRUE(ModuleLog().empty());
}

TEST_F(FaceKeyboardTest, KeysOutsideTheMapAreLeftToOthers)
{
    On();
    // X and S are not in the key map, so the window leaves them unaccepted and nothing reaches the
    // module.
    EXPECT_FALSE(Key(Qt::Key_X));
    EXPECT_FALSE(Key(Qt::Key_S));
    EXPECT_TRUE(ModuleLog().empty());
}

TEST_F(FaceKeyboardTest, HeldTuneKeyTunesOnEveryRepeat)
{
    On();
    Key(Qt::Key_Right);
    // Auto-repeated presses count as presses: one press and two repeats give three steps, taking
    // 96.40 to 96.55.
    Key(Qt::Key_Right, Qt::NoModifier, true);
    Key(Qt::Key_Right, Qt::NoModifier, true);
    EXPECT_EQ(Count("OneStep(1)"), 3);
    EXPECT_TRUE(Readout(QStringLiteral("96.55")));
}

// A held scan key starts one scan: its repeats, during the scan and after
// it, start no other, and the power key's repeats do not switch back.
TEST_F(FaceKeyboardTest, HeldScanKeyScansOnce)
{
    TfrmRadio& radio = On();
    // The queued scan runs until something stops it, so the PageUp press below does not return
    // until Escape ends the scan. The single-shot fires while that press is still running.
    module->QueueScan(RecordingModule::UntilStopped);
    int scansDuringTheWait = -1;
    QTimer::singleShot(60, &radio, [&] {
        Key(Qt::Key_PageUp, Qt::NoModifier, true);
        Key(Qt::Key_Right, Qt::ShiftModifier, true);
        // Repeats of both scan-up keys during the scan must leave the scan count at one.
        scansDuringTheWait = Count("AutoScan(1)");
        Key(Qt::Key_Escape);
    });
    Key(Qt::Key_PageUp);
    EXPECT_EQ(scansDuringTheWait, 1);
    EXPECT_FALSE(radio.Scanning());
    EXPECT_TRUE(Logged(ModuleLog(), "AutoScan(-1)"));

    // Repeats after the scan start no new one, and a repeated P is not treated as a power press,
    // so the radio stays on.
    Key(Qt::Key_PageUp, Qt::NoModifier, true);
    Key(Qt::Key_P, Qt::NoModifier, true);
    EXPECT_EQ(Count("AutoScan(1)"), 1);
    EXPECT_EQ(state.RadioMode, 1);
}

// Power during a scan acts as the power control does then: the scan is
// stopped and the radio switched off once the module has left its scan.
TEST_F(FaceKeyboardTest, PowerKeyDuringAScanWaitsForTheScanToEnd)
{
    TfrmRadio& radio = On();
    module->QueueScan(RecordingModule::UntilStopped);
    // Makes the module log an entry when the scan call returns. This lets the order of that return
    // and the switch-off be checked.
    module->MarkScanReturns(true);
    QTimer::singleShot(60, &radio, [&] { Key(Qt::Key_P); });
    Key(Qt::Key_Right, Qt::ShiftModifier);
    const std::vector<std::string> log = ModuleLog();
    const auto returned = std::find(log.begin(), log.end(), "AutoScan(1) returned");
    ASSERT_NE(returned, log.end());
    // SetMode(0) must appear after the scan's return entry, not before it.
    EXPECT_NE(std::find(returned, log.end(), "SetMode(0)"), log.end());
    EXPECT_EQ(state.RadioMode, 0);
}

TEST_F(FaceKeyboardTest, HintsNameTheKeys)
{
    TfrmRadio& radio = On();
    const QPoint tuneUp = SlotPoint(state, Slot::TuneUp);
    // Moves the pointer over the tune-up control, whose hint then names its key in parentheses.
    // The output control's hint names the output it switches to.
    radio.imgBackgroundMouseMove(tuneUp.x(), tuneUp.y());
    EXPECT_EQ(radio.imgBackground->Hint(), QStringLiteral("Tune Up (Right)"));
    const QPoint output = SlotPoint(state, Slot::Output);
    radio.imgBackgroundMouseMove(output.x(), output.y());
    EXPECT_EQ(radio.imgBackground->Hint(), QStringLiteral("Earphone (O)"));
    EXPECT_EQ(radio.imgPlus->Hint(), QStringLiteral("Volume Up (Up, +)"));
    EXPECT_EQ(radio.imgMin->Hint(), QStringLiteral("Volume Down (Down, -)"));
}

} // namespace
