/*
 * Drives find-all-stations from the radio face with the fixture's recording tuner module, and
 * checks what is offered to the user and what is written to the preset file. On writes a preset
 * file, shows the face and installs a chooser that records the offer and returns the answer the
 * test has set. Because a pass runs the event loop inside Run, RunPassing can use a timer to act
 * in the middle of a pass, whether to stop it, press Escape or switch the power off. The tests
 * also cover the channel limit, a refused file write, and starting a pass from the menu or the F
 * key.
 */
#include "desktop/RadioMenu.h"
#include "face/ChannelRows.h"
#include "face/FaceSlots.h"
#include "face/RadioOpsFixture.h"
#include "FileSizeLimit.h"
#include "findall/FindAllStations.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>

#include <functional>
#include <ostream>

using namespace FaceChecks;

inline void PrintTo(const FoundStation& station, std::ostream* out)
{
    *out << station.frequency << " \"" << station.name.toStdString() << "\"";
}

namespace {

// Ten channels; 96.40 MHz has a name the user stored.
const QByteArray Presets = "[LastOne]\nLastChannel=9640\n[Station]\n9640=City\n"
                           "[Channel]\nNum=10\n1=8750\n2=8910\n3=9010\n4=9170\n5=9390\n6=9640\n"
                           "7=9810\n8=10010\n9=10330\n10=10790\n";

// Find all stations on the face of the recording module, whose scans stop
// on the stations the case sets, a step a millisecond; the offer is
// answered by the case.
class FindAllStationsTest : public RadioOpsFixture {
protected:
    TfrmRadio& On(const QByteArray& presets = Presets)
    {
        // Module ticks of 1 make each scan step take a millisecond.
        WritePresets(presets);
        Module().SetTickInterval(1);
        TfrmRadio& window = Shown(9640);
        // What the start left queued (the mixer's first notices) is done with.
        QCoreApplication::processEvents();
        // The chooser records what was offered and how often, then answers with the test's
        // `answer`; nullopt answers as a cancel.
        window.FindAll()->SetChooser([this](const QList<FoundStation>& found, const QList<int>& channels) {
            offered = found;
            offeredChannels = channels;
            ++offers;
            return answer;
        });
        return window;
    }

    void Stations(std::initializer_list<std::pair<int, const char*>> stations)
    {
        for (const auto& [frequency, name] : stations)
            Module().SetStation(frequency, name);
    }

    // Runs the pass, doing `during` once the tuner has passed `frequency`.
    void RunPassing(int frequency, const std::function<void()>& during)
    {
        QTimer watch;
        watch.setInterval(2);
        bool done = false;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            const int tuned = module->TunedFrequency();
            // The pass first tunes to the band's top, so the check against BandHigh keeps that
            // first tune from counting as having passed `frequency`.
            if (!done && tuned > frequency && tuned < state.BandHigh) {
                done = true;
                during();
            }
        });
        watch.start();
        radio->FindAll()->Run();
        EXPECT_TRUE(done) << "the pass went past " << frequency;
    }

    // Replace unless a test sets otherwise.
    std::optional<FoundUse> answer = FoundUse::Replace;
    QList<FoundStation> offered;
    QList<int> offeredChannels;
    int offers = 0;
};

