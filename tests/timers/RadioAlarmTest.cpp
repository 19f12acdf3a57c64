/*
 * Tests the radio's daily alarm with the fixture's clock moved by hand. Each case writes a preset
 * file, shows the window and sets or reads an alarm. It then calls Tick at chosen instants and
 * checks power, the tuned frequency, the mixer volume, the face's mark and the preset file. The
 * menu and dialog cases reach the setting through the chooser and the dialog's widgets, and plain
 * tests cover PresetTime and NextAlarmAfter.
 */
#include "desktop/RadioMenu.h"
#include "face/FaceSlots.h"
#include "face/RadioOpsFixture.h"
#include "face/VolumeKnob.h"
#include "skin/SkinImage.h"
#include "presets/PresetFile.h"
#include "timers/AlarmDialog.h"
#include "timers/AlarmSetting.h"
#include "timers/ClockMark.h"
#include "timers/RadioAlarm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QTimeEdit>

namespace {

// Channels map by position, so 1 is 8750, 2 is 8910, 3 is 9010 and 4 is 9170; the [Other] section
// shows that writing the alarm keeps unrelated sections.
const QByteArray Presets = "[Other]\nKept=yes\n[LastOne]\nLastChannel=9640\n[Channel]\nNum=10\n1=8750\n2=8910\n"
                           "3=9010\n4=9170\n5=9390\n6=9640\n7=9810\n8=10010\n9=10330\n10=10790\n";

// Only the day and the clock vary, so going from day 11 to day 12 crosses one midnight.
QDateTime At(int day, int hour, int minute, int second = 0)
{
    return QDateTime(QDate(2026, 12, day), QTime(hour, minute, second));
}

// The alarm on the face of the recording module, the clock moved by the
// test.
class RadioAlarmTest : public RadioOpsFixture {
protected:
    // Events are processed so start-up work ends, then the mixer's writes are cleared so later
    // checks see only what the alarm writes.
    TfrmRadio& On(std::uint32_t volume, const QByteArray& presets = Presets)
    {
        WritePresets(presets);
        mixer.SetExternalVolume(volume);
        TfrmRadio& window = Shown(9640);
        QCoreApplication::processEvents();
        mixer.ClearWrites();
        return window;
    }

    // The test, not a timer, decides which instants the alarm sees.
    void Tick(const QDateTime& at)
    {
        now = at;
        radio->Alarm()->Tick();
        QCoreApplication::processEvents();
    }

    // The frequency the module was last told to tune, 0 when none.
    std::string LastTuned() const
    {
        // Returns the whole newest matching entry, such as "SetFrequency(0, 9010)", or an empty
        // string when none matches.
        const std::vector<std::string> log = ModuleLog();
        for (auto entry = log.rbegin(); entry != log.rend(); ++entry)
            if (entry->starts_with("SetFrequency(0, "))
                return *entry;
        return {};
    }

