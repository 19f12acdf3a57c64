/*
 * Drives the radio face through its background mouse handlers against the fixture's recording
 * module, mixer and ACPI device, then checks the logged calls, the state fields and the pixels
 * drawn. On() writes a preset file and shows the face tuned to 96.40 with mixer writes cleared, so
 * each test sees only what its own clicks cause. Release and Press turn a slot into a point on the
 * face. The scan tests use DuringTheScan to act from inside a scan's wait, which lets them check
 * the order of stop, return, switch-off and close. Pointer positions follow (frequency - 8750) /
 * 10 + 69 throughout.
 */
#include "AcpiDevice.h"
#include "face/FaceSlots.h"
#include "face/VolumeKnob.h"
#include "RadioOpsFixture.h"
#include "skin/SkinImage.h"

#include <QTimer>

#include <functional>

using namespace FaceChecks;

namespace {


// The preset file has last channel 96.40, a station named "Jazz" at 91.20, and count channels
// where channel k is 8750 + 10k, so channel 13 is 88.80.
QByteArray Presets(int count)
{
    QByteArray presets = "[LastOne]\nLastChannel=9640\n[Station]\n9120=Jazz\n[Channel]\nNum=" +
                         QByteArray::number(count) + "\n";
    for (int channel = 1; channel <= count; ++channel)
        presets += QByteArray::number(channel) + "=" + QByteArray::number(8750 + 10 * channel) + "\n";
    return presets;
}

class RadioCommands : public RadioOpsFixture {
protected:
    // Clearing the mixer writes after Shown() hides whatever showing the face wrote.
    TfrmRadio& On(int channels = 3)
    {
        WritePresets(Presets(channels));
        TfrmRadio& radio = Shown(9640);
        mixer.ClearWrites();
        return radio;
    }

    // SlotPoint gives a negative x for a slot without a region. The ASSERT then returns only from
    // this helper, and the calling test carries on marked failed.
    void Release(int slot, Qt::MouseButton button = Qt::LeftButton)
    {
        const QPoint at = SlotPoint(state, slot);
        ASSERT_GE(at.x(), 0) << "slot " << slot << " has no region";
        radio->imgBackgroundMouseUp(button, at.x(), at.y());
    }

    void Press(int slot)
    {
        const QPoint at = SlotPoint(state, slot);
        radio->imgBackgroundMouseDown(Qt::LeftButton, at.x(), at.y());
    }

    // Runs the action from inside the next scan's wait.
    void DuringTheScan(std::function<void()> action)
    {
        // The timer belongs to the face and fires only while an event loop runs; here that is the
        // loop inside the wait of the scan the next release starts.
        QTimer::singleShot(60, radio.get(), std::move(action));
    }

    bool AreaShows(const QRect& rect, const char* face) const
    {
        return AreaIsPicture(Face(), rect, Picture(QString::fromLatin1(face)));
    }