TEST_F(FindAllStationsTest, ReplaceWritesTheStationsAndTheirNamesAndShowsThem)
{
    Stations({{8800, "NORTH"}, {9640, "CITY FM"}, {10200, "SOUTH"}});
    TfrmRadio& radio = On();
    int changed = 0;
    QObject::connect(&radio, &TfrmRadio::FaceChanged, [&] { ++changed; });

    radio.FindAll()->Run();

    EXPECT_EQ(offered, (QList<FoundStation>{{8800, "NORTH"}, {9640, "CITY FM"}, {10200, "SOUTH"}}));
    EXPECT_EQ(offeredChannels, (QList<int>{8750, 8910, 9010, 9170, 9390, 9640, 9810, 10010, 10330, 10790}));
    const QByteArray presets = ReadPresets();
    // Replace lists the found stations first, and the expected file shows entry 4 and entry 5
    // written as 8750, with Num=9.
    EXPECT_TRUE(presets.contains("[Channel]\nNum=9\n1=8800\n2=9640\n3=10200\n4=8750\n5=8750\n")) << presets.toStdString();
    EXPECT_TRUE(presets.contains("8800=NORTH\n"));
    EXPECT_TRUE(presets.contains("10200=SOUTH\n"));
    // A stored name is not overwritten by the broadcast name "CITY FM".
    EXPECT_TRUE(presets.contains("9640=City\n")) << "the name the user stored stays";
    ASSERT_EQ(state.ChannelCount, 9);
    // Channel frequencies are indexed from 1, so index 2 is the second found station, 9640.
    EXPECT_EQ(state.ChannelFreq[2], 9640);
    EXPECT_EQ(state.SavedChannelFreq[3], 10200) << "the editor's Cancel goes back to the new list";
    // FaceChanged is emitted once for the whole replacement.
    EXPECT_EQ(changed, 1);
    EXPECT_TRUE(ShowsDigits(Face(), AppDir(), ChannelRow(0).textX, ChannelRow(0).textY, "88.00", false, 6));

    // The pass began at the band's top and scanned up; the radio plays the
    // station it played before.
    const std::vector<std::string> log = ModuleLog();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0], "GetFrequency(0)");
    EXPECT_EQ(log[1], "SetFrequency(0, 10800)");
    EXPECT_TRUE(Logged(log, "AutoScan(1)"));
    EXPECT_EQ(module->TunedFrequency(), 9640);
    EXPECT_TRUE(Readout("96.40"));
    EXPECT_FALSE(radio.Scanning());
}

TEST_F(FindAllStationsTest, AddPutsOnlyNewStationsAfterTheListUpToSixty)
{
    // 58 channels at 8750 + 20 * n, so channel 1 is 8770 and channel 2 is 8790.
    QByteArray presets = "[Channel]\nNum=58\n";
    for (int channel = 1; channel <= 58; ++channel)
        presets += QByteArray::number(channel) + "=" + QByteArray::number(8750 + 20 * channel) + "\n";
    Stations({{8790, "STORED"}, {8805, "ONE"}, {9005, "TWO"}, {10705, "THREE"}});
    answer = FoundUse::Add;
    TfrmRadio& radio = On(presets);

    radio.FindAll()->Run();

    ASSERT_EQ(offered.size(), 4);
    ASSERT_EQ(state.ChannelCount, 60);
    // Index 58 holds 8750 + 1160 = 9910, the last old channel.
    EXPECT_EQ(state.ChannelFreq[58], 8750 + 20 * 58);
    // Only two slots are left before 60, so 8805 and 9005 go in and 10705 does not.
    EXPECT_EQ(state.ChannelFreq[59], 8805) << "8790 is channel 2 already";
    EXPECT_EQ(state.ChannelFreq[60], 9005);
    const QByteArray written = ReadPresets();
    EXPECT_TRUE(written.contains("Num=60\n"));
    EXPECT_TRUE(written.contains("8805=ONE\n"));
    EXPECT_TRUE(written.contains("8790=STORED\n")) << "a stored channel without a name gets the broadcast one";
    EXPECT_FALSE(written.contains("THREE")) << "a station left out brings no name";
}

TEST_F(FindAllStationsTest, StopAndEscapeEndThePassKeepingWhatWasFound)
{
    struct Ending {
        const char* how;
        std::function<void(TfrmRadio&)> stop;
    };
    const Ending endings[] = {
        {"Stop control", [](TfrmRadio& radio) { radio.ControlCommand(Slot::Stop); }},
        {"Escape",
         [](TfrmRadio& radio) {
             QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QCoreApplication::sendEvent(&radio, &key);
         }},
    };
    Stations({{8800, "NORTH"}, {9200, "MIDDLE"}, {10200, "SOUTH"}});
    // No answer, so each stopped pass is cancelled and the channel list stays as it was.
    answer = std::nullopt;
    TfrmRadio& radio = On();
    for (const Ending& ending : endings) {
        offers = 0;
        // Ends the pass once the tuner is past 9500, which is after 8800 and 9200 but before
        // 10200.
        RunPassing(9500, [&] { ending.stop(radio); });
        EXPECT_EQ(offers, 1) << ending.how;
        EXPECT_EQ(offered, (QList<FoundStation>{{8800, "NORTH"}, {9200, "MIDDLE"}})) << ending.how;
        EXPECT_EQ(module->TunedFrequency(), 9640) << ending.how;
        EXPECT_FALSE(radio.Scanning()) << ending.how;
    }
    EXPECT_EQ(state.ChannelCount, 10) << "cancelled: the list stays";
}