    bool MarkShown() const { return FaceShows(336, 221, QStringLiteral("RES\\MainBtn\\alarm.bmp")); }
    QString Hint() const { return radio->Alarm()->Mark()->HintAt(QPoint(342, 227)); }
};

// No time means the text must be rejected.
struct TimeCase {
    const char* text;
    std::optional<QTime> time;
};

class PresetTimeForms : public ::testing::TestWithParam<TimeCase> {};

TEST_P(PresetTimeForms, ReadsHoursAndMinutesAndNothingElse)
{
    EXPECT_EQ(PresetTime(QString::fromUtf8(GetParam().text)), GetParam().time);
}

// Accepted texts have a one- or two-digit hour up to 23, a colon and exactly two minute digits up
// to 59; any extra character, sign, space or other separator, and empty text, are rejected.
INSTANTIATE_TEST_SUITE_P(Texts, PresetTimeForms,
                         ::testing::Values(TimeCase{"07:15", QTime(7, 15)}, TimeCase{"7:05", QTime(7, 5)},
                                           TimeCase{"23:59", QTime(23, 59)}, TimeCase{"00:00", QTime(0, 0)},
                                           TimeCase{"24:00", {}}, TimeCase{"7:60", {}}, TimeCase{"7:5", {}},
                                           TimeCase{"123:00", {}}, TimeCase{":15", {}}, TimeCase{"07:15 ", {}},
                                           TimeCase{" 7:15", {}}, TimeCase{"07-15", {}}, TimeCase{"0x:15", {}},
                                           TimeCase{"+7:15", {}}, TimeCase{"", {}}));

TEST_F(RadioAlarmTest, AcrossMidnightSwitchesOnTunesAndRaisesTheVolumeOverAMinute)
{
    now = At(11, 23, 50);
    TfrmRadio& radio = On(30000);
    radio.Alarm()->Set({true, QTime(0, 10), 3});
    EXPECT_TRUE(ReadPresets().contains("[Alarm]\nTime=00:10\nChannel=3\nOn=1\n"));
    EXPECT_TRUE(ReadPresets().contains("[Other]\nKept=yes\n"));
    EXPECT_TRUE(MarkShown());
    EXPECT_EQ(Hint(), QStringLiteral("Alarm at 00:10 on channel 3"));

    // The radio is switched off so the alarm must switch it on itself, and the log is cleared so
    // LastTuned sees only the alarm's tuning.
    radio.ControlCommand(Slot::Power);
    EXPECT_TRUE(MarkShown()) << "the mark stays on the dark face";
    module->ClearLog();
    Tick(At(11, 23, 59, 59));
    Tick(At(12, 0, 9, 59));
    EXPECT_EQ(state.RadioMode, 0);

    // At 00:10 the radio comes on at channel 3, which is 9010, with the mixer and the knob step at
    // zero.
    Tick(At(12, 0, 10));
    EXPECT_EQ(state.RadioMode, 1);
    EXPECT_EQ(LastTuned(), "SetFrequency(0, 9010)");
    EXPECT_TRUE(MarkShown());
    EXPECT_EQ(mixer.Volume(), 0u);
    EXPECT_EQ(state.VolumeStep, 0);

    // The volume rises linearly to the knob's 30000 over 60 seconds, 500 per second: 30 seconds
    // give 15000 and 59 give 29500, and the knob's dot follows the matching step.
    const struct {
        int second;
        std::uint32_t volume;
    } rise[] = {{1, 500}, {30, 15000}, {59, 29500}, {60, 30000}};
    for (const auto& [second, volume] : rise) {
        SCOPED_TRACE(second);
        Tick(At(12, 0, 10).addSecs(second));
        EXPECT_EQ(mixer.Volume(), volume);
        const int step = KnobStepForVolume(volume, radio.VolumeUnit);
        EXPECT_EQ(radio.imgVolDot->pos(), state.KnobPoints[step]);
    }
    mixer.ClearWrites();
    module->ClearLog();
    // Ninety seconds after firing, past the rise, nothing is written or tuned again.
    Tick(At(12, 0, 11, 30));
    EXPECT_TRUE(mixer.Writes().empty());
    EXPECT_TRUE(LastTuned().empty()) << "sounds once a day";
}

TEST_F(RadioAlarmTest, WithTheRadioOnOnlyTunesTheChannel)
{
    now = At(11, 7, 0);
    TfrmRadio& radio = On(30000);
    radio.Alarm()->Set({true, QTime(7, 30), 2});
    module->ClearLog();
    // With the radio already on, 07:30 tunes channel 2, which is 8910, and leaves the knob's 30000
    // untouched.
    Tick(At(11, 7, 29, 59));
    EXPECT_TRUE(LastTuned().empty());
    Tick(At(11, 7, 30));
    EXPECT_EQ(LastTuned(), "SetFrequency(0, 8910)");
    Tick(At(11, 7, 30, 30));
    EXPECT_TRUE(mixer.Writes().empty());
    EXPECT_EQ(mixer.Volume(), 30000u);
}

TEST_F(RadioAlarmTest, PowerOffDuringTheRiseLeavesTheKnobsSetting)
{
    now = At(11, 6, 59);
    TfrmRadio& radio = On(30000);
    radio.Alarm()->Set({true, QTime(7, 0), 1});
    radio.ControlCommand(Slot::Power);
    Tick(At(11, 7, 0));
    Tick(At(11, 7, 0, 20));
    // Twenty seconds into the rise the volume is 30000 × 20 / 60 = 10000; power off restores the
    // knob's 30000, and later ticks leave it there.
    ASSERT_EQ(mixer.Volume(), 10000u);
    radio.ControlCommand(Slot::Power);
    EXPECT_EQ(state.RadioMode, 0);
    EXPECT_EQ(mixer.Volume(), 30000u);
    Tick(At(11, 7, 0, 40));
    EXPECT_EQ(mixer.Volume(), 30000u);
}

TEST_F(RadioAlarmTest, AMissedAlarmWaitsForTheNextDay)
{
    now = At(11, 6, 0);
    TfrmRadio& radio = On(30000);
    radio.Alarm()->Set({true, QTime(6, 30), 1});
    radio.ControlCommand(Slot::Power);
    // The computer slept through the alarm and wakes at noon.
    Tick(At(11, 12, 0));
    // A late tick does not make up the alarm; it next fires at 06:30 on the following day.
    EXPECT_EQ(state.RadioMode, 0);
    Tick(At(12, 6, 30));
    EXPECT_EQ(state.RadioMode, 1);
}

TEST_F(RadioAlarmTest, IsReadFromThePresetFileAfterARestart)
{
    now = At(11, 22, 0);
    On(30000).Alarm()->Set({true, QTime(7, 15), 4});
    Close();
    radio.reset();

    // An empty RadioState leaves the preset file as the only source of the alarm for the new
    // window; channel 4 then tunes 9170.
    state = RadioState();
    now = At(11, 22, 5);
    TfrmRadio& again = CreateShown();
    EXPECT_EQ(again.Alarm()->Setting(), (AlarmSetting{true, QTime(7, 15), 4}));
    EXPECT_TRUE(MarkShown());
    again.ControlCommand(Slot::Power);
    module->ClearLog();
    Tick(At(12, 7, 15));
    EXPECT_EQ(state.RadioMode, 1);
    EXPECT_EQ(LastTuned(), "SetFrequency(0, 9170)");
}

// A hand-edited section that does not read as an alarm leaves it off, and
// the file keeps what the user wrote.
TEST_F(RadioAlarmTest, ABadSectionReadsAsOff)
{
    // Each section spoils one part: an hour of 25, a dot for the colon, channels 0 and 61, a
    // channel that is no number, On given as a word, and no Time at all. Each pass ends by closing
    // the window and clearing the state, so the next section is read on its own.
    for (const char* section :
         {"Time=25:00\nChannel=3\nOn=1\n", "Time=7.30\nChannel=3\nOn=1\n", "Time=07:30\nChannel=0\nOn=1\n",
          "Time=07:30\nChannel=61\nOn=1\n", "Time=07:30\nChannel=x\nOn=1\n", "Time=07:30\nChannel=3\nOn=yes\n",
          "Channel=3\nOn=1\n"}) {
        SCOPED_TRACE(section);
        now = At(11, 7, 0);
        const QByteArray presets = Presets + "[Alarm]\n" + section;
        TfrmRadio& window = On(30000, presets);
        EXPECT_FALSE(window.Alarm()->Setting().on);
        EXPECT_FALSE(MarkShown());
        EXPECT_TRUE(Hint().isEmpty());
        window.ControlCommand(Slot::Power);
        Tick(At(11, 7, 30));
        EXPECT_EQ(state.RadioMode, 0);
        EXPECT_TRUE(ReadPresets().contains(QByteArray("[Alarm]\n") + section));
        Close();
        radio.reset();
        state = RadioState();
    }
}

TEST_F(RadioAlarmTest, MenuSetsTheAlarmThroughItsChooser)
{
    now = At(11, 21, 0);
    TfrmRadio& radio = On(30000);
    std::optional<AlarmSetting> offered;
    AlarmSetting shown;
    // The chooser records the setting EditAlarm hands it and returns offered, where no value means
    // cancel; with no alarm set yet it is handed a default AlarmSetting.
    radio.Menu()->SetAlarmChooser([&](const AlarmSetting& current) {
        shown = current;
        return offered;
    });
    radio.Menu()->EditAlarm();
    EXPECT_EQ(shown, AlarmSetting{});
    EXPECT_FALSE(ReadPresets().contains("[Alarm]")) << "a cancel writes nothing";

    offered = AlarmSetting{true, QTime(6, 45), 5};
    radio.Menu()->EditAlarm();
    EXPECT_TRUE(ReadPresets().contains("[Alarm]\nTime=06:45\nChannel=5\nOn=1\n"));
    EXPECT_TRUE(MarkShown());

    offered = AlarmSetting{false, QTime(6, 45), 5};
    radio.Menu()->EditAlarm();
    EXPECT_TRUE(FaceShows(336, 221, QStringLiteral("RES\\MainBtn\\alarm_none.bmp")));

    // A file that cannot be written is told, and the alarm stays as it was.
    offered = AlarmSetting{true, QTime(8, 0), 1};
    // The preset path is put beneath Solvane.cfg so the write fails; the step before turned the
    // alarm off, so it must still read as off.
    state.PresetFilePath = dir.filePath(QStringLiteral("Solvane.cfg/inside"));
    radio.Menu()->EditAlarm();
    ASSERT_FALSE(messages.shown.empty());
    EXPECT_TRUE(messages.shown.back().text.startsWith(QStringLiteral("Unable to write to ")));
    EXPECT_FALSE(radio.Alarm()->Setting().on);
}

TEST_F(RadioAlarmTest, DialogShowsAndReturnsTheSetting)
{
    TfrmRadio& radio = On(30000);
    // Items are listed from channel 1 with the channel number as item data, so item 2 is channel 3
    // and shows 9010 as 90.10.
    AlarmDialog dialog({true, QTime(6, 45), 12}, state, &radio);
    EXPECT_TRUE(dialog.OnBox()->isChecked());
    EXPECT_EQ(dialog.TimeEdit()->time(), QTime(6, 45));
    // Channel 12 is past the list of ten, and still chosen.
    EXPECT_EQ(dialog.ChannelBox()->count(), 12);
    EXPECT_EQ(dialog.ChannelBox()->currentData().toInt(), 12);
    EXPECT_EQ(dialog.ChannelBox()->itemText(2), QStringLiteral("3: 90.10"));
    for (const QWidget* widget : std::initializer_list<const QWidget*>{&dialog, dialog.TimeEdit(), dialog.ChannelBox()})
        EXPECT_FALSE(widget->accessibleName().isEmpty());

    // Edits made in the widgets come back through Setting, with index 1 read as channel 2.
    dialog.OnBox()->setChecked(false);
    dialog.TimeEdit()->setTime(QTime(23, 5));
    dialog.ChannelBox()->setCurrentIndex(1);
    EXPECT_EQ(dialog.Setting(), (AlarmSetting{false, QTime(23, 5), 2}));
}

// The next time is strictly later: an alarm due exactly now is next due a day later, and a time
// already passed rolls into the next day, across the end of a month and a year as well.
TEST(NextAlarmAfter, FindsTheNextTimeTheClockShows)
{
    const struct {
        QTime alarm;
        QDateTime after;
        QDateTime next;
    } rows[] = {
        {QTime(7, 30), At(11, 7, 29, 59), At(11, 7, 30)},
        {QTime(7, 30), At(11, 7, 30), At(12, 7, 30)},
        {QTime(0, 10), At(11, 23, 50), At(12, 0, 10)},
        {QTime(23, 59), At(31, 23, 59, 30), QDateTime(QDate(2027, 1, 1), QTime(23, 59))},
    };
    for (const auto& row : rows)
        EXPECT_EQ(NextAlarmAfter(row.alarm, row.after), row.next) << row.after.toString().toStdString();
}

} // namespace