    // Every ACPI call is expected to use the Sndo method. Only the arguments are returned, in call
    // order.
    std::vector<int> AcpiArguments() const
    {
        std::vector<int> arguments;
        for (const AcpiDeviceRecording::Call& call : acpi->Calls()) {
            EXPECT_EQ(call.method, AcpiMethodSndo);
            arguments.push_back(call.argument);
        }
        return arguments;
    }
};

// One release in the channel list: the page shown, the number of presets, the point released, and
// the channel expected, or 0 where nothing should be selected.
struct RowCase {
    const char* name;
    int page, count, x, y;
    int channel;  // 0: not a hit
};

// Cases print as their names in test listings.
void PrintTo(const RowCase& row, std::ostream* out)
{
    *out << row.name;
}

class RadioCommandsRow : public RadioCommands, public testing::WithParamInterface<RowCase> {};

TEST_P(RadioCommandsRow, SelectsTheChannelUnderTheRelease)
{
    const RowCase& row = GetParam();
    TfrmRadio& radio = On(row.count);
    // The page is set directly rather than by paging, and the log is cleared so only the release's
    // calls remain.
    state.ChannelPage = row.page;
    module->ClearLog();
    radio.imgBackgroundMouseUp(Qt::LeftButton, row.x, row.y);
    if (row.channel == 0) {
        EXPECT_TRUE(ModuleLog().empty());
        return;
    }
    // Selecting a channel tunes the module and reads the frequency back. It leaves
    // CurrentFrequency at the remembered 9640.
    const int frequency = 8750 + 10 * row.channel;
    EXPECT_EQ(ModuleLog(), (std::vector<std::string>{"SetFrequency(0, " + std::to_string(frequency) + ")",
                                                     "GetFrequency(0)"}));
    EXPECT_EQ(radio.Image1->x(), (frequency - 8750) / 10 + 69);
    EXPECT_EQ(state.CurrentFrequency, 9640) << "a selection does not change the remembered frequency";
}

// Each column holds six channels and each page twelve. So page two's right column begins at 13 + 6
// = 19, and page one's right column ends at 12. y 72 and x 269 lie just outside the list, and a
// fourth row with only three presets selects nothing.
INSTANTIATE_TEST_SUITE_P(Bounds, RadioCommandsRow,
                         testing::Values(RowCase{"AboveTheFirstRow", 1, 3, 300, 72, 0},
                                         RowCase{"FirstRow", 1, 3, 300, 73, 1},
                                         RowCase{"LeftEdgeIsOutside", 1, 3, 269, 78, 0},
                                         RowCase{"ThirdRow", 1, 3, 330, 106, 3},
                                         RowCase{"RowBeyondTheCount", 1, 3, 300, 118, 0},
                                         RowCase{"PageTwoRightColumnFirstRow", 2, 20, 360, 78, 19},
                                         RowCase{"PageOneRightColumnLastRow", 1, 20, 396, 158, 12}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RadioCommands, SelectionShowsThePresetAndItsName)
{
    TfrmRadio& radio = On(3);
    // The chosen preset is pointed at 91.20, the frequency Presets() names "Jazz", so the readout
    // and the name field both change. The release also clears the preset's press flag.
    state.ChannelFreq[2] = 9120;
    state.ChannelFreqText[2] = QStringLiteral("91.20");
    state.ChannelPressed[1] = 1;
    radio.imgBackgroundMouseUp(Qt::LeftButton, 300, 93);
    EXPECT_TRUE(Readout(QStringLiteral("91.20")));
    EXPECT_EQ(state.ChannelPressed[1], 0);
    EXPECT_FALSE(NameFieldBlank());
}

TEST_F(RadioCommands, PagingWithTwelvePresetsStaysOnPageOne)
{
    // Twelve presets fit on one page, so NextPage leaves the page and every pixel as they were.
    On(12);
    const QImage before = Face();
    Release(Slot::NextPage);
    EXPECT_EQ(state.ChannelPage, 1);
    EXPECT_EQ(state.ChannelPageCount, 1);
    EXPECT_EQ(Face(), before);
}

TEST_F(RadioCommands, PagingWithThirteenPresetsShowsChannelThirteenAlone)
{
    On(13);
    Release(Slot::NextPage);
    EXPECT_EQ(state.ChannelPage, 2);
    EXPECT_EQ(state.ChannelPageCount, 2);
    // Page two shows channel 13 alone, its index "13" and its frequency 88.80 in the first row.
    EXPECT_TRUE(ShowsDigits(Face(), AppDir(), 271, 74, QStringLiteral("13"), false, 2));
    EXPECT_TRUE(ShowsDigits(Face(), AppDir(), 288, 74, QStringLiteral("88.80"), false, 6));
    EXPECT_TRUE(FaceShows(270, 88, QStringLiteral("RES\\MainBtn\\index.bmp")));
    EXPECT_TRUE(FaceShows(287, 88, QStringLiteral("RES\\MainBtn\\channel.bmp")));
    EXPECT_TRUE(FaceShows(353, 73, QStringLiteral("RES\\MainBtn\\channel.bmp")));

    // NextPage on the last page stays there. PreviousPage returns to page one, whose right column
    // ends with channel 12.
    Release(Slot::NextPage);
    EXPECT_EQ(state.ChannelPage, 2);
    Release(Slot::PreviousPage);
    EXPECT_EQ(state.ChannelPage, 1);
    EXPECT_TRUE(ShowsDigits(Face(), AppDir(), 337, 149, QStringLiteral("12"), false, 2));
}

TEST_F(RadioCommands, PreviousOnPageOneDoesNothing)
{
    On(13);
    const QImage before = Face();
    Release(Slot::PreviousPage);
    EXPECT_EQ(state.ChannelPage, 1);
    EXPECT_EQ(Face(), before);
}

TEST_F(RadioCommands, KnobReleaseWithoutAPressThereDoesNothing)
{
    On();
    Release(Slot::Knob);
    EXPECT_TRUE(mixer.Writes().empty());

    // Only a release on a knob whose press was noted acts. The nearest knob step then sets the
    // volume, moves the dot to that step's point, and writes step * 2730 to Master Volume.
    Press(Slot::Knob);
    ASSERT_EQ(state.ButtonPressed[Slot::Knob], 1);
    Release(Slot::Knob);
    const QPoint at = SlotPoint(state, Slot::Knob);
    const int step = NearestKnobStep(state.KnobPoints, at.x(), at.y());
    EXPECT_EQ(state.VolumeStep, step);
    EXPECT_EQ(radio->imgVolDot->pos(), state.KnobPoints[step]);
    EXPECT_EQ(mixer.Writes(), (std::vector<MixerWrite>{{"Master Volume", static_cast<std::uint32_t>(step * 2730)}}));
    EXPECT_EQ(state.ButtonPressed[Slot::Knob], 0);
}

TEST_F(RadioCommands, OutputSwitchAlternatesStartingWithTheSpeaker)
{
    On();
    Release(Slot::Output);
    EXPECT_TRUE(FaceShows(225, 249, QStringLiteral("RES\\MainBtn\\bu_4.bmp")));
    Release(Slot::Output);
    EXPECT_TRUE(FaceShows(225, 249, QStringLiteral("RES\\MainBtn\\bu_4a.bmp")));
    Release(Slot::Output);
    // Over three releases the ACPI argument alternates 2, 1, 2, starting with 2, and AudioOutput
    // keeps the last value.
    EXPECT_EQ(AcpiArguments(), (std::vector<int>{2, 1, 2}));
    EXPECT_EQ(radio->AudioOutput, 2);
}

TEST_F(RadioCommands, AnyMouseButtonActs)
{
    On();
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        module->ClearLog();
        // Every button gives the same calls: one step up followed by two frequency reads.
        Release(Slot::TuneUp, button);
        EXPECT_EQ(ModuleLog(), (std::vector<std::string>{"OneStep(1)", "GetFrequency(0)", "GetFrequency(0)"}))
            << "button " << button;
    }
}

TEST_F(RadioCommands, TuneShowsTheNewFrequencyItsNameAndPointer)
{
    // These presets hold only a station name and no channel list. 91.15 is named and 91.20 is not,
    // so the name field fills on the way down and empties on the way back.
    WritePresets("[Station]\n9115=Jazz\n");
    TfrmRadio& radio = Shown(9120);
    Release(Slot::TuneDown);
    EXPECT_EQ(ModuleLog(), (std::vector<std::string>{"OneStep(0)", "GetFrequency(0)", "GetFrequency(0)"}));
    EXPECT_TRUE(Readout(QStringLiteral("91.15")));
    EXPECT_FALSE(NameFieldBlank());
    // (9115 - 8750) / 10 is 36 with the half pixel dropped, so the pointer sits at 36 + 69 = 105.
    EXPECT_EQ(radio.Image1->x(), (9115 - 8750) / 10 + 69);

    Release(Slot::TuneUp);
    EXPECT_TRUE(Readout(QStringLiteral("91.20")));
    EXPECT_TRUE(NameFieldBlank());
}

TEST_F(RadioCommands, MuteTogglesTheMasterAndTheTunerLines)
{
    On();
    Release(Slot::Mute);
    EXPECT_EQ(state.MuteOn, 1);
    // Muting writes all three lines in this order, and unmuting writes them back to 0 in the same
    // order.
    EXPECT_EQ(mixer.Writes(), (std::vector<MixerWrite>{{"Master Mute", 1}, {"Aux Mute", 1}, {"Line In Mute", 1}}));
    mixer.ClearWrites();
    Release(Slot::Mute);
    EXPECT_EQ(state.MuteOn, 0);
    EXPECT_EQ(mixer.Writes(), (std::vector<MixerWrite>{{"Master Mute", 0}, {"Aux Mute", 0}, {"Line In Mute", 0}}));
}

TEST_F(RadioCommands, PressFlagsAreClearedWhateverTheRelease)
{
    On();
    // A release at (20, 20) clears every one of the 17 press flags, whether or not it hit a slot.
    state.ButtonPressed.fill(1);
    radio->imgBackgroundMouseUp(Qt::LeftButton, 20, 20);
    for (int slot = 0; slot < 17; ++slot)
        EXPECT_EQ(state.ButtonPressed[slot], 0) << "slot " << slot;
}

TEST_F(RadioCommands, PowerOffAndOn)
{
    mixer.SetExternalVolume(30000);
    TfrmRadio& radio = On();
    // Power off switches the module to mode 0 and mutes Aux and Line In but not Master. It also
    // draws the off face, stops tmrTime, hides the pointer and the volume dot, and disables
    // imgPlus and imgMin.
    Release(Slot::Power);
    EXPECT_EQ(state.RadioMode, 0);
    EXPECT_EQ(ModuleLog(), std::vector<std::string>{"SetMode(0)"});
    EXPECT_EQ(mixer.Writes(), (std::vector<MixerWrite>{{"Aux Mute", 1}, {"Line In Mute", 1}}));
    EXPECT_TRUE(AreaShows(QRect(100, 100, 150, 40), "RES\\main_off.jpg"));
    EXPECT_TRUE(FaceShows(258, 242, QStringLiteral("RES\\MainBtn\\bu_5a_off.bmp")));
    EXPECT_FALSE(radio.tmrTime->isActive());
    EXPECT_FALSE(radio.Image1->isVisibleTo(&radio));
    EXPECT_FALSE(radio.imgVolDot->isVisibleTo(&radio));
    EXPECT_FALSE(radio.imgPlus->isEnabled());
    EXPECT_FALSE(radio.imgMin->isEnabled());

    // Off, only power, minimise and exit act.
    module->ClearLog();
    mixer.ClearWrites();
    for (int slot : {Slot::Store, Slot::Output, Slot::Mute, Slot::TuneUp, Slot::ScanUp, Slot::NextPage})
        Release(slot);
    // (300, 78) is in the first row of the channel list, which also does nothing while the radio
    // is off.
    radio.imgBackgroundMouseUp(Qt::LeftButton, 300, 78);
    EXPECT_TRUE(ModuleLog().empty());
    EXPECT_TRUE(mixer.Writes().empty());
    EXPECT_TRUE(acpi->Calls().empty());

    // Switching on reads the module's frequency, then sets it back to the remembered 96.40 and
    // unmutes the two tuner lines.
    Release(Slot::Power);
    EXPECT_EQ(state.RadioMode, 1);
    EXPECT_EQ(ModuleLog(), (std::vector<std::string>{"SetMode(1)", "GetFrequency(0)", "SetFrequency(0, 9640)"}));
    EXPECT_EQ(mixer.Writes(), (std::vector<MixerWrite>{{"Aux Mute", 0}, {"Line In Mute", 0}}));
    EXPECT_TRUE(Readout(QStringLiteral("96.40")));
    EXPECT_TRUE(AreaShows(QRect(400, 200, 60, 40), "RES\\main_on.jpg"));
    EXPECT_EQ(Face().pixel(285, 185), ScaleColour());
    EXPECT_TRUE(radio.tmrTime->isActive());
    EXPECT_TRUE(radio.Image1->isVisibleTo(&radio));
    EXPECT_TRUE(radio.imgVolDot->isVisibleTo(&radio));
    // (9640 - 8750) / 10 + 69 = 89 + 69 = 158. The pixel at (285, 185), at the bar's high end,
    // takes the scale colour again.
    EXPECT_EQ(radio.Image1->x(), (9640 - 8750) / 10 + 69);
}

TEST_F(RadioCommands, MinimiseDrawsTheButtonAndMinimises)
{
    TfrmRadio& radio = On();
    Release(Slot::Minimise);
    EXPECT_TRUE(FaceShows(462, 114, QStringLiteral("RES\\MainBtn\\bu_scale.bmp")));
    EXPECT_TRUE(radio.isMinimized());
}

TEST_F(RadioCommands, ScanShowsTheStationItStoppedAt)
{
    TfrmRadio& radio = On();
    module->QueueScan(3, 9810);
    Release(Slot::ScanUp);
    // The start frequency is read before AutoScan(1) and kept as ScanStartFrequency 9640. Two
    // reads follow once the scan returns.
    EXPECT_EQ(ModuleLog(), (std::vector<std::string>{"GetFrequency(0)", "AutoScan(1)", "GetFrequency(0)",
                                                     "GetFrequency(0)"}));
    EXPECT_EQ(state.ScanStartFrequency, 9640);
    EXPECT_EQ(state.ScanDirection, 1);
    EXPECT_FALSE(radio.tmrScan->isActive());
    EXPECT_FALSE(radio.Scanning());
    EXPECT_TRUE(Readout(QStringLiteral("98.10")));
    // (9810 - 8750) / 10 + 69 = 106 + 69 = 175.
    EXPECT_EQ(radio.Image1->x(), (9810 - 8750) / 10 + 69);
}

// The scan timer runs inside the module's wait and ends a scan that has
// gone once round the band; the command then shows where it began.
TEST_F(RadioCommands, ScanTimerEndsAWrappedScanFromInsideTheWait)
{
    TfrmRadio& radio = On();
    radio.tmrScan->setInterval(20);
    module->QueueScan(RecordingModule::UntilStopped);
    module->MarkScanReturns(true);
    // The reads return these values in order. 10000 is the start and 10200 climbs; the fall to
    // 8800 is the wrap and 10050 passes the start. So the timer stops the scan with AutoScan(-1)
    // and tunes back to 10000, which puts the pointer at 125 + 69 = 194.
    module->QueueFrequencies({10000, 10200, 8800, 10050});
    Release(Slot::ScanUp);

    const std::vector<std::string> log = ModuleLog();
    const std::vector<std::string> expected{"GetFrequency(0)",         "AutoScan(1)",     "GetFrequency(0)",
                                            "GetFrequency(0)",         "GetFrequency(0)", "AutoScan(-1)",
                                            "SetFrequency(0, 10000)",  "AutoScan(1) returned",
                                            "GetFrequency(0)",         "GetFrequency(0)"};
    EXPECT_EQ(log, expected);
    EXPECT_TRUE(Readout(QStringLiteral("100.00")));
    EXPECT_EQ(radio.Image1->x(), (10000 - 8750) / 10 + 69);
}

// The first run starts at a band edge; a scan away from it on an empty band
// still ends after one round.
TEST_F(RadioCommands, ScanDownFromTheHighEdgeEndsOnceRound)
{
    TfrmRadio& radio = On();
    radio.tmrScan->setInterval(20);
    module->QueueScan(RecordingModule::UntilStopped);
    // 10800 is the start at the high edge. The jump from 8750 up to 10700 is the wrap and ends the
    // scan at once, as in the CheckScan row DownFromTheHighEdgeWrapNotSeenAtTheEdge, and the face
    // tunes back to 10800.
    module->QueueFrequencies({10800, 9900, 8750, 10700});
    // A scan that never ends by itself is stopped from outside, late
    // enough to show in the log.
    QTimer::singleShot(3000, &radio, [this] { state.Radio.AutoScan(-1); });
    Release(Slot::ScanDown);

    const std::vector<std::string> log = ModuleLog();
    const std::vector<std::string> expected{"GetFrequency(0)", "AutoScan(0)",     "GetFrequency(0)",
                                            "GetFrequency(0)", "GetFrequency(0)", "AutoScan(-1)",
                                            "SetFrequency(0, 10800)", "GetFrequency(0)", "GetFrequency(0)"};
    EXPECT_EQ(log, expected);
    EXPECT_TRUE(Readout(QStringLiteral("108.00")));
}

TEST_F(RadioCommands, StopEndsTheScanFromInsideItsWait)
{
    TfrmRadio& radio = On();
    module->QueueScan(RecordingModule::UntilStopped);
    module->MarkScanReturns(true);
    bool timerRanDuringTheScan = false;
    DuringTheScan([&] {
        // Captured inside the wait: the scan timer is running and Scanning() is still true while
        // AutoScan has not returned.
        timerRanDuringTheScan = radio.tmrScan->isActive() && radio.Scanning();
        Release(Slot::Stop);
    });
    Release(Slot::ScanDown);
    EXPECT_TRUE(timerRanDuringTheScan);
    const std::vector<std::string> log = ModuleLog();
    ASSERT_GE(log.size(), 5u);
    // Stop's AutoScan(-1) and a frequency read are logged before the scan's own return, and the
    // timer is stopped afterwards.
    EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + 4),
              (std::vector<std::string>{"GetFrequency(0)", "AutoScan(0)", "AutoScan(-1)", "GetFrequency(0)"}));
    EXPECT_EQ(log[4], "AutoScan(0) returned");
    EXPECT_FALSE(radio.tmrScan->isActive());
}