TEST_F(FindAllStationsTest, RefusedWriteLeavesTheFileAsItWasAndSaysSo)
{
    Stations({{8800, "NORTH"}, {10200, "SOUTH"}});
    answer = FoundUse::Add;
    TfrmRadio& radio = On();
    const QByteArray before = ReadPresets();
    const int snapshot = state.SavedChannelCount;
    {
        // Limits file writes to the current file size while the pass runs; the limit ends with
        // this scope.
        FileSizeLimit full(before.size());
        radio.FindAll()->Run();
    }
    EXPECT_EQ(ReadPresets(), before);
    EXPECT_EQ(state.ChannelCount, 10);
    EXPECT_EQ(state.SavedChannelCount, snapshot);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].icon, MessageIcon::Warning);
    // The warning names the preset file and says that the channel list was kept.
    EXPECT_TRUE(messages.shown[0].text.startsWith(QStringLiteral("Unable to write to ") + state.PresetFilePath));
    EXPECT_TRUE(messages.shown[0].text.endsWith(QStringLiteral("The channel list was not changed.")));
}

TEST_F(FindAllStationsTest, PowerOffDuringThePassSwitchesOffAndOffersNothing)
{
    Stations({{8800, "NORTH"}, {10200, "SOUTH"}});
    TfrmRadio& radio = On();
    const QByteArray before = ReadPresets();
    // Switches the power off once the tuner is past 9000.
    RunPassing(9000, [&] { radio.ControlCommand(Slot::Power); });
    EXPECT_EQ(state.RadioMode, 0);
    EXPECT_EQ(offers, 0);
    EXPECT_EQ(ReadPresets(), before);
    EXPECT_FALSE(radio.Scanning());
}

TEST_F(FindAllStationsTest, OnlyWhileTheRadioIsOnAndSaysWhenNothingWasFound)
{
    TfrmRadio& radio = On();
    // No stations: the module's scans come back without moving.
    radio.FindAll()->Run();
    EXPECT_EQ(offers, 0);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("No stations were found on the band."));

    // The menu must be popped up for its Find all action to be enabled or disabled.
    radio.Menu()->PopupFromKeyboard();
    EXPECT_TRUE(radio.Menu()->FindAllAction()->isEnabled());
    radio.Menu()->Menu()->hide();
    radio.ControlCommand(Slot::Power);
    radio.Menu()->PopupFromKeyboard();
    EXPECT_FALSE(radio.Menu()->FindAllAction()->isEnabled());
    radio.Menu()->Menu()->hide();
    // Clears the first pass's log so that any AutoScan seen later would come from the attempts
    // made while off.
    module->ClearLog();
    QKeyEvent key(QEvent::KeyPress, Qt::Key_F, Qt::NoModifier);
    QCoreApplication::sendEvent(&radio, &key);
    radio.FindAll()->Run();
    QCoreApplication::processEvents();
    EXPECT_FALSE(Logged(ModuleLog(), "AutoScan(1)")) << "nothing scans while the radio is off";
}

// A module whose scans come back at once lets both presses through before
// the first pass has begun.
TEST_F(FindAllStationsTest, KeyStartsOnePassOnceItsEventIsDone)
{
    TfrmRadio& radio = On();
    for (int press = 0; press < 2; ++press) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_F, Qt::NoModifier);
        // Both presses are sent before the event loop runs, so the pass they start cannot have
        // begun yet.
        QCoreApplication::sendEvent(&radio, &key);
    }
    EXPECT_FALSE(Logged(ModuleLog(), "AutoScan(1)")) << "the pass waits for the key's event to end";
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    // One "nothing found" message shows that the second press did not start a second pass.
    ASSERT_EQ(messages.shown.size(), 1u) << "one pass";
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("No stations were found on the band."));
}

} // namespace
