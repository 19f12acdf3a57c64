/*
 * Checks that a recording schedule kept in the preset file switches the radio on, tunes it, and
 * starts and stops one recording per window as the fixture's clock is moved. It also checks what
 * happens to a start that was missed, how schedule sections are read and written, and what the
 * schedule dialog shows and returns. Each case sets `now` first, then asks the recording clock to
 * look at it, then drains the event queue, so effects are visible before the checks run.
 */
#include "desktop/RadioMenu.h"
#include "face/FaceSlots.h"
#include "face/RadioOpsFixture.h"
#include "presets/PresetFile.h"
#include "timers/RadioRecording.h"
#include "timers/RecordingTimer.h"
#include "timers/ScheduleDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QTimeEdit>

namespace {

// Channel entries are numbered 1 to 9, so a schedule's `Channel=3` tunes "3=9010". The `[Other]`
// key must still be there after the schedule is rewritten. Each case appends its `[Recording]`
// section to this text.
const QByteArray Presets = "[Other]\nKept=yes\n[LastOne]\nLastChannel=9640\n[Channel]\nNum=9\n1=8750\n2=8910\n"
                           "3=9010\n4=9170\n5=9390\n6=9640\n7=9810\n8=10010\n9=10330\n";

// Only the day and the time vary, so day 11 to day 12 is always "the next day".
QDateTime At(int day, int hour, int minute)
{
    return QDateTime(QDate(2026, 12, day), QTime(hour, minute));
}

// Recording by the clock on the face of the recording module, the clock
// moved by the test, the music folder in the case's own home.
class RecordingTimerTest : public RadioOpsFixture {
protected:
    // HOME is saved here and restored in the destructor, so the next case sees the original value
    // again.
    RecordingTimerTest()
    {
        m_home = qgetenv("HOME");
        qputenv("HOME", dir.filePath(QStringLiteral("home")).toUtf8());
    }
    ~RecordingTimerTest() override { qputenv("HOME", m_home); }

    // `now` is set and the presets are written before the window is shown, because the window
    // reads the schedule and the clock as it starts.
    TfrmRadio& Started(const QByteArray& schedule, const QDateTime& at)
    {
        now = at;
        WritePresets(Presets + schedule);
        TfrmRadio& window = Shown(9640);
        QCoreApplication::processEvents();
        return window;
    }

    void Tick(const QDateTime& at)
    {
        now = at;
        radio->RecordingClock()->Tick();
        QCoreApplication::processEvents();
    }

    // `rfind(..., 0) == 0` is a prefix test, so only entries that begin with "StartRecording(" are
    // counted.
    int Starts() const
    {
        int starts = 0;
        for (const std::string& entry : ModuleLog())
            starts += entry.rfind("StartRecording(", 0) == 0 ? 1 : 0;
        return starts;
    }