TEST_F(RadioCommands, ScanWhileScanningDoesNotNest)
{
    TfrmRadio& radio = On();
    module->QueueScan(RecordingModule::UntilStopped);
    int depthDuringSecondScan = -1;
    DuringTheScan([&] {
        Release(Slot::ScanUp);
        // A scan asked for mid-scan starts no nested AutoScan: the depth stays 1 and no
        // AutoScan(1) is logged.
        depthDuringSecondScan = module->ScanDepth();
        Release(Slot::Stop);
    });
    Release(Slot::ScanDown);
    EXPECT_EQ(depthDuringSecondScan, 1);
    EXPECT_FALSE(Logged(ModuleLog(), "AutoScan(1)"));
    EXPECT_FALSE(radio.Scanning());
}

// Exit during a scan: the scan is stopped, AutoScan returns, and only then
// is the tuner switched off and the module closed and unloaded.
TEST_F(RadioCommands, ExitDuringAScanClosesOnceTheScanHasReturned)
{
    TfrmRadio& radio = On();
    module->QueueScan(RecordingModule::UntilStopped);
    module->MarkScanReturns(true);
    DuringTheScan([&] { Release(Slot::Exit); });
    Release(Slot::ScanUp);

    // Exit waits for the return: switch-off and CloseRadio come after "AutoScan(1) returned", the
    // module pointer is cleared, and the last channel is still saved.
    EXPECT_EQ(module->ScanDepth(), 0);
    const std::vector<std::string> log = ModuleLog();
    const std::vector<std::string> expected{"GetFrequency(0)",      "AutoScan(1)",     "AutoScan(-1)",
                                            "AutoScan(1) returned", "GetFrequency(0)", "SetMode(0)",
                                            "CloseRadio()"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(state.RadioModule, nullptr) << "the module is unloaded";
    EXPECT_TRUE(ReadPresets().contains("LastChannel="));
    EXPECT_FALSE(radio.tmrScan->isActive());
}

TEST_F(RadioCommands, SessionEndDuringAScanClosesOnceTheScanHasReturned)
{
    TfrmRadio& radio = On();
    module->QueueScan(RecordingModule::UntilStopped);
    module->MarkScanReturns(true);
    DuringTheScan([&] { radio.QueryEndSession(); });
    Release(Slot::ScanDown);

    const std::vector<std::string> log = ModuleLog();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "CloseRadio()");
    // An entry that is not found sits at log.end(), so any check that it comes first fails.
    const auto stop = std::find(log.begin(), log.end(), "AutoScan(-1)");
    const auto returned = std::find(log.begin(), log.end(), "AutoScan(0) returned");
    const auto off = std::find(log.begin(), log.end(), "SetMode(0)");
    ASSERT_NE(stop, log.end());
    EXPECT_LT(stop, returned);
    EXPECT_LT(returned, off);
}