    QByteArray m_home;
};

// Power turns the radio off first, and the log is cleared, so every start counted comes from the
// schedule. At 19:59 nothing starts, at 20:00 channel 3 gives 9010, a tick inside the window adds
// no second start, and the stop at 20:30 switches the radio back off.
TEST_F(RecordingTimerTest, SwitchesOnTunesRecordsAndSwitchesOffAgain)
{
    TfrmRadio& radio = Started("[Recording]\nStart=20:00\nStop=20:30\nChannel=3\nOn=1\n", At(11, 19, 0));
    radio.ControlCommand(Slot::Power);
    ASSERT_EQ(state.RadioMode, 0);
    module->ClearLog();

    Tick(At(11, 19, 59));
    EXPECT_EQ(Starts(), 0);
    Tick(At(11, 20, 0));
    EXPECT_EQ(state.RadioMode, 1);
    EXPECT_EQ(module->TunedFrequency(), 9010);
    EXPECT_EQ(Starts(), 1);
    EXPECT_TRUE(radio.Recording()->Running());

    Tick(At(11, 20, 15));
    EXPECT_EQ(Starts(), 1) << "one recording for the window";
    Tick(At(11, 20, 30));
    EXPECT_FALSE(radio.Recording()->Running());
    EXPECT_TRUE(FaceChecks::Logged(ModuleLog(), "StopRecording()"));
    EXPECT_EQ(state.RadioMode, 0) << "the schedule switched it on";

    // The next day again.
    module->ClearLog();
    Tick(At(12, 20, 0));
    EXPECT_EQ(Starts(), 1);
}

// The window crosses midnight, 23:50 to 00:10, and the radio is already on. A stop by hand at
// 23:50 is not undone at 00:05, and at 00:10 the radio stays on.
TEST_F(RecordingTimerTest, RadioOnStaysOnAndAStopByHandHolds)
{
    TfrmRadio& radio = Started("[Recording]\nStart=23:50\nStop=00:10\nChannel=2\nOn=1\n", At(11, 23, 0));
    module->ClearLog();
    Tick(At(11, 23, 50));
    EXPECT_EQ(Starts(), 1);
    EXPECT_EQ(module->TunedFrequency(), 8910);
    radio.Recording()->Toggle();
    EXPECT_FALSE(radio.Recording()->Running());
    Tick(At(12, 0, 5));
    EXPECT_EQ(Starts(), 1) << "ended by hand, it stays ended";
    Tick(At(12, 0, 10));
    EXPECT_EQ(state.RadioMode, 1) << "it was on before";
}

// A start the program missed records the rest of the window; a window that
// has passed waits for the next day.
TEST_F(RecordingTimerTest, MissedStartRecordsTheRestOnly)
{
    const struct {
        QDateTime started;
        int starts;
    } cases[] = {{At(11, 20, 10), 1}, {At(11, 20, 45), 0}};
    for (const auto& [started, starts] : cases) {
        SCOPED_TRACE(started.toString().toStdString());
        // The previous case's window and module are dropped, so Started builds fresh ones at the
        // new time.
        radio.reset();
        module.reset();
        Started("[Recording]\nStart=20:00\nStop=20:30\nChannel=3\nOn=1\n", started);
        module->ClearLog();
        Tick(started.addSecs(1));
        EXPECT_EQ(Starts(), starts);
    }
}

// A one-digit hour such as 7:05 is accepted, and channel 60 is still valid. An hour of 24, channel
// 61, or On=2 makes the whole section read as an empty schedule.
TEST_F(RecordingTimerTest, ScheduleIsKeptInThePresetFileAndBadSectionsReadAsNone)
{
    const struct {
        const char* section;
        RecordingSchedule read;
    } cases[] = {
        {"[Recording]\nStart=7:05\nStop=08:00\nChannel=60\nOn=1\n", {true, QTime(7, 5), QTime(8, 0), 60}},
        {"[Recording]\nStart=24:00\nStop=08:00\nChannel=1\nOn=1\n", {}},
        {"[Recording]\nStart=07:00\nStop=08:00\nChannel=61\nOn=1\n", {}},
        {"[Recording]\nStart=07:00\nStop=08:00\nChannel=1\nOn=2\n", {}},
        {"", {}},
    };
    for (const auto& [section, read] : cases) {
        SCOPED_TRACE(section);
        WritePresets(Presets + section);
        EXPECT_EQ(ReadRecordingSchedule(PresetFile(AppDir() + QStringLiteral("Solvane.cfg"))), read);
    }

    TfrmRadio& radio = Started("", At(11, 9, 0));
    const RecordingSchedule chosen{true, QTime(6, 30), QTime(7, 0), 4};
    // The chooser gets the current schedule, which is empty because no section was written, and
    // answers with `chosen`. The clock must adopt it and the file must store zero-padded times
    // with either line ending.
    radio.Menu()->SetScheduleChooser([&](const RecordingSchedule& current) {
        EXPECT_EQ(current, RecordingSchedule{});
        return std::optional<RecordingSchedule>(chosen);
    });
    radio.Menu()->EditSchedule();
    EXPECT_EQ(radio.RecordingClock()->Schedule(), chosen);
    const QByteArray written = ReadPresets();
    EXPECT_TRUE(written.contains("[Recording]\r\nStart=06:30\r\nStop=07:00\r\nChannel=4\r\nOn=1") ||
                written.contains("[Recording]\nStart=06:30\nStop=07:00\nChannel=4\nOn=1"))
        << written.toStdString();
    EXPECT_TRUE(written.contains("Kept=yes"));
}

// The stop time may lie before the start time. Combo index 0 gives back channel 1, so indices are
// one below channel numbers.
TEST(ScheduleDialogTest, ShowsAndGivesBackTheSchedule)
{
    RadioState state;
    state.ChannelCount = 2;
    state.ChannelFreq[1] = 8750;
    state.ChannelFreq[2] = 9010;
    const RecordingSchedule schedule{true, QTime(21, 15), QTime(1, 0), 2};
    ScheduleDialog dialog(schedule, state);
    EXPECT_TRUE(dialog.OnBox()->isChecked());
    EXPECT_EQ(dialog.StartEdit()->time(), QTime(21, 15));
    EXPECT_EQ(dialog.StopEdit()->time(), QTime(1, 0));
    EXPECT_EQ(dialog.ChannelBox()->count(), 2);
    EXPECT_EQ(dialog.Schedule(), schedule);
    dialog.ChannelBox()->setCurrentIndex(0);
    dialog.OnBox()->setChecked(false);
    EXPECT_EQ(dialog.Schedule(), (RecordingSchedule{false, QTime(21, 15), QTime(1, 0), 1}));
}

}