TEST_F(RadioCommands, PowerOffDuringAScanSwitchesOffOnceTheScanHasReturned)
{
    TfrmRadio& radio = On();
    module->QueueScan(RecordingModule::UntilStopped);
    module->MarkScanReturns(true);
    DuringTheScan([&] {
        Release(Slot::Power);
        // Asked twice while the scan winds down: still one switch-off.
        Release(Slot::Power);
        // Inside the wait the mode is still 1, because the switch-off waits for AutoScan to
        // return. The second request adds no second SetMode(0).
        EXPECT_EQ(state.RadioMode, 1);
    });
    Release(Slot::ScanUp);

    EXPECT_EQ(ModuleLog(), (std::vector<std::string>{"GetFrequency(0)", "AutoScan(1)", "AutoScan(-1)",
                                                     "AutoScan(1) returned", "SetMode(0)"}));
    EXPECT_EQ(state.RadioMode, 0);
    EXPECT_FALSE(radio.Image1->isVisibleTo(&radio));
    EXPECT_TRUE(AreaShows(QRect(100, 100, 150, 40), "RES\\main_off.jpg"));

    // And the radio comes back on as usual.
    module->ClearLog();
    // Once the scan has wound down, power acts as usual, and its first call is SetMode(1).
    Release(Slot::Power);
    EXPECT_EQ(state.RadioMode, 1);
    EXPECT_EQ(ModuleLog().front(), "SetMode(1)");
}
// Every pixel of the two pictures is the same outside the area.
bool SameOutside(const QImage& one, const QImage& other, const QRect& area)
{
    // Sizes come from the first picture, so the second must be at least as large.
    for (int y = 0; y < one.height(); ++y)
        for (int x = 0; x < one.width(); ++x)
            if (!area.contains(x, y) && one.pixel(x, y) != other.pixel(x, y))
                return false;
    return true;
}

// A name of twenty wide letters is cut off at the end of the name field:
// nothing of it reaches the channel list, and erasing the field, as tuning
// away does, leaves nothing of it behind.
TEST_F(RadioCommands, ALongStationNameStaysInsideItsField)
{
    // Twenty W's are wider than the name field. The face is shown at 96.30, which has no name, and
    // copied before any name is drawn.
    WritePresets("[Station]\n9000=WWWWWWWWWWWWWWWWWWWW\n");
    TfrmRadio& radio = Shown(9630);
    const QImage before = Face().copy();
    radio.EraseStationName();
    radio.ShowStationName(9000);
    EXPECT_FALSE(NameFieldBlank()) << "the name is shown";
    // Drawing the name and then erasing it both leave every pixel outside StationNameField as it
    // was.
    EXPECT_TRUE(SameOutside(Face(), before, TfrmRadio::StationNameField));
    radio.EraseStationName();
    EXPECT_TRUE(NameFieldBlank());
    EXPECT_TRUE(SameOutside(Face(), before, TfrmRadio::StationNameField));
}


}
